/*
 * Tests the charge slip path: slip lines are written into a per-user reporting table through a
 * stored procedure, and the slip report is then rendered from those rows to a printer, a modal
 * viewer or a modeless viewer. Each test builds a TestDatabase, usually loads the slip fixture,
 * and opens a SessionFixture that records every command the program sends. cleanup releases the
 * shared current report after each test, so the checks that no report is left over see only what
 * that test did. printedSlip opens the slip in a modeless viewer, copies its page model and closes
 * the window. The tests then check the rendered texts and element geometry without holding a
 * window.
 */
#include "reportengine/ReportViewer.h"
#include "src/charges/ChargeSlip.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "tests/charges/SlipFixture.h"
#include "tests/reportengine/StubPrintService.h"
#include "tests/reportengine/WhenModal.h"
#include "tests/support/ResultText.h"
#include "tests/support/Expect.h"
#include "tests/support/SessionFixture.h"

#include <QFontMetricsF>
#include <QtTest>

using charges::SlipKind;
using charges::SlipOutput;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

// Registering the two enums as metatypes lets QTest data columns and QFETCH carry them in the
// data-driven tests below.
Q_DECLARE_METATYPE(charges::SlipKind)
Q_DECLARE_METATYPE(charges::SlipOutput)

namespace {

// Returns the user's slip rows in LineNo order, each joined into one pipe-separated text by
// rowTexts. The expected strings show a NULL column as <NULL>. The user id is pasted into the SQL
// text as given.
QStringList userRows(SessionFixture& session, const QString& user) {
    return testsupport::rowTexts(
        session.connection().run("SELECT ItemID, Description, Quantity, Price, Amount, Remarks "
                                 "FROM REPORTS..tbChargeSlip WHERE UserID = '" +
                                 user + "' ORDER BY LineNo"));
}

// The pages of the slip as the modeless viewer shows them; the window is closed after.
reportengine::PageModel printedSlip(SlipKind kind, const QString& number,
                                    const QString& admission = "ADM-1001") {
    // The patient, account and admission values here are the ones the header checks expect. Only
    // the modeless output hands back a live window, and this helper relies on it.
    QPointer<data::frmReport> window = charges::PrintChargeSlip(
        kind, number, "DELA CRUZ, ANA", "PHILHEALTH", admission, SlipOutput::ModelessViewer);
    // The page model is copied out before close, so callers never touch the window after it has
    // been closed.
    const reportengine::PageModel model = window->viewer()->pageModel();
    window->close();
    return model;
}

} // namespace

class tst_ChargeSlip : public QObject {
    Q_OBJECT

private slots:
    // Native dialogs are turned off so that print and viewer dialogs are Qt widgets the test
    // helpers can find and drive. Pointing the application folder at the assets directory is where
    // the program looks for its report definitions.
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
    }
    // The current report is global state. Releasing it after every test keeps one test's prepared
    // report from being seen by the next test's CurrentReport checks.
    void cleanup() { data::ReleaseReport(); }

    void chargeEntryLinesAreDumpedAsTheyStand();
    void aDumpThatFailsKeepsTheEarlierSlip();
    void assessmentLinesAreDumpedAsMoney();
    void assessmentReprintDumpsOneLine();
    void theSlipShowsTheUsersLinesUnderItsHeader_data();
    void theSlipShowsTheUsersLinesUnderItsHeader();
    void printingTwiceKeepsOnlyTheSecondSlipsLines();
    void theSlipGoesWhereTheCallerSays_data();
    void theSlipGoesWhereTheCallerSays();
    void theStatusBoardPrintsASlipByItsReference();
    void theSlipFitsHalfALetterSheet();
};

