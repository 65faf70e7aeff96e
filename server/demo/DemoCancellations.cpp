/*
 * Adds today's cancellation-demo requests. loadCancellationDemoData takes the first section exam
 * and its RateA amount. A CancellationRequests object then charges that exam to the first
 * admission in each of three billing states and records one paid walk-in item. Every request takes
 * the next number from tbMammoRequestNum and moves a shared clock ten minutes on, so requests made
 * later carry later times. A charge also draws a slip number from tbMammoSlip and writes a
 * matching tbPatientCharge row. The paid item is written under the current assessment number,
 * which the loader then advances.
 */
#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"

#include <QDateTime>

namespace server {

namespace {

// A patient whose exam the demo charges today, and how.
struct ChargedPatient {
    QString idNum;
    QString hospNum;
    QString room;
    QString name;
};

// Pastes CONDITION into the WHERE clause as SQL text and keeps the match with the lowest IDNum.
// With no match every field is empty, which charge() and paid() take as nothing to write. A
// missing room reads as an empty string.
ChargedPatient firstAdmission(Backend& backend, const QString& condition) {
    const Result found = backend.query(
        "SELECT p.IDNum, p.HospNum, COALESCE(p.RoomID, ''), m.LastName || ', ' || m.FirstName "
        "FROM PATIENT_DATA.tbPatient p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
        "WHERE " +
        condition + " ORDER BY p.IDNum");
    if (found.rows.isEmpty())
        return {};
    const Row& row = found.rows.first();
    return {row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString()};
}

// A walk-in's hospital number fills both the id and the hospital number, and its room is "OPD". An
// empty table gives the all-empty patient that is skipped.
ChargedPatient firstWalkIn(Backend& backend) {
    const Result found = backend.query("SELECT HospNum, LastName || ', ' || FirstName FROM "
                                       "PATIENT_DATA.tbCashPatient ORDER BY HospNum");
    if (found.rows.isEmpty())
        return {};
    const QString number = found.rows.first()[0].toString();
    return {number, number, "OPD", found.rows.first()[1].toString()};
}

class CancellationRequests {
public:
    CancellationRequests(Backend& backend, const QDate& today, QString exam, QVariant amount)
        : m_backend(backend)
        , m_at(today, QTime(8, 15))
        , m_exam(std::move(exam))
        , m_amount(std::move(amount)) {}

    // An exam charged today to the account of PATIENT under a new charge slip.
    void charge(const ChargedPatient& patient) {
        if (patient.idNum.isEmpty())
            return;
        // The slip number is drawn before request() so the request and the charge row share one
        // reference. request() also moves m_at on, so the charge row's time equals its request's
        // time.
        const QString slip = nextSlip();
        request(patient, slip, "I");
        m_backend.exec(
            "INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, "
            "ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('I', :id, "
            ":hosp, :ref, 'MM', :item, 1, :amount, '10031', :room, 'D', :at)",
            {{"id", patient.idNum},
             {"hosp", patient.hospNum},
             {"ref", slip},
             {"item", m_exam},
             {"amount", m_amount},
             {"room", patient.room},
             {"at", Backend::timestampText(m_at)}});
    }

