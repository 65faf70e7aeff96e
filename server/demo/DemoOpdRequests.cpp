#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"
#include "server/procedures/StoredTime.h"

#include <QDateTime>

namespace server {

namespace {

// One OPD request line of the section, of the exam's class A rate.
void addLine(Backend& backend, const QString& idNum, const QString& request, const Row& exam,
             const QString& hospNum, int quantity, const QDateTime& when, const QVariant& doctor,
             bool printed) {
    backend.exec("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, "
                 "HospNum, RevenueID, Quantity, Amount, RequestDate, DoctorID, Printed) VALUES "
                 "(:id, :request, :item, :hosp, 'MM', :quantity, :amount, :when, :doctor, "
                 ":printed)",
                 {{"id", idNum},
                  {"request", request},
                  {"item", exam[0]},
                  {"hosp", hospNum},
                  {"quantity", quantity},
                  {"amount", exam[1].toDouble() * quantity},
                  {"when", Backend::timestampText(when)},
                  {"doctor", doctor},
                  {"printed", printed ? QVariant("Y") : QVariant(QMetaType::fromType<QString>())}});
}

} // namespace

// OPD request lines beside the clinics' drawn ones, so that the request form
// printing always has lines printed and not yet printed, of registered
// patients and of a walk-in (whose visit number begins with "T"), each found
// by last name, admission number and hospital number; one asks for two films.
void loadOpdRequestDemoData(Backend& backend, quint32, const QDate&) {
    const Result visits =
        backend.query("SELECT IDNum, HospNum, DoctorID1, AdmDate FROM PATIENT_DATA.tbOutPatient "
                      "ORDER BY AdmDate DESC, IDNum LIMIT 2");
    const Result walkIns = backend.query(
        "SELECT HospNum FROM PATIENT_DATA.tbCashPatient ORDER BY RegisterDate DESC LIMIT 1");
    const Result exams = backend.query("SELECT OtherRevenueID, RateA FROM "
                                       "BUILD_FILE.tbCoOtherRevenue WHERE RevenueID = 'MM' "
                                       "AND RateA IS NOT NULL ORDER BY OtherRevenueID");
    if (exams.rows.size() < 2 || visits.rows.size() < 2)
        return;
    // A few minutes into each visit, so that no line lies after the load.
    const auto during = [](const Row& visit, int minutes) {
        return StoredTime::of(visit[3]).dateTime().addSecs(60 * minutes);
    };
    const Row& latest = visits.rows[0];
    const Row& earlier = visits.rows[1];
    addLine(backend, latest[0].toString(), "7000101", exams.rows[0], latest[1].toString(), 1,
            during(latest, 5), latest[2], false);
    addLine(backend, latest[0].toString(), "7000101", exams.rows[1], latest[1].toString(), 2,
            during(latest, 5), latest[2], false);
    addLine(backend, earlier[0].toString(), "7000102", exams.rows[0], earlier[1].toString(), 1,
            during(earlier, 5), earlier[2], true);
    if (!walkIns.rows.isEmpty()) {
        const QString walkIn = walkIns.rows[0][0].toString();
        addLine(backend, "T" + walkIn + "C", "7000103", exams.rows[1], walkIn, 1, during(latest, 2),
                QVariant(QMetaType::fromType<QString>()), false);
    }
}

} // namespace server
