/*
 * Maps each export format to its file suffix, file-chooser filter and caption, and writes a
 * rendered report in that format.
 */
#include "reportengine/ReportExport.h"

#include "reportengine/CsvExporter.h"
#include "reportengine/PagePainter.h"
#include "reportengine/XlsxExporter.h"

namespace reportengine {

// Csv, and any value outside the three named ones, falls through to the CSV text; fileFilter and
// exportCaption do the same.
QString fileSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return "pdf";
    case ExportFormat::Excel:
        return "xlsx";
    case ExportFormat::Csv:
        break;
    }
    return "csv";
}

QString fileFilter(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return "PDF files (*.pdf)";
    case ExportFormat::Excel:
        return "Excel workbooks (*.xlsx)";
    case ExportFormat::Csv:
        break;
    }
    return "CSV files (*.csv)";
}

QString exportCaption(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return "Export to PDF";
    case ExportFormat::Excel:
        return "Export to Excel";
    case ExportFormat::Csv:
        break;
    }
    return "Export to CSV";
}

// Only PDF uses the painted pages; Excel and CSV write model.rows alone. A value outside the enum
// writes nothing.
void exportReport(const PageModel& model, ExportFormat format, const QString& path) {
    switch (format) {
    case ExportFormat::Pdf:
        PagePainter::writePdf(model, path);
        return;
    case ExportFormat::Excel:
        XlsxExporter::write(model.rows, path);
        return;
    case ExportFormat::Csv:
        CsvExporter::write(model.rows, path);
        return;
    }
}

} // namespace reportengine
