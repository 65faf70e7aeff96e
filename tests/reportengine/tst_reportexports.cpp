/*
 * Tests that a rendered audit report's page model turns its pages into rows that match the printed
 * text, and that the Excel, CSV and whole-file writers carry those rows out faithfully. Each test
 * builds its own AuditFixture, which opens the kAudit template over the rows from auditLines and
 * renders it once into a PageModel. The row checks compare cells against the texts the pages
 * print. The export checks read the written files back through XlsxSheet or parseCsv and compare
 * them cell by cell with model.rows. The remaining tests cover failed writes, which must leave
 * nothing behind and keep the file they would replace, and the viewer's toolbar at a 1280 by 720
 * size.
 */
#include "reportengine/CsvExporter.h"
#include "reportengine/Report.h"
#include "reportengine/ReportError.h"
#include "reportengine/ReportExport.h"
#include "reportengine/ReportViewer.h"
#include "reportengine/WholeFile.h"
#include "tests/reportengine/ReportFixture.h"
#include "tests/reportengine/XlsxSheet.h"

#include <QAction>
#include <QToolBar>
#include <QtTest>

using reportengine::ExportFormat;
using reportengine::PageModel;
using reportengine::ReportError;
using reportengine::ReportRow;
using reportengine::ReportRows;
using reportengine::RowCell;
using testsupport::XlsxSheet;

