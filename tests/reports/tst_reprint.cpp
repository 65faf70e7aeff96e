/*
 * Drives the charge-slip reprint feature from its stored procedures up to the window and the main
 * menu, against a test database. Most tests build a fresh ReprintDesk, which loads the account
 * fixture plus one visit slip, signs in as E001 and plugs a fake patient search into the global
 * current session. Workstation instead swaps that session's connection and user, so two clerks can
 * interleave. Window tests find the controls by object name with partsOf and look a patient up
 * with lookUp. They arm catchSlip before clicking print, so the modal slip viewer is captured and
 * closed. cleanup releases any report a test left open.
 */
#include "reportengine/PagePainter.h"
#include "reportengine/ReportViewer.h"
#include "src/charges/ChargeSlip.h"
#include "src/controls/FlexGrid.h"
#include "src/data/DbError.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "src/reports/SlipReprint.h"
#include "src/reports/frmLedger.h"
#include "src/reports/frmReprint.h"
#include "src/shell/ScreenRoutes.h"
#include "src/shell/frmMain.h"
#include "src/ui/MsgBox.h"
#include "tests/reportengine/WhenModal.h"
#include "tests/reports/AccountFixture.h"
#include "tests/support/Expect.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PickerParts.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using controls::FlexGrid;
using reports::frmReprint;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// Beside admission 1001, a visit's slip C1234E entered by 10022.
const char* const kVisitSlip = R"(
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('O', 'OP0007', 'H002', 'C1234E', 'MM', 'MM02', 1, 2000, '10022', 'D', '2026-02-01 10:20:00')
)";

// The charges of admission 1001 as the list shows them: reference, date,
// code, description, quantity, amount, encoder.
const QStringList kSantosCharges{
    "C1001E|01/05/2026 09:00|MM01|SCREENING MAMMOGRAM|1|1500.00|10021",
    "C1001E|01/05/2026 09:00|D005|(PF) DR. ONEIL, PATRICIA|1|350.00|10021",
    "C1002E|01/06/2026 10:00|MM07|SPOT COMPRESSION VIEW|2|500.00|10022",
    "C1003E|01/07/2026 09:30|MM01|SCREENING MAMMOGRAM|1|1500.00|99999",
    "|01/07/2026 11:00|MM07|SPOT COMPRESSION VIEW|1|250.00|10021",
};

// Returns one user's staged slip lines in LineNo order, as the pipe-joined texts rowTexts makes.
// Filtering by user is what lets a test show that preparing one user's slip leaves another user's
// lines alone.
QStringList slipRows(data::Connection& connection, const QString& user) {
    return testsupport::rowTexts(connection.run(
        "SELECT RefNum, ItemID, Description, Quantity, Price, Amount FROM REPORTS..tbChargeSlip "
        "WHERE UserID = '" +
        user + "' ORDER BY LineNo"));
}

// Staged lines as slipRows reads them back. Price is per unit, so C1002E's two views for 500 show
// a price of 250. Amounts here carry no decimals, unlike the charge list.
const QStringList kSlipC1001E{"C1001E|MM01|SCREENING MAMMOGRAM|1|1500|1500",
                              "C1001E|D005|(PF) DR. ONEIL, PATRICIA|1|350|350"};
const QStringList kSlipC1002E{"C1002E|MM07|SPOT COMPRESSION VIEW|2|250|500"};

// Controls of one reprint window, looked up by object name. findChild gives null for a name it
// cannot find, so each control must keep the name used in partsOf.
struct ReprintParts {
    QComboBox* code;
    QLineEdit* number;
    FlexGrid* list;
    QPushButton* print;
};

ReprintParts partsOf(frmReprint& window) {
    return {window.findChild<QComboBox*>("cmbPatientCode"),
            window.findChild<QLineEdit*>("txtAdmNo"), window.findChild<FlexGrid*>("grdCharges"),
            window.findChild<QPushButton*>("cmdPrint")};
}

// Types the patient code into the combo box, then replaces the number and presses Return, which
// starts the lookup. Clearing first matters when a test looks up a second patient; otherwise
// "4040" would be appended to "1001".
void lookUp(const ReprintParts& w, const QString& code, const QString& number) {
    w.code->setFocus();
    QTest::keyClicks(w.code, code);
    w.number->clear();
    QTest::keyClicks(w.number, number);
    QTest::keyClick(w.number, Qt::Key_Return);
}

