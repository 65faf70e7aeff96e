#include "bench/scale/RequestPlan.h"

#include <algorithm>
#include <functional>

namespace scale {

namespace {

using Clock = ScaleClock;
using Payer = RequestRecord::Payer;

// Shares of the request lines: admitted patients, outpatient visits, cash.
constexpr int kWardPercent = 30;
constexpr int kClinicPercent = 30;
// Of the cash lines, those of walk-ins; the rest are registered patients.
constexpr int kWalkInPercent = 15;

class Planner {
public:
    explicit Planner(const ScaleContext& context)
        : m_context(context)
        , m_clock(context.clock())
        , m_random(context.random("request plan")) {
        for (const Admission& a : context.admissions)
            if (a.chargeableUntil(m_clock.now()) == m_clock.now())
                m_current.push_back(qint32(&a - context.admissions.data()));
        for (const WalkIn& w : context.walkIns)
            m_registered.push_back(w.registered);
    }

    std::vector<Order> plan() {
        const qint64 lines = m_context.sizes().requests;
        const qint64 ward = lines * kWardPercent / 100;
        const qint64 clinic = lines * kClinicPercent / 100;
        planWard(ward);
        planClinic(clinic);
        planCash(lines - ward - clinic);
        std::stable_sort(m_orders.begin(), m_orders.end(),
                         [](const Order& x, const Order& y) { return x.time < y.time; });
        separateTimes();
        return std::move(m_orders);
    }

private:
    // The lines of one order: mostly one exam, now and then more, and a fee.
    void drawLines(Order& order, qint64& budget) {
        const int r = int(m_random.below(100));
        order.exams = quint8(r < 60 ? 1 : r < 88 ? 2 : r < 97 ? 3 : 4);
        order.fee = order.payerKind != Payer::WalkIn && m_random.percent(8);
        const qint64 wanted = order.exams + (order.fee ? 1 : 0);
        if (wanted > budget) { // the last order takes what is left
            order.fee = false;
            order.exams = quint8(budget);
        }
        budget -= order.exams + (order.fee ? 1 : 0);
    }

    // Mammography is asked for women above all: a man is drawn again, twice.
    qint32 patientFor(const std::function<qint32()>& draw) {
        qint32 index = draw();
        for (int again = 0; again < 2 && !personOf(index).female; ++again)
            index = draw();
        return index;
    }
    const Person& personOf(qint32 patient) const {
        return m_context.patients[std::size_t(patient)];
    }

    // A moment in [from, until), or -1 when the span is too short for one.
    // The last minute is left out, so that moving an order off a second
    // another one holds (separateTimes) keeps it inside its span.
    qint64 within(qint64 from, qint64 until) {
        until -= Clock::kMinute;
        return until - from < 10 * Clock::kMinute ? -1 : from + m_random.below(until - from);
    }

    // Admissions in a ward room are charged only under the special type,
    // which alone prices them (RateF).
    bool chargeable(const Admission& a) const {
        return a.special || m_context.rooms[std::size_t(a.room)].roomClass < 5;
    }

    void planWard(qint64 budget) {
        const auto& admissions = m_context.admissions;
        qint64 orders = 0;
        while (budget > 0) {
            const qint32 index =
                patientFor([&] { return qint32(m_random.below(qint64(admissions.size()))); });
            const Admission& a = admissions[std::size_t(index)];
            const qint64 t = within(a.admitted + Clock::kHour, a.chargeableUntil(m_clock.now()));
            if (t < 0 || !chargeable(a))
                continue;
            Order order{t, index, Payer::Admission};
            order.fromStation = m_random.percent(60);
            drawLines(order, budget);
            m_orders.push_back(order);
            ++orders;
            if (m_random.percent(3)) { // a nurse request revoked before it was taken
                Order revoked = order;
                revoked.time = within(a.admitted + Clock::kHour, a.chargeableUntil(m_clock.now()));
                revoked.fee = false;
                revoked.outcome = Order::Outcome::Dropped;
                m_orders.push_back(revoked);
            }
        }
        // Today's nurse requests not yet taken, for patients in the hospital now.
        for (qint64 k = waitingToday(orders, 40, 5); k > 0 && !m_current.empty(); --k) {
            const qint32 index = m_random.pick(m_current);
            const qint64 admitted = admissions[std::size_t(index)].admitted;
            const qint64 asked = m_clock.officeTime(m_random, m_clock.todayIndex());
            Order order{
                std::min(std::max(asked, admitted + 10 * Clock::kMinute), m_clock.now() - 1), index,
                Payer::Admission};
            order.exams = quint8(m_random.percent(80) ? 1 : 2);
            order.fromStation = true;
            order.outcome = Order::Outcome::Waiting;
            m_orders.push_back(order);
        }
    }

