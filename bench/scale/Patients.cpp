#include "bench/scale/ScaleFamilies.h"
#include "bench/scale/ScalePeople.h"

#include <cmath>

// The hospital's master file: every patient it ever registered.

namespace scale {

namespace {

// An age as a hospital's patients have them: children, adults, the old.
std::pair<int, int> ageRange(ScaleRandom& random) {
    const int r = int(random.below(100));
    if (r < 15)
        return {0, 17};
    return r < 80 ? std::pair{18, 64} : std::pair{65, 95};
}

} // namespace

void fillPatients(ScaleContext& context) {
    ScaleRandom random = context.random("patients");
    server::BulkTable& master =
        context.table("PATIENT_DATA.tbMaster",
                      {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "Age",
                       "CivilStatus", "HouseStreet", "Barangay", "ZipCode"});
    const qint64 count = context.sizes().patients;
    context.patients.reserve(std::size_t(count));
    // Surnames follow the golden-ratio sequence through their shares rather
    // than independent draws, so that each surname's count comes out at its
    // share of the patients, give or take one, at any size.
    const double goldenStep = (std::sqrt(5.0) - 1) / 2;
    double u = random.unit();
    for (qint64 i = 0; i < count; ++i) {
        const auto [minAge, maxAge] = ageRange(random);
        const Person person =
            makePerson(context, random, context.names().surnameRankAt(u), 58, minAge, maxAge);
        u += goldenStep;
        u -= std::floor(u);
        const PersonDetails details(context, random, person);
        master.add({ScaleContext::hospNum(i), context.surname(person), context.givenName(person),
                    orNull(context.middleName(person)), details.sex, details.birthDate, details.age,
                    details.civilStatus, orNull(details.street), details.barangay,
                    details.zipCode});
        context.patients.push_back(person);
    }
}

} // namespace scale
