/*
 * Writes the cashier's assessment rows for cash orders into BILLING.tbCashAssessment, a table
 * opened once by the constructor. Each assess call takes the next shared assessment number from
 * context.lastAssessment. It writes one row per exam item and, for a saved order with a fee, one
 * row for the reading radiologist. All of these rows share the number, the payer's name, the clerk
 * and the assessment and payment stamps. Receipt numbers count up separately, within the object,
 * through nextReceipt.
 */
#include "bench/scale/CashierReceipts.h"

namespace scale {

namespace {

using server::BulkValue;
using server::kBulkNull;

// The patient is assessed, pays, and comes to the section in that order.
constexpr qint64 kAssessedBefore = 50 * ScaleClock::kMinute;
// Payment is stamped 25 minutes before the order, after assessment at 50 minutes, so assessment
// precedes payment, which precedes the section visit.
constexpr qint64 kPaidBefore = 25 * ScaleClock::kMinute;

} // namespace

CashierReceipts::CashierReceipts(ScaleContext& context, ScaleRandom& random)
    : m_context(context)
    , m_random(random)
    , m_assessments(
          context.table("BILLING.tbCashAssessment",
                        {"RefNum", "RevenueID", "ItemID", "PatientName", "Quantity", "Amount",
                         "RequestingSection", "UserID", "IdNum", "HospNum", "DoctorID",
                         "DoctorName", "AssessDate", "ORNumber", "PaidDate", "ItemUsed"})) {}

void CashierReceipts::assess(const Order& order, const PayerRows& payer,
                             const std::vector<qint16>& items, std::string_view receipt,
                             const std::vector<char>& statuses, qint32 reader, char feeStatus) {
    const ScaleClock& clock = m_context.clock();
    const bool saved = order.outcome == Order::Outcome::Saved;
    const bool paid = !receipt.empty();
    // The shared counter is incremented before use, so numbering starts after
    // context.lastAssessment and advances once per call, not once per line.
    const ScaleText number = ScaleText("MM") << ++m_context.lastAssessment;
    const ScaleText name = m_context.fullName(*payer.person);
    const std::string_view user = m_random.pick(clerks());
    const ScaleText assessed = clock.stamp(order.time - kAssessedBefore);
    const ScaleText paidAt = clock.stamp(order.time - kPaidBefore);
    // Used while the request under the receipt stands; NULL until then.
    const auto used = [&](char status) {
        return saved ? BulkValue(std::string_view(status == 'R' ? "" : "Y")) : kBulkNull;
    };
    const auto line = [&](std::string_view revenue, std::string_view item, qint64 cents,
                          std::string_view section, std::string_view doctor,
                          const Person* doctorPerson, BulkValue itemUsed) {
        const ScaleText doctorName = doctorPerson ? m_context.fullName(*doctorPerson) : ScaleText();
        m_assessments.add({number, revenue, item, name, kOne, ScaleText().money(cents),
                           orNull(section), user, payer.idNum, payer.hospNum, orNull(doctor),
                           orNull(doctorName), assessed, orNull(receipt),
                           paid ? BulkValue(paidAt) : kBulkNull, itemUsed});
    };
    // statuses is read by the item's position only for a saved order, so an unsaved order may pass
    // none; items index into exams() and are priced by the payer.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Exam& exam = exams()[std::size_t(items[i])];
        line(exam.revenue, exam.code, payer.price(items[i]), {}, payer.doctor, payer.doctorPerson,
             used(saved ? statuses[i] : 'N'));
    }
    // The reading radiologist's fee, which the section assessed for him.
    if (order.fee && saved) {
        const Doctor& doctor = m_context.doctors[std::size_t(reader)];
        line(kDoctorsFee, doctor.id, kReadingFeeCents, kSection, doctor.id, &doctor.person,
             used(feeStatus));
    }
}

} // namespace scale
