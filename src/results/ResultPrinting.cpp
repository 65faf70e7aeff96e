#include "src/results/ResultPrinting.h"

#include "src/data/ReportPrinting.h"

#include <QDir>

namespace results {

QString resultReportPath() {
    return QDir(data::ApplicationFolder()).filePath("MammoResult.rpt");
}

void printResult(const QString& requestNum) {
    const QString path = resultReportPath();
    if (!data::ReportFileExists(path))
        return;
    data::PrepareReport(path, "RADIOLOGY", {requestNum});
    data::ShowReport("MAMMOGRAPHY RESULT");
}

} // namespace results
