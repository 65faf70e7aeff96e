#pragma once

#include <QString>

class QWidget;

namespace ui {

// The band across the top of a window: the program's icon and the
// window's title in large bold type (the label "lblHeader").
QWidget* headerBand(QWidget* parent, const QString& title);

} // namespace ui
