#include "app/DatabaseTool.h"
#include "server/LocalTimeZone.h"
#include "server/ProcessHeap.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    server::settleProcessHeap();
    server::settleLocalTimeZone();
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return app::runDatabaseTool(application.arguments(), out, err);
}
