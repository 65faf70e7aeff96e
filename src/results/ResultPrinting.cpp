#include "src/results/ResultPrinting.h"

#include "src/data/ReportPrinting.h"
#include "src/ui/Guard.h"

#include <QDir>

namespace results {

QString resultReportPath() {
    return QDir(data::ApplicationFolder()).filePath("MammoResult.rpt");
}

void printResult(const QString& requestNum) {
    const QString path = resultReportPath();
    if (!data::ReportFileExists(path))
        return;
    // A report that cannot be read or run is shown as an error; the result
    // stays saved.
    ui::guard([&] {
        data::PrepareReport(path, "RADIOLOGY", {requestNum});
        data::ShowReport("MAMMOGRAPHY RESULT");
    });
}

} // namespace results
