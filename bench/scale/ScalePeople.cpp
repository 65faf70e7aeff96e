/*
 * Draws a person and the particulars of their row from the caller's stream. Every value depends on
 * the order of the draws, so moving or adding a draw changes every later value taken from that
 * stream.
 */
#include "bench/scale/ScalePeople.h"

#include "bench/scale/ScaleCatalogue.h"

namespace scale {

namespace {

// Patients come from every town, most of all from the hospital's own.
constexpr int kHomeTownPercent = 35;

server::BulkValue civilStatus(ScaleRandom& random, int age) {
    // Minors take 0 without a draw. The others take null 4 % of the time, then 1, 2, 3, 4 and 5 at
    // 30, 50, 10, 4 and 2 %.
    if (age < 18)
        return std::string_view("0");
    const int r = int(random.below(100));
    if (r < 4)
        return server::kBulkNull;
    if (r < 34)
        return std::string_view("1");
    if (r < 84)
        return std::string_view("2");
    if (r < 94)
        return std::string_view("3");
    return std::string_view(r < 98 ? "4" : "5");
}

} // namespace

Person makePerson(const ScaleContext& context, ScaleRandom& random, qsizetype surnameRank,
                  int femalePercent, int minAge, int maxAge) {
    const ScaleNames& names = context.names();
    Person p;
    p.surname = qint32(surnameRank);
    p.female = random.percent(femalePercent);
    p.given = qint32(random.below(names.givenNameCount(p.female)));
    p.middle = random.percent(92) ? qint32(names.surnameRank(random)) : -1;
    const int age = int(random.between(minAge, maxAge));
    if (random.percent(3)) {
        p.statedAge = qint16(age);
    } else {
        const QDate today = context.clock().today();
        // A person born on one of the first 365 days of the year age + 1 years back is age or age
        // + 1 today, by whether the birthday has passed. A birth date after today is replaced by
        // today.
        p.birth = QDate(today.year() - age - 1, 1, 1).addDays(random.below(365));
        if (p.ageOn(today) < 0)
            p.birth = today;
    }
    return p;
}

// Members are filled in declaration order, so age exists before civilStatus reads it. The street
// is filled in the body, after the barangay and zip code draws. Zip index 0 is the home town: it
// takes 35 % outright and also its share of the uniform draw over all codes.
PersonDetails::PersonDetails(const ScaleContext& context, ScaleRandom& random, const Person& person)
    : birthDate(ScaleClock::dateStamp(person.birth.isValid() ? person.birth : QDate(1900, 1, 1)))
    , age(person.ageOn(context.clock().today()))
    , civilStatus(scale::civilStatus(random, int(age)))
    , barangay(random.percent(5) ? server::BulkValue()
                                 : server::BulkValue(random.pick(barangays())))
    , zipCode(context.zipCodes[std::size_t(
          random.percent(kHomeTownPercent) ? 0 : random.below(qint64(context.zipCodes.size())))])
    , sex(person.female ? "F" : "M") {
    // 8 % of people have no street. The rest get a house number from 1 to 2400 and a street name.
    if (!random.percent(8))
        street << random.between(1, 2400) << ' ' << random.pick(streets());
}

} // namespace scale
