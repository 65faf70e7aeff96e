/*
 * Reads back the first worksheet of an .xlsx file so tests can check exported values, number
 * formats and boldness cell by cell. read is the only way to build one. It extracts each needed
 * XML part with the unzip program. Then it parses styles, workbook and shared strings before the
 * cells, because cells resolve their style and string indexes against those earlier passes. Cells
 * are kept per row in a hash keyed by zero-based column, so unwritten cells come back as default
 * Cell values.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <optional>

namespace testsupport {

// The first worksheet of an .xlsx file as a spreadsheet program reads it:
// the zip is opened with unzip (scripts/install-deps.sh installs it) and the
// sheet's XML, its shared strings and its styles are read.
class XlsxSheet {
public:
    // The default value (Other, empty value and format, not bold) is what cell() returns for
    // anything not written.
    struct Cell {
        enum Type { Number, Text, Other };
        Type type = Other;
        QString value;  // the number as written, or the text
        QString format; // the cell's number format code ("General" when none)
        bool bold = false;
    };

    // The sheet, or nothing with `error` set.
    static std::optional<XlsxSheet> read(const QString& path, QString* error) {
        XlsxSheet sheet;
        QByteArray styles;
        QByteArray workbook;
        // The sheet, styles and workbook parts are required; if any is missing, nothing is
        // returned and unzip has already set the error.
        if (!unzip(path, "xl/worksheets/sheet1.xml", sheet.m_sheetXml, error) ||
            !unzip(path, "xl/styles.xml", styles, error) ||
            !unzip(path, "xl/workbook.xml", workbook, error))
            return std::nullopt;
        // Styles must be read before readCells, which looks up each cell's s attribute in the
        // lists built here.
        sheet.readStyles(styles);
        sheet.readWorkbook(workbook);
        QByteArray strings;
        QString ignored;
        // Shared strings are optional: a file with only numbers or inline text has no such part,
        // so that unzip error is ignored.
        if (unzip(path, "xl/sharedStrings.xml", strings, &ignored))
            sheet.readSharedStrings(strings);
        if (!sheet.readCells()) {
            *error = path + ": the worksheet is not well-formed XML";
            return std::nullopt;
        }
        return sheet;
    }

    int rowCount() const { return int(m_rows.size()); }
    // Row and column from 0; an empty cell where nothing was written.
    Cell cell(int row, int column) const {
        // Rows out of range give an empty Cell; a missing column in an existing row does too,
        // through QHash::value.
        if (row < 0 || row >= m_rows.size())
            return {};
        return m_rows[row].value(column);
    }
    const QString& sheetName() const { return m_sheetName; }
    // The number of an Excel date cell as a date and time.
    static QDateTime dateOf(const QString& serial) {
        const double days = serial.toDouble();
        // The fraction of a day becomes milliseconds, rounded so a value such as 0.5 gives exactly
        // 43200000.
        const qint64 ms = qRound64((days - qint64(days)) * 86400000.0);
        // Serial days count from 1899-12-30, e.g. 41105.5 is 2012-07-15 at 12:00.
        return QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
    }

private:
    static bool unzip(const QString& path, const char* part, QByteArray& out, QString* error) {
        const QString tool = QStandardPaths::findExecutable("unzip");
        if (tool.isEmpty()) {
            *error = "unzip is not installed; scripts/install-deps.sh installs it";
            return false;
        }
        QProcess process;
        // unzip -p writes the named member to standard output, which becomes the part's bytes.
        process.start(tool, {"-p", path, part});
        // A run that does not end within 30 seconds, or that exits nonzero, is reported with
        // unzip's own error text.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            *error = QString("unzip cannot read %1 from %2: %3")
                         .arg(part, path, QString::fromUtf8(process.readAllStandardError()));
            return false;
        }
        out = process.readAllStandardOutput();
        return true;
    }

    // Reads the leading letters of a reference as base 26 with A as 1, e.g. "AB12" gives 1×26+2 =
    // 28, returned as column 27. A reference without letters gives -1.
    static int columnOf(const QString& ref) {
        int column = 0;
        for (QChar c : ref) {
            if (!c.isLetter())
                break;
            column = column * 26 + (c.unicode() - 'A' + 1);
        }
        return column - 1;
    }

    // Builds two lists indexed like the cellXfs entries, each entry's number format code and
    // whether its font is bold, because a cell's s attribute is that index.
    void readStyles(const QByteArray& xml) {
        // The formats Excel knows by number (a writer need not spell them out).
        QHash<int, QString> formats{{0, "General"},
                                    {1, "0"},
                                    {2, "0.00"},
                                    {3, "#,##0"},
                                    {4, "#,##0.00"},
                                    {14, "m/d/yy"},
                                    {15, "d-mmm-yy"},
                                    {16, "d-mmm"},
                                    {17, "mmm-yy"},
                                    {18, "h:mm AM/PM"},
                                    {19, "h:mm:ss AM/PM"},
                                    {20, "h:mm"},
                                    {21, "h:mm:ss"},
                                    {22, "m/d/yy h:mm"},
                                    {49, "@"}};
        QList<bool> fontBold;
        QXmlStreamReader r(xml);
        bool inCellXfs = false;
        bool inFonts = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == u"numFmt")
                    formats.insert(r.attributes().value("numFmtId").toInt(),
                                   r.attributes().value("formatCode").toString());
                else if (r.name() == u"fonts")
                    inFonts = true;
                else if (r.name() == u"font" && inFonts)
                    fontBold << false;
                else if (r.name() == u"b" && inFonts && !fontBold.isEmpty())
                    fontBold.last() = true;
                else if (r.name() == u"cellXfs")
                    inCellXfs = true;
                else if (r.name() == u"xf" && inCellXfs) {
                    m_styleFormats
                        << formats.value(r.attributes().value("numFmtId").toInt(), "built-in");
                    // A fontId beyond the fonts read gives false.
                    m_styleBold << fontBold.value(r.attributes().value("fontId").toInt());
                }
            } else if (r.isEndElement()) {
                if (r.name() == u"cellXfs")
                    inCellXfs = false;
                else if (r.name() == u"fonts")
                    inFonts = false;
            }
        }
    }

    void readWorkbook(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"sheet") {
                m_sheetName = r.attributes().value("name").toString();
                return;
            }
    }

    // Each si starts one string and every t within it is appended, so rich-text runs join into a
    // single string. The position in m_strings matches the index an s-type cell stores.
    void readSharedStrings(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si")
                m_strings << QString();
            else if (r.isStartElement() && r.name() == u"t" && !m_strings.isEmpty())
                m_strings.last() += r.readElementText();
        }
    }

    bool readCells() {
        QXmlStreamReader r(m_sheetXml);
        Cell* cell = nullptr;
        QString type;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"row") {
                const int row = r.attributes().value("r").toInt() - 1;
                // Rows are padded up to the one named, so a first row with r="3" leaves rows 0 and
                // 1 empty.
                while (m_rows.size() <= row)
                    m_rows << QHash<int, Cell>{};
            } else if (r.isStartElement() && r.name() == u"c") {
                const int column = columnOf(r.attributes().value("r").toString());
                cell = &m_rows.last()[column];
                type = r.attributes().value("t").toString();
                const int style = r.attributes().value("s").toInt();
                cell->format = m_styleFormats.value(style, "General");
                cell->bold = m_styleBold.value(style);
                // No t attribute or "n" means a number; "s" is a shared-string index, "inlineStr"
                // and "str" hold their text inline.
                cell->type = type.isEmpty() || type == "n"                         ? Cell::Number
                             : type == "inlineStr" || type == "s" || type == "str" ? Cell::Text
                                                                                   : Cell::Other;
            } else if (r.isStartElement() && cell && (r.name() == u"v" || r.name() == u"t")) {
                const QString text = r.readElementText();
                // For a shared-string cell the v text is an index into m_strings; other cells keep
                // the text as written.
                cell->value += type == "s" ? m_strings.value(text.toInt()) : text;
            } else if (r.isEndElement() && r.name() == u"c") {
                // Clearing the pointer keeps any later v or t outside a c element from being added
                // to the last cell.
                cell = nullptr;
            }
        }
        // A parse error anywhere makes read refuse the whole sheet.
        return !r.hasError();
    }

    QByteArray m_sheetXml;
    QString m_sheetName;
    // Parallel to m_styleBold, both indexed by a cell's style number.
    QStringList m_styleFormats;
    QList<bool> m_styleBold;
    QStringList m_strings;
    QList<QHash<int, Cell>> m_rows;
};

} // namespace testsupport