// An earlier E001 row is planted first, and the recorded commands are cleared, so the expected
// list begins with the DELETE that removes it. Charge-entry values pass through as typed:
// '1500.00' stays '1500.00' and '350' stays '350'. The quote in the description is doubled in the
// SQL text. Each call has six arguments, and the rows read back show NULL remarks.
void tst_ChargeSlip::chargeEntryLinesAreDumpedAsTheyStand() {
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    SessionFixture session(db);
    session.connection().execute(
        "REPORTS..spGlobal_DumpChargeSlip 'OLD','LEFT OVER','1','1','1','E001'");
    session.clearCommands();
    charges::DumpChargeEntryLines(testsupport::entryLines());
    QCOMPARE(session.commands(), (QStringList{
                                     "DELETE REPORTS..tbChargeSlip WHERE UserID = 'E001'",
                                     "REPORTS..spGlobal_DumpChargeSlip 'MM01','SCREENING "
                                     "MAMMOGRAM','1','1500.00','1500.00','E001'",
                                     "REPORTS..spGlobal_DumpChargeSlip 'MM07','SPOT COMPRESSION "
                                     "VIEW','2','250.00','500.00','E001'",
                                     "REPORTS..spGlobal_DumpChargeSlip 'MD05','DR. O''NEIL READING "
                                     "FEE','1','350','350','E001'",
                                 }));
    QVERIFY(testsupport::sameRows(userRows(session, "E001"),
                                  {"MM01|SCREENING MAMMOGRAM|1|1500|1500|<NULL>",
                                   "MM07|SPOT COMPRESSION VIEW|2|250|500|<NULL>",
                                   "MD05|DR. O'NEIL READING FEE|1|350|350|<NULL>"},
                                  true));
    // The fixture holds exactly one row for E002. The DELETE is scoped to the dumping user, so
    // that row survives.
    QCOMPARE(userRows(session, "E002").size(), 1); // another user's slip is left alone
}

// A slip's lines replace the user's earlier ones all together: a line the
// server refuses leaves the earlier slip as it was, never half of each.
void tst_ChargeSlip::aDumpThatFailsKeepsTheEarlierSlip() {
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    SessionFixture session(db);
    session.connection().execute(
        "REPORTS..spGlobal_DumpChargeSlip 'OLD','LEFT OVER','1','1','1','E001'");
    // Every command mentioning 'MM07' (the second line) is refused. The failure therefore comes
    // after the DELETE and the first insert have already gone to the server.
    session.refuse([](const QString& text) { return text.contains("'MM07'"); });
    QVERIFY(testsupport::caught<std::exception>(
        [] { charges::DumpChargeEntryLines(testsupport::entryLines()); }));
    // The refusal filter is removed before reading back, so the check below sees the table as the
    // server holds it.
    session.refuse(nullptr);
    QCOMPARE(userRows(session, "E001"), QStringList{"OLD|LEFT OVER|1|1|1|<NULL>"});
    // A depth of zero shows the failed dump closed its transaction instead of leaving it open on
    // the connection.
    QCOMPARE(session.connection().transactionDepth(), 0);
}

// No fixture is loaded, so only the dumped rows exist. Assessment values are parsed as money:
// "1,500" becomes 1500.00, "617.5" becomes 617.50, and "abc" or an empty amount becomes 0.00. The
// line with no code produces no call. Each call carries a seventh empty argument, which comes back
// as an empty Remarks rather than <NULL>.
void tst_ChargeSlip::assessmentLinesAreDumpedAsMoney() {
    TestDatabase db;
    SessionFixture session(db);
    charges::DumpAssessmentLines({
        {"MM01", "SCREENING MAMMOGRAM", "1", "1,500", "1,500"},
        {"", "NO CODE", "1", "5", "5"},
        {"MM09", "ULTRASOUND", "2", "abc", ""},
        {"MM10", "BIOPSY", "1", "617.5", "617.5"},
    });
    QCOMPARE(session.commands(),
             (QStringList{
                 "DELETE REPORTS..tbChargeSlip WHERE UserID = 'E001'",
                 "REPORTS..spGlobal_DumpChargeSlip 'MM01','SCREENING "
                 "MAMMOGRAM','1','1500.00','1500.00','E001',''",
                 "REPORTS..spGlobal_DumpChargeSlip 'MM09','ULTRASOUND','2','0.00','0.00','E001',''",
                 "REPORTS..spGlobal_DumpChargeSlip 'MM10','BIOPSY','1','617.50','617.50','E001',''",
             }));
    QVERIFY(testsupport::sameRows(userRows(session, "E001"),
                                  {"MM01|SCREENING MAMMOGRAM|1|1500|1500|",
                                   "MM09|ULTRASOUND|2|0|0|", "MM10|BIOPSY|1|617.5|617.5|"},
                                  true));
}

