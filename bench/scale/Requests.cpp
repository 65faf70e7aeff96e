/*
 * Turns the planned orders into the section's request rows and all that hangs on them.
 * RequestWriter takes the orders in time order. A saved order becomes request lines, plus charge
 * lines under a fresh slip number unless it was paid at the cashier. Waiting and dropped orders
 * leave only their origin rows or a cashier assessment, and other departments' orders leave clinic
 * lines. The writer, the results, the cashier and the origins share one "requests" random stream,
 * so reordering any of their calls changes the data.
 */
#include "bench/scale/CashierReceipts.h"
#include "bench/scale/OrderOrigins.h"
#include "bench/scale/ReadingResults.h"
#include "bench/scale/ScaleFamilies.h"

#include <algorithm>
#include <map>

// The section's requests with all that hangs on them: the charges posted on
// the patients' accounts, the cashier's assessments and receipts, the nurse
// requests and clinic lines they came from, their results and the result
// file numbers, and the slip each clerk printed last.

namespace scale {

namespace {

using Clock = ScaleClock;
using Payer = RequestRecord::Payer;
using server::BulkValue;
using server::kBulkNull;

// The slip a clerk printed last, kept in the charge slip dump.
struct PrintedSlip {
    struct Line {
        qint16 item; // -1: the fee of doctor READER
        // Index into the context's doctors; it is 0 on exam lines, where the doctor it selects
        // goes unused.
        qint32 reader;
        qint64 cents;
    };
    std::string ref;
    std::vector<Line> lines;
};

// Admissions and visits are charged to the account under a charge slip; only these two payers pay
// under a receipt.
bool paidAtCashier(const Order& order) {
    return order.payerKind == Payer::WalkIn || order.payerKind == Payer::CashPatient;
}

class RequestWriter {
public:
    // Members are built in declaration order, not in the order of this list, so m_requests must
    // stay declared above m_results. m_otherExam counts from 0, hence the kSectionExams offset
    // wherever its picks are used.
    explicit RequestWriter(ScaleContext& context)
        : m_context(context)
        , m_clock(context.clock())
        , m_random(context.random("requests"))
        , m_sectionExam(kSectionExams, [](qsizetype i) { return exams()[std::size_t(i)].weight; })
        , m_otherExam(qsizetype(exams().size()) - kSectionExams,
                      [](qsizetype i) { return exams()[std::size_t(kSectionExams + i)].weight; })
        // Opened first: the results refer to the requests.
        , m_requests(
              context.table("RADIOLOGY.tbMammoMaster",
                            {"RequestNum", "IdNum", "HospNum", "RefNum", "ItemID", "Quantity",
                             "Amount", "DoctorID", "PatientType", "RoomID", "ChargeType", "UserID",
                             "RequestDate", "Status", "RadTech", "CancelDate", "CancelledBy"}))
        , m_results(context, m_random)
        , m_charges(context.table("BILLING.tbPatientCharge",
                                  {"PatientType", "IdNum", "HospNum", "RefNum", "RevenueID",
                                   "ItemID", "Quantity", "Amount", "DoctorID", "UserID", "RoomID",
                                   "ChargeType", "RequestingSection", "ChargeDate"}))
        , m_cashier(context, m_random)
        , m_origins(context, m_random) {}

    // The printed slips are written after every order, so each clerk's entry is the slip of their
    // latest charge-slip order.
    void write(const std::vector<Order>& orders) {
        m_context.requests.reserve(std::size_t(m_context.sizes().requests));
        for (const Order& order : orders)
            write(order);
        writePrintedSlips();
    }

private:
    // The exams of an order, each once.
    std::vector<qint16> examsOf(const Order& order) {
        std::vector<qint16> items;
        const bool other = order.outcome == Order::Outcome::OtherDepartment;
        // Redraws until the exams are distinct, so order.exams may not exceed the 25 section
        // exams, or the 15 others for another department, or the loop never ends.
        while (items.size() < order.exams) {
            const qint16 item =
                qint16(other ? kSectionExams + m_otherExam(m_random) : m_sectionExam(m_random));
            if (std::find(items.cbegin(), items.cend(), item) == items.cend())
                items.push_back(item);
        }
        return items;
    }

