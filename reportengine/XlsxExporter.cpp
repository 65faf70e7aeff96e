/*
 * Turns a report's rows into an xlsx workbook with libxlsxwriter. Workbook writes the sheet into a
 * temporary file, and XlsxExporter::write reads that file back and hands its bytes to
 * writeWholeFile for the target path. Workbook keeps the library's workbook and worksheet handles
 * and caches each cell format by number format, weight and heading border, so equal cells share
 * one format. Number and date formats come from each cell's field format, and column widths come
 * from the widest text line in each column, clamped between 8 and 60. Calls go write() then
 * close(); the destructor closes only a book that close() did not.
 */
#include "reportengine/XlsxExporter.h"

#include "reportengine/ReportError.h"
#include "reportengine/ValueFormat.h"
#include "reportengine/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace reportengine {

namespace {

// Excel's row limit per worksheet; write() counts the preamble, its blank row and the heading row
// against it.
constexpr int kMaxRows = 1048576;
// writeText cuts longer texts to this many UTF-16 units before converting them to UTF-8.
constexpr qsizetype kMaxText = 32767; // characters in one cell
// Ceiling in characters for setColumnWidths; the floor there is 8.
constexpr int kMaxColumnWidth = 60;

// Text that stands in an Excel number format as it is.
QString literal(const QString& text) {
    // Double quotes are dropped so they cannot end the quoted literal early: a prefix $ becomes
    // "$", and an empty prefix adds nothing.
    return text.isEmpty() ? QString() : "\"" + QString(text).remove('"') + "\"";
}

// The number format that shows the number as the page does: the field's
// pattern with as many decimals as it printed ("#,##0.##" prints 2 and 1.5).
QString excelNumberFormat(const RowCell& cell) {
    // A field format with no number pattern gives an empty number format, so the cell gets no
    // number format at all.
    const std::optional<NumberPattern> pattern = numberPatternOf(cell.format);
    if (!pattern)
        return {};
    // Stripped of prefix, suffix, grouping and regional form, the printed number is searched for
    // '.' below; the digits after it are the decimals the field printed.
    NumberPattern digitsOnly = *pattern;
    digitsOnly.prefix.clear();
    digitsOnly.suffix.clear();
    digitsOnly.grouping = false;
    digitsOnly.regional = false;
    const QString digits = formatNumber(cell.number, digitsOnly);
    const qsizetype point = digits.indexOf('.');
    // For example, 1.5 printed as "1.5" has its point at index 1 in a size of 3, giving 1 decimal;
    // with grouping the format is #,##0.0.
    const int decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    QString format = pattern->grouping ? "#,##0" : "0";
    if (decimals > 0)
        format += "." + QString(decimals, '0');
    return literal(pattern->prefix) + format + literal(pattern->suffix);
}

// A date format of a definition file written as Excel reads one.
QString excelDateFormat(const RowCell& cell) {
    // A blank format, or one that is a number pattern, falls back to month/day/year, with the time
    // only when the cell shows one.
    if (cell.format.isEmpty() || numberPatternOf(cell.format))
        return cell.showsTime ? "mm/dd/yyyy hh:mm:ss" : "mm/dd/yyyy";
    const QString& f = cell.format;
    QString out;
    // Each character is mapped in turn: y, m, d, h and s are lowered and kept, n is written as m,
    // separators pass through, and anything else is backslash-escaped so Excel shows it literally.
    // For example, "DD.MM.YYYY T" becomes dd.mm.yyyy \T.
    for (qsizetype i = 0; i < f.size(); ++i) {
        // AM/PM is matched in any case and written in capitals as one token; i += 4 plus the
        // loop's ++i skips all five characters.
        if (f.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            out += "AM/PM";
            i += 4;
            continue;
        }
        const QChar c = f[i].toLower();
        if (c == 'n')
            out += 'm';
        else if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's')
            out += c;
        else if (QString(" -/:.,()").contains(c))
            out += f[i];
        else
            out += QString("\\") + f[i];
    }
    return out;
}

