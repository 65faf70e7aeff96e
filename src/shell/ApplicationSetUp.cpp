/*
 * Gives QApplication the program's name, version and the default icon for its windows.
 */
#include "src/shell/ApplicationSetUp.h"

#include "src/ui/Icons.h"

#include <QApplication>

namespace shell {

void setUpApplication() {
    QApplication::setApplicationName("mammo");
    QApplication::setApplicationVersion("1.0");
    QApplication::setWindowIcon(ui::programIcon());
}

} // namespace shell