// A session over the account fixture whose patient search finds 1001.
struct ReprintDesk {
    TestDatabase db;
    // Members are destroyed in reverse order, so the session closes before the database it was
    // opened on.
    std::unique_ptr<SessionFixture> session;
    testsupport::FakePatientSearch patients;
    ui::MsgBoxRecorder messages;

    // The data is loaded before the session opens on it. The constructor then registers admission
    // 1001 with the fake search and points the global session at it. That pointer refers to this
    // object's member, so the desk must outlive every window it serves.
    ReprintDesk() {
        db.load(QString(testsupport::kAccountFixture) + ";\n" + kVisitSlip);
        session = std::make_unique<SessionFixture>(db, "E001", "CLERK, TEST");
        patients.admissions.insert("1001", testsupport::santosAdmission());
        data::currentSession().patientSearch = &patients;
    }
};

// What the modal slip viewer showed when the next print opened it; the
// viewer is closed at once.
struct ShownSlip {
    QString caption;
    reportengine::PageModel model;
    // Only the first page is read. When no viewer opened, the list is empty, so a missing slip
    // makes the contains checks fail instead of indexing an empty page list.
    QStringList texts() const {
        return model.pages.isEmpty() ? QStringList() : model.pages[0].texts();
    }
};

// Must be called before the click that opens the viewer. The handler records the caption and page
// model only from a frmReport, but it closes whatever modal widget appears, so an unexpected
// dialog cannot block the test. shown is captured by reference and must outlive the click.
void catchSlip(ShownSlip& shown) {
    testsupport::whenModal([&shown](QWidget* w) {
        if (auto* window = qobject_cast<data::frmReport*>(w)) {
            shown.caption = window->windowTitle();
            shown.model = window->viewer()->pageModel();
        }
        w->close();
    });
}

// The three texts that stand before "Issued by" on the slip: the remarks,
// the issuer (when there is one; else the remarks' label) and the user.
QStringList beforeIssuedBy(const QStringList& texts) {
    // at < 3 also rejects -1, when "Issued by" is missing. With "Issued by" at index 10, the
    // result is texts 7, 8 and 9.
    const qsizetype at = texts.indexOf("Issued by");
    return at < 3 ? QStringList() : texts.mid(at - 3, 3);
}

// One workstation of the section: its own server session and user.
struct Workstation {
    // Each workstation owns its own connection from db.open(), so two of them are two server
    // sessions on one database.
    std::unique_ptr<data::Connection> connection;
    testsupport::FixedUser user;
    Workstation(const TestDatabase& db, const QString& code)
        : connection(std::make_unique<data::Connection>(db.open()))
        , user(code, code) {}
    // The global session holds one connection and one user at a time, so every step taken for a
    // workstation must call this first. The pointers stay valid only while the Workstation lives.
    void makeCurrent() {
        data::currentSession().connection = connection.get();
        data::currentSession().user = &user;
    }
};

} // namespace

class tst_Reprint : public QObject {
    Q_OBJECT

private slots:
    // Requires the test backend and turns off native dialogs, so any dialog is a Qt widget the
    // modal helpers can reach. It also sets the folder the report files are opened from and
    // registers the screen routes the menu test triggers.
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
        shell::registerScreenRoutes();
    }
    // Runs after each test, so a report left open by a failing test is not the current report of
    // the next one.
    void cleanup() { data::ReleaseReport(); }

    void chargesOfAPatient();
    void slipPreparedForTheUser();
    void aSlipThatCannotBePreparedKeepsTheEarlierOne_data();
    void aSlipThatCannotBePreparedKeepsTheEarlierOne();
    void twoUsersReprintingAtOnce();
    void onlyAChargeWithAReferencePrints();
    void aVisitsSlipIsPrintedAgain();
    void anUnknownEncoderPrintsNoIssuer();
    void anErrorIsShownAndTheWindowStays();
    void inpatientNotFoundKeepsTheList();
    void bothMenuEntriesOpenOneWindow();
    void pictures();
};

