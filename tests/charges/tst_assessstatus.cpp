/*
 * Tests the Assessment Status window, frmAssessStatus: what its grid shows, when it offers a
 * revocation, what revoking and reprinting send to the database, and how it closes. Each test
 * loads a fixed list through loadList and opens a SessionFixture before building the window, which
 * reads the list once when it is constructed. Message boxes are answered ahead of time through
 * ui::MsgBoxRecorder, and the database commands are checked from the session's record. Reprints
 * open top-level frmReport viewers, which cleanup closes and deletes after every test.
 */
#include "reportengine/ReportViewer.h"
#include "src/charges/frmAssessStatus.h"
#include "src/controls/FlexGrid.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "src/ui/MsgBox.h"
#include "tests/charges/SlipFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using charges::frmAssessStatus;
using controls::FlexGrid;
using testsupport::rowTexts;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

QString line(const QString& ref, const QString& item, const QString& id, const QString& date,
             const QString& receipt = "NULL", const QString& status = "NULL") {
    // Every line is in the MM section at 1500 for quantity 1, with the patient named "PATIENT, "
    // plus the id. Receipt and status arrive quoted or as NULL.
    return QString("INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
                   "Quantity, Amount, IdNum, HospNum, AssessDate, ORNumber, Status) VALUES "
                   "('%1', 'MM', '%2', 'PATIENT, %3', 1, 1500, '%3', '%3', '%4 08:00:00', %5, %6)")
        .arg(ref, item, id, date, receipt, status);
}

// The list, newest first: rows 1 to 5.
enum Row { NoCode = 1, Revoked, Paid, OpenUltrasound, OpenMammogram };

void loadList(const TestDatabase& db) {
    // Five lines give the window's five rows: MM1 twice, both open; MM2 paid under OR9001; MM3
    // revoked; and MM5, open but with an empty item code.
    db.load(QString(testsupport::kSlipFixture) + ";\n" +
            "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) "
            "VALUES ('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
            "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) "
            "VALUES ('MM02', 'BREAST ULTRASOUND', 'MM');\n" +
            QStringList{
                line("MM1", "MM01", "W1", "2026-03-01"),
                line("MM1", "MM02", "W1", "2026-03-01"),
                line("MM2", "MM01", "T77C", "2026-03-02", "'OR9001'"),
                line("MM3", "MM02", "W2", "2026-03-03", "NULL", "'R'"),
                line("MM5", "", "W5", "2026-03-05"),
            }
                .join(";\n"));
}

// Snapshot of every line's number, item, receipt and status. It proves that a declined or refused
// revocation changed nothing.
QStringList storedLines(SessionFixture& session) {
    return rowTexts(session.connection().run("SELECT RefNum, ItemID, ORNumber, Status FROM "
                                             "BILLING..tbCashAssessment ORDER BY RefNum, ItemID"));
}

// Controls are found by object name, so a renamed grid or button makes these lookups return null.
FlexGrid* grid(frmAssessStatus& window) {
    return window.findChild<FlexGrid*>("grdTable");
}

QPushButton* button(frmAssessStatus& window, const char* name) {
    return window.findChild<QPushButton*>(name);
}

QStringList revokeCalls(const SessionFixture& session) {
    return session.commands().filter("spAssess_Revoke");
}

// Only visible viewers count, so one that is closed but not yet deleted is left out.
QList<data::frmReport*> openViewers() {
    QList<data::frmReport*> viewers;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<data::frmReport*>(w); viewer && viewer->isVisible())
            viewers << viewer;
    return viewers;
}

void closeViewers() {
    for (data::frmReport* viewer : openViewers())
        viewer->close();
    // Closing only posts deferred deletions; flushing them here destroys the viewers before the
    // next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

enum class Trigger { Button, DoubleClick, Enter };

// Asks for the revocation of the current row the way the clerk does.
void askToRevoke(frmAssessStatus& window, Trigger trigger) {
    FlexGrid* list = grid(window);
    switch (trigger) {
    case Trigger::Button:
        button(window, "cmdRevoke")->click();
        break;
    case Trigger::DoubleClick:
        // The double click is sent as the grid's own signal on the current row, column 2, rather
        // than as mouse events.
        emit list->cellDoubleClicked(list->row(), 2);
        break;
    case Trigger::Enter:
        // Enter is a real key press on the grid, so it goes through the grid's and window's key
        // handling.
        QTest::keyClick(list, Qt::Key_Return);
        break;
    }
}

} // namespace

// Registers Trigger with the meta-type system, so QTest::addColumn<Trigger> can carry it as test
// data.
Q_DECLARE_METATYPE(Trigger)

