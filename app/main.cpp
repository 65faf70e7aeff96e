#include "his/Components.h"
#include "server/LocalTimeZone.h"
#include "server/ProcessHeap.h"
#include "src/shell/ApplicationSetUp.h"
#include "src/shell/ScreenRoutes.h"
#include "src/shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    server::settleProcessHeap();
    server::settleLocalTimeZone();
    QApplication application(argc, argv);
    shell::setUpApplication();
    his::registerComponents();
    shell::registerScreenRoutes();

    shell::frmMain main;
    if (!main.startUp())
        return 0;
    main.showMaximized();
    return application.exec();
}
