#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"

#include <QDateTime>

namespace server {

namespace {

// Each notice's state: cleared by the section or not, and whether a request
// of the section is still pending for the patient.
struct NoticeKind {
    bool cleared;
    bool pending;
    const char* remarks;
};
const NoticeKind kKinds[] = {
    {false, true, "FOR HOME TODAY"},
    {false, false, "MAY GO HOME"},
    {true, false, "FOR HOME, WITH MEDS"},
    {true, true, "TRANSFER TO OTHER HOSPITAL"},
};

} // namespace

// Discharge notices of every kind for admitted patients who have none yet
// and nothing pending in the section: waiting with and without a pending
// request, cleared with and without one (a request that came after the
// clearance). A pending request is one from a nursing station.
void loadDischargeNoticeDemoData(Backend& backend, quint32 seed, const QDate& today) {
    const Result admitted = backend.query(
        "SELECT p.IDNum, p.HospNum FROM PATIENT_DATA.tbPatient p WHERE p.DischargeDate IS NULL "
        "AND p.BillingDate IS NULL AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbDischargeNotice "
        "d WHERE d.IdNum = p.IDNum) AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoMaster r "
        "WHERE r.IdNum = p.IDNum AND r.Status = 'N' AND r.ChargeType = 'D') AND NOT EXISTS "
        "(SELECT 1 FROM RADIOLOGY.tbNurseRequest n WHERE n.IdNum = p.IDNum) ORDER BY p.IDNum");
    const Result exams = backend.query("SELECT OtherRevenueID, RateC FROM "
                                       "BUILD_FILE.tbCoOtherRevenue WHERE RevenueID = 'MM' "
                                       "ORDER BY OtherRevenueID");
    if (exams.rows.isEmpty())
        return;
    const QDateTime morning(today, QTime(7, 0));
    const int notices = std::min<int>(int(std::size(kKinds)), int(admitted.rows.size()));
    for (int i = 0; i < notices; ++i) {
        const NoticeKind& kind = kKinds[i];
        const Row& patient = admitted.rows[i];
        const QDateTime issued = morning.addSecs(900 * i);
        const QVariant none(QMetaType::fromType<QString>());
        backend.exec(
            "INSERT INTO PATIENT_DATA.tbDischargeNotice (IdNum, HospNum, NoticeDate, "
            "OrderedDate, DischargeNurse, Remarks, MMClearDate, MMUserID, MMClearRemarks) "
            "VALUES (:id, :hosp, :notice, :ordered, :nurse, :remarks, :cleared, :user, "
            ":clearRemarks)",
            {{"id", patient[0]},
             {"hosp", patient[1]},
             {"notice", Backend::timestampText(issued)},
             {"ordered", Backend::timestampText(issued.addSecs(-1200))},
             {"nurse", i % 2 == 0 ? "A. VILLANUEVA, RN" : "C. MENDOZA, RN"},
             {"remarks", kind.remarks},
             {"cleared",
              kind.cleared ? QVariant(Backend::timestampText(issued.addSecs(1800))) : none},
             {"user", kind.cleared ? QVariant("10031") : none},
             {"clearRemarks",
              kind.cleared ? QVariant("FILMS RELEASED TO PATIENT`S WATCHER") : none}});
        if (!kind.pending)
            continue;
        const Row& exam = exams.rows[(i + int(seed % 3)) % exams.rows.size()];
        backend.exec("INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, "
                     "RevenueID, Quantity, Amount, Remarks, RequestingNurse, Station, Stat, "
                     "PatientType, Status) VALUES (:id, :item, :when, :hosp, 'MM', 1, :amount, "
                     "'BEFORE DISCHARGE', 'A. VILLANUEVA, RN', '2ND FLOOR STATION', 'N', 'I', "
                     "'P')",
                     {{"id", patient[0]},
                      {"item", exam[0]},
                      {"when", Backend::timestampText(issued.addSecs(kind.cleared ? 3600 : -600))},
                      {"hosp", patient[1]},
                      {"amount", exam[1]}});
    }
}

} // namespace server
