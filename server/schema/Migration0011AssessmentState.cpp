#include "server/schema/Schema.h"

namespace server::schema {

// Whether an assessment still stands: a revoked assessment keeps its lines,
// marked, so that its number is never handed out again and the status list
// can say what became of it. The status list reads a section's lines newest
// first, down one index by department and one by requesting section.
Migration migration0011AssessmentState() {
    return {
        11,
        "The revocation of cash-basis assessments; their lines by section and date",
        {
            // NULL while the assessment stands, "R" once it is revoked.
            "ALTER TABLE BILLING.tbCashAssessment ADD COLUMN Status CHAR(1)",
            "ALTER TABLE BILLING.tbCashAssessment ADD COLUMN RevokedDate TIMESTAMP",
            "CREATE INDEX ix_tbCashAssessment_DeptDate ON BILLING.tbCashAssessment (RevenueID, "
            "AssessDate, RefNum, ItemID)",
            "CREATE INDEX ix_tbCashAssessment_SectionDate ON BILLING.tbCashAssessment "
            "(RequestingSection, AssessDate, RefNum, ItemID)",
        },
    };
}

} // namespace server::schema