class tst_AssessStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        // Non-native dialogs are Qt widgets, so the message boxes stay inside the process where
        // the recorder can answer them.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
    }
    // Runs after every test function, failed ones included, so viewers and the report state do not
    // carry over into the next test.
    void cleanup() {
        closeViewers();
        data::ReleaseReport();
    }

    void showsTheListAsTheProcedureGivesIt();
    void revokeIsOfferedOnlyOnARowWithADate_data();
    void revokeIsOfferedOnlyOnARowWithADate();
    void revokeSendsTheCallAndTheListNoLongerOffersIt_data();
    void revokeSendsTheCallAndTheListNoLongerOffersIt();
    void answeringNoRevokesNothing();
    void anAssessmentClosedMeanwhileIsRefusedAndKept_data();
    void anAssessmentClosedMeanwhileIsRefusedAndKept();
    void reprintPrintsTheRowsSlipInAViewerOfItsOwn_data();
    void reprintPrintsTheRowsSlipInAViewerOfItsOwn();
    void severalReprintsStayOpenTogether();
    void closingEndsTheWindow_data();
    void closingEndsTheWindow();
    void picture();
};

void tst_AssessStatus::showsTheListAsTheProcedureGivesIt() {
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    frmAssessStatus window;
    // Constructing the window, without even showing it, sends exactly the one status command.
    QCOMPARE(session.commands(), QStringList{"spMammo_AssessmentStatus"});
    QCOMPARE(window.windowTitle(), QString("Assessment Status"));
    QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(), QString("Assessment Status"));
    QCOMPARE(window.findChild<QLabel*>("lblNote")->text(),
             QString("Double-click on the entry you want to be revoked."));
    QCOMPARE(button(window, "cmdReprint")->text(), QString("Re&Print"));
    QCOMPARE(button(window, "cmdRevoke")->text(), QString("&Revoke"));
    QCOMPARE(button(window, "cmdClose")->text(), QString("&Close"));
    FlexGrid* list = grid(window);
    // Six rows are the header row plus the five lines. Eight columns are a leading narrow column
    // plus the procedure's seven.
    QCOMPARE(list->rows(), 6);
    QCOMPARE(list->cols(), 8);
    // The hidden columns stay hidden; the shown ones have at least their width.
    const QList<int> widths{250, 0, 4000, 0, 3250, 1250, 1000, 1250};
    for (int c = 0; c < widths.size(); ++c) {
        if (widths[c] == 0 || c == 0)
            QCOMPARE(list->colWidth(c), widths[c]);
        else
            QVERIFY(list->colWidth(c) >= widths[c]);
    }
    QStringList row4;
    for (int c = 1; c < 8; ++c)
        row4 << list->textMatrix(OpenUltrasound, c);
    QCOMPARE(row4, (QStringList{"W1", "PATIENT, W1", "MM02", "BREAST ULTRASOUND", "MM1", "1,500.00",
                                "03/01/2026"}));
}

void tst_AssessStatus::revokeIsOfferedOnlyOnARowWithADate_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("offered");
    // A row is offered when its last column holds a date. MM5, without a code, still has one,
    // while the revoked and paid rows show words.
    QTest::newRow("open, without a code") << int(NoCode) << true;
    QTest::newRow("revoked") << int(Revoked) << false;
    QTest::newRow("paid") << int(Paid) << false;
    QTest::newRow("open") << int(OpenMammogram) << true;
}

// Where there is no date, neither the button nor a double click nor Enter
// asks anything or sends anything.
void tst_AssessStatus::revokeIsOfferedOnlyOnARowWithADate() {
    QFETCH(int, row);
    QFETCH(bool, offered);
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    frmAssessStatus window;
    grid(window)->setRow(row);
    QCOMPARE(button(window, "cmdRevoke")->isEnabled(), offered);
    ui::MsgBoxRecorder boxes;
    // Each trigger gets its own No answer queued. An offered row therefore yields two questions
    // and, answered No, no call; a row not offered yields neither. The button is only checked for
    // being enabled, never clicked.
    for (Trigger trigger : {Trigger::DoubleClick, Trigger::Enter}) {
        boxes.answer(ui::vbNo);
        askToRevoke(window, trigger);
    }
    QCOMPARE(boxes.texts().size(), offered ? 2 : 0);
    QVERIFY(revokeCalls(session).isEmpty());
}

void tst_AssessStatus::revokeSendsTheCallAndTheListNoLongerOffersIt_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("the button") << Trigger::Button;
    QTest::newRow("a double click") << Trigger::DoubleClick;
    QTest::newRow("Enter") << Trigger::Enter;
}

