#pragma once

#include "src/data/SharedComponents.h"

#include <QString>

namespace charges {

// Who is assessed: the three patient types of the assessment window, in the
// order of its options.
enum class AssessedPatient { WalkIn = 0, Regular = 1, Confined = 2 };

// The cash price of an exam for the patient: a walk-in's RateG, a regular
// outpatient's RateA, a confined patient's by the room class ("A" to "F"
// select RateA to RateF; any other class has no price, 0).
double assessmentPrice(const data::OtherRevenueInfo& item, AssessedPatient patient,
                       const QString& roomClass);

// The ID a regular outpatient is assessed under: "T", the hospital number, "C".
QString regularOutpatientId(const QString& hospNum);

} // namespace charges