QString sheetName(const QString& title) {
    QString name = title;
    for (QChar c : QString("[]:*?/\\"))
        name.replace(c, ' ');
    name = name.simplified();
    while (name.startsWith('\''))
        name.remove(0, 1);
    // The cut to 31 comes before the trailing apostrophes are removed, so the cut cannot leave one
    // at the end.
    name = name.left(31).trimmed();
    while (name.endsWith('\''))
        name.chop(1);
    if (name.isEmpty() || name.compare("History", Qt::CaseInsensitive) == 0)
        name = "Report";
    return name;
}

// The widest line of a text, in characters.
int widthOf(const QString& text) {
    // A multi-line text sizes its column by its longest line, not its total length.
    int widest = 0;
    for (const QStringView line : QStringView(text).split('\n'))
        widest = qMax(widest, int(line.size()));
    return widest;
}

// Owns one libxlsxwriter workbook with its single sheet; it cannot be copied, because the
// destructor closes the handle.
class Workbook {
public:
    // The workbook is made at `file`; messages name `path`, where it goes.
    Workbook(const QString& file, const QString& path)
        : m_path(path) {
        lxw_workbook_options options{};
        // In this mode rows are written in increasing order, which write() keeps: preamble,
        // headings, then the rows.
        options.constant_memory = LXW_TRUE; // rows go to disk as they are written
        m_book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        if (!m_book)
            throw ReportError("The workbook " + QDir::toNativeSeparators(path) +
                              " cannot be started.");
    }
    ~Workbook() {
        if (m_book)
            workbook_close(m_book); // after a failure: only frees it; the file is thrown away
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    void write(const ReportRows& rows) {
        const QByteArray title = rows.title.toUtf8();
        lxw_doc_properties properties{};
        // The library takes a non-const char*; the UTF-8 bytes in title live until write()
        // returns, past the call that reads them.
        properties.title = const_cast<char*>(title.constData());
        check(workbook_set_properties(m_book, &properties));
        // The temporary QByteArray lives to the end of the full expression, so the name's bytes
        // outlast the call.
        m_sheet = workbook_add_worksheet(m_book, sheetName(rows.title).toUtf8().constData());
        if (!m_sheet)
            throw ReportError("The worksheet of " + rows.title + " cannot be made.");
        // With a preamble the headings follow it and one blank row: 3 preamble lines put them on
        // row 4 (0-based). Without a preamble they go on row 0.
        const int firstRow = rows.preamble.isEmpty() ? 0 : int(rows.preamble.size()) + 1;
        // The heading row plus the data rows must fit below firstRow; the sum is taken in 64 bits.
        if (qint64(firstRow) + 1 + rows.rows.size() > kMaxRows)
            throw ReportError("The report has " + QString::number(rows.rows.size()) +
                              " rows; a worksheet holds at most " + QString::number(kMaxRows) +
                              ".");
        setColumnWidths(rows);
        for (int i = 0; i < rows.preamble.size(); ++i)
            writeText(i, 0, rows.preamble[i], i == 0 ? format({}, true) : nullptr);
        int r = firstRow;
        lxw_format* heading = format({}, true, true);
        for (int c = 0; c < rows.columnCount(); ++c)
            writeText(r, c, rows.headings[c], heading);
        // Freezes every row above the one after the headings, so the preamble and headings stay in
        // view.
        worksheet_freeze_panes(m_sheet, lxw_row_t(r + 1), 0);
        for (const ReportRow& row : rows.rows) {
            ++r;
            // Group headers and totals are bold; only Detail rows are plain.
            const bool bold = row.kind != ReportRow::Detail;
            for (int c = 0; c < row.cells.size(); ++c)
                writeCell(r, c, row.cells[c], bold);
        }
    }

    void close() {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        check(error);
    }

private:
    // Every library status passes through here, so a failure throws naming the target path, not
    // the temporary file.
    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            throw ReportError("The file " + QDir::toNativeSeparators(m_path) +
                              " cannot be written: " + QString::fromUtf8(lxw_strerror(error)) +
                              ".");
    }

