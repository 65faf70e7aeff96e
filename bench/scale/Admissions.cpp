/*
 * Generates the admission rows of the scale database, drawing everything from the context's
 * "admissions" random stream. For each time the clock spreads, it draws a patient, a room, an
 * attending doctor and a stay length. Discharge and billing follow from when the stay ends
 * relative to now. It writes a tbPatient row, possibly a tbPatient2 type row, and for discharged
 * or soon-leaving patients a discharge notice with the sections' clearances. Each Admission is
 * appended to context.admissions at the index that admissionNum numbers it by, for later fillers
 * to use.
 */
#include "bench/scale/ScaleCatalogue.h"
#include "bench/scale/ScaleFamilies.h"

// Admissions with their type and discharge notices: stays over the years,
// most long discharged and billed, a few hundred in the hospital now.

namespace scale {

namespace {

using Clock = ScaleClock;

// A stay's length: mostly a few days, now and then weeks.
qint64 stayLength(ScaleRandom& random) {
    // Half the stays last 1–3 days, 35% 4–7 and 15% 8–21 (r = 60 gives 4–7), each plus up to eight
    // hours.
    const int r = int(random.below(100));
    const qint64 days = r < 50   ? random.between(1, 3)
                        : r < 85 ? random.between(4, 7)
                                 : random.between(8, 21);
    return days * Clock::kDay + random.below(8 * Clock::kHour);
}

// Gives NULL 20% of the time, the unknown code 2%, and a known type otherwise.
server::BulkValue medicareType(ScaleRandom& random) {
    const int r = int(random.below(100));
    if (r < 20)
        return server::kBulkNull;
    if (r < 22)
        return std::string_view("HM"); // a code the insurance table does not know
    return random.pick(medicareTypes());
}

// The type row of an admission: none, a NULL type, or a code; "9" is the
// special admission priced at RateF.
void addType(server::BulkTable& types, ScaleRandom& random, std::string_view id, bool special) {
    if (special) {
        types.add({id, std::string_view("9")});
        return;
    }
    // An ordinary admission has no type row 7% of the time, a NULL type 38%, "1" 47% and "2" 8%.
    const int r = int(random.below(100));
    if (r < 7)
        return;
    if (r < 45)
        types.add({id, server::kBulkNull});
    else
        types.add({id, std::string_view(r < 92 ? "1" : "2")});
}

} // namespace

void fillAdmissions(ScaleContext& context) {
    ScaleRandom random = context.random("admissions");
    const ScaleClock& clock = context.clock();
    const qint64 now = clock.now();
    server::BulkTable& stays = context.table("PATIENT_DATA.tbPatient",
                                             {"IDNum", "HospNum", "AdmissionDate", "DischargeDate",
                                              "BillingDate", "RoomID", "AttendingDr1", "AccountNum",
                                              "Company", "MedicareType", "Age", "CancelBilled"});
    server::BulkTable& types =
        context.table("PATIENT_DATA.tbPatient2", {"IDNum", "AdmissionTypeID"});
    server::BulkTable& notices =
        context.table("PATIENT_DATA.tbDischargeNotice",
                      {"IdNum", "HospNum", "NoticeDate", "OrderedDate", "DischargeNurse", "Remarks",
                       "MMClearDate", "MMUserID", "MMClearRemarks", "ENDOClearDate", "ENDOUserID",
                       "ENDOClearRemarks"});

    // One time per admission the sizes ask for; k is the admission's index.
    const std::vector<qint64> times = clock.spread(random, context.sizes().admissions);
    context.admissions.reserve(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) {
        Admission a;
        a.patient = qint32(random.below(qint64(context.patients.size())));
        a.admitted = times[k];
        a.room = qint32(random.below(qint64(context.rooms.size())));
        // Doctor indices start at context.radiologists, so the first context.radiologists doctors
        // are never drawn as attending.
        a.doctor = qint32(random.between(context.radiologists, qint64(context.doctors.size()) - 1));
        a.special = random.percent(8);
        const qint64 leaves = a.admitted + stayLength(random);
        // A negative discharged or billed value means unset. A stay that ended under a week ago
        // stays unbilled 30% of the time, an older one 1%, and billing is stamped an hour before
        // leaving.
        if (leaves < now) {
            a.discharged = leaves;
            const bool recent = now - leaves < 7 * Clock::kDay;
            if (!random.percent(recent ? 30 : 1))
                a.billed = leaves - Clock::kHour;
        } else if (now - a.admitted > 2 * Clock::kDay && random.percent(3)) {
            a.billed = a.admitted + (now - a.admitted) / 2; // closed while still admitted
        }

        const ScaleText id = ScaleContext::admissionNum(qint64(k));
        const ScaleText hosp = ScaleContext::hospNum(a.patient);
        const Person& patient = context.patients[std::size_t(a.patient)];
        const bool insured = random.percent(20);
        const Account& account = random.pick(accounts());
        // Account fields are filled only for the 20% who are insured, and age is taken on the
        // admission day. CancelBilled is "Y" for 1% of billed stays, and the percent draw happens
        // only for billed ones.
        stays.add({id, hosp, clock.stamp(a.admitted), orNull(clock.stampIf(a.discharged)),
                   orNull(clock.stampIf(a.billed)), context.rooms[std::size_t(a.room)].id,
                   context.doctors[std::size_t(a.doctor)].id,
                   insured ? server::BulkValue(account.number) : server::kBulkNull,
                   insured ? server::BulkValue(account.company) : server::kBulkNull,
                   medicareType(random),
                   qint64(patient.ageOn(clock.firstDay().addDays(clock.dayOf(a.admitted)))),
                   a.billed >= 0 && random.percent(1) ? server::BulkValue(std::string_view("Y"))
                                                      : server::kBulkNull});
        addType(types, random, id, a.special);

        // The notice comes a few hours before the patient leaves; one for a
        // patient still here is today's, waiting for the sections.
        const bool leavesSoon = a.discharged < 0 && leaves - now < Clock::kDay;
        // A notice is written for 90% of discharged stays and 80% of those leaving soon.
        if ((a.discharged >= 0 && random.percent(90)) || (leavesSoon && random.percent(80))) {
            const qint64 noticed = a.discharged >= 0 ? a.discharged - 3 * Clock::kHour
                                                     : now - random.below(2 * Clock::kHour);
            // A stay discharged more than two days ago is cleared 99.8% of the time by the mammo
            // section and 99.0% by endoscopy; others 40% and 30%.
            const bool settled = a.discharged >= 0 && now - a.discharged > 2 * Clock::kDay;
            // The sections clear nearly every notice within a day or two.
            const bool mammoCleared = random.perMille(settled ? 998 : 400);
            const bool endoCleared = random.perMille(settled ? 990 : 300);
            // Capped at now - 1, so no clearance is stamped later than the clock's present.
            const qint64 mammoAt = std::min(noticed + random.between(1200, 7200), now - 1);
            const qint64 endoAt = std::min(noticed + random.between(1200, 10800), now - 1);
            notices.add(
                {id, hosp, clock.stamp(noticed), clock.stamp(noticed - 1800), random.pick(nurses()),
                 std::string_view(random.percent(70) ? "MAY GO HOME" : "HOME AGAINST ADVICE"),
                 mammoCleared ? server::BulkValue(clock.stamp(mammoAt)) : server::kBulkNull,
                 mammoCleared ? server::BulkValue(random.pick(clerks())) : server::kBulkNull,
                 mammoCleared ? server::BulkValue(std::string_view("NO PENDING EXAMS"))
                              : server::kBulkNull,
                 endoCleared ? server::BulkValue(clock.stamp(endoAt)) : server::kBulkNull,
                 endoCleared ? server::BulkValue(std::string_view("20101")) : server::kBulkNull,
                 endoCleared ? server::BulkValue(std::string_view("CLEARED")) : server::kBulkNull});
        }
        // Appended after its rows, keeping context.admissions aligned with the admission numbers.
        context.admissions.push_back(a);
    }
}

} // namespace scale