    void write(const Order& order) {
        const PayerRows payer(m_context, m_random, order);
        const std::vector<qint16> items = examsOf(order);
        switch (order.outcome) {
        case Order::Outcome::Saved:
            save(order, payer, items);
            break;
        case Order::Outcome::Waiting:
        case Order::Outcome::Dropped:
            // A waiting cashier order gets the next receipt number (paid, not used yet); a dropped
            // one gets no receipt (an assessment never paid).
            if (order.payerKind == Payer::Admission)
                m_origins.addNurseRequests(order, payer, items);
            else if (order.payerKind == Payer::Visit)
                m_origins.addClinicLines(order.time, payer, items, false);
            else // paid and not used yet, or never paid
                m_cashier.assess(order, payer, items,
                                 order.outcome == Order::Outcome::Waiting ? m_cashier.nextReceipt()
                                                                          : ScaleText());
            break;
        case Order::Outcome::OtherDepartment:
            // The last argument is true on every day before today and about half the time today.
            m_origins.addClinicLines(order.time, payer, items,
                                     m_clock.dayOf(order.time) < m_clock.todayIndex() ||
                                         m_random.percent(50));
            break;
        }
    }

    // A request's state by its age: older ones mostly read, a few cancelled.
    char statusOf(qint64 t, bool fee, bool cash) {
        // Under 12 hours old a line is always 'N'. From 12 hours to 2 days, r 0–1 gives 'R'
        // (cancelled), r 2–39 gives 'Z' and the rest 'N'. Older lines not paid at the cashier give
        // 'R' on r 0–4, 'Z' on 5–94 and 'N' on 95–99; paid ones cancel only on r 0–1. A fee line
        // that is not cancelled stays 'N'.
        const qint64 age = m_clock.now() - t;
        const int r = int(m_random.below(100));
        const bool settled = age > 2 * Clock::kDay;
        if (age < 12 * Clock::kHour)
            return 'N';
        if (r < (cash || !settled ? 2 : 5))
            return 'R';
        if (fee)
            return 'N';
        return r < (settled ? 95 : 40) ? 'Z' : 'N';
    }

    // The lines of a saved order under one slip: a charge slip number, or
    // the receipt the patient paid them under.
    void save(const Order& order, const PayerRows& payer, const std::vector<qint16>& items) {
        // A reader is drawn even when the order has no fee line.
        const std::string_view user = m_random.pick(clerks());
        const qint32 reader = qint32(m_random.below(m_context.radiologists));
        std::vector<char> statuses;
        // The statuses are drawn before the slip so the cashier can record each line's status with
        // the receipt.
        for (std::size_t i = 0; i < items.size(); ++i)
            statuses.push_back(statusOf(order.time, false, paidAtCashier(order)));
        const char feeStatus = order.fee ? statusOf(order.time, true, paidAtCashier(order)) : 'N';

        ScaleText ref;
        if (paidAtCashier(order)) {
            ref = m_cashier.nextReceipt();
            m_cashier.assess(order, payer, items, ref, statuses, reader, feeStatus);
        } else {
            // The counter is shared through the context: with lastSlip at 41 this slip is "C42E",
            // and the counter stays at 42.
            ref << 'C' << ++m_context.lastSlip << 'E';
            remember(user, ref, payer, items, order.fee ? reader : -1);
        }
        // Station orders also leave their origin rows, and their clinic lines are dated five
        // minutes before the request.
        if (order.fromStation && order.payerKind == Payer::Admission)
            m_origins.addNurseRequests(order, payer, items);
        if (order.fromStation && order.payerKind == Payer::Visit)
            m_origins.addClinicLines(order.time - 5 * Clock::kMinute, payer, items, true);

        for (std::size_t i = 0; i < items.size(); ++i) {
            const Exam& exam = exams()[std::size_t(items[i])];
            const char status = statuses[i];
            // Read lines always name a technologist, new ones half the time, and cancelled ones
            // never.
            const bool technologist = status == 'Z' || (status == 'N' && m_random.percent(50));
            // The number is the count of lines pushed so far plus one, padded to eight characters.
            // Each push_back below must therefore follow its writeRequest, or numbers repeat.
            const ScaleText requestNum =
                writeRequest(order, payer, ref, user, exam.code, payer.price(items[i]), 'D', status,
                             technologist);
            if (status == 'Z')
                m_results.add(order.time, payer, requestNum, exam);
            postCharge(order, payer, ref, user, kSection, exam.code, payer.price(items[i]), 'D',
                       status);
            m_context.requests.push_back(
                {order.time, order.payer, order.payerKind, items[i], status});
        }
        // The fee line carries the reader's doctor id as its item and kind 'P', and it is stored
        // with item -1 in the context's requests.
        if (order.fee) {
            const std::string_view doctor = m_context.doctors[std::size_t(reader)].id;
            writeRequest(order, payer, ref, user, doctor, kReadingFeeCents, 'P', feeStatus, false);
            postCharge(order, payer, ref, user, kDoctorsFee, doctor, kReadingFeeCents, 'P',
                       feeStatus);
            m_context.requests.push_back({order.time, order.payer, order.payerKind, -1, feeStatus});
        }
    }

    qint64 cancelTime(const Order& order) {
        return m_clock.laterAtOffice(m_random, order.time, 10 * Clock::kMinute, 2 * Clock::kDay);
    }

