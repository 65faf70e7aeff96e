/*
 * Drives the result viewing window on request R4 and checks what it shows, what it sends on save
 * or print, and the versions it keeps. Most tests open the window through OpenResultWindow, which
 * provides a Desk with a recording session and a message log. Commands are cleared just before the
 * button under test is clicked, so only that button's commands are compared. A save sends
 * spMammo_ResultUpdate, preceded by a history call only when the category or text changed, and no
 * version remains if the update fails.
 */
#include "src/controls/FlexGrid.h"
#include "src/results/frmPrevious.h"
#include "src/results/frmResultViewing.h"
#include "tests/results/ResultWindowFixture.h"
#include "tests/support/ModalDriver.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace resultwindows;
using results::frmResultViewing;
using testsupport::TestDatabase;

namespace {

// R4 holds findings code "2" and "B3", without a density; its date is
// 02/02/2026 11:30.
const QString kUpdate = "spMammo_ResultUpdate 'R4','02/02/2026 11:30:00','D001','R01','%1','',"
                        "'%2','%3'";
// The version call sent before a revision; %1 is the new interpretation and %2 the new birad, with
// the other arguments fixed for R4.
const QString kHistory = "Radiology..sp_Rad_UpdateHistory 'T0001','T0001','R4','SANTOS, ANA','%1',"
                         "'MAMMOGRAM BILATERAL', NULL, '%2','02/02/2026 11:30:00', 'E001'";
// The command names compared after a save; sent() picks these out of everything the session
// recorded.
const QStringList kRevision{"Radiology..sp_Rad_UpdateHistory", "spMammo_ResultUpdate"};

// Runs the query and joins its row texts with ';'; the expectations below show a row's columns
// joined with '|'.
QString stored(data::Connection& connection, const QString& query) {
    return testsupport::rowTexts(connection.run(query)).join(';');
}

} // namespace

class tst_ResultViewing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void opensTheStoredResult();
    void aRevisionKeepsAVersionOnlyWhenSomethingChanged_data();
    void aRevisionKeepsAVersionOnlyWhenSomethingChanged();
    void findingsIncludedOrNot_data();
    void findingsIncludedOrNot();
    void anEmptyRadiologistStopsBeforeAnything();
    void aFailingUpdateKeepsNoVersion();
    void versionsAreListedAndTakenBack();
};

void tst_ResultViewing::opensTheStoredResult() {
    // Opening R4 makes this window the current result window.
    OpenResultWindow<frmResultViewing> open("R4");
    frmResultViewing& window = open.window;
    QCOMPARE(results::currentResultWindow(), &window);
    QCOMPARE(part<QLineEdit>(window, "txtSname")->text(), QString("SANTOS"));
    // The radiologist appears last name first.
    QCOMPARE(part<QLineEdit>(window, "txtRadiologist")->text(), QString("CRUZ MARIA"));
    QCOMPARE(part<QDateTimeEdit>(window, "dtpResultDate")->dateTime(),
             QDateTime(QDate(2026, 2, 2), QTime(11, 30)));
    QCOMPARE(part<results::InterpretationBox>(window, "rtfInterpretation")->toPlainText(),
             QString("Benign calcifications."));
    QVERIFY(category(window, 2)->isChecked());
    QVERIFY(part<QCheckBox>(window, "chkIncludeFindings")->isChecked());
    // Without a stored density, the density checkbox is off and its options are disabled.
    QVERIFY(!part<QCheckBox>(window, "chkIncludeDensity")->isChecked());
    QVERIFY(!part<QWidget>(window, "optDensity1")->isEnabled());
    QVERIFY(!part<QLineEdit>(window, "txtExam")->isEnabled());
    QVERIFY(part<QLineEdit>(window, "txtCoRadiologistID")->isHidden());
    // The charge slip code is carried as a dynamic property of the window.
    QCOMPARE(window.property("strCharSlip").toString(), QString("C099E"));
    // No versions: the button stays hidden.
    QVERIFY(part<QPushButton>(window, "cmdVersions")->isHidden());
}

void tst_ResultViewing::aRevisionKeepsAVersionOnlyWhenSomethingChanged_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("versioned");
    QTest::newRow("nothing changed") << 2 << "Benign calcifications." << false;
    QTest::newRow("category 2 to 3") << 3 << "Benign calcifications." << true;
    QTest::newRow("the text") << 2 << "Benign calcifications, stable." << true;
}

void tst_ResultViewing::aRevisionKeepsAVersionOnlyWhenSomethingChanged() {
    QFETCH(int, category);
    QFETCH(QString, text);
    QFETCH(bool, versioned);
    OpenResultWindow<frmResultViewing> open("R4");
    Desk& desk = *open.desk;
    frmResultViewing& window = open.window;
    // The stored category 2 is unchecked first so only the row's category ends checked; the
    // "nothing changed" row checks it again.
    resultwindows::category(window, 2)->setChecked(false);
    resultwindows::category(window, category)->setChecked(true);
    part<results::InterpretationBox>(window, "rtfInterpretation")->setPlainText(text);
    desk.session.clearCommands();
    part<QPushButton>(window, "cmdSave")->click();
    const QString birad = results::biradCode(category);
    // The version call, when expected, comes before the update; for category 3 with the unchanged
    // text, the update carries '3' and biradCode(3) after the history call.
    QStringList expected{kUpdate.arg(text, QString::number(category), birad)};
    if (versioned)
        expected.prepend(kHistory.arg(text, birad));
    QCOMPARE(sent(desk.session, kRevision), expected);
    QCOMPARE(desk.messages.texts(), QStringList{"Result has been updated."});
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbInformation));
    // A successful save closes the window and stores both birad and text; the history table holds
    // one row only when something changed.
    QVERIFY(!window.isVisible());
    data::Connection& c = desk.session.connection();
    QCOMPARE(stored(c, "SELECT birad, Interpretation FROM RADIOLOGY..tbMammoResult WHERE "
                       "RequestNum = 'R4'"),
             birad + "|" + text);
    QCOMPARE(stored(c, "SELECT COUNT(*) FROM RADIOLOGY..tbMammoResultHistory"),
             QString(versioned ? "1" : "0"));
}