    // The cache key is the number format plus a bold flag and a heading flag, e.g. "#,##0.00" +
    // "1" + "0". The workbook owns each format; the hash keeps only pointers.
    lxw_format* format(const QString& numberFormat, bool bold, bool heading = false) {
        const QString key = numberFormat + QChar(bold ? '1' : '0') + QChar(heading ? '1' : '0');
        if (lxw_format* known = m_formats.value(key))
            return known;
        lxw_format* f = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        if (heading)
            format_set_bottom(f, LXW_BORDER_THIN);
        m_formats.insert(key, f);
        return f;
    }

    void writeText(int row, int column, const QString& text, lxw_format* f) {
        if (text.isEmpty())
            return;
        check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                     text.left(kMaxText).toUtf8().constData(), f));
    }

    void writeCell(int row, int column, const RowCell& cell, bool bold) {
        switch (cell.type) {
        case RowCell::Empty:
            return;
        case RowCell::Number:
            check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), cell.number,
                                         format(excelNumberFormat(cell), bold)));
            return;
        case RowCell::Date:
            if (cell.when.date.year() >= 1900 && cell.when.date.year() <= 9999) {
                const QDate& d = cell.when.date;
                const QTime& t = cell.when.time;
                // Milliseconds are folded into fractional seconds: 05.250 gives 5.25.
                lxw_datetime when{d.year(), d.month(),  d.day(),
                                  t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
                check(worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when,
                                               format(excelDateFormat(cell), bold)));
                return;
            }
            break; // Excel has no such date: it stays the text it printed as
        case RowCell::Text:
            break;
        }
        // Text cells, and dates outside 1900 to 9999, are written as their printed text, bold for
        // rows other than Detail.
        writeText(row, column, cell.text, bold ? format({}, true) : nullptr);
    }

    // Each width starts at its heading and grows with each cell's text. The final width adds 2 and
    // is clamped to 8..60, so a widest text of 3 gives 8, 20 gives 22, and 100 gives 60.
    void setColumnWidths(const ReportRows& rows) {
        QList<int> widths;
        for (const QString& heading : rows.headings)
            widths << widthOf(heading);
        for (const ReportRow& row : rows.rows)
            for (int c = 0; c < row.cells.size(); ++c)
                widths[c] = qMax(widths[c], widthOf(row.cells[c].text));
        for (int c = 0; c < widths.size(); ++c)
            check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                       qBound(8, widths[c] + 2, kMaxColumnWidth), nullptr));
    }

    // Target path, used only in messages.
    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
};

} // namespace

void XlsxExporter::write(const ReportRows& rows, const QString& path) {
    // The library writes a file by name; it is made aside and then copied
    // whole into place, so that a failure leaves no part of it at `path`.
    QTemporaryFile aside(QDir::tempPath() + "/report-XXXXXX.xlsx");
    if (!aside.open())
        throw ReportError("A temporary file for " + QDir::toNativeSeparators(path) +
                          " cannot be made: " + aside.errorString());
    // Closing releases the handle so the library can open the file by name; QTemporaryFile still
    // removes it when aside leaves scope.
    aside.close();
    {
        // The inner scope ends Workbook before the file is read back; if write throws, the
        // destructor frees the book and path is left untouched.
        Workbook book(aside.fileName(), path);
        book.write(rows);
        book.close();
    }
    QFile made(aside.fileName());
    if (!made.open(QIODevice::ReadOnly))
        throw ReportError("The workbook for " + QDir::toNativeSeparators(path) +
                          " cannot be read back: " + made.errorString());
    // The whole workbook is held in memory and written to path in one all-or-nothing step.
    const QByteArray content = made.readAll();
    writeWholeFile(path, [&content](QIODevice& file) { file.write(content); });
}

} // namespace reportengine
