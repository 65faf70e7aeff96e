/*
 * Makes the outpatient visits. It draws one time per visit over the clock's span, then gives each
 * visit a random patient and doctor, a release and billing time once its day has passed, and
 * sometimes an insurer account and a Medicare type. Each visit becomes a row of
 * PATIENT_DATA.tbOutPatient and a Visit in context.visits. The patients and doctors in context
 * must already be filled, since they are indexed here.
 */
#include "bench/scale/ScaleCatalogue.h"
#include "bench/scale/ScaleFamilies.h"

// Outpatient visits over the years; today's are still open.

namespace scale {

void fillVisits(ScaleContext& context) {
    ScaleRandom random = context.random("visits");
    const ScaleClock& clock = context.clock();
    server::BulkTable& table = context.table(
        "PATIENT_DATA.tbOutPatient", {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate",
                                      "DoctorID1", "AccountNum", "Company", "MedicareType", "Age"});
    const std::vector<qint64> times = clock.spread(random, context.sizes().visits);
    context.visits.reserve(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) {
        Visit v;
        v.patient = qint32(random.below(qint64(context.patients.size())));
        v.visited = times[k];
        // Indices below context.radiologists are never drawn, so doctors placed before that index
        // get no visits here.
        v.doctor = qint32(random.between(context.radiologists, qint64(context.doctors.size()) - 1));
        qint64 billed = -1;
        // Today's visits stay open: only a visit on an earlier day may be released, about 85 in
        // 100 of them, one to four hours after it began. Of those, 35 in 100 are billed at the
        // release time; otherwise billed stays -1.
        if (clock.dayOf(v.visited) < clock.todayIndex() && random.percent(85)) {
            v.released = v.visited + random.between(1, 4) * ScaleClock::kHour;
            if (random.percent(35))
                billed = v.released;
        }
        const bool insured = random.percent(10);
        const Account& account = random.pick(accounts());
        const server::BulkValue medicare = random.percent(30)
                                               ? server::kBulkNull
                                               : server::BulkValue(random.pick(medicareTypes()));
        const Person& patient = context.patients[std::size_t(v.patient)];
        // The account number and company come from the same picked account, and both are null when
        // the visit is not insured.
        table.add({ScaleContext::visitNum(qint64(k)), ScaleContext::hospNum(v.patient),
                   clock.stamp(v.visited), orNull(clock.stampIf(v.released)),
                   orNull(clock.stampIf(billed)), context.doctors[std::size_t(v.doctor)].id,
                   insured ? server::BulkValue(account.number) : server::kBulkNull,
                   insured ? server::BulkValue(account.company) : server::kBulkNull, medicare,
                   qint64(patient.ageOn(clock.firstDay().addDays(clock.dayOf(v.visited))))});
        context.visits.push_back(v);
    }
}

} // namespace scale
