#include "server/schema/Schema.h"

namespace server::schema {

// A request saved from a nurse request names the one it served: with the
// line's admission and exam, the nurse request's date completes its key.
Migration migration0012NurseRequestLink() {
    return {
        12,
        "The nurse request each saved request served",
        {
            "ALTER TABLE RADIOLOGY.tbMammoMaster ADD COLUMN NurseRequestDate TIMESTAMP",
        },
    };
}

} // namespace server::schema
