#include "server/schema/Schema.h"

namespace server::schema {

// When a requested exam was performed, as each section of the department
// records it: one row per request and department ("1" CT scan, "2" X-ray,
// "3" ultrasound, "4" mammography).
Migration migration0013ProcedureDone() {
    return {
        13,
        "The date and time each requested exam was performed",
        {
            R"(CREATE TABLE RADIOLOGY.tbRadioDateofProcedureDone (
                RequestNum VARCHAR(20) NOT NULL,
                deptid VARCHAR(2) NOT NULL,
                HospNum VARCHAR(20),
                DateandTime TIMESTAMP NOT NULL,
                RecordedAt TIMESTAMP NOT NULL,
                PRIMARY KEY (RequestNum, deptid)
            ))",
        },
    };
}

} // namespace server::schema
