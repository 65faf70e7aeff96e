/*
 * Draws weighted indexes for the writers and resolves an Order to the identifiers, person, doctor
 * and rate column that its rows name. Admissions and visits take their patient and doctor from the
 * context and return at once. Walk-ins and cash patients take the order's own index as holder,
 * then draw a referring doctor.
 */
#include "bench/scale/RequestParts.h"

#include <algorithm>

namespace scale {

// With weights 3, 1 and 6 the cumulative sums are 3, 4 and 10, and r falls in [0, 10). upper_bound
// maps r of 0 to 2 to index 0, r = 3 to index 1, and 4 to 9 to index 2. At least one item with a
// positive total is needed.
qsizetype WeightedPick::operator()(ScaleRandom& random) const {
    const qint64 r = random.below(m_cumulative.back());
    return std::upper_bound(m_cumulative.cbegin(), m_cumulative.cend(), r) - m_cumulative.cbegin();
}

PayerRows::PayerRows(const ScaleContext& context, ScaleRandom& random, const Order& order) {
    using Payer = RequestRecord::Payer;
    // Sets the doctor's ID and person together, so they always name the same doctor.
    const auto attend = [&](qint32 doctor) {
        this->doctor = context.doctors[std::size_t(doctor)].id;
        doctorPerson = &context.doctors[std::size_t(doctor)].person;
    };
    switch (order.payerKind) {
    case Payer::Admission: {
        const Admission& a = context.admissions[std::size_t(order.payer)];
        const Room& bed = context.rooms[std::size_t(a.room)];
        idNum = ScaleContext::admissionNum(order.payer);
        hospNum = ScaleContext::hospNum(a.patient);
        room = bed.id;
        station = roomClasses()[std::size_t(bed.roomClass)].station;
        person = &context.patients[std::size_t(a.patient)];
        attend(a.doctor);
        // A special admission is priced at column 5 (RateF) whatever the room. Any other admission
        // is priced at its room's class index.
        rate = a.special ? 5 : bed.roomClass;
        admitted = true;
        holder = a.patient;
        return;
    }
    case Payer::Visit: {
        const Visit& v = context.visits[std::size_t(order.payer)];
        idNum = ScaleContext::visitNum(order.payer);
        hospNum = ScaleContext::hospNum(v.patient);
        person = &context.patients[std::size_t(v.patient)];
        attend(v.doctor);
        holder = v.patient;
        return;
    }
    // A walk-in's hospital number is its walk-in number, and it pays the cash rate.
    case Payer::WalkIn:
        idNum = ScaleContext::walkInNum(order.payer);
        hospNum = idNum;
        person = &context.walkIns[std::size_t(order.payer)].person;
        rate = kCashRate;
        walkIn = true;
        break;
    // A cash patient keeps rate column 0 and the "OPD" room.
    case Payer::CashPatient:
        idNum = ScaleContext::cashPatientNum(order.payer);
        hospNum = ScaleContext::hospNum(order.payer);
        person = &context.patients[std::size_t(order.payer)];
        break;
    }
    // Only walk-ins and cash patients reach this point. In 70% of cases a referring doctor is
    // drawn from after the radiologists to the last doctor, so a radiologist is never the
    // referrer.
    holder = order.payer;
    // A cash patient comes with a doctor's referral most of the time.
    if (random.percent(70))
        attend(qint32(random.between(context.radiologists, qint64(context.doctors.size()) - 1)));
}

} // namespace scale
