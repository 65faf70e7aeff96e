/*
 * Checks the patient count, then the years, then the date, and returns the text of the first
 * problem found, or an empty text when all of them hold.
 */
#include "bench/scale/ScaleOptions.h"

namespace scale {

QString ScaleOptions::fault() const {
    if (patients < kFewestPatients || patients > kMostPatients)
        return QString("The number of patients must lie between %1 and %2.")
            .arg(kFewestPatients)
            .arg(kMostPatients);
    if (years < 1 || years > kMostYears)
        return QString("The years must lie between 1 and %1.").arg(kMostYears);
    if (!today.isValid())
        return "The last day of the data is not a date.";
    return {};
}

} // namespace scale
