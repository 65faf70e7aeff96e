/*
 * Builds the QFont of a text style, dividing its size by dpi/72 so the point-scaled painter prints
 * it at style.size points.
 */
#include "reportengine/PrintFont.h"

#include <QPaintDevice>

namespace reportengine {

QFont printFont(const FontStyle& style, const QPaintDevice& device) {
    QFont font(style.family);
    font.setPointSizeF(style.size * 72.0 / device.logicalDpiY());
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

} // namespace reportengine
