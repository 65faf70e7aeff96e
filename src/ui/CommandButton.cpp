/*
 * Builds a named push button with auto-default off, so Enter pressed in a field never triggers it.
 */
#include "src/ui/CommandButton.h"

#include <QPushButton>

namespace ui {

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace ui
