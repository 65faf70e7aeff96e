/*
 * Runs the command-line report tool as a separate process against a test database and checks what
 * it writes: PDF text read back with pdftotext, page images, CSV and XLSX files, and refusals with
 * exit status 1. runTool waits up to a minute for the tool and returns its exit code with both
 * output streams decoded as UTF-8. Slip rows are prepared with the program's own dump routine
 * inside a scoped SessionFixture, which is closed before the tool is started. One test extracts
 * the complete example from the format guide and renders it as a report.
 */
#include "src/charges/ChargeSlip.h"
#include "tests/charges/SlipFixture.h"
#include "tests/reportengine/XlsxSheet.h"
#include "tests/support/SessionFixture.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// status stays -1 when the tool did not finish within the wait; out and err are then empty.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The tool path comes from the build. If the process has not finished after 60 seconds, the
// default Run is returned, which makes the callers' status checks fail.
Run runTool(const QStringList& args) {
    QProcess process;
    process.start(MAMMO_REPORT_TOOL, args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The shipped slip definition in the assets directory; the program's own printing uses the same
// folder.
QString slipFile() {
    return QString(MAMMO_ASSETS_DIR) + "/ChargeSlip.rpt";
}

} // namespace

class tst_MammoReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void writesTheSlipAsPdfAndPageImages();
    void writesTheSlipsRowsAsWorkbookAndCsv();
    void theGuidesCompleteExampleRuns();
    void refusesWhatItCannotDo_data();
    void refusesWhatItCannotDo();
};

void tst_MammoReport::writesTheSlipAsPdfAndPageImages() {
    // Without pdftotext the PDF's content cannot be read back, so the test is skipped instead of
    // failing.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it");
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    {
        SessionFixture session(db);
        charges::DumpChargeEntryLines(testsupport::entryLines());
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("slip.pdf");
    // The images go to a per-backend review folder, which is cleared first so pages left by an
    // earlier run cannot satisfy the size check.
    const QString review = QString(MAMMO_REVIEW_DIR) + "/chargeslip-" + testsupport::testBackend();
    QDir(review).removeRecursively();
    // The parameters are passed by name as NAME=value. The tool is expected to report the page
    // count on standard output, here "1 page".
    const Run run =
        runTool({slipFile(), "--db", db.target(), "--logon", "REPORTS", "--param", "USERID=E001",
                 "--param", "title=MAMMOGRAM CC. NO. C1234E", "--param", "PATIENT=DELA CRUZ, ANA",
                 "--param", "CHARGEDATE=07/15/2012", "--pdf", pdf, "--png-dir", review});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), QString("1 page"));

    QProcess text;
    text.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    // Every line of the slip must appear in the PDF text. Money keeps its thousands separator
    // there, for example 1,500.00 and 2,350.00.
    for (const QString& expected : QStringList{
             "CITY GENERAL HOSPITAL", "MAMMOGRAM CC. NO. C1234E", "DELA CRUZ, ANA", "07/15/2012",
             "SCREENING MAMMOGRAM", "SPOT COMPRESSION VIEW", "DR. O'NEIL READING FEE", "1,500.00",
             "500.00", "350.00", "2,350.00", "User ID: E001"})
        QVERIFY2(content.contains(expected), qPrintable(expected + " is not in:\n" + content));
    QVERIFY(!content.contains("OTHER USERS EXAM"));
    // The lines keep their order.
    QVERIFY(content.indexOf("SCREENING") < content.indexOf("SPOT COMPRESSION"));
    QVERIFY(content.indexOf("SPOT COMPRESSION") < content.indexOf("O'NEIL"));

    const QImage page(review + "/page-1.png");
    // At 150 dpi, 5.5 inches × 150 = 825 and 8.5 inches × 150 = 1275 pixels.
    QCOMPARE(page.size(), QSize(825, 1275)); // half a letter sheet at 150 dpi
    qInfo("First page for review: %s", qPrintable(review + "/page-1.png"));
}

// The slip's lines and total, as a workbook and as CSV, from the database.
void tst_MammoReport::writesTheSlipsRowsAsWorkbookAndCsv() {
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    {
        SessionFixture session(db);
        charges::DumpChargeEntryLines(testsupport::entryLines());
    }
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("slip.xlsx");
    const QString csv = dir.filePath("slip.csv");
    const QStringList slip{slipFile(),    "--db",    db.target(),
                           "--logon",     "REPORTS", "--param",
                           "USERID=E001", "--param", "PATIENT=DELA CRUZ, ANA"};
    // Both exports are written in one run of the tool.
    const Run run = runTool(slip + QStringList{"--xlsx", xlsx, "--csv", csv});
    QVERIFY2(run.status == 0, qPrintable(run.err));

    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves the '\r' of each CRLF line ending, which is why every expected line
    // ends in \r.
    const QList<QByteArray> lines = csvFile.readAll().split('\n');
    QVERIFY(lines.size() > 5);
    // CSV money is plain, with two decimals and no thousands separator. The total row puts the
    // line count in the first column and TOTAL in the fourth, before 2350.00.
    QCOMPARE(lines.mid(0, 5), (QList<QByteArray>{"CODE,DESCRIPTION,QTY,PRICE,AMOUNT\r",
                                                 "MM01,SCREENING MAMMOGRAM,1,1500.00,1500.00\r",
                                                 "MM07,SPOT COMPRESSION VIEW,2,250.00,500.00\r",
                                                 "MD05,DR. O'NEIL READING FEE,1,350.00,350.00\r",
                                                 "3 items,,,TOTAL,2350.00\r"}));
    QVERIFY(!lines.join().contains("OTHER USERS EXAM"));

    QString error;
    const std::optional<testsupport::XlsxSheet> sheet = testsupport::XlsxSheet::read(xlsx, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->cell(0, 0).value, QString("CITY GENERAL HOSPITAL"));
    // Rows above the column heading are not fixed in number, so the heading is found by scanning
    // the first column for "CODE".
    int heading = 0;
    while (heading < sheet->rowCount() && sheet->cell(heading, 0).value != "CODE")
        ++heading;
    QVERIFY(heading < sheet->rowCount());
    QCOMPARE(sheet->cell(heading + 1, 1).value, QString("SCREENING MAMMOGRAM"));
    // Workbook amounts are stored as numbers with a display format, not as formatted text.
    const testsupport::XlsxSheet::Cell amount = sheet->cell(heading + 1, 4);
    QCOMPARE(amount.type, testsupport::XlsxSheet::Cell::Number);
    QCOMPARE(amount.value.toDouble(), 1500.0);
    QCOMPARE(amount.format, QString("#,##0.00"));
    // The heading is followed by three lines, so the total sits four rows below it, in the amount
    // column and in bold.
    const testsupport::XlsxSheet::Cell total = sheet->cell(heading + 4, 4);
    QCOMPARE(total.type, testsupport::XlsxSheet::Cell::Number);
    QCOMPARE(total.value.toDouble(), 2350.0);
    QVERIFY(total.bold);

    // Where it cannot write, it says so and leaves nothing.
    const QString nowhere = dir.filePath("missing/slip.csv");
    const Run refused = runTool(slip + QStringList{"--csv", nowhere});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("cannot be written"), qPrintable(refused.err));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