namespace {

// A month's audit in small: the charges of each day with the day's total,
// the grand total, a page number in the page header and in the footer.
const char* const kAudit = R"rpt(
<queries>
  <query name="lines" columns="ChargeDate, RefNum, Patient, Quantity, Amount, UserID">SELECT * FROM RADIOLOGY..tbAudit</query>
  <query name="hospital" columns="Company">SELECT Company FROM PATIENT_DATA..tbHospitalInfo</query>
</queries>
<totals>
  <total name="dayAmount" of="{Amount}" reset="day"/>
  <total name="dayLines" kind="count" reset="day"/>
  <total name="grand" of="{Amount}"/>
</totals>
<reportHeader height="36">
  <field x="0" y="0" w="540" h="16" bold="true" align="center">{hospital.Company}</field>
  <field x="0" y="18" w="540" h="14" align="center">{!Title} &amp; " - July 2012"</field>
</reportHeader>
<pageHeader height="34">
  <field x="400" y="0" w="140" h="12" align="right">"Page " &amp; {!PageNumber} &amp; " of " &amp; {!PageCount}</field>
  <text x="0" y="16" w="70" h="14">DATE</text>
  <text x="75" y="16" w="60" h="14">SLIP NO.</text>
  <text x="140" y="16" w="170" h="14">PATIENT</text>
  <text x="315" y="16" w="50" h="14" align="right">QTY</text>
  <text x="370" y="16" w="90" h="14" align="right">AMOUNT</text>
  <text x="465" y="16" w="75" h="14">USER</text>
</pageHeader>
<group name="day" on="Format({ChargeDate}, 'mm/dd/yyyy')">
  <groupHeader height="16">
    <field x="0" y="0" w="300" h="14" bold="true">"Charges of " &amp; Format({ChargeDate}, "mmmm d, yyyy")</field>
  </groupHeader>
  <groupFooter height="18">
    <field x="140" y="2" w="170" h="14" align="right">{#dayLines} &amp; " lines"</field>
    <field x="370" y="2" w="90" h="14" align="right" format="#,##0.00">{#dayAmount}</field>
  </groupFooter>
</group>
<detail height="14">
  <field x="0" y="0" w="70" h="14" format="mm/dd/yyyy">{ChargeDate}</field>
  <field x="75" y="0" w="60" h="14">{RefNum}</field>
  <field x="140" y="0" w="170" h="14" grow="true">{Patient}</field>
  <field x="315" y="0" w="50" h="14" align="right" format="#,##0.##">{Quantity}</field>
  <field x="370" y="0" w="90" h="14" align="right" format="#,##0.00">{Amount}</field>
  <field x="465" y="0" w="75" h="14">{UserID}</field>
</detail>
<reportFooter height="20">
  <text x="140" y="2" w="228" h="14" bold="true" align="right">GRAND TOTAL</text>
  <field x="370" y="2" w="90" h="14" bold="true" align="right" format="#,##0.00">{#grand}</field>
</reportFooter>
<pageFooter height="14">
  <field x="0" y="0" w="300" h="12">"Page " &amp; {!PageNumber}</field>
</pageFooter>)rpt";

// With three days of forty lines, the model holds 3 * (40 + 2) + 1 = 127 rows: a heading, the
// lines and a total per day, then the grand total.
const int kDays = 3;
const int kLinesPerDay = 40; // over three pages

// The lines of the audit: dates as SQLite gives them (text) and as
// PostgreSQL does (date and time values), amounts as numbers and as text,
// slip numbers that look like numbers, names with commas, quotes, a line
// break and a letter beyond ASCII, a reversal.
server::Result auditLines() {
    QList<QVariantList> lines;
    for (int day = 1; day <= kDays; ++day)
        for (int i = 0; i < kLinesPerDay; ++i) {
            // The hour cycles from 8 to 16 with i, so i = 10 gives 09:15; every line still falls
            // on its day.
            const QDateTime when(QDate(2012, 7, day), QTime(8 + i % 9, 15));
            // Day 2 passes a date-and-time value, and days 1 and 3 pass text such as "2012-07-01
            // 08:15:00", so both input kinds must become the same Date cell.
            const QVariant date =
                day == 2 ? QVariant(when) : QVariant(when.toString("yyyy-MM-dd hh:mm:ss"));
            QVariant amount = 1500.0 + i;
            if (i == 3)
                amount = -500.0;
            if (i == 4)
                amount = QString("1,234,567.50");
            // Names cycle by i % 4: a comma for i = 0, an apostrophe and double quotes for i = 1,
            // a line break and a non-ASCII letter for i = 2, and plain text for i = 3.
            const QString patients[] = {"DELA CRUZ, ANA", "O'NEIL, \"JR\"", "PEÑA\nMARIA",
                                        "SANTOS ANA"};
            lines << QVariantList{date,
                                  i == 1 ? QString("0012") : QString("C%1E").arg(day * 100 + i),
                                  patients[i % 4],
                                  i == 2 ? 1.5 : 1.0 + i % 2,
                                  amount,
                                  "E001"};
        }
    return testsupport::rows({"ChargeDate", "RefNum", "Patient", "Quantity", "Amount", "UserID"},
                             lines);
}

// Holds everything one test needs. folder is declared before report, so it is built before the
// constructor body uses it and destroyed after report.
struct AuditFixture {
    AuditFixture() {
        // The template's two queries read tbAudit and tbHospitalInfo, and this maps each table
        // name to the rows it returns.
        report = testsupport::openWithRows(
            folder, kAudit,
            {{"tbAudit", auditLines()},
             {"tbHospitalInfo", testsupport::rows({"Company"}, {{"CITY GENERAL HOSPITAL"}})}});
        // The title must be set before render, because the report header prints {!Title} ("Audit -
        // July 2012") and the Excel sheet takes its name from it.
        report->setTitle("Audit");
        model = report->render();
    }

    // Every text the pages print.
    QSet<QString> printed() const {
        // A set, so a text printed many times, such as a repeated name, counts once.
        QSet<QString> texts;
        for (const reportengine::Page& page : model.pages)
            for (const QString& text : page.texts())
                texts << text;
        return texts;
    }
    // Sums the Amount column (cell 4) of Detail rows whose zero-based detail index lies in [from,
    // to). For example, from = 40 and to = 80 sum the second day's 40 lines, and the defaults sum
    // all 120.
    double detailSum(int from = 0, int to = kDays * kLinesPerDay) const {
        double sum = 0;
        int n = 0;
        for (const ReportRow& row : model.rows.rows)
            if (row.kind == ReportRow::Detail && n++ >= from && n <= to)
                sum += row.cells[4].number;
        return sum;
    }

    testsupport::ReportFolder folder;
    std::shared_ptr<reportengine::Report> report;
    PageModel model;
};

// Fields of comma-separated text as RFC 4180 reads them.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Commas split fields and CRLF ends a record, but only outside quotes. Inside quotes, commas,
    // lone line breaks and doubled quotes are kept as text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field is one literal quote, so "O'NEIL, ""JR"""
            // reads as O'NEIL, "JR".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // The quote character itself is not added. A quote met mid-field also switches to
            // quoted mode.
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A last record not ended by CRLF is not returned, so the record count below also checks that
    // the final line ends with CRLF.
    return records;
}

} // namespace

// QtTest runs these private slots in declaration order. A slot ending in _data supplies the table
// rows that the slot of the same name runs once each.
class tst_ReportExports : public QObject {
    Q_OBJECT

private slots:
    void theRowsAreWhatThePagesPrint();
    void theWorkbookHoldsTheRowsAsNumbersDatesAndTexts();
    void csvIsPlainAndQuoted();
    void aFileThatCannotBeWrittenIsNotMade_data();
    void aFileThatCannotBeWrittenIsNotMade();
    void aFailedWriteKeepsTheFileItWouldReplace();
    void theViewersExportButtonsAreInSight();
};

void tst_ReportExports::theRowsAreWhatThePagesPrint() {
    AuditFixture f;
    const ReportRows& rows = f.model.rows;
    // Forty lines a day over three days take at least three pages, so the page-number header and
    // footer repeat and must not become rows.
    QVERIFY(f.model.pageCount() >= 3);
    QCOMPARE(rows.headings, (QStringList{"DATE", "SLIP NO.", "PATIENT", "QTY", "AMOUNT", "USER"}));
    // The headers of the first page only; page numbers are no rows.
    QCOMPARE(rows.preamble, (QStringList{"CITY GENERAL HOSPITAL", "Audit - July 2012"}));

    // Each day: its heading, its lines, its total; then the grand total.
    QCOMPARE(rows.rows.size(), kDays * (kLinesPerDay + 2) + 1);
    const QSet<QString> printed = f.printed();
    for (int day = 0; day < kDays; ++day) {
        // Each day spans 42 rows, so day 1's heading sits at row 42 and its total at row 83.
        const int first = day * (kLinesPerDay + 2);
        const ReportRow& heading = rows.rows[first];
        QCOMPARE(heading.kind, ReportRow::GroupHeader);
        // For the first day, this expects "Charges of July 1, 2012".
        QCOMPARE(heading.cells[0].text,
                 QDate(2012, 7, day + 1).toString("'Charges of 'MMMM d, yyyy"));
        for (int i = 1; i <= kLinesPerDay; ++i)
            QCOMPARE(rows.rows[first + i].kind, ReportRow::Detail);
        const ReportRow& total = rows.rows[first + kLinesPerDay + 1];
        QCOMPARE(total.kind, ReportRow::GroupFooter);
        QCOMPARE(total.cells[2].text, QString("%1 lines").arg(kLinesPerDay));
        QCOMPARE(total.cells[4].type, RowCell::Number);
        // The day total must equal the sum of exactly that day's 40 amounts, including the -500
        // reversal and the 1,234,567.50 line.
        QCOMPARE(total.cells[4].number, f.detailSum(day * kLinesPerDay, (day + 1) * kLinesPerDay));
    }
    const ReportRow& grand = rows.rows.last();
    QCOMPARE(grand.kind, ReportRow::ReportFooter);
    // Its label ends nearer the AMOUNT column than the QTY column, but the
    // total stands right under the amounts: the total gets the column.
    QCOMPARE(grand.cells[3].text, QString("GRAND TOTAL"));
    QCOMPARE(grand.cells[4].number, f.detailSum());
    // The grand total's text must be one the pages actually print, not a reformatted number.
    QVERIFY(printed.contains(grand.cells[4].text));

    // Every text of the rows is printed on a page (a growing name aside: it
    // prints line by line), and no page number is a row.
    for (const ReportRow& row : rows.rows)
        for (const RowCell& cell : row.cells) {
            QVERIFY(!cell.text.startsWith("Page "));
            // Empty cells and texts holding a line break are skipped, because a growing field
            // prints each of its lines separately.
            if (!cell.text.isEmpty() && !cell.text.contains('\n'))
                QVERIFY2(printed.contains(cell.text), qPrintable(cell.text));
        }

    // Each value keeps its kind.
    const ReportRow& line = rows.rows[1 + 4]; // the fifth line of the first day
    // Row 5 is line i = 4 of the first day, whose amount came in as grouped text.
    QCOMPARE(line.cells[0].type, RowCell::Date);
    QCOMPARE(line.cells[0].when.date, QDate(2012, 7, 1)); // the time it also holds is not shown
    QCOMPARE(line.cells[0].when.time, QTime(0, 0));
    QCOMPARE(line.cells[0].text, QString("07/01/2012"));
    QCOMPARE(line.cells[4].type, RowCell::Number); // "1,234,567.50" read with its format
    QCOMPARE(line.cells[4].number, 1234567.5);
    QCOMPARE(line.cells[4].text, QString("1,234,567.50"));
    // Row 2 is line i = 1. Its slip "0012" must stay text so the leading zeros survive.
    QCOMPARE(rows.rows[1 + 1].cells[1].type, RowCell::Text); // "0012" is a slip, not a number
    QCOMPARE(rows.rows[1 + 1].cells[1].text, QString("0012"));
    // Row 43 is the first line of day 2, whose date came in as a date-and-time value rather than
    // text.
    const ReportRow& secondDay = rows.rows[kLinesPerDay + 2 + 1];
    QCOMPARE(secondDay.cells[0].type, RowCell::Date); // a date value as well as a date text
    QCOMPARE(secondDay.cells[0].when.date, QDate(2012, 7, 2));
}

void tst_ReportExports::theWorkbookHoldsTheRowsAsNumbersDatesAndTexts() {
    AuditFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("audit.xlsx");
    reportengine::exportReport(f.model, ExportFormat::Excel, path);
    QString error;
    // On a failed read, error carries the reason, which the next check prints.
    const std::optional<XlsxSheet> sheet = XlsxSheet::read(path, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->sheetName(), QString("Audit"));

    const ReportRows& rows = f.model.rows;
    QCOMPARE(sheet->cell(0, 0).value, QString("CITY GENERAL HOSPITAL"));
    QCOMPARE(sheet->cell(1, 0).value, QString("Audit - July 2012"));
    // The preamble fills sheet rows 0 and 1, and row 2 stays blank.
    const int headingRow = 3; // after the preamble and a blank row
    for (int c = 0; c < rows.columnCount(); ++c) {
        QCOMPARE(sheet->cell(headingRow, c).value, rows.headings[c]);
        QVERIFY(sheet->cell(headingRow, c).bold);
    }
    // 3 + 1 + 127 = 131 rows: nothing more is written after the model's rows.
    QCOMPARE(sheet->rowCount(), headingRow + 1 + int(rows.rows.size()));

    // Cell by cell, the rows of the page model.
    for (int r = 0; r < rows.rows.size(); ++r) {
        const ReportRow& row = rows.rows[r];
        for (int c = 0; c < row.cells.size(); ++c) {
            const RowCell& expected = row.cells[c];
            // Sheet rows follow the heading, so model row r lands on sheet row 4 + r.
            const XlsxSheet::Cell cell = sheet->cell(headingRow + 1 + r, c);
            const QString where = QString("row %1 column %2 (%3)").arg(r).arg(c).arg(expected.text);
            switch (expected.type) {
            case RowCell::Empty:
                QVERIFY2(cell.value.isEmpty(), qPrintable(where));
                break;
            case RowCell::Number:
                QVERIFY2(cell.type == XlsxSheet::Cell::Number, qPrintable(where));
                QCOMPARE(cell.value.toDouble(), expected.number);
                break;
            case RowCell::Date:
                // A date is written as a number with a date format, and dateOf turns that number
                // back into the date and time it holds.
                QVERIFY2(cell.type == XlsxSheet::Cell::Number, qPrintable(where));
                QCOMPARE(cell.format, QString("mm/dd/yyyy"));
                QCOMPARE(XlsxSheet::dateOf(cell.value),
                         QDateTime(expected.when.date, expected.when.time));
                break;
            case RowCell::Text:
                QVERIFY2(cell.type == XlsxSheet::Cell::Text, qPrintable(where));
                QCOMPARE(cell.value, expected.text);
                break;
            }
            // Headings, totals and other non-detail rows are bold, and detail lines are not. Empty
            // cells are not checked.
            if (expected.type != RowCell::Empty)
                QCOMPARE(cell.bold, row.kind != ReportRow::Detail);
        }
    }

    // The number formats show what the page shows.
    const int firstLine = headingRow + 2;
    QCOMPARE(sheet->cell(firstLine, 4).format, QString("#,##0.00"));
    // The quantity format follows the printed "#,##0.##": a whole 1 gets no decimals, while 1.5 on
    // line i = 2 gets one.
    QCOMPARE(sheet->cell(firstLine, 3).format, QString("#,##0"));        // 1 printed as "1"
    QCOMPARE(sheet->cell(firstLine + 2, 3).format, QString("#,##0.0"));  // 1.5 as "1.5"
    QCOMPARE(sheet->cell(firstLine + 1, 1).type, XlsxSheet::Cell::Text); // "0012"
    // The grand total the auditor reads is the printed one.
    const XlsxSheet::Cell grand = sheet->cell(sheet->rowCount() - 1, 4);
    QCOMPARE(grand.value.toDouble(), f.detailSum());
    // Formatted to two places without grouping, the stored total must equal the printed text with
    // its grouping commas removed.
    QCOMPARE(QLocale::c().toString(grand.value.toDouble(), 'f', 2),
             QString(rows.rows.last().cells[4].text).remove(','));
}

void tst_ReportExports::csvIsPlainAndQuoted() {
    AuditFixture f;
    // CsvExporter::text is called without a file, so the bytes can be inspected directly.
    const QByteArray bytes = reportengine::CsvExporter::text(f.model.rows);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF")); // no byte-order mark
    // The first record is the headings, with no preamble above them. Every record ends in CRLF.
    QVERIFY(bytes.startsWith("DATE,SLIP NO.,PATIENT,QTY,AMOUNT,USER\r\n"));
    // Quotes around a comma and around quotes (doubled), a line break kept in its field.
    QVERIFY(bytes.contains("2012-07-01,C100E,\"DELA CRUZ, ANA\",1,1500.00,E001\r\n"));
    QVERIFY(bytes.contains("2012-07-01,0012,\"O'NEIL, \"\"JR\"\"\",2,1501.00,E001\r\n"));
    // The literal is split so that "A" is not read as part of the \x91 hex escape.
    QVERIFY(bytes.contains("2012-07-01,C102E,\"PE\xC3\x91"
                           "A\nMARIA\",1.5,1502.00,E001\r\n"));
    QVERIFY(bytes.contains("2012-07-01,C103E,SANTOS ANA,2,-500.00,E001\r\n"));
    QVERIFY(bytes.contains(",1234567.50,")); // no grouping

    // Read back, it is the rows.
    const QList<QStringList> records = parseCsv(QString::fromUtf8(bytes));
    const ReportRows& rows = f.model.rows;
    // One heading record plus one record per row, so 128 records, each with every column even when
    // a cell is empty.
    QCOMPARE(records.size(), 1 + rows.rows.size());
    QCOMPARE(records[0], rows.headings);
    for (int r = 0; r < rows.rows.size(); ++r) {
        QCOMPARE(records[r + 1].size(), rows.columnCount());
        for (int c = 0; c < rows.columnCount(); ++c) {
            const RowCell& cell = rows.rows[r].cells[c];
            const QString& field = records[r + 1][c];
            // Numbers are compared by value, since the CSV drops grouping. Dates are compared
            // through their ISO form, and everything else as text.
            if (cell.type == RowCell::Number)
                QCOMPARE(field.toDouble(), cell.number);
            else if (cell.type == RowCell::Date)
                QCOMPARE(QDate::fromString(field, Qt::ISODate), cell.when.date);
            else
                QCOMPARE(field, cell.text);
        }
    }
    QCOMPARE(records.last()[3], QString("GRAND TOTAL"));
    QCOMPARE(records.last()[4].toDouble(), f.detailSum());
}

void tst_ReportExports::aFileThatCannotBeWrittenIsNotMade_data() {
    // The format is stored as an int and cast back to ExportFormat in the test.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("where"); // under the test's folder
    for (const auto& [name, format] :
         {std::pair{"pdf", ExportFormat::Pdf}, std::pair{"xlsx", ExportFormat::Excel},
          std::pair{"csv", ExportFormat::Csv}}) {
        // Each format gets two rows: a path inside a folder that does not exist, and a path that
        // names an existing folder.
        QTest::addRow("%s, folder missing", name)
            << int(format) << QString("missing/report.") + name;
        QTest::addRow("%s, a folder's name", name) << int(format) << QString("taken");
    }
}

void tst_ReportExports::aFileThatCannotBeWrittenIsNotMade() {
    QFETCH(int, format);
    QFETCH(QString, where);
    AuditFixture f;
    QTemporaryDir dir;
    // Creating taken makes the "taken" rows point the export at a directory.
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    const QString path = dir.filePath(where);
    try {
        reportengine::exportReport(f.model, ExportFormat(format), path);
        QFAIL("the export did not fail");
    } catch (const ReportError& e) {
        // The message must start with the native-separator path, so the user sees which file
        // failed.
        QVERIFY2(e.description().startsWith("The file " + QDir::toNativeSeparators(path) +
                                            " cannot be written: "),
                 qPrintable(e.description()));
    }
    // Hidden entries are listed too, so a leftover partial or temporary file would also fail this
    // check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"taken"});
    // Exporting onto the folder must not have put anything inside it.
    QVERIFY(QDir(dir.filePath("taken")).isEmpty());
}

// The new file takes the old one's place only when it is whole.
void tst_ReportExports::aFailedWriteKeepsTheFileItWouldReplace() {
    QTemporaryDir dir;
    const QString path = dir.filePath("audit.csv");
    {
        // The inner scope closes the file before the failing write runs.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("last month\r\n");
    }
    // The writer puts out part of its data, then throws. writeWholeFile must let that exception
    // through.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             reportengine::writeWholeFile(path, [](QIODevice& file) {
                                 file.write("half of this mon");
                                 throw std::runtime_error("the disk is full");
                             }));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("last month\r\n"));
    // No partial or hidden temporary file may remain beside the kept file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"audit.csv"});

    AuditFixture f;
    reportengine::exportReport(f.model, ExportFormat::Csv, path); // a whole one replaces it
    // With 128 CSV records, a full export is far larger than the old 12 bytes, showing the new
    // file replaced the old one.
    QVERIFY(QFile(path).size() > 1000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"audit.csv"});
}

