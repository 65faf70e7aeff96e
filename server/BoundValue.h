#pragma once

#include <QVariant>

namespace server {

// Whether a value is bound as NULL: a null variant, or a null text, bytes,
// date, time or date-time, as Qt's drivers have always taken them. Both
// backends' statements bind by this one rule.
bool isNullValue(const QVariant& value);

} // namespace server
