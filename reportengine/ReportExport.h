#pragma once

#include "reportengine/PageModel.h"

#include <QString>

namespace reportengine {

// The files a rendered report is saved as: its pages as a PDF, its rows
// (ReportRows) as an Excel workbook or as comma-separated values.
enum class ExportFormat { Pdf, Excel, Csv };

// "pdf", "xlsx", "csv".
QString fileSuffix(ExportFormat format);
// The file chooser's filter, e.g. "Excel workbooks (*.xlsx)".
QString fileFilter(ExportFormat format);
// The viewer's button and the file chooser's title: "Export to PDF", "Export to Excel", ….
QString exportCaption(ExportFormat format);

// Writes the report to `path` whole, or throws ReportError and leaves no part of it.
void exportReport(const PageModel& model, ExportFormat format, const QString& path);

} // namespace reportengine