// A reprint line is appended without a DELETE before it. Quantity is always '1', and price and
// amount are both the parsed amount: "2,000" becomes 2000.00 and "n/a" becomes 0.00. A blank code
// sends nothing, so three calls produce two commands.
void tst_ChargeSlip::assessmentReprintDumpsOneLine() {
    TestDatabase db;
    SessionFixture session(db);
    charges::DumpAssessmentReprintLine("MM02", "DIAGNOSTIC MAMMOGRAM", "2,000");
    charges::DumpAssessmentReprintLine("", "NO CODE", "10");
    charges::DumpAssessmentReprintLine("MM03", "MAGNIFICATION", "n/a");
    QCOMPARE(
        session.commands(),
        (QStringList{
            "REPORTS..spGlobal_DumpChargeSlip 'MM02','DIAGNOSTIC "
            "MAMMOGRAM','1','2000.00','2000.00','E001',''",
            "REPORTS..spGlobal_DumpChargeSlip 'MM03','MAGNIFICATION','1','0.00','0.00','E001',''",
        }));
}

// The charge-entry title carries the number after "CC. NO." and adds an admission line prefixed
// "ADM. NO. #". An assessment title has no admission line, shown by the empty column.
void tst_ChargeSlip::theSlipShowsTheUsersLinesUnderItsHeader_data() {
    QTest::addColumn<SlipKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("admission");
    QTest::newRow("charge entry") << SlipKind::ChargeEntry << "C1234E"
                                  << "MAMMOGRAM CC. NO. C1234E"
                                  << "ADM. NO. #ADM-1001";
    QTest::newRow("assessment") << SlipKind::Assessment << "MM5678"
                                << "MAMMOGRAM ASSESSMENT NO. MM5678"
                                << "";
}

// The same three charge-entry lines are dumped for both kinds, so only the title and the admission
// line differ between rows.
void tst_ChargeSlip::theSlipShowsTheUsersLinesUnderItsHeader() {
    QFETCH(SlipKind, kind);
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, admission);
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    SessionFixture session(db);
    charges::DumpChargeEntryLines(testsupport::entryLines());
    const reportengine::PageModel model = printedSlip(kind, number);
    // Printing must not leave a prepared report behind once the viewer has its pages.
    QVERIFY(!data::CurrentReport());
    QCOMPARE(model.pageCount(), 1);
    const QStringList texts = model.pages[0].texts();
    // The order is the page's text order: hospital header, title, patient block with today's date
    // in MM/dd/yyyy, then the optional admission line.
    QStringList expected{"CITY GENERAL HOSPITAL",
                         "12 Rizal Avenue, Quezon City",
                         title,
                         "Patient:",
                         "DELA CRUZ, ANA",
                         "Date:",
                         QDate::currentDate().toString("MM/dd/yyyy"),
                         "Account:",
                         "PHILHEALTH"};
    if (!admission.isEmpty())
        expected << admission;
    // The table prints money with thousands separators and two decimals. The footer counts lines
    // ("3 items") and totals them: 1,500.00 + 500.00 + 350.00 = 2,350.00, followed by the clerk
    // name and user id from the session.
    expected << QStringList{"CODE", "DESCRIPTION", "QTY", "PRICE", "AMOUNT"}
             << QStringList{"MM01", "SCREENING MAMMOGRAM", "1", "1,500.00", "1,500.00"}
             << QStringList{"MM07", "SPOT COMPRESSION VIEW", "2", "250.00", "500.00"}
             << QStringList{"MD05", "DR. O'NEIL READING FEE", "1", "350.00", "350.00"}
             << QStringList{"3 items",     "TOTAL",         "2,350.00", "Remarks:",
                            "CLERK, TEST", "User ID: E001", "Issued by"};
    // Only the leading texts are compared, so anything the page prints after "Issued by" is not
    // constrained.
    QCOMPARE(texts.mid(0, expected.size()), expected);
    // The fixture's row for another user must never reach this user's slip.
    QVERIFY(!texts.join('|').contains("OTHER USERS EXAM"));
}