// On a workstation's usual screen the viewer's buttons all stand on its
// toolbar, none in the overflow menu; the window is kept for review.
void tst_ReportExports::theViewersExportButtonsAreInSight() {
    AuditFixture f;
    reportengine::ReportViewer viewer;
    viewer.setWindowTitle("AUDIT REPORT");
    viewer.setReportSource(f.report);
    // 1280 by 720 stands for the workstation's usual screen from the test's own comment.
    viewer.resize(1280, 720);
    viewer.show();
    viewer.viewReport();
    // Button geometry is only meaningful once the window is laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto* bar = viewer.findChild<QToolBar*>("tlbViewer");
    for (const char* name :
         {"actPrint", "actExportPdf", "actExportExcel", "actExportCsv", "actRefresh"}) {
        QAction* action = viewer.findChild<QAction*>(name);
        QVERIFY2(action && action->isEnabled(), name);
        QWidget* button = bar->widgetForAction(action);
        QVERIFY2(button && button->isVisible(), name);
        // A button placed inside the toolbar's rectangle is shown on the bar itself rather than
        // moved to the overflow menu.
        QVERIFY2(bar->rect().contains(button->geometry()), name);
    }
    // The folder named by MAMMO_REVIEW_DIR is created if absent, so the screenshot can be saved.
    QDir().mkpath(MAMMO_REVIEW_DIR);
    const QString review = QString(MAMMO_REVIEW_DIR) + "/report-viewer-exports.png";
    QVERIFY(viewer.grab().save(review));
    qInfo("The viewer for review: %s", qPrintable(review));
}

// Creates the application object that the widget test needs and runs the slots.
QTEST_MAIN(tst_ReportExports)
#include "tst_reportexports.moc"