    ScaleText writeRequest(const Order& order, const PayerRows& payer, std::string_view ref,
                           std::string_view user, std::string_view item, qint64 cents, char kind,
                           char status, bool technologist) {
        ScaleText requestNum;
        requestNum.padded(qint64(m_context.requests.size()) + 1, 8);
        const bool cancelled = status == 'R';
        m_requests.add({requestNum, payer.idNum, payer.hospNum, ref, item, kOne,
                        ScaleText().money(cents), orNull(payer.doctor),
                        std::string_view(payer.admitted ? "I" : "O"), payer.room,
                        std::string_view(&kind, 1), user, m_clock.stamp(order.time),
                        std::string_view(&status, 1),
                        technologist ? BulkValue(m_random.pick(technologists())) : kBulkNull,
                        cancelled ? BulkValue(m_clock.stamp(cancelTime(order))) : kBulkNull,
                        cancelled ? BulkValue(m_random.pick(supervisors())) : kBulkNull});
        return requestNum;
    }

    // A charge slip's line is posted on the account, and a cancelled one
    // reversed; a paid item was settled at the cashier instead.
    void postCharge(const Order& order, const PayerRows& payer, std::string_view ref,
                    std::string_view user, std::string_view revenue, std::string_view item,
                    qint64 cents, char kind, char status) {
        if (paidAtCashier(order))
            return;
        // RequestingSection is filled only on fee lines.
        const auto post = [&](qint64 amount, qint64 when, std::string_view by) {
            m_charges.add({std::string_view(payer.admitted ? "I" : "O"), payer.idNum, payer.hospNum,
                           ref, revenue, item, kOne, ScaleText().money(amount),
                           orNull(payer.doctor), by, payer.room, std::string_view(&kind, 1),
                           kind == 'P' ? BulkValue(kSection) : kBulkNull, m_clock.stamp(when)});
        };
        post(cents, order.time, user);
        // A cancelled line is reversed by a supervisor at a later office time with the amount
        // negated, e.g. 225600 then -225600, so the account nets to zero.
        if (status == 'R')
            post(-cents, cancelTime(order), m_random.pick(supervisors()));
    }

    void remember(std::string_view user, std::string_view ref, const PayerRows& payer,
                  const std::vector<qint16>& items, qint32 feeReader) {
        // A later slip by the same clerk replaces the earlier slip's lines. The key views
        // clerks(), whose static storage outlives the map.
        PrintedSlip& slip = m_printed[user];
        slip.ref = std::string(ref);
        slip.lines.clear();
        for (qint16 item : items)
            slip.lines.push_back({item, 0, payer.price(item)});
        if (feeReader >= 0)
            slip.lines.push_back({-1, feeReader, kReadingFeeCents});
    }

    // The charge slip dump keeps the lines of the slip each clerk printed last.
    void writePrintedSlips() {
        // Rows go out in user id order, with LineNo restarting at 1 on each slip. Fee lines leave
        // Price null, keep Amount, and read "PROFESSIONAL FEE - " followed by the doctor's full
        // name.
        server::BulkTable& dump = m_context.table(
            "REPORTS.tbChargeSlip", {"UserID", "RefNum", "ItemID", "Description", "Quantity",
                                     "Price", "Amount", "Remarks", "LineNo"});
        for (const auto& [user, slip] : m_printed) {
            qint64 lineNo = 0;
            for (const PrintedSlip::Line& line : slip.lines) {
                const bool fee = line.item < 0;
                const Doctor& doctor = m_context.doctors[std::size_t(line.reader)];
                const ScaleText description = fee ? ScaleText("PROFESSIONAL FEE - ")
                                                        << m_context.fullName(doctor.person).view()
                                                  : ScaleText(exams()[std::size_t(line.item)].name);
                dump.add({user, std::string_view(slip.ref),
                          fee ? std::string_view(doctor.id) : exams()[std::size_t(line.item)].code,
                          description, kOne,
                          fee ? kBulkNull : BulkValue(ScaleText().money(line.cents)),
                          ScaleText().money(line.cents), kBulkNull, ++lineNo});
            }
        }
    }

    ScaleContext& m_context;
    const ScaleClock& m_clock;
    ScaleRandom m_random;
    WeightedPick m_sectionExam;
    WeightedPick m_otherExam;
    server::BulkTable& m_requests;
    ReadingResults m_results;
    server::BulkTable& m_charges;
    CashierReceipts m_cashier;
    OrderOrigins m_origins;
    std::map<std::string_view, PrintedSlip> m_printed;
};

} // namespace

void fillRequests(ScaleContext& context) {
    const std::vector<Order> orders = planOrders(context);
    RequestWriter(context).write(orders);
}

} // namespace scale