    void planClinic(qint64 budget) {
        const auto& visits = m_context.visits;
        qint64 orders = 0;
        while (budget > 0) {
            const qint32 index =
                patientFor([&] { return qint32(m_random.below(qint64(visits.size()))); });
            const Visit& v = visits[std::size_t(index)];
            qint64 until = std::min(v.visited + 3 * Clock::kHour, m_clock.now());
            if (v.released >= 0)
                until = std::min(until, v.released);
            const qint64 t = within(v.visited + 10 * Clock::kMinute, until);
            if (t < 0)
                continue;
            Order order{t, index, Payer::Visit};
            order.fromStation = m_random.percent(70);
            drawLines(order, budget);
            m_orders.push_back(order);
            ++orders;
            if (m_random.percent(50)) // the clinic's lines for other departments
                m_orders.push_back(otherDepartment(index, v));
        }
        // Today's clinic lines the section has not printed yet.
        const auto firstToday =
            std::lower_bound(visits.cbegin(), visits.cend(), m_clock.todayIndex() * Clock::kDay,
                             [](const Visit& v, qint64 t) { return v.visited < t; });
        const qint64 today = visits.cend() - firstToday;
        for (qint64 k = today > 0 ? waitingToday(orders, 40, 5) : 0; k > 0; --k) {
            const qint32 index = qint32(firstToday - visits.cbegin() + m_random.below(today));
            const Visit& v = visits[std::size_t(index)];
            Order order{v.visited + m_random.below(std::max<qint64>(1, m_clock.now() - v.visited)),
                        index, Payer::Visit};
            order.exams = quint8(m_random.percent(80) ? 1 : 2);
            order.fromStation = true;
            order.outcome = Order::Outcome::Waiting;
            m_orders.push_back(order);
        }
    }

    Order otherDepartment(qint32 index, const Visit& v) {
        Order order{std::min(v.visited + m_random.below(2 * Clock::kHour), m_clock.now() - 1),
                    index, Payer::Visit};
        order.exams = quint8(m_random.percent(75) ? 1 : 2);
        order.fromStation = true;
        order.outcome = Order::Outcome::OtherDepartment;
        return order;
    }

    void planCash(qint64 budget) {
        qint64 orders = 0;
        while (budget > 0) {
            Order order =
                cashOrder(m_clock.officeTime(m_random, int(m_random.below(m_clock.days()))));
            drawLines(order, budget);
            m_orders.push_back(order);
            ++orders;
            if (m_random.percent(4)) { // assessed, never paid
                Order unpaid = cashOrder(order.time);
                unpaid.exams = 1;
                unpaid.outcome = Order::Outcome::Dropped;
                m_orders.push_back(unpaid);
            } else if (m_random.perMille(3)) { // paid, never used
                Order unused = cashOrder(order.time);
                unused.exams = 1;
                unused.outcome = Order::Outcome::Waiting;
                m_orders.push_back(unused);
            }
        }
        // Today's receipts waiting for the section.
        for (qint64 k = waitingToday(orders, 30, 3); k > 0; --k) {
            Order order = cashOrder(m_clock.officeTime(m_random, m_clock.todayIndex()));
            order.exams = quint8(m_random.percent(80) ? 1 : 2);
            order.outcome = Order::Outcome::Waiting;
            m_orders.push_back(order);
        }
    }

    // A cash order at T: a walk-in registered before it, mostly just before,
    // or a registered patient.
    Order cashOrder(qint64 t) {
        const qint64 registered =
            std::lower_bound(m_registered.cbegin(), m_registered.cend(), t - Clock::kHour) -
            m_registered.cbegin();
        if (registered > 0 && m_random.percent(kWalkInPercent)) {
            const qint64 walkIn =
                m_random.percent(60)
                    ? registered - 1 - m_random.below(std::min<qint64>(registered, 50))
                    : m_random.below(registered);
            return {t, qint32(walkIn), Payer::WalkIn};
        }
        const qint32 patient =
            patientFor([&] { return qint32(m_random.below(qint64(m_context.patients.size()))); });
        return {t, patient, Payer::CashPatient};
    }

    // How many orders wait today: PERCENT of a day's orders, at least FEWEST.
    qint64 waitingToday(qint64 orders, int percent, qint64 fewest) const {
        return std::max(fewest, orders / m_clock.days() * percent / 100);
    }

    // Every order at a second of its own, none at or after now: a nurse
    // request's key holds its time, and the data stands at now.
    void separateTimes() {
        for (std::size_t i = 1; i < m_orders.size(); ++i)
            m_orders[i].time = std::max(m_orders[i].time, m_orders[i - 1].time + 1);
        qint64 latest = m_clock.now() - 1;
        for (auto order = m_orders.rbegin(); order != m_orders.rend(); ++order) {
            order->time = std::min(order->time, latest);
            latest = order->time - 1;
        }
    }

    const ScaleContext& m_context;
    const ScaleClock& m_clock;
    ScaleRandom m_random;
    std::vector<qint32> m_current;    // admissions still open now
    std::vector<qint64> m_registered; // walk-ins' registration times, in order
    std::vector<Order> m_orders;
};

} // namespace

std::vector<Order> planOrders(const ScaleContext& context) {
    return Planner(context).plan();
}

} // namespace scale