void tst_ResultViewing::findingsIncludedOrNot_data() {
    QTest::addColumn<bool>("included");
    QTest::addColumn<QString>("findings");
    QTest::newRow("not included") << false << "";
    QTest::newRow("included, category 6") << true << "6";
}

void tst_ResultViewing::findingsIncludedOrNot() {
    QFETCH(bool, included);
    QFETCH(QString, findings);
    OpenResultWindow<frmResultViewing> open("R4");
    Desk& desk = *open.desk;
    frmResultViewing& window = open.window;
    category(window, 2)->setChecked(false);
    category(window, 6)->setChecked(true);
    // Category 6 stays enabled only while findings are included.
    part<QCheckBox>(window, "chkIncludeFindings")->setChecked(included);
    QCOMPARE(category(window, 6)->isEnabled(), included);
    desk.session.clearCommands();
    part<QPushButton>(window, "cmdSave")->click();
    // The findings argument is "6" or empty depending on the checkbox, while birad B7 is sent
    // either way.
    QCOMPARE(sent(desk.session, {"spMammo_ResultUpdate"}),
             QStringList{kUpdate.arg("Benign calcifications.", findings, "B7")});
}

void tst_ResultViewing::anEmptyRadiologistStopsBeforeAnything() {
    OpenResultWindow<frmResultViewing> open("R4");
    Desk& desk = *open.desk;
    frmResultViewing& window = open.window;
    part<QLineEdit>(window, "txtRadiologistID")->clear();
    category(window, 2)->setChecked(false);
    category(window, 5)->setChecked(true);
    desk.session.clearCommands();
    // Both buttons are clicked; each shows the same critical message titled "Information", and
    // neither sends a command nor closes the window.
    for (const char* button : {"cmdSave", "cmdPrint"})
        part<QPushButton>(window, button)->click();
    const QString message = "Cannot Save InComplete Data.Please Fill-Up the Radiologist";
    QCOMPARE(desk.messages.texts(), (QStringList{message, message}));
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbCritical));
    QCOMPARE(desk.messages.shown().first().title, QString("Information"));
    QCOMPARE(desk.session.commands(), QStringList{});
    QVERIFY(window.isVisible());
}

// The version and the revision go together: a refused update leaves no
// version either.
void tst_ResultViewing::aFailingUpdateKeepsNoVersion() {
    OpenResultWindow<frmResultViewing> open("R4");
    Desk& desk = *open.desk;
    frmResultViewing& window = open.window;
    part<results::InterpretationBox>(window, "rtfInterpretation")->setPlainText("Revised.");
    // Only the update command is refused, so the history call before it still goes out; the
    // refusal is removed right after the click.
    desk.session.refuse(
        [](const QString& command) { return command.startsWith("spMammo_ResultUpdate"); });
    part<QPushButton>(window, "cmdSave")->click();
    desk.session.refuse(nullptr);
    QCOMPARE(desk.messages.shown().size(), 1);
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbCritical));
    QVERIFY(window.isVisible());
    // Although the history call was sent, no version remains once the update failed.
    QCOMPARE(
        stored(desk.session.connection(), "SELECT COUNT(*) FROM RADIOLOGY..tbMammoResultHistory"),
        QString("0"));
}

void tst_ResultViewing::versionsAreListedAndTakenBack() {
    TestDatabase db;
    db.load(kFixture);
    Desk desk(db);
    data::Connection& c = desk.session.connection();
    // Two versions are written straight through the history procedure before the window opens, so
    // it finds them and shows the versions button.
    for (const char* text : {"First wording.", "Second wording."})
        c.run(QString("Radiology..sp_Rad_UpdateHistory 'T0001','T0001','R4','SANTOS, ANA','") +
              text + "','MAMMOGRAM BILATERAL', NULL, 'B3','02/02/2026 11:30:00', 'E001'");
    // Opened directly rather than through OpenResultWindow, so the versions already exist when
    // openRequest reads R4.
    frmResultViewing window;
    window.openRequest("R4");
    window.show();
    auto* versionsButton = part<QPushButton>(window, "cmdVersions");
    QVERIFY(!versionsButton->isHidden());

    results::frmPrevious versions("R4", &window);
    auto* list = part<controls::FlexGrid>(versions, "grdVersions");
    // Row 0 is the header and the versions follow in the order written, so row 2 holds the second;
    // column 2 is kept at zero width.
    QCOMPARE(list->rows(), 3);
    QCOMPARE(list->textMatrix(0, 0), QString("Version"));
    QCOMPARE(list->textMatrix(2, 1), QString("Second wording."));
    QCOMPARE(list->colWidth(2), 0);
    // A single click shows the version's text in txtVersion.
    emit list->cellClicked(1, 0);
    QCOMPARE(part<QPlainTextEdit>(versions, "txtVersion")->toPlainText(),
             QString("First wording."));
    // A double click appends the version text, followed by a line break, directly after the
    // current interpretation and accepts the dialog.
    emit list->cellDoubleClicked(1, 1);
    QCOMPARE(part<results::InterpretationBox>(window, "rtfInterpretation")->toPlainText(),
             QString("Benign calcifications.First wording.\n"));
    QCOMPARE(versions.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_ResultViewing)
#include "tst_resultviewing.moc"