// The first slip stays open in a modeless window while a second dump replaces the rows under it.
void tst_ChargeSlip::printingTwiceKeepsOnlyTheSecondSlipsLines() {
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    SessionFixture session(db);
    charges::DumpChargeEntryLines(testsupport::entryLines());
    QPointer<data::frmReport> first = charges::PrintChargeSlip(SlipKind::ChargeEntry, "C1E", "A, B",
                                                               "", "1", SlipOutput::ModelessViewer);

    // This dump deletes the user's earlier three rows before adding its single line, as the row
    // check that follows confirms.
    charges::DumpChargeEntryLines({{"MM20", "TOMOSYNTHESIS", "1", "3000.00", "3000.00"}});
    QVERIFY(testsupport::sameRows(userRows(session, "E001"),
                                  {"MM20|TOMOSYNTHESIS|1|3000|3000|<NULL>"}, true));
    const QStringList second = printedSlip(SlipKind::ChargeEntry, "C2E").pages[0].texts();
    QVERIFY(second.contains("TOMOSYNTHESIS"));
    QVERIFY(second.contains("3,000.00"));
    QVERIFY(!second.contains("SCREENING MAMMOGRAM"));
    // With one line, the count reads "1 item", not "1 items".
    QVERIFY(second.contains("1 item"));

    // The first slip's window still shows the first slip.
    QVERIFY(first);
    // The open window still shows the old lines, so the viewer keeps the pages it rendered instead
    // of reading the table again.
    const QStringList kept = first->viewer()->pageModel().pages[0].texts();
    QVERIFY(kept.contains("SCREENING MAMMOGRAM"));
    QVERIFY(!kept.contains("TOMOSYNTHESIS"));
    first->close();
}

// printCalls lists what the stub print service records: "dialog:1" when the printer dialog is used
// and "default" for the default printer. The viewers print nothing. caption is the expected window
// title for the two viewer outputs.
void tst_ChargeSlip::theSlipGoesWhereTheCallerSays_data() {
    QTest::addColumn<SlipOutput>("output");
    QTest::addColumn<QStringList>("printCalls");
    QTest::addColumn<QString>("caption");
    QTest::newRow("printer with dialog")
        << SlipOutput::PrinterWithDialog << QStringList{"dialog:1"} << "";
    QTest::newRow("printer without dialog")
        << SlipOutput::PrinterWithoutDialog << QStringList{"default"} << "";
    QTest::newRow("modal viewer") << SlipOutput::ModalViewer << QStringList{}
                                  << "Charge Slip Printing";
    QTest::newRow("modeless viewer")
        << SlipOutput::ModelessViewer << QStringList{} << "AUDIT REPORT";
}

void tst_ChargeSlip::theSlipGoesWhereTheCallerSays() {
    QFETCH(SlipOutput, output);
    QFETCH(QStringList, printCalls);
    QFETCH(QString, caption);
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    SessionFixture session(db);
    charges::DumpChargeEntryLines(testsupport::entryLines());
    // The stub writes its output to a file in a temporary directory. Whether that file exists
    // afterwards shows whether anything was printed.
    QTemporaryDir dir;
    testsupport::StubPrintService service;
    service.outputFile = dir.filePath("slip.pdf");

    QString modalCaption;
    // The handler must be installed before the call because the modal viewer blocks inside
    // PrintChargeSlip. Closing it from the handler lets the call return.
    if (output == SlipOutput::ModalViewer)
        testsupport::whenModal([&](QWidget* w) {
            modalCaption = w->windowTitle();
            w->close();
        });
    QPointer<data::frmReport> window = charges::PrintChargeSlip(SlipKind::ChargeEntry, "C1234E",
                                                                "DELA CRUZ, ANA", "", "A1", output);
    QCOMPARE(service.calls, printCalls);
    QCOMPARE(QFile::exists(service.outputFile), !printCalls.isEmpty());
    QVERIFY(!data::CurrentReport());
    if (output == SlipOutput::ModalViewer)
        QCOMPARE(modalCaption, caption);
    if (output == SlipOutput::ModelessViewer) {
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), caption);
        window->close();
    } else {
        // Every output except the modeless viewer leaves the caller without a window.
        QVERIFY(!window);
    }
}

