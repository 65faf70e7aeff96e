#include "server/schema/Schema.h"

namespace server::schema {

// The request form printing lists a section's OPD lines newest first: those
// not yet printed, and the printed ones last requested. An index by
// department, printed mark and date reads each part from its newest line and
// stops at the list's limit; it also answers what the department and printed
// mark alone answered, so it takes that index's place.
Migration migration0014OpdLinesByDate() {
    return {
        14,
        "The OPD request lines by department, printed mark and date",
        {
            "CREATE INDEX ix_tbOPDCommunicationFile_Printed ON "
            "PATIENT_DATA.tbOPDCommunicationFile (RevenueID, Printed, RequestDate)",
            "DROP INDEX PATIENT_DATA.ix_tbOPDCommunicationFile_RevenueID",
        },
    };
}

} // namespace server::schema
