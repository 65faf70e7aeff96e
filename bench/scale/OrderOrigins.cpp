/*
 * Writes the rows through which orders reach the section: one nursing-station request per exam of
 * an admission's order, and one clinic line per exam of a visit's request. Both tables are taken
 * from the context once, in the constructor. The instance keeps a running clinic request number,
 * so all of a fill's clinic requests should go through the same instance to stay distinct.
 */
#include "bench/scale/OrderOrigins.h"

namespace scale {

namespace {

using server::BulkValue;
using server::kBulkNull;

// How long before the section took it the station asked for an exam.
constexpr qint64 kNurseLead = 45 * ScaleClock::kMinute;

} // namespace

OrderOrigins::OrderOrigins(ScaleContext& context, ScaleRandom& random)
    : m_context(context)
    , m_random(random)
    , m_nurseRequests(context.table("RADIOLOGY.tbNurseRequest",
                                    {"IdNum", "ItemID", "RequestDate", "HospNum", "RevenueID",
                                     "Quantity", "Amount", "Remarks", "RequestingNurse", "Station",
                                     "Stat", "PatientType", "Status", "RevokedBy", "RevokedDate"}))
    , m_clinicLines(context.table("PATIENT_DATA.tbOPDCommunicationFile",
                                  {"IdNum", "RequestNum", "ItemID", "HospNum", "RevenueID",
                                   "Quantity", "Amount", "RequestDate", "DoctorID", "Printed"})) {}

void OrderOrigins::addNurseRequests(const Order& order, const PayerRows& payer,
                                    const std::vector<qint16>& items) {
    const ScaleClock& clock = m_context.clock();
    const bool saved = order.outcome == Order::Outcome::Saved;
    // Each order holds a second of its own, so the key (admission, item,
    // time) of the station's request is never taken twice.
    const qint64 asked = saved ? order.time - kNurseLead : order.time;
    const bool revoked = order.outcome == Order::Outcome::Dropped;
    const std::string_view status = saved ? "D" : revoked ? "R" : "P";
    // The nurse, the remark and the stat flag are drawn once per order, so every exam line of one
    // order shares them.
    const std::string_view nurse = m_random.pick(nurses());
    const std::string_view remarks = m_random.pick(nurseRemarks());
    // About one request in ten is marked stat.
    const bool stat = m_random.percent(10);
    for (qint16 item : items) {
        const Exam& exam = exams()[std::size_t(item)];
        // The amount is the payer's own rate column for the item. The patient type is always "I".
        m_nurseRequests.add(
            {payer.idNum, exam.code, clock.stamp(asked), payer.hospNum, exam.revenue, kOne,
             ScaleText().money(payer.price(item)), orNull(remarks), nurse, payer.station,
             std::string_view(stat ? "Y" : "N"), std::string_view("I"), status,
             revoked ? BulkValue(nurse) : kBulkNull,
             revoked ? BulkValue(clock.stamp(std::min(asked + ScaleClock::kHour, clock.now() - 1)))
                     : kBulkNull});
    }
}

// Each call is one clinic request. Its number is shared by all its lines.
void OrderOrigins::addClinicLines(qint64 t, const PayerRows& payer,
                                  const std::vector<qint16>& items, bool printed) {
    // Request numbers start at 70 000 001 and rise by one per call.
    const ScaleText requestNum = ScaleText() << 70'000'000 + ++m_lastClinicRequest;
    for (qint16 item : items) {
        const Exam& exam = exams()[std::size_t(item)];
        // Clinic lines are priced at rate column 0 whatever the payer's rate column is.
        m_clinicLines.add({payer.idNum, requestNum, exam.code, payer.hospNum, exam.revenue, kOne,
                           ScaleText().money(rateCents(exam, 0)), m_context.clock().stamp(t),
                           orNull(payer.doctor),
                           printed ? BulkValue(std::string_view("Y")) : kBulkNull});
    }
}

} // namespace scale
