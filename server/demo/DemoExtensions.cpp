#include "server/demo/DemoExtensions.h"

namespace server {

const QList<DemoExtension>& demoExtensions() {
    static const QList<DemoExtension> loaders{loadSectionMonitorDemoData, loadChargeDemoData,
                                              loadCancellationDemoData};
    return loaders;
}

} // namespace server
