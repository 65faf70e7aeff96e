/*
 * Gathers each demo loader into one static list, built on the first call and returned by reference
 * after that, in the order written here.
 */
#include "server/demo/DemoExtensions.h"

namespace server {

const QList<DemoExtension>& demoExtensions() {
    static const QList<DemoExtension> loaders{
        loadSectionMonitorDemoData, loadChargeDemoData,       loadAssessmentDemoData,
        loadCancellationDemoData,   loadNurseRequestDemoData, loadDischargeNoticeDemoData,
        loadRequestStatusDemoData,
        loadLedgerDemoData,
        loadOpdRequestDemoData};
    return loaders;
}

} // namespace server
