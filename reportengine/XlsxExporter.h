#pragma once

#include "reportengine/ReportRows.h"

namespace reportengine {

// A report's rows as an Excel workbook (.xlsx) of one worksheet named after
// the report: the preamble lines, a blank row, the headings (bold, frozen
// at the top), then the rows, the group headers and the totals in bold.
// Numbers are numeric cells with the number format the field prints with,
// dates date cells with its date format, texts text cells.
class XlsxExporter {
public:
    // Throws ReportError, leaving no part of the file, when it cannot be written.
    static void write(const ReportRows& rows, const QString& path);
};

} // namespace reportengine
