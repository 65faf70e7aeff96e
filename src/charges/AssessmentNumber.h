#pragma once

#include <QString>

namespace data {
class Connection;
}

namespace charges {

// Draws a new assessment number ("MM" and the counter, "MM5678") from the
// section's shared counter BILLING..tbAssessmentNum over CONNECTION: the
// counter is read and advanced with an optimistic update
// (data::drawFromCounter: read again after a randomised pause when another
// workstation changed it in between), and a number already used by an
// assessment in BILLING..tbCashAssessment is passed over.
QString nextAssessmentNumber(data::Connection& connection);

} // namespace charges