// Both added rows belong to the same user but have different references. Only the row whose RefNum
// matches may appear, which shows the report filters by reference and not by user.
void tst_ChargeSlip::theStatusBoardPrintsASlipByItsReference() {
    TestDatabase db;
    db.load(QString(testsupport::kSlipFixture) + R"(;
INSERT INTO REPORTS.tbChargeSlip (UserID, RefNum, ItemID, Description, Quantity, Price, Amount, LineNo) VALUES ('E009', 'C1234E', 'MM01', 'SCREENING MAMMOGRAM', 1, 1500, 1500, 1);
INSERT INTO REPORTS.tbChargeSlip (UserID, RefNum, ItemID, Description, Quantity, Price, Amount, LineNo) VALUES ('E009', 'C9999E', 'MM02', 'NOT THIS SLIP', 1, 10, 10, 2))");
    SessionFixture session(db);
    // By position: the slip reference is the first parameter field.
    data::PrepareReport(charges::chargeSlipPath(), "RADIOLOGY", {"C1234E"});
    // Parameters are passed by position, so this confirms the first parameter field is the
    // reference.
    QCOMPARE(data::CurrentReport()->parameterField(0).name(), QString("@REFNUM"));
    const QStringList texts = data::CurrentReport()->render().pages[0].texts();
    QVERIFY2(texts.contains("SCREENING MAMMOGRAM"), qPrintable(texts.join('|')));
    QVERIFY(!texts.contains("NOT THIS SLIP"));
    QVERIFY(!texts.contains("OTHER USERS EXAM"));
    QVERIFY(texts.contains("Ref. No. C1234E"));
}

// An extra line with the widest values is added: quantity 10, price 99,999.99 and amount
// 999,999.90. A long slip number and a long admission number are used too, to push every column
// and header field to its limit.
void tst_ChargeSlip::theSlipFitsHalfALetterSheet() {
    TestDatabase db;
    db.load(testsupport::kSlipFixture);
    SessionFixture session(db);
    QList<charges::ChargeSlipLine> lines = testsupport::entryLines();
    lines << charges::ChargeSlipLine{"MM99", "BILATERAL DIAGNOSTIC MAMMOGRAM", "10", "99,999.99",
                                     "999,999.90"};
    charges::DumpChargeEntryLines(lines);
    const reportengine::PageModel model =
        printedSlip(SlipKind::ChargeEntry, "C1234567E", "ADM-2026-000123");
    // The Statement page size is 5.5 × 8.5 inches, which is 396 × 612 points: half a letter sheet.
    QCOMPARE(model.pageSize.id(), QPageSize::Statement);
    QCOMPARE(model.size, QSizeF(396, 612));
    // The image is set to 72 dots per inch (72 / 0.0254 dots per meter), so font metrics measured
    // against it come out in points, the same unit as the page geometry.
    QImage paper(10, 10, QImage::Format_RGB32);
    paper.setDotsPerMeterX(int(72 / 0.0254));
    paper.setDotsPerMeterY(int(72 / 0.0254));
    // The printable area leaves an 18-point margin (a quarter inch) on every side, which gives 360
    // × 576 points.
    const QRectF printable(18, 18, 396 - 36, 612 - 36);
    // A line element passes when both of its end points are inside the printable area; every other
    // element must have its whole rectangle inside.
    for (const reportengine::PageElement& e : model.pages[0].elements) {
        const bool inside =
            e.kind == reportengine::PageElement::Line
                ? printable.contains(e.segment.p1()) && printable.contains(e.segment.p2())
                : printable.contains(e.rect);
        QVERIFY2(inside, qPrintable(e.text));
        if (e.kind != reportengine::PageElement::Text)
            continue;
        QVERIFY2(e.style.font.size >= 6.5, qPrintable(e.text));
        QFont font(e.style.font.family);
        font.setPointSizeF(e.style.font.size);
        font.setBold(e.style.font.bold);
        // Each text is measured in its own family, size and weight. The half-point allowance
        // absorbs rounding between the metrics and the stored rectangle width.
        const qreal width = QFontMetricsF(font, &paper).horizontalAdvance(e.text);
        QVERIFY2(width <= e.rect.width() + 0.5,
                 qPrintable(e.text + " needs " + QString::number(width) + " of " +
                            QString::number(e.rect.width())));
    }
}

QTEST_MAIN(tst_ChargeSlip)
#include "tst_chargeslip.moc"
