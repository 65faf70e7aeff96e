#include "server/schema/Schema.h"

namespace server::schema {

// The section reports read a period's rows through an index on its date.
// Requests and charges have theirs; the paid items of the cashier's
// assessments are read by the day they were paid, the section's own items
// and the doctors' fees it assessed for another department picked from the
// index's entries.
Migration migration0015ReportIndexes() {
    return {
        15,
        "The paid items of the cashier's assessments by the day they were paid",
        {
            "CREATE INDEX ix_tbCashAssessment_PaidDate ON BILLING.tbCashAssessment "
            "(PaidDate, RevenueID, RequestingSection)",
        },
    };
}

} // namespace server::schema
