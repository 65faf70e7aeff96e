/*
 * Writes the numbering tables and the section's one settings row from the totals the earlier fills
 * left in the context, so it has to run after them. That includes the results fill, whose file
 * numbers raise lastFileNumber.
 */
#include "bench/scale/ScaleFamilies.h"

#include "server/Backend.h"

// The counters go on from the numbers the data used: the next charge slip,
// request, assessment and walk-in number, and the last result file number,
// in the section's settings.

namespace scale {

void fillCounters(ScaleContext& context) {
    server::Backend& backend = context.backend();
    // RefNum holds the next slip to issue, not the last one: if lastSlip is 4200, the stored value
    // is 4201.
    backend.exec("UPDATE RADIOLOGY.tbMammoSlip SET RefNum = :next",
                 {{"next", context.lastSlip + 1}});
    // This counter holds the last request number, taken as the number of requests made.
    backend.exec("UPDATE RADIOLOGY.tbMammoRequestNum SET LastNum = :last",
                 {{"last", qint64(context.requests.size())}});
    backend.exec("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = :next",
                 {{"next", context.lastAssessment + 1}});
    const qint64 walkIns = qint64(context.walkIns.size());
    // lastopd is "W" and the count padded to seven digits, so 42 walk-ins give "W0000042", with
    // transnum 42.
    backend.exec("UPDATE PATIENT_DATA.tbLastWalkInNum SET lastopd = :last, transnum = :count",
                 {{"last", QString("W%1").arg(walkIns, 7, 10, QChar('0'))}, {"count", walkIns}});

    // The settings row is stamped one day before now.
    const ScaleText now = context.clock().stamp(context.clock().now() - ScaleClock::kDay);
    context
        .table("RADIOLOGY.tbRadioSetup",
               {"SectionCode", "CashBasis", "UserID", "Markup", "PMarkup", "MarkupOperator", "PAcs",
                "Company", "CompanyMarkup", "FileNoSetup", "FileNumber", "FileNoPrefix",
                "UpdatedDate"})
        .add({std::string_view("MM"), std::string_view("1"), std::string_view("10031"),
              std::string_view("30"), std::string_view("20"), std::string_view("+"),
              std::string_view("0"), std::string_view("3"), std::string_view("10"),
              std::string_view("1"), ScaleText() << context.lastFileNumber, std::string_view("MM-"),
              now});
}

} // namespace scale
