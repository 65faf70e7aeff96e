#pragma once

#include "reportengine/ReportDefinition.h"

#include <QFont>

class QPaintDevice;

namespace reportengine {

// The font of a report's text on a device whose painter is scaled to points
// (1/72 inch): sized so that it spans `style.size` points whatever the
// device's resolution. The painter and the line breaker both use it, so a line
// measured to fit its box is painted within it.
QFont printFont(const FontStyle& style, const QPaintDevice& device);

} // namespace reportengine
