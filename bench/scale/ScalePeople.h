#pragma once

#include "bench/scale/ScaleContext.h"

namespace scale {

// A person of the given surname rank: sex, given and middle name, birth date
// (now and then not on record, with only the age stated).
Person makePerson(const ScaleContext& context, ScaleRandom& random, qsizetype surnameRank,
                  int femalePercent, int minAge, int maxAge);

// The particulars a patient and a walk-in share, drawn for one row.
struct PersonDetails {
    PersonDetails(const ScaleContext& context, ScaleRandom& random, const Person& person);

    ScaleText birthDate; // 1900-01-01 when not on record
    qint64 age;          // today's, or the stated one
    server::BulkValue civilStatus;
    ScaleText street;
    server::BulkValue barangay;
    std::string_view zipCode;
    std::string_view sex;
};

} // namespace scale
