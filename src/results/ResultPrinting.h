#pragma once

#include <QString>

namespace results {

// The report file of a result, in the application folder.
QString resultReportPath();

// Shows the result of the request in the "MAMMOGRAPHY RESULT" viewer. A
// missing report file gets the missing-report message and nothing is shown.
void printResult(const QString& requestNum);

} // namespace results
