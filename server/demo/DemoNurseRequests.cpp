#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"

#include <QDateTime>

namespace server {

namespace {

// One pending request of an exam of the section, priced at the exam's rate C
// times the quantity (the list delivers a request's total amount).
void addRequest(Backend& backend, const Row& patient, const Row& exam, const QDateTime& when,
                int quantity, const QString& type, const QString& station, const QString& stat) {
    backend.exec("INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, "
                 "RevenueID, Quantity, Amount, Remarks, RequestingNurse, Station, Stat, "
                 "PatientType, Status) VALUES (:id, :item, :when, :hosp, 'MM', :quantity, "
                 ":amount, :remarks, 'A. REYES, RN', :station, :stat, :type, 'P')",
                 {{"id", patient[0]},
                  {"item", exam[0]},
                  {"when", Backend::timestampText(when)},
                  {"hosp", patient[1]},
                  {"quantity", quantity},
                  {"amount", exam[1].toDouble() * quantity},
                  {"remarks", quantity > 1 ? QString("BOTH SIDES") : QString("FOLLOW-UP")},
                  {"station", station},
                  {"stat", stat},
                  {"type", type}});
}

} // namespace

// Nurse requests beside the section monitors' ward requests: one from the
// outpatient station for a visit, and one ward request of two films.
void loadNurseRequestDemoData(Backend& backend, quint32, const QDate& today) {
    const Result visits = backend.query("SELECT IDNum, HospNum FROM PATIENT_DATA.tbOutPatient "
                                        "WHERE DcrDate IS NULL ORDER BY IDNum LIMIT 1");
    const Result admitted = backend.query(
        "SELECT IDNum, HospNum FROM PATIENT_DATA.tbPatient WHERE DischargeDate IS NULL "
        "AND BillingDate IS NULL ORDER BY IDNum DESC LIMIT 1");
    const Result exams = backend.query("SELECT OtherRevenueID, RateC FROM "
                                       "BUILD_FILE.tbCoOtherRevenue WHERE RevenueID = 'MM' "
                                       "AND RateC IS NOT NULL ORDER BY OtherRevenueID");
    if (exams.rows.isEmpty())
        return;
    const QDateTime morning(today, QTime(9, 30));
    if (!visits.rows.isEmpty())
        addRequest(backend, visits.rows[0], exams.rows[0], morning, 1, "O", "OPD STATION", "N");
    if (!admitted.rows.isEmpty())
        addRequest(backend, admitted.rows[0], exams.rows[exams.rows.size() > 1 ? 1 : 0],
                   morning.addSecs(600), 2, "I", "3RD FLOOR STATION", "Y");
}

} // namespace server
