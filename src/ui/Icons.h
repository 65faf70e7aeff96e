#pragma once

#include <QIcon>

namespace ui {

// The program's own icon, drawn at the sizes title bars, task bars and
// window switchers ask for.
QIcon programIcon();

// Toolbar icons the desktop's style does not offer.
QIcon printIcon();
QIcon pdfIcon();
QIcon excelIcon(); // a workbook
QIcon csvIcon();   // comma-separated values

} // namespace ui
