/*
 * Makes the walk-in cash patients. It spreads one registration time per walk-in over the clock's
 * span, builds a person and its details for each, and writes a PATIENT_DATA.tbCashPatient row
 * numbered by walkInNum(k). Each WalkIn is kept in context.walkIns in the same order as its
 * number.
 */
#include "bench/scale/ScaleFamilies.h"
#include "bench/scale/ScalePeople.h"

// Walk-in patients: people without a hospital record who come to the section
// and pay at the cashier, numbered W1, W2, … as they register.

namespace scale {

void fillWalkIns(ScaleContext& context) {
    ScaleRandom random = context.random("walk-ins");
    const ScaleClock& clock = context.clock();
    server::BulkTable& table =
        context.table("PATIENT_DATA.tbCashPatient",
                      {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "Age",
                       "CivilStatus", "HouseStreet", "Barangay", "ZipCode", "RegisterDate"});
    const std::vector<qint64> times = clock.spread(random, context.sizes().walkIns);
    context.walkIns.reserve(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) {
        const WalkIn walkIn{
            makePerson(context, random, context.names().surnameRank(random), 90, 30, 80), times[k]};
        const Person& person = walkIn.person;
        const PersonDetails details(context, random, person);
        // Unlike the other columns, the middle name and the street go through orNull.
        table.add({ScaleContext::walkInNum(qint64(k)), context.surname(person),
                   context.givenName(person), orNull(context.middleName(person)), details.sex,
                   details.birthDate, details.age, details.civilStatus, orNull(details.street),
                   details.barangay, details.zipCode, clock.stamp(walkIn.registered)});
        // context.walkIns is reserved to the number of times above, so the pushes here add rows in
        // registration order.
        context.walkIns.push_back(walkIn);
    }
}

} // namespace scale
