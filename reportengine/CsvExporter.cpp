/*
 * Turns report rows into CSV bytes: a heading line, then one line per row. Each cell is made plain
 * text by its type and quoted only when it must be; write hands the bytes to writeWholeFile.
 */
#include "reportengine/CsvExporter.h"

#include "reportengine/Expression.h"
#include "reportengine/ValueFormat.h"
#include "reportengine/WholeFile.h"

#include <QIODevice>

namespace reportengine {

namespace {

QString plainNumber(const RowCell& cell) {
    // A number with no pattern in its format goes through plainText. With a pattern, the prefix,
    // suffix, grouping and regional marks are dropped, so only the digits and decimals the format
    // prints remain.
    std::optional<NumberPattern> pattern = numberPatternOf(cell.format);
    if (!pattern)
        return plainText(QVariant(cell.number));
    pattern->prefix.clear();
    pattern->suffix.clear();
    pattern->grouping = false;
    pattern->regional = false;
    return formatNumber(cell.number, *pattern);
}

QString plainValue(const RowCell& cell) {
    switch (cell.type) {
    case RowCell::Empty:
        return {};
    case RowCell::Number:
        return plainNumber(cell);
    case RowCell::Date:
        return cell.when.date.toString("yyyy-MM-dd") +
               (cell.showsTime ? cell.when.time.toString(" hh:mm:ss") : QString());
    case RowCell::Text:
        break;
    }
    return cell.text;
}

void appendField(QString& out, const QString& value) {
    // A field is quoted only when it holds a comma, a quote, CR or LF. For example, He said "hi"
    // becomes "He said ""hi""".
    if (!value.contains(',') && !value.contains('"') && !value.contains('\n') &&
        !value.contains('\r')) {
        out += value;
        return;
    }
    out += '"';
    // value is const, so the quotes are doubled in a copy.
    out += QString(value).replace('"', "\"\"");
    out += '"';
}

void appendLine(QString& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        appendField(out, fields[i]);
    }
    // Every line ends in CR LF, the last line included.
    out += "\r\n";
}

} // namespace

QByteArray CsvExporter::text(const ReportRows& rows) {
    QString out;
    appendLine(out, rows.headings);
    QStringList fields;
    for (const ReportRow& row : rows.rows) {
        fields.clear();
        for (const RowCell& cell : row.cells)
            fields << plainValue(cell);
        appendLine(out, fields);
    }
    // QString::toUtf8 adds no byte-order mark.
    return out.toUtf8();
}

void CsvExporter::write(const ReportRows& rows, const QString& path) {
    const QByteArray content = text(rows);
    writeWholeFile(path, [&content](QIODevice& file) { file.write(content); });
}

} // namespace reportengine