// The same procedure lists charges by admission number (1001) or by visit id (OP0007). An unknown
// id yields no rows, not an error.
void tst_Reprint::chargesOfAPatient() {
    ReprintDesk desk;
    data::Connection& connection = desk.session->connection();
    const QStringList columns{"RefNum",   "ChargeDate", "ItemID", "Description",
                              "Quantity", "Amount",     "UserID"};
    QCOMPARE(testsupport::rowTexts(connection.run("spMammo_ChargesbyPatient '1001'"), columns),
             kSantosCharges);
    QCOMPARE(testsupport::rowTexts(connection.run("spMammo_ChargesbyPatient 'OP0007'"), columns),
             QStringList{"C1234E|02/01/2026 10:20|MM02|DIAGNOSTIC MAMMOGRAM|1|2000.00|10022"});
    QVERIFY(connection.run("spMammo_ChargesbyPatient 'NOBODY'").rows.isEmpty());
}

// A slip's lines are laid out for the user who prints it, in place of that
// user's earlier ones; another user's are left alone.
void tst_Reprint::slipPreparedForTheUser() {
    ReprintDesk desk;
    data::Connection& connection = desk.session->connection();
    // A line is staged for E002 first, so the checks below can show that E001's preparations never
    // touch it.
    connection.execute(
        "REPORTS..spGlobal_DumpChargeSlip 'XX9','OTHER USERS EXAM','1','9','9','E002'");
    connection.execute("spMammo_ChargesbySlip 'C1002E','E001'");
    QVERIFY(testsupport::sameRows(slipRows(connection, "E001"), kSlipC1002E, true));
    // Preparing again replaces rather than adds: after C1001E, E001 holds its two lines and none
    // of C1002E's.
    connection.execute("spMammo_ChargesbySlip 'C1001E','E001'");
    QVERIFY(testsupport::sameRows(slipRows(connection, "E001"), kSlipC1001E, true));
    // The dumped line has no RefNum, so rowTexts shows <NULL> in its place.
    QCOMPARE(slipRows(connection, "E002"), QStringList{"<NULL>|XX9|OTHER USERS EXAM|1|9|9"});
}

// The first two rows expect the same message: an unknown reference is reported like one whose
// charges belong to another section.
void tst_Reprint::aSlipThatCannotBePreparedKeepsTheEarlierOne_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("a slip of no charge of the section")
        << "spMammo_ChargesbySlip 'U5001E','E001'"
        << "The charge slip U5001E holds no charge of the section.";
    QTest::newRow("an unknown slip") << "spMammo_ChargesbySlip 'C9999E','E001'"
                                     << "The charge slip C9999E holds no charge of the section.";
    QTest::newRow("no reference")
        << "spMammo_ChargesbySlip '','E001'"
        << "A charge slip is printed again by its reference; none was given.";
    QTest::newRow("no user")
        << "spMammo_ChargesbySlip 'C1001E',''"
        << "A charge slip is prepared for the user who prints it; none was given.";
}

void tst_Reprint::aSlipThatCannotBePreparedKeepsTheEarlierOne() {
    QFETCH(QString, call);
    QFETCH(QString, message);
    ReprintDesk desk;
    data::Connection& connection = desk.session->connection();
    // A good slip is staged first, so the failed call can be shown to leave it in place.
    connection.execute("spMammo_ChargesbySlip 'C1001E','E001'");
    // caught runs the call and holds the DbError it throws. It is empty when nothing is thrown,
    // which the next check rejects.
    const auto error = testsupport::caught<data::DbError>([&] { connection.execute(call); });
    QVERIFY(error);
    // Uses contains rather than equality, so only the procedure's own sentence must match; the
    // full text is printed on failure.
    QVERIFY2(QString(error->what()).contains(message), error->what());
    QVERIFY(testsupport::sameRows(slipRows(connection, "E001"), kSlipC1001E, true));
}

