#include "server/schema/Schema.h"

namespace server::schema {

// Every version of a result: the first entry is written when the result is
// entered, a later one whenever a revision changes its text or category.
Migration migration0009ResultHistory() {
    return {
        9,
        "The versions of each result",
        {
            R"(CREATE TABLE RADIOLOGY.tbMammoResultHistory (
                HistoryID {SERIAL},
                RequestNum VARCHAR(20) NOT NULL REFERENCES RADIOLOGY.tbMammoMaster (RequestNum),
                Version INTEGER NOT NULL,
                HospNum VARCHAR(20),
                IdNum VARCHAR(20),
                PatientName VARCHAR(120),
                Interpretation VARCHAR(8000),
                Exam VARCHAR(100),
                FindingsCode VARCHAR(7),
                birad VARCHAR(2),
                ResultDate TIMESTAMP,
                UserID VARCHAR(20),
                RecordedAt TIMESTAMP NOT NULL
            ))",
            "CREATE UNIQUE INDEX ix_tbMammoResultHistory_Version ON "
            "RADIOLOGY.tbMammoResultHistory (RequestNum, Version)",
        },
    };
}

} // namespace server::schema
