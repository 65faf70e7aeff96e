#include "server/schema/Schema.h"

namespace server::schema {

// The request list of result entry looks up, patient by patient, the exam
// lines still waiting for a result: a few among every request of the
// section's history. A partial index holds exactly those, by patient, with
// what the list shows of them, so that it is read without the table.
Migration migration0008WaitingRequests() {
    return {
        8,
        "The exam lines waiting for a result, by patient",
        {
            "CREATE INDEX ix_tbMammoMaster_Waiting ON RADIOLOGY.tbMammoMaster (HospNum, "
            "RequestDate, RequestNum, RefNum, ItemID) WHERE Status = 'N' AND ChargeType = 'D'",
        },
    };
}

} // namespace server::schema