// Two clerks at two workstations reprint at once, each preparing a slip
// before the other's is shown: each sees only the lines of the slip they
// chose, whichever prepared last, and the same slip chosen by both is whole
// for each.
void tst_Reprint::twoUsersReprintingAtOnce() {
    TestDatabase db;
    db.load(testsupport::kAccountFixture);
    Workstation first(db, "10021");
    Workstation second(db, "10022");
    const reports::ReprintPatient santos{"SANTOS, MARIA CRUZ", "PHILHEALTH", "1001"};
    // Stages a slip as the given workstation, using the command text the window itself builds for
    // that slip and user.
    const auto reprint = [&](Workstation& at, const QString& slip) {
        at.makeCurrent();
        at.connection->execute(reports::chargesBySlipCommand(slip, at.user.EmployeeCode()));
    };
    // Opens the slip report as the given workstation, logs its tables on to REPORTS, renders the
    // first page and releases the report. Only one report is current at a time, so it must be
    // released before the next workstation opens its own.
    const auto shownLines = [&](Workstation& at, const QString& slip) {
        at.makeCurrent();
        data::OpenReport(charges::chargeSlipPath());
        data::LogOnTables(*data::CurrentReport(), "REPORTS");
        data::SetParametersByName(
            *data::CurrentReport(),
            reports::reprintParameters(santos, {slip, "", ""}, "", at.user.EmployeeCode()));
        const QStringList texts = data::CurrentReport()->render().pages[0].texts();
        data::ReleaseReport();
        return texts;
    };
    // Both clerks stage before either renders, so each render must pick its own user's lines.
    // 1,850.00 is C1001E's total: 1,500 plus 350.
    reprint(first, "C1001E");
    reprint(second, "C1002E");
    QStringList one = shownLines(first, "C1001E");
    QStringList two = shownLines(second, "C1002E");
    QVERIFY(one.contains("SCREENING MAMMOGRAM") && one.contains("1,850.00"));
    QVERIFY(!one.contains("SPOT COMPRESSION VIEW"));
    QVERIFY(two.contains("SPOT COMPRESSION VIEW") && two.contains("500.00"));
    QVERIFY(!two.contains("SCREENING MAMMOGRAM"));

    // Both at the same slip, one preparing it again while the other's is open.
    reprint(second, "C1001E");
    reprint(first, "C1001E");
    two = shownLines(second, "C1001E");
    // The first clerk then moves to C1003E. The final check reads 10022's staged rows to show they
    // are still C1001E's two lines.
    reprint(first, "C1003E");
    one = shownLines(first, "C1003E");
    QVERIFY(two.contains("(PF) DR. ONEIL, PATRICIA") && two.contains("1,850.00"));
    QVERIFY(one.contains("1,500.00") && !one.contains("(PF) DR. ONEIL, PATRICIA"));
    QVERIFY(testsupport::sameRows(slipRows(*first.connection, "10022"), kSlipC1001E, true));
    // Clears the global session, whose connection and user point into the two Workstations about
    // to be destroyed.
    data::currentSession() = {};
}

// The list: the patient's charges with their headings; a charge without a
// slip reference cannot be printed, by button or double click.
void tst_Reprint::onlyAChargeWithAReferencePrints() {
    ReprintDesk desk;
    frmReprint window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const ReprintParts w = partsOf(window);
    // Printing stays off until a patient is looked up.
    QVERIFY(!w.print->isEnabled());
    lookUp(w, "i", "1001");
    QCOMPARE(testsupport::listedRows(*w.list, 7), kSantosCharges);
    const QStringList headings{"REF. #", "DATE", "CODE", "DESCRIPTION", "QTY", "AMOUNT", "ENCODER"};
    const QList<int> widths{1000, 2000, 1000, 3000, 1000, 1000, 1000};
    // Row 0 holds the headings and data columns start at 1. The widths are minimums, so a wider
    // column still passes.
    for (int c = 1; c <= 7; ++c) {
        QCOMPARE(w.list->textMatrix(0, c), headings[c - 1]);
        QVERIFY(w.list->colWidth(c) >= widths[c - 1]);
    }
    // After a lookup the list takes focus with its first charge selected, which enables printing.
    QCOMPARE(QApplication::focusWidget(), w.list);
    QCOMPARE(w.list->row(), 1);
    QVERIFY(w.print->isEnabled());

    // Row 5 is the charge with an empty reference (the last of kSantosCharges), which disables
    // printing.
    w.list->setRow(5);
    QVERIFY(!w.print->isEnabled());
    // Commands are cleared, so any command sent by the double click or the button below would
    // show.
    desk.session->clearCommands();
    // cellRect is in the list's coordinates while mouse events go to its viewport, hence the
    // mapping. Column 4 is DESCRIPTION.
    const QPoint at = w.list->viewport()->mapFrom(w.list, w.list->cellRect(5, 4).center());
    QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, at);
    w.print->click();
    QVERIFY(desk.session->commands().isEmpty());
    QVERIFY(desk.messages.shown().isEmpty());

    // Row 3 is C1002E, whose reference makes it printable again.
    w.list->setRow(3);
    QVERIFY(w.print->isEnabled());
}

