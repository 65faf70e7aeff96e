#pragma once

#include <QIcon>

namespace ui {

// The program's own icon, drawn at the sizes title bars, task bars and
// window switchers ask for.
QIcon programIcon();

// Toolbar icons the desktop's style does not offer.
QIcon printIcon();
QIcon pdfIcon();

} // namespace ui