    // An exam the walk-in PATIENT paid at the cashier under RECEIPT, used
    // for a request today.
    void paid(const ChargedPatient& patient, const QString& receipt, const QString& assessment) {
        if (patient.idNum.isEmpty())
            return;
        // Written before request() advances the clock, so its times fall before the request. With
        // m_at at 8:45 the item is assessed at 7:45, paid at 8:15 and requested at 8:55.
        m_backend.exec(
            "INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
            "Quantity, Amount, UserID, IdNum, HospNum, AssessDate, ORNumber, PaidDate, "
            "ItemUsed) VALUES (:assessment, 'MM', :item, :name, 1, :amount, '10021', :id, "
            ":hosp, :assessed, :receipt, :paid, 'Y')",
            {{"assessment", assessment},
             {"item", m_exam},
             {"name", patient.name},
             {"amount", m_amount},
             {"id", patient.idNum},
             {"hosp", patient.hospNum},
             {"assessed", Backend::timestampText(m_at.addSecs(-3600))},
             {"receipt", receipt},
             {"paid", Backend::timestampText(m_at.addSecs(-1800))}});
        request(patient, receipt, "O");
    }

private:
    // Reads the counter, then increments it in a second statement. A counter of 901 yields "C901E"
    // and leaves 902 for the next slip.
    QString nextSlip() {
        const QVariant next = m_backend.scalar("SELECT RefNum FROM RADIOLOGY.tbMammoSlip");
        m_backend.exec("UPDATE RADIOLOGY.tbMammoSlip SET RefNum = RefNum + 1");
        return "C" + QString::number(next.toLongLong()) + "E";
    }

    void request(const ChargedPatient& patient, const QString& ref, const QString& type) {
        // RETURNING hands back the incremented value, which becomes the eight-digit request
        // number: 42 becomes "00000042". An empty room is bound as a null typed as text rather
        // than as an empty string.
        const QVariant last = m_backend.scalar(
            "UPDATE RADIOLOGY.tbMammoRequestNum SET LastNum = LastNum + 1 WHERE RowKey = 1 "
            "RETURNING LastNum");
        // The clock starts at 8:15, so the first request is at 8:25 and each later one ten minutes
        // after the one before.
        m_at = m_at.addSecs(600);
        m_backend.exec(
            "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, "
            "Quantity, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status) "
            "VALUES (:request, :id, :hosp, :ref, :item, 1, :amount, :type, :room, 'D', '10031', "
            ":at, 'N')",
            {{"request", QString("%1").arg(last.toLongLong(), 8, 10, QChar('0'))},
             {"id", patient.idNum},
             {"hosp", patient.hospNum},
             {"ref", ref},
             {"item", m_exam},
             {"amount", m_amount},
             {"type", type},
             {"room", patient.room.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                             : QVariant(patient.room)},
             {"at", Backend::timestampText(m_at)}});
    }

    Backend& m_backend;
    QDateTime m_at;
    QString m_exam;
    QVariant m_amount;
};

} // namespace

// Requests of every kind to cancel, made today: an exam charged to an open
// admission, one charged to a billed account that Billing has reopened for
// cancellations, one to a billed account it has not reopened, and one paid at
// the cashier (receipt OR4300001).
void loadCancellationDemoData(Backend& backend, quint32, const QDate& today) {
    const Result exams = backend.query("SELECT OtherRevenueID, RateA FROM "
                                       "BUILD_FILE.tbCoOtherRevenue WHERE RevenueID = 'MM' "
                                       "ORDER BY OtherRevenueID");
    const QVariant assessmentNum =
        backend.scalar("SELECT AssessmentNum FROM BILLING.tbAssessmentNum");
    // Without any section exam or an assessment counter row, nothing is written.
    if (exams.rows.isEmpty() || assessmentNum.isNull())
        return;
    // Every request and charge uses the first exam by OtherRevenueID and its RateA value.
    CancellationRequests requests(backend, today, exams.rows[0][0].toString(), exams.rows[0][1]);
    requests.charge(firstAdmission(backend, "p.DischargeDate IS NULL AND p.BillingDate IS NULL"));
    requests.charge(firstAdmission(backend, "p.BillingDate IS NOT NULL AND p.CancelBilled = 'Y'"));
    requests.charge(
        firstAdmission(backend, "p.BillingDate IS NOT NULL AND p.CancelBilled IS NULL"));
    // The paid item takes the current counter as its number, so 31 gives "MM31". The next line
    // moves the counter past it so later assessments do not reuse it.
    requests.paid(firstWalkIn(backend), "OR4300001", "MM" + assessmentNum.toString());
    backend.exec("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = AssessmentNum + 1");
}

} // namespace server
