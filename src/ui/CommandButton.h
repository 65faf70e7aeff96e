#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace ui {

// A window's command button, named NAME: it acts only when clicked or when
// its own mnemonic is pressed, never as the default button of Enter, which
// the windows give to their fields.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption);

} // namespace ui
