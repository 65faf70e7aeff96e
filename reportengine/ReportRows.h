#pragma once

#include "reportengine/ValueFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reportengine {

// One cell of a report's rows: what the page shows there, with the value it
// came from when that is a number or a date.
struct RowCell {
    enum Type { Empty, Text, Number, Date };
    Type type = Empty;
    QString text; // as printed
    double number = 0;
    CalendarTime when; // a date at midnight unless `showsTime`
    bool showsTime = false;
    QString format; // the definition's format of the field ("" when none)
};

struct ReportRow {
    // Which band printed the row; `level` is the group's, outermost 0.
    enum Kind { GroupHeader, Detail, GroupFooter, ReportFooter };
    Kind kind = Detail;
    int level = 0;
    QList<RowCell> cells; // one per column
};

// The rows of a rendered report, for a spreadsheet: one column per field of
// the detail band, headed by the page header's text above it; one row per
// detail, and the lines of the group headers, group footers and report footer
// (their totals) where they print, each item in the column under which it
// stands. The report header and the page header's lines above the headings
// are the preamble. What only pages have (page footers, page numbers) is
// left out. docs/report-exports.md tells the rules.
struct ReportRows {
    QString title;
    QStringList preamble; // one text per printed line
    QStringList headings; // one per column
    QList<ReportRow> rows;

    int columnCount() const { return int(headings.size()); }
};

} // namespace reportengine