void tst_AssessStatus::revokeSendsTheCallAndTheListNoLongerOffersIt() {
    QFETCH(Trigger, trigger);
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    {
        frmAssessStatus window;
        window.show();
        grid(window)->setRow(OpenMammogram);
        ui::MsgBoxRecorder boxes;
        boxes.answer(ui::vbYes);
        askToRevoke(window, trigger);
        // Revoking the MM01 row sends patient W1, assessment MM1 and section MM. Both MM1 lines
        // become R, so the MM02 row is revoked along with it.
        QCOMPARE(revokeCalls(session), QStringList{"spAssess_Revoke 'W1','MM1','MM'"});
        QCOMPARE(boxes.texts(), (QStringList{"Are you sure to revoke the assessment entry?",
                                             "Assessment has been revoked."}));
        QCOMPARE(boxes.shown()[0].icon(), int(ui::vbQuestion));
        QCOMPARE(boxes.shown()[0].buttons(), int(ui::vbYesNo));
        QCOMPARE(boxes.shown()[1].icon(), int(ui::vbInformation));
        // After the success message the window is no longer visible.
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(storedLines(session),
             (QStringList{"MM1|MM01|<NULL>|R", "MM1|MM02|<NULL>|R", "MM2|MM01|OR9001|<NULL>",
                          "MM3|MM02|<NULL>|R", "MM5||<NULL>|<NULL>"}));
    // A new window reads the list again: both MM1 rows now show Revoked, and the button is
    // disabled on either of them.
    frmAssessStatus again;
    for (int row : {OpenUltrasound, OpenMammogram}) {
        QCOMPARE(grid(again)->textMatrix(row, 7), QString("Revoked"));
        grid(again)->setRow(row);
        QVERIFY(!button(again, "cmdRevoke")->isEnabled());
    }
}

void tst_AssessStatus::answeringNoRevokesNothing() {
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    const QStringList before = storedLines(session);
    frmAssessStatus window;
    window.show();
    grid(window)->setRow(OpenMammogram);
    ui::MsgBoxRecorder boxes;
    boxes.answer(ui::vbNo);
    button(window, "cmdRevoke")->click();
    QCOMPARE(boxes.texts(), QStringList{"Are you sure to revoke the assessment entry?"});
    QVERIFY(revokeCalls(session).isEmpty());
    QCOMPARE(storedLines(session), before);
    // Answering No keeps the window open and sends nothing.
    QVERIFY(window.isVisible());
}

void tst_AssessStatus::anAssessmentClosedMeanwhileIsRefusedAndKept_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    // The window sees only the refusal, whether the cashier paid MM1 under a new receipt or
    // another clerk already revoked it.
    QTest::newRow("paid at the cashier") << "BILLING..spGlobal_PayAssessment 'MM1','OR9002'"
                                         << "The assessment MM1 has been paid under OR9002; it "
                                            "cannot be revoked.";
    QTest::newRow("revoked at another workstation")
        << "spAssess_Revoke 'W1','MM1','MM'"
        << "The assessment MM1 has already been revoked.";
}

// The list was read before the cashier or another clerk closed the
// assessment: the revocation is refused with the reason, nothing changes
// and the window stays.
void tst_AssessStatus::anAssessmentClosedMeanwhileIsRefusedAndKept() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    frmAssessStatus window;
    window.show();
    grid(window)->setRow(OpenMammogram);
    // The window read its list at construction, so it still shows MM1 as open after this change.
    session.connection().execute(meanwhile);
    const QStringList before = storedLines(session);
    // Clearing the record leaves only the window's own call. In the revoked-elsewhere row, the
    // meanwhile command is itself an spAssess_Revoke.
    session.clearCommands();
    ui::MsgBoxRecorder boxes;
    boxes.answer(ui::vbYes);
    button(window, "cmdRevoke")->click();
    QCOMPARE(revokeCalls(session), QStringList{"spAssess_Revoke 'W1','MM1','MM'"});
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts()[1].contains(message), qPrintable(boxes.texts()[1]));
    // The refusal appears as a critical box carrying the procedure's message, and the window stays
    // open.
    QCOMPARE(boxes.shown()[1].icon(), int(ui::vbCritical));
    QCOMPARE(storedLines(session), before);
    QVERIFY(window.isVisible());
}