// A visit's slip C1234E: titled with its reference, which also goes to
// @REFNUM, for the patient without the middle name, issued by the encoder.
void tst_Reprint::aVisitsSlipIsPrintedAgain() {
    ReprintDesk desk;
    frmReprint window;
    window.show();
    const ReprintParts w = partsOf(window);
    // "o" with OP0007 looks up a visit rather than an admission.
    lookUp(w, "o", "OP0007");
    QCOMPARE(testsupport::listedRows(*w.list, 7),
             QStringList{"C1234E|02/01/2026 10:20|MM02|DIAGNOSTIC MAMMOGRAM|1|2000.00|10022"});
    QCOMPARE(window.Patient().patient + "|" + window.Patient().company + "|" +
                 window.Patient().admission,
             QString("REYES, ANA|ACME MUTUAL|OP0007"));
    desk.session->clearCommands();
    ShownSlip shown;
    catchSlip(shown);
    w.print->click();
    QVERIFY(desk.messages.shown().isEmpty());
    // The first two commands stage C1234E for E001, the user at the desk, and then read the name
    // of encoder 10022 from the charge's row.
    QCOMPARE(desk.session->commands().mid(0, 2),
             (QStringList{"spMammo_ChargesbySlip 'C1234E','E001'",
                          "Select LastName, FirstName from PASSWORD..tbPasswordMain where "
                          "EmployeeID = '10022'"}));
    QCOMPARE(shown.caption, QString("Charge Slip Printing"));
    const QStringList texts = shown.texts();
    for (const char* text : {"MAMMOGRAM CC NO. C1234E", "REYES, ANA", "ACME MUTUAL", "OP0007",
                             "02/01/2026", "DIAGNOSTIC MAMMOGRAM", "2,000.00", "/", "O'HARA, LIZA",
                             "User ID: E001", "Ref. No. C1234E"})
        QVERIFY2(texts.contains(text), text);

    // reprintParameters is called directly with the row's reference, date and encoder. CHARGEDATE
    // keeps only the date part of the row's date and time, and @REFNUM repeats the reference that
    // also appears in TITLE.
    const QHash<QString, QVariant> values = reports::reprintParameters(
        window.Patient(), {"C1234E", "02/01/2026 10:20", "10022"}, "O'HARA, LIZA", "E001");
    QCOMPARE(values.value("TITLE").toString(), QString("MAMMOGRAM CC NO. C1234E"));
    QCOMPARE(values.value("@REFNUM").toString(), QString("C1234E"));
    QCOMPARE(values.value("CHARGEDATE").toString(), QString("02/01/2026"));
    QCOMPARE(values.value("REMARKS").toString(), QString("/"));
}

void tst_Reprint::anUnknownEncoderPrintsNoIssuer() {
    ReprintDesk desk;
    frmReprint window;
    window.show();
    const ReprintParts w = partsOf(window);
    lookUp(w, "i", "1001");
    // encoderName gives an empty string for an encoder with no name on file, and "LAST, FIRST"
    // otherwise.
    QCOMPARE(reports::encoderName("99999"), QString());
    QCOMPARE(reports::encoderName("10021"), QString("DELA CRUZ, JUANA"));

    ShownSlip known;
    catchSlip(known);
    w.print->click(); // row 1: entered by 10021
    QCOMPARE(beforeIssuedBy(known.texts()),
             (QStringList{"/", "DELA CRUZ, JUANA", "User ID: E001"}));

    w.list->setRow(4); // C1003E, entered by 99999
    ShownSlip unknown;
    catchSlip(unknown);
    w.print->click();
    QVERIFY(desk.messages.shown().isEmpty());
    QVERIFY(unknown.texts().contains("MAMMOGRAM CC NO. C1003E"));
    // With no issuer, the label "Remarks:" moves into the three texts before "Issued by", where
    // the issuer's name stood on the first slip.
    QCOMPARE(beforeIssuedBy(unknown.texts()), (QStringList{"Remarks:", "/", "User ID: E001"}));
}

