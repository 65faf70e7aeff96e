#pragma once

#include "reportengine/ReportRows.h"

#include <QByteArray>

namespace reportengine {

// A report's rows as comma-separated values (RFC 4180): the headings, then
// the rows, each line ended by CR LF, UTF-8 without a byte-order mark. A
// field that holds a comma, a quote, CR or LF is quoted, its quotes doubled.
// Numbers are written plainly (no grouping, no currency, "." before the
// decimals the field's format prints, "-" for minus), dates as yyyy-mm-dd
// and, where the field shows a time, yyyy-mm-dd hh:mm:ss; texts as printed.
class CsvExporter {
public:
    static QByteArray text(const ReportRows& rows);
    // Throws ReportError, leaving no part of the file, when it cannot be written.
    static void write(const ReportRows& rows, const QString& path);
};

} // namespace reportengine