// The complete example of docs/report-format.md is a working report.
void tst_MammoReport::theGuidesCompleteExampleRuns() {
    // Reads the guide's complete example, writes it out as a report file, and checks its rendered
    // PDF.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it");
    QFile guide(MAMMO_FORMAT_GUIDE);
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    // The section is found by its heading, and the first xml fence after it is taken. The 7
    // skipped characters are the opening fence "```xml" plus its newline.
    const qsizetype section = text.indexOf("## A complete example");
    const qsizetype start = text.indexOf("```xml\n", section);
    const qsizetype end = text.indexOf("```", start + 7);
    // section > 0 fails both when the heading is missing and when it is at the very start of the
    // guide.
    QVERIFY(section > 0 && start > 0 && end > start);
    QTemporaryDir dir;
    const QString file = dir.filePath("Requests.rpt");
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text.mid(start + 7, end - start - 7).toUtf8());
    }
    TestDatabase db;
    db.load(QString(testsupport::kSlipFixture) + R"(;
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, PatientType, RequestDate) VALUES ('R1', 'A1', 'H1', 'MM01', 1500, 'I', '2012-07-02 09:00:00');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, PatientType, RequestDate) VALUES ('R2', 'A2', 'H2', 'MM02', 800, 'O', '2012-07-03 10:15:00');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, PatientType, RequestDate) VALUES ('R3', 'A3', 'H3', 'MM01', 1500, 'O', '2012-07-20 14:30:00');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, PatientType, RequestDate) VALUES ('R4', 'A4', 'H4', 'MM09', 99, 'O', '2012-08-01 08:00:00'))");
    const QString pdf = dir.filePath("requests.pdf");
    const Run run =
        runTool({file, "--db", db.target(), "--param", "FROMDATE=07/01/2012", "--param",
                 "TODATE=08/01/2012", "--param", "PREPAREDBY=CLERK, TEST", "--pdf", pdf});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QProcess pdfText;
    pdfText.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(pdfText.waitForFinished(30000));
    const QString content = QString::fromUtf8(pdfText.readAllStandardOutput());
    for (const QString& expected : QStringList{
             "CITY GENERAL HOSPITAL", "Requests - From 07/01/2012 to 08/01/2012", "Patient type I",
             "Patient type O", "1 requests", "2 requests", "2,300.00", "GRAND TOTAL", "3,800.00",
             "07/20/2012 02:30 PM", "Prepared by CLERK, TEST", "Page 1 of 1"})
        QVERIFY2(content.contains(expected), qPrintable(expected + " is not in:\n" + content));
    QVERIFY(!content.contains("MM09")); // outside the period
}

// Each row gives a definition text (empty means use the shipped slip), the extra options, and the
// text the error output must contain.
void tst_MammoReport::refusesWhatItCannotDo_data() {
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown parameter") << QString() << QStringList{"--param", "NOPE=1"}
                                       << "The report has no parameter field NOPE.";
    QTest::newRow("malformed definition")
        << "<report>\n<pageHeader height=\"1\">\n</report>" << QStringList{} << "Bad.rpt, line 3:";
    QTest::newRow("unknown option")
        << QString() << QStringList{"--colour"} << "Unknown option --colour";
}

void tst_MammoReport::refusesWhatItCannotDo() {
    QFETCH(QString, definition);
    QFETCH(QStringList, options);
    QFETCH(QString, problem);
    TestDatabase db;
    QTemporaryDir dir;
    QString file = slipFile();
    // Only the malformed-definition row writes its own file; the other rows run the shipped slip.
    if (!definition.isEmpty()) {
        file = dir.filePath("Bad.rpt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(definition.toUtf8());
    }
    const Run run =
        runTool(QStringList{file, "--db", db.target(), "--pdf", dir.filePath("x.pdf")} + options);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(problem), qPrintable(run.err));
    // On any refusal, no PDF may be left at the output path.
    QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
}

QTEST_MAIN(tst_MammoReport)
#include "tst_mammoreport.moc"
