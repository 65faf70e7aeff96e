#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"

#include <QDateTime>

namespace server {

namespace {

// A patient as the assessment window assesses them: the id it keeps (a
// walk-in's number, "T" + hospital number + "C" for a regular outpatient, an
// admission's number), the hospital number and the name it sends.
struct Assessed {
    QString idNum;
    QString hospNum;
    QString name;
};

Assessed nthPatient(Backend& backend, const QString& sql) {
    const Result found = backend.query(sql);
    if (found.rows.isEmpty())
        return {};
    const Row& row = found.rows.last();
    return {row[0].toString(), row[1].toString(), row[2].toString()};
}

// What became of an assessment.
enum class Outcome { Open, Paid, Revoked };

struct DemoAssessment {
    Assessed patient;
    QList<int> exams; // rows of the section's exams
    int rateColumn;   // 1 RateA, 2 RateG
    QDateTime assessed;
    Outcome outcome;
};

} // namespace

// Assessments of the section in every state the status list shows: two
// open (a walk-in with two exams, a regular outpatient), one paid at the
// cashier and waiting for the section under "Cash" (a confined patient), and
// one revoked. Their numbers follow the counter, which is left after them.
void loadAssessmentDemoData(Backend& backend, quint32, const QDate& today) {
    const Result exams = backend.query("SELECT OtherRevenueID, RateA, RateG FROM "
                                       "BUILD_FILE.tbCoOtherRevenue WHERE RevenueID = 'MM' "
                                       "ORDER BY OtherRevenueID");
    const QVariant counter = backend.scalar("SELECT AssessmentNum FROM BILLING.tbAssessmentNum");
    if (exams.rows.size() < 6 || counter.isNull())
        return;

    const QString name = "LastName || ', ' || FirstName || ' ' || COALESCE(MiddleName, '')";
    const QString masterName =
        "m.LastName || ', ' || m.FirstName || ' ' || COALESCE(m.MiddleName, '')";
    const Assessed walkIn = nthPatient(backend, "SELECT HospNum, HospNum, " + name +
                                                    " FROM PATIENT_DATA.tbCashPatient "
                                                    "ORDER BY HospNum LIMIT 2");
    const Assessed lateWalkIn = nthPatient(backend, "SELECT HospNum, HospNum, " + name +
                                                        " FROM PATIENT_DATA.tbCashPatient "
                                                        "ORDER BY HospNum LIMIT 3");
    const Assessed regular = nthPatient(backend, "SELECT 'T' || HospNum || 'C', HospNum, " + name +
                                                     " FROM PATIENT_DATA.tbMaster ORDER BY "
                                                     "HospNum LIMIT 2");
    const Assessed confined = nthPatient(
        backend, "SELECT p.IDNum, p.HospNum, " + masterName +
                     " FROM PATIENT_DATA.tbPatient p JOIN PATIENT_DATA.tbMaster m ON "
                     "m.HospNum = p.HospNum WHERE p.DischargeDate IS NULL AND p.BillingDate IS "
                     "NULL ORDER BY p.IDNum LIMIT 2");

    const QDateTime morning(today, QTime(8, 15));
    const QList<DemoAssessment> assessments{
        {walkIn, {0, 4}, 2, morning, Outcome::Open},
        {regular, {5}, 1, morning.addDays(-1), Outcome::Open},
        {confined, {1}, 1, morning.addSecs(1800), Outcome::Paid},
        {lateWalkIn, {2}, 2, morning.addDays(-2), Outcome::Revoked},
    };

    int number = counter.toInt();
    for (const DemoAssessment& a : assessments) {
        if (a.patient.idNum.isEmpty())
            continue;
        const bool paid = a.outcome == Outcome::Paid;
        const bool revoked = a.outcome == Outcome::Revoked;
        const QString ref = "MM" + QString::number(number++);
        for (int exam : a.exams)
            backend.exec(
                "INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
                "Quantity, Amount, UserID, IdNum, HospNum, AssessDate, ORNumber, PaidDate, "
                "Status, RevokedDate) VALUES (:ref, 'MM', :item, :patient, 1, :amount, "
                "'10021', :id, :hosp, :assessed, :receipt, :paid, :status, :revoked)",
                {{"ref", ref},
                 {"item", exams.rows[exam][0]},
                 {"patient", a.patient.name.trimmed()},
                 {"amount", exams.rows[exam][a.rateColumn]},
                 {"id", a.patient.idNum},
                 {"hosp", a.patient.hospNum},
                 {"assessed", Backend::timestampText(a.assessed)},
                 {"receipt", paid ? QVariant("OR4200004") : QVariant()},
                 {"paid",
                  paid ? QVariant(Backend::timestampText(a.assessed.addSecs(1200))) : QVariant()},
                 {"status", revoked ? QVariant("R") : QVariant()},
                 {"revoked",
                  revoked ? QVariant(Backend::timestampText(a.assessed.addDays(1))) : QVariant()}});
    }
    backend.exec("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = :n", {{"n", number}});
}

} // namespace server
