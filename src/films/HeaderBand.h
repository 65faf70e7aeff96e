#pragma once

#include <QString>

class QWidget;

namespace films {

// The band across the top of the films windows: the program's icon and the
// window's title in large bold type (the label "lblHeader").
QWidget* headerBand(QWidget* parent, const QString& title);

} // namespace films