void tst_AssessStatus::reprintPrintsTheRowsSlipInAViewerOfItsOwn_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("slipLines");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("patient");
    // Reprint first clears the current user's slip rows, then dumps only the selected row's item.
    // The dump carries the code, the name, the quantity, the amount twice, user E001 and an empty
    // last argument. The other MM1 line, MM01, is not on the slip. A row without a code sends only
    // the clear and prints "0 items".
    const QString clear = "DELETE REPORTS..tbChargeSlip WHERE UserID = 'E001'";
    QTest::newRow("an exam") << int(OpenUltrasound)
                             << QStringList{clear,
                                            "REPORTS..spGlobal_DumpChargeSlip 'MM02','BREAST "
                                            "ULTRASOUND','1','1500.00','1500.00','E001',''"}
                             << QStringList{"MM02", "BREAST ULTRASOUND", "1", "1,500.00",
                                            "1,500.00"}
                             << "MAMMOGRAM ASSESSMENT NO. MM1"
                             << "PATIENT, W1";
    QTest::newRow("a row without a code")
        << int(NoCode) << QStringList{clear} << QStringList{} << "MAMMOGRAM ASSESSMENT NO. MM5"
        << "PATIENT, W5";
}

void tst_AssessStatus::reprintPrintsTheRowsSlipInAViewerOfItsOwn() {
    QFETCH(int, row);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, slipLines);
    QFETCH(QString, title);
    QFETCH(QString, patient);
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    frmAssessStatus window;
    grid(window)->setRow(row);
    session.clearCommands();
    button(window, "cmdReprint")->click();
    // Only the clear and dump commands are compared, so other reads made while reprinting do not
    // matter.
    QCOMPARE(session.commands().filter(QRegularExpression("^DELETE REPORTS|DumpChargeSlip")),
             commands);
    const QList<data::frmReport*> viewers = openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers[0]->windowTitle(), QString("AUDIT REPORT"));
    // The viewer is not modal, so the list stays usable and further viewers can open.
    QVERIFY(!viewers[0]->isModal());
    const QStringList texts = viewers[0]->viewer()->pageModel().pages[0].texts();
    QVERIFY2(texts.contains(title), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(patient));
    // Slip lines are read as the texts just after the AMOUNT heading on the first page. heading >
    // 0 also proves the heading was found and is not the first text.
    const qsizetype heading = texts.indexOf("AMOUNT");
    QVERIFY(heading > 0);
    QCOMPARE(texts.mid(heading + 1, slipLines.size()), slipLines);
    QVERIFY(texts.contains(slipLines.isEmpty() ? "0 items" : "1 item"));
    QVERIFY(!texts.contains("OTHER USERS EXAM"));
}

void tst_AssessStatus::severalReprintsStayOpenTogether() {
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    frmAssessStatus window;
    // A paid row can be reprinted too, and each reprint gets its own viewer.
    for (int row : {OpenUltrasound, Paid}) {
        grid(window)->setRow(row);
        button(window, "cmdReprint")->click();
    }
    const QList<data::frmReport*> viewers = openViewers();
    QCOMPARE(viewers.size(), 2);
    QStringList titles;
    for (data::frmReport* viewer : viewers)
        titles << viewer->viewer()->pageModel().pages[0].texts().filter("ASSESSMENT NO.");
    // The order of top-level widgets is not fixed, so the titles are sorted before they are
    // compared.
    titles.sort();
    QCOMPARE(titles, (QStringList{"MAMMOGRAM ASSESSMENT NO. MM1", "MAMMOGRAM ASSESSMENT NO. MM2"}));
}

void tst_AssessStatus::closingEndsTheWindow_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
}

// The main window deletes its screens when they close; a window only
// hidden would leave an empty frame behind.
void tst_AssessStatus::closingEndsTheWindow() {
    QFETCH(bool, escape);
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    // QPointer clears itself when the window is deleted, which is what the final check reads.
    QPointer<frmAssessStatus> window = new frmAssessStatus;
    // The window is set to delete itself on close, as the main window does for its screens. Only a
    // real close, not a hide, passes the check.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (escape)
        QTest::keyClick(grid(*window), Qt::Key_Escape);
    else
        button(*window, "cmdClose")->click();
    // Deletion on close is deferred, so posted deletes are flushed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

// The window with its rows and a reprinted slip, kept for a person to look at.
void tst_AssessStatus::picture() {
    TestDatabase db;
    loadList(db);
    SessionFixture session(db);
    frmAssessStatus window;
    window.show();
    grid(window)->setRow(OpenUltrasound);
    // Waits until the window is exposed on screen before the picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!testsupport::savePicture(&window, "assess_status").isEmpty());
    button(window, "cmdReprint")->click();
    QCOMPARE(openViewers().size(), 1);
    data::frmReport* viewer = openViewers()[0];
    // The viewer is given a fixed size, so its saved picture has the same size on every run.
    viewer->resize(900, 1000);
    QVERIFY(!testsupport::savePicture(viewer, "assess_reprint").isEmpty());
}

// QTEST_MAIN creates a QApplication, which the window, the grid, the message boxes and the viewers
// need.
QTEST_MAIN(tst_AssessStatus)
#include "tst_assessstatus.moc"
