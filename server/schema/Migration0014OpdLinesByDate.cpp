#include "server/schema/Schema.h"

namespace server::schema {

// The request form printing lists a section's OPD lines newest first: those
// not yet printed, and the printed ones last requested; and it finds a
// patient's lines of the section. An index by department, printed mark and
// date reads each part of the list from its newest line and stops at the
// list's limit; an index by patient, department and date finds a patient's
// lines of one department without reading the others'. Each answers what the
// index it replaces answered (the department and printed mark; the patient).
Migration migration0014OpdLinesByDate() {
    return {
        14,
        "The OPD request lines by department, printed mark and date, and by patient",
        {
            "CREATE INDEX ix_tbOPDCommunicationFile_Printed ON "
            "PATIENT_DATA.tbOPDCommunicationFile (RevenueID, Printed, RequestDate)",
            "DROP INDEX PATIENT_DATA.ix_tbOPDCommunicationFile_RevenueID",
            "CREATE INDEX ix_tbOPDCommunicationFile_Patient ON "
            "PATIENT_DATA.tbOPDCommunicationFile (HospNum, RevenueID, RequestDate)",
            "DROP INDEX PATIENT_DATA.ix_tbOPDCommunicationFile_HospNum",
        },
    };
}

} // namespace server::schema
