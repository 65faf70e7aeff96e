/*
 * Prices an exam by the assessment window's patient type, and forms the ID a regular outpatient is
 * assessed under.
 */
#include "src/charges/AssessRules.h"

namespace charges {

double assessmentPrice(const data::OtherRevenueInfo& item, AssessedPatient patient,
                       const QString& roomClass) {
    switch (patient) {
    case AssessedPatient::WalkIn:
        return item.RateG;
    case AssessedPatient::Regular:
        return item.RateA;
    case AssessedPatient::Confined: {
        const QString c = roomClass.trimmed().toUpper();
        // Only a single letter A to F reaches item.rate: " b " becomes "B" and gives the B rate,
        // while "AB" or an empty class gives 0.
        return c.size() == 1 && QString("ABCDEF").contains(c) ? item.rate(c) : 0;
    }
    }
    return 0;
}

QString regularOutpatientId(const QString& hospNum) {
    return "T" + hospNum + "C";
}

} // namespace charges