void tst_Reprint::anErrorIsShownAndTheWindowStays() {
    ReprintDesk desk;
    frmReprint window;
    window.show();
    const ReprintParts w = partsOf(window);
    lookUp(w, "i", "1001");
    // refuse makes the session fail every command that begins with the staging procedure, so print
    // fails at its first step.
    desk.session->refuse(
        [](const QString& text) { return text.startsWith("spMammo_ChargesbySlip"); });
    w.print->click();
    // Expects exactly one OK-only box with some text. The window stays open and no report is left
    // current, so a failed staging stops before the report is opened.
    QCOMPARE(desk.messages.shown().size(), 1);
    QCOMPARE(desk.messages.shown().first().style, int(ui::vbOKOnly));
    QVERIFY(!desk.messages.shown().first().text.isEmpty());
    QVERIFY(window.isVisible());
    QVERIFY(!data::CurrentReport());
}

// An admission not found disables printing; the list keeps the charges
// shown before, and choosing one of them prints it for that patient.
void tst_Reprint::inpatientNotFoundKeepsTheList() {
    ReprintDesk desk;
    frmReprint window;
    window.show();
    const ReprintParts w = partsOf(window);
    lookUp(w, "i", "1001");
    // The second lookup is of an admission the fake search does not know.
    lookUp(w, "i", "4040");
    QVERIFY(!w.print->isEnabled());
    QCOMPARE(testsupport::listedRows(*w.list, 7), kSantosCharges);
    // Patient() still answers 1001, the patient whose charges remain listed.
    QCOMPARE(window.Patient().admission, QString("1001"));
}

// "Charges Slip Reprinting" and "Cost Center Slip Duplicate" open one window
// inside the main window; "Patient's Ledger" one window of its own.
void tst_Reprint::bothMenuEntriesOpenOneWindow() {
    ReprintDesk desk;
    shell::frmMain main;
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Triggers every action with that caption, however many menus hold it.
    const auto trigger = [&main](const QString& caption) {
        for (QAction* a : main.findChildren<QAction*>())
            if (a->text() == caption)
                a->trigger();
    };
    // Three triggers of the two entries must end in one frmReprint among the MDI subwindows.
    for (const char* entry :
         {"Charges Slip Reprinting", "Cost Center Slip Duplicate", "Charges Slip Reprinting"})
        trigger(entry);
    QList<frmReprint*> reprints;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<frmReprint*>(sub->widget()))
            reprints << w;
    QCOMPARE(reprints.size(), 1);
    QCOMPARE(reprints.first()->windowTitle(), QString("Reprint Charge Slip"));
    // The window just triggered is the active subwindow.
    QMdiSubWindow* frame = main.mdiArea()->activeSubWindow();
    QCOMPARE(frame->widget(), reprints.first());
    // Moved away, it goes back to the top left corner when it is activated again.
    frame->move(40, 30);
    main.mdiArea()->setActiveSubWindow(nullptr);
    // Triggering the entry again brings the window back. QTRY_COMPARE polls until its frame stands
    // at (0, 0) or times out.
    trigger("Cost Center Slip Duplicate");
    QTRY_COMPARE(frame->pos(), QPoint(0, 0));

    // The ledger entry is triggered twice, yet only one visible top-level ledger may exist.
    trigger("Patient's Ledger");
    trigger("Patient's Ledger");
    QList<reports::frmLedger*> ledgers;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* ledger = qobject_cast<reports::frmLedger*>(w); ledger && ledger->isVisible())
            ledgers << ledger;
    QCOMPARE(ledgers.size(), 1);
    QVERIFY(ledgers.first()->isWindow());
    QCOMPARE(ledgers.first()->windowTitle(), QString("Patient's Ledger"));
    // Closed so it does not stay on screen for the remaining tests.
    ledgers.first()->close();
}

void tst_Reprint::pictures() {
    ReprintDesk desk;
    frmReprint window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    lookUp(partsOf(window), "i", "1001");
    // savePicture returns the path of the file it wrote; only that file's existence is checked.
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&window, "frmReprint")));
    ShownSlip shown;
    catchSlip(shown);
    partsOf(window).print->click();
    // The captured slip's first page is painted to an image beside the test binary.
    QVERIFY(reportengine::PagePainter::pageImage(shown.model, 0, 110)
                .save(QCoreApplication::applicationDirPath() + "/ReprintedSlip.png"));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(tst_Reprint)
#include "tst_reprint.moc"
