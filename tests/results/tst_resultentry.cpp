/*
 * Drives the mammogram result-entry window against a test database. It covers loading a request
 * into the patient, exam and doctor fields, replacing it with another request, and the
 * one-category rule for the findings boxes. It also covers the checks that stop a save, the
 * commands a save sends and what they leave in the tables, and the doctor-code look-ups. Each case
 * opens a request, fills fields through readyToSave or by hand, clicks a button, and compares the
 * queued messages, the commands sent and the stored rows. Expected save and history commands are
 * built from kSave and kHistory with the interpretation and birad filled in.
 */
#include "src/data/ReportPrinting.h"
#include "src/results/frmResultEntry.h"
#include "tests/results/ResultWindowFixture.h"
#include "tests/support/Expect.h"

#include <QClipboard>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace resultwindows;
using results::frmResultEntry;
using testsupport::TestDatabase;

namespace {

// Result date set by readyToSave; it reappears as '03/05/2026 14:30:00' in both kSave and
// kHistory.
const QDateTime kRead(QDate(2026, 3, 5), QTime(14, 30, 0));

// Save command for R1 with %1 the interpretation and %2 the birad; the rows below show category n
// sent as B followed by n + 1, so category 3 gives B4 and category 0 gives B1.
const QString kSave = "Radiology..spMammo_ResultSave 'R1','T0001','T0001','03/05/2026 "
                      "14:30:00','03/01/2026 09:05AM','MM01','D001','R01','%1','E001','R01','R02',"
                      "'MM', '%2'";
// History command of the same save; its %1 and %2 take the same text and birad as kSave.
const QString kHistory = "Radiology..sp_Rad_UpdateHistory 'T0001','T0001','R1','SANTOS, ANA','%1',"
                         "'MAMMOGRAM BILATERAL', NULL, '%2','03/05/2026 14:30:00', 'E001'";
// Billing mark for R1's charge slip C100E, the last of the save commands.
const QString kBilling = "Billing..spGlobal_CashUpdate 'C100E','MM','MM01','Y'";
// Prefixes given to sent; the expected list for a save holds one command for each, in this order.
const QStringList kSaveCommands{"Radiology..spMammo_ResultSave", "sp_Viewing",
                                "Radiology..sp_Rad_UpdateHistory", "Billing.."};

// The window open on a request, the radiologists filled in and the reading
// typed; nothing ticked.
void readyToSave(frmResultEntry& window, const QString& text = "No mass.") {
    // The radiologist and co-radiologist are both required by the save checks; without them the
    // save stops with a message.
    part<QLineEdit>(window, "txtRadiologistID")->setText("R01");
    part<QLineEdit>(window, "txtCoRadiologistID")->setText("R02");
    // Fixing the date to kRead fixes the date text in the expected commands.
    part<QDateTimeEdit>(window, "dtpResultDate")->setDateTime(kRead);
    part<results::InterpretationBox>(window, "rtfInterpretation")->setPlainText(text);
}

// Runs the query and joins its rows with ';'; the expected strings show each row's columns
// separated by '|'.
QString stored(data::Connection& connection, const QString& query) {
    return testsupport::rowTexts(connection.run(query)).join(';');
}

} // namespace

class tst_ResultEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    // One case points the application folder at a temporary directory that is removed afterwards;
    // resetting it here keeps later cases from looking there.
    void cleanup() { data::setApplicationFolder(QString()); }

    void loadsAWalkInAsACashPatient();
    void loadsAnInpatientThroughThePatientSearch();
    void anotherRequestReplacesTheWholeWindow();
    void savesTheTickedCategory_data();
    void savesTheTickedCategory();
    void aSecondCategoryIsRefused();
    void checksStopTheSaveInOrder_data();
    void checksStopTheSaveInOrder();
    void apostrophesBecomeBackQuotes();
    void aFailingHistoryLeavesNoResult();
    void saveAndPrintWithoutTheReportStillSaves();
    void doctorLookUps_data();
    void doctorLookUps();
};

void tst_ResultEntry::loadsAWalkInAsACashPatient() {
    OpenResultWindow<frmResultEntry> open("R1");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    // The first two commands load the request, then the walk-in's record with 'C' and the hospital
    // number.
    QCOMPARE(desk.session.commands().mid(0, 2),
             (QStringList{"spMammo_LoadRequest 'R1'", "spGlobal_OutMaster 'C','T0001'"}));
    QCOMPARE(part<QLineEdit>(window, "txtSname")->text(), QString("SANTOS"));
    QCOMPARE(part<QLineEdit>(window, "txtMname")->text(), QString("CRUZ"));
    QCOMPARE(part<QComboBox>(window, "cmbCivilStatus")->currentText(), QString("Married"));
    QCOMPARE(part<QComboBox>(window, "cmbSex")->currentText(), QString("Female"));
    QCOMPARE(part<QLineEdit>(window, "txtBirth")->text(), QString("05/04/1970"));
    // An empty last part of the address still leaves its ', ' separator at the end.
    QCOMPARE(part<QLineEdit>(window, "txtAddress")->text(), QString("12 RIZAL ST, SAN ROQUE, "));
    QCOMPARE(part<QLineEdit>(window, "txtExam")->text(), QString("MAMMOGRAM BILATERAL"));
    QCOMPARE(part<QLineEdit>(window, "txtRequestDate")->text(), QString("03/01/2026 09:05AM"));
    QCOMPARE(part<QLineEdit>(window, "txtDoctorID")->text(), QString("D001"));
    QCOMPARE(part<QLineEdit>(window, "txtDoctor")->text(), QString("REYES JOSE"));
    // What the films-used window reads of it.
    QCOMPARE(results::currentResultWindow(), &window);
    QCOMPARE(window.property("strRequestnumber").toString(), QString("R1"));
    QCOMPARE(window.property("strHospitalNumber").toString(), QString("T0001"));
    // For this walk-in the admission property holds the hospital number itself, T0001; for the
    // inpatient below it holds the admission number.
    QCOMPARE(window.property("strAddmission").toString(), QString("T0001"));
    QCOMPARE(window.property("strCharSlip").toString(), QString("C100E"));
    // Both "Include in result." boxes start ticked; the density tab is greyed.
    QVERIFY(part<QCheckBox>(window, "chkIncludeFindings")->isChecked());
    QVERIFY(part<QCheckBox>(window, "chkIncludeDensity")->isChecked());
    QVERIFY(!part<QTabWidget>(window, "sstInterpretation")->isTabEnabled(2));
}

void tst_ResultEntry::loadsAnInpatientThroughThePatientSearch() {
    OpenResultWindow<frmResultEntry> open("R2");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    // An inpatient is found through the patient search with the admission number 2600001.
    QCOMPARE(desk.patients.searched, QStringList{"2600001"});
    QCOMPARE(part<QLineEdit>(window, "txtSname")->text(), QString("GARCIA"));
    QCOMPARE(part<QComboBox>(window, "cmbCivilStatus")->currentText(), QString("Widow(er)"));
    QCOMPARE(part<QLineEdit>(window, "txtAddress")->text(),
             QString("BAGUMBAYAN, TAGUIG, METRO MANILA"));
    QCOMPARE(part<QLineEdit>(window, "txtRoomNo")->text(), QString("301-A"));
    QCOMPARE(part<QLineEdit>(window, "txtAdmDate")->text(), QString("03/01/2026"));
    QCOMPARE(part<QLineEdit>(window, "txtRequestDate")->text(), QString("03/02/2026 03:40PM"));
    QCOMPARE(window.property("strAddmission").toString(), QString("2600001"));
}

// One request's data never stays under another's number.
void tst_ResultEntry::anotherRequestReplacesTheWholeWindow() {
    OpenResultWindow<frmResultEntry> open("R1");
    frmResultEntry& window = open.window;
    // Typed fields and a ticked category are set on R1 first, so the checks below show that
    // opening R3 clears them rather than carrying them over.
    readyToSave(window, "Typed for R1.");
    category(window, 3)->setChecked(true);
    window.openRequest("R3");
    QCOMPARE(window.property("strRequestnumber").toString(), QString("R3"));
    // R3's own charge slip, C102E, replaces R1's C100E.
    QCOMPARE(window.property("strCharSlip").toString(), QString("C102E"));
    QCOMPARE(part<QLineEdit>(window, "txtSname")->text(), QString("DELA PAZ"));
    QCOMPARE(part<QLineEdit>(window, "txtBirth")->text(), QString());
    QCOMPARE(part<QLineEdit>(window, "txtDoctorID")->text(), QString());
    QCOMPARE(part<QLineEdit>(window, "txtRadiologistID")->text(), QString());
    QCOMPARE(part<results::InterpretationBox>(window, "rtfInterpretation")->toPlainText(),
             QString());
    QVERIFY(!category(window, 3)->isChecked());
}

void tst_ResultEntry::savesTheTickedCategory_data() {
    QTest::addColumn<int>("ticked");
    QTest::addColumn<bool>("includeFindings");
    QTest::addColumn<QString>("birad");
    QTest::newRow("category 0") << 0 << true << "B1";
    QTest::newRow("category 6") << 6 << true << "B7";
    // A greyed box still counts when it is ticked.
    QTest::newRow("category 3, findings not included") << 3 << false << "B4";
}

void tst_ResultEntry::savesTheTickedCategory() {
    QFETCH(int, ticked);
    QFETCH(bool, includeFindings);
    QFETCH(QString, birad);
    OpenResultWindow<frmResultEntry> open("R1");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    readyToSave(window);
    // A real mouse click ticks the box, going through the same handling as a user's click.
    QTest::mouseClick(category(window, ticked), Qt::LeftButton);
    if (!includeFindings) {
        // Unticking 'include findings' disables the category boxes, yet the box already ticked
        // still decides the birad: category 3 is sent as B4.
        part<QCheckBox>(window, "chkIncludeFindings")->click();
        QVERIFY(!category(window, ticked)->isEnabled());
    }
    desk.session.clearCommands();
    part<QPushButton>(window, "cmdSave")->click();
    // A save sends the result, the viewing update for R1, the history and the billing mark, in
    // this order.
    QCOMPARE(sent(desk.session, kSaveCommands),
             (QStringList{kSave.arg("No mass.", birad), "sp_Viewing 'R1'",
                          kHistory.arg("No mass.", birad), kBilling}));
    QCOMPARE(desk.messages.texts(), QStringList{"Result was successfully saved."});
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbInformation));
    // A successful save closes the window after its information message.
    QVERIFY(!window.isVisible());
    data::Connection& c = desk.session.connection();
    QCOMPARE(stored(c, "SELECT birad, Interpretation, RadiologistID, CoRadiologistID FROM "
                       "RADIOLOGY..tbMammoResult WHERE RequestNum = 'R1'"),
             "" + birad + "|No mass.|R01|R02");
    // The request's status becomes 'Z', and exactly one history row is written for the save.
    QCOMPARE(stored(c, "SELECT Status FROM RADIOLOGY..tbMammoMaster WHERE RequestNum = 'R1'"),
             QString("Z"));
    QCOMPARE(stored(c, "SELECT COUNT(*) FROM RADIOLOGY..tbMammoResultHistory WHERE RequestNum = "
                       "'R1'"),
             QString("1"));
}

void tst_ResultEntry::aSecondCategoryIsRefused() {
    OpenResultWindow<frmResultEntry> open("R1");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    // Box 2 is ticked first; ticking 3 while 2 is ticked is refused with one message, and box 3 is
    // left unticked.
    QTest::mouseClick(category(window, 2), Qt::LeftButton);
    QTest::mouseClick(category(window, 3), Qt::LeftButton);
    QCOMPARE(desk.messages.texts(), QStringList{"Choose only One"});
    QVERIFY(category(window, 2)->isChecked());
    QVERIFY(!category(window, 3)->isChecked());
    // Unticking never complains.
    QTest::mouseClick(category(window, 2), Qt::LeftButton);
    QCOMPARE(desk.messages.texts().size(), 1);
}

void tst_ResultEntry::checksStopTheSaveInOrder_data() {
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("radiologist");
    QTest::addColumn<QString>("coRadiologist");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focused");
    // The category is checked first: with no box ticked, the message names the findings, no field
    // is named for focus, and the interpretation tab at index 1 is shown.
    QTest::newRow("no category, no doctors")
        << false << ""
        << ""
        << "Please Check Mammographic Finding" << int(ui::vbCritical) << "Information"
        << "";
    // With a category ticked, the radiologist is checked next and focus goes to its code box; the
    // critical icon turns to information.
    QTest::newRow("no radiologist") << true << ""
                                    << ""
                                    << "Cannot Save InComplete Data.Please "
                                       "Fill-Up the Radiologist"
                                    << int(ui::vbInformation) << "Mammo"
                                    << "txtRadiologistID";
    // The co-radiologist is checked last, so this row fills in the radiologist to get past it.
    QTest::newRow("no co-radiologist")
        << true << "R01"
        << ""
        << "Cannot Save InComplete Data.Please Fill-Up the Co-Radiologist" << int(ui::vbInformation)
        << "Mammo"
        << "txtCoRadiologistID";
}

void tst_ResultEntry::checksStopTheSaveInOrder() {
    QFETCH(bool, tick);
    QFETCH(QString, radiologist);
    QFETCH(QString, coRadiologist);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, focused);
    OpenResultWindow<frmResultEntry> open("R1");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    // The window must be active for the focus comparisons below.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    category(window, 1)->setChecked(tick);
    part<QLineEdit>(window, "txtRadiologistID")->setText(radiologist);
    part<QLineEdit>(window, "txtCoRadiologistID")->setText(coRadiologist);
    desk.session.clearCommands();
    // Save and Print run the same checks; messages are cleared before each click so that each is
    // compared on its own.
    for (const char* button : {"cmdSave", "cmdPrint"}) {
        desk.messages.clear();
        part<QPushButton>(window, button)->click();
        QCOMPARE(desk.messages.texts(), QStringList{message});
        QCOMPARE(desk.messages.shown().first().icon(), icon);
        QCOMPARE(desk.messages.shown().first().title, title);
        if (focused.isEmpty())
            QCOMPARE(part<QTabWidget>(window, "sstInterpretation")->currentIndex(), 1);
        else
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }
    // Neither button sent a command, and the window stays open for the user to fix the data.
    QCOMPARE(desk.session.commands(), QStringList{});
    QVERIFY(window.isVisible());
}

// Typed or pasted, an apostrophe arrives as a back-quote in the result and
// in its first version.
void tst_ResultEntry::apostrophesBecomeBackQuotes() {
    OpenResultWindow<frmResultEntry> open("R1");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    readyToSave(window, QString());
    auto* box = part<results::InterpretationBox>(window, "rtfInterpretation");
    box->setFocus();
    // The typed apostrophe and the pasted one are both turned into back-quotes inside the box,
    // before any save.
    QTest::keyClicks(box, "It's clear. ");
    QApplication::clipboard()->setText("Patient's films.");
    box->paste();
    QCOMPARE(box->toPlainText(), QString("It`s clear. Patient`s films."));
    category(window, 1)->setChecked(true);
    desk.session.clearCommands();
    part<QPushButton>(window, "cmdSave")->click();
    const QString text = "It`s clear. Patient`s films.";
    // Only the save and history commands are picked here; both carry the converted text, with
    // birad B2 for category 1.
    QCOMPARE(sent(desk.session, {"Radiology..spMammo_ResultSave", "Radiology..sp_Rad_Update"}),
             (QStringList{kSave.arg(text, "B2"), kHistory.arg(text, "B2")}));
    QCOMPARE(stored(desk.session.connection(), "SELECT Interpretation FROM "
                                               "RADIOLOGY..tbMammoResultHistory WHERE RequestNum "
                                               "= 'R1'"),
             text);
}

// The result, its version and the billing mark go together: a refused
// history leaves no result and the request waiting, and the window open.
void tst_ResultEntry::aFailingHistoryLeavesNoResult() {
    OpenResultWindow<frmResultEntry> open("R1");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    readyToSave(window);
    category(window, 4)->setChecked(true);
    // Every command starting with the history procedure is refused, so the save fails at its
    // history step.
    desk.session.refuse(
        [](const QString& command) { return command.startsWith("Radiology..sp_Rad_Update"); });
    part<QPushButton>(window, "cmdSave")->click();
    // One critical message, and the window stays open so the user can save again.
    QCOMPARE(desk.messages.shown().size(), 1);
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbCritical));
    QVERIFY(window.isVisible());
    // Clearing the refusal lets the same window save again.
    desk.session.refuse(nullptr);
    data::Connection& c = desk.session.connection();
    // The result sent before the refused history is not kept: the count is 0 and the request stays
    // at status 'N'.
    QCOMPARE(stored(c, "SELECT COUNT(*) FROM RADIOLOGY..tbMammoResult WHERE RequestNum = 'R1'"),
             QString("0"));
    QCOMPARE(stored(c, "SELECT Status FROM RADIOLOGY..tbMammoMaster WHERE RequestNum = 'R1'"),
             QString("N"));
    // Saved again once the server takes it.
    desk.messages.clear();
    part<QPushButton>(window, "cmdSave")->click();
    QCOMPARE(desk.messages.texts(), QStringList{"Result was successfully saved."});
    // Category 4 was still ticked, so the retry stores B5.
    QCOMPARE(stored(c, "SELECT birad FROM RADIOLOGY..tbMammoResult WHERE RequestNum = 'R1'"),
             QString("B5"));
}

void tst_ResultEntry::saveAndPrintWithoutTheReportStillSaves() {
    TestDatabase db;
    db.load(kFixture);
    Desk desk(db);
    QTemporaryDir folder;
    // A fresh temporary folder holds no report file, so Print finds MammoResult.rpt missing.
    data::setApplicationFolder(folder.path());
    frmResultEntry window;
    window.openRequest("R1");
    window.show();
    readyToSave(window);
    category(window, 0)->setChecked(true);
    // Print needs the report file: the missing file gives one critical message titled 'Mammo 1.0',
    // yet the result is stored with B1 and the window closes.
    part<QPushButton>(window, "cmdPrint")->click();
    const QString path = QDir(folder.path()).filePath("MammoResult.rpt");
    QCOMPARE(
        desk.messages.texts(),
        QStringList{"The file " + path + " does not exists. Please inform Technical Support."});
    QCOMPARE(desk.messages.shown().first().icon(), int(ui::vbCritical));
    QCOMPARE(desk.messages.shown().first().title, QString("Mammo 1.0"));
    QVERIFY(!window.isVisible());
    QCOMPARE(stored(desk.session.connection(),
                    "SELECT birad FROM RADIOLOGY..tbMammoResult WHERE RequestNum = 'R1'"),
             QString("B1"));
}

void tst_ResultEntry::doctorLookUps_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // 0: the "..." button
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("message");
    // The attending doctor's button and F1 let the user pick (an empty code).
    QTest::newRow("attending, Enter") << "Doctor"
                                      << "R01" << int(Qt::Key_Return) << "R01"
                                      << "CRUZ MARIA"
                                      << "txtRadiologistID"
                                      << "";
    // The button ignores the typed R01 and searches with an empty code; pickedOnEmpty answers
    // D001, whose name is REYES JOSE.
    QTest::newRow("attending, button") << "Doctor"
                                       << "R01" << 0 << ""
                                       << "REYES JOSE"
                                       << "txtRadiologistID"
                                       << "";
    QTest::newRow("attending, F1") << "Doctor"
                                   << "R01" << int(Qt::Key_F1) << ""
                                   << "REYES JOSE"
                                   << "txtRadiologistID"
                                   << "";
    // The radiologist's button searches the typed code, and focus moves on to the result date.
    QTest::newRow("radiologist, button") << "Radiologist"
                                         << "R01" << 0 << "R01"
                                         << "CRUZ MARIA"
                                         << "dtpResultDate"
                                         << "";
    // F1 on the co-radiologist also searches the typed code R02, unlike F1 on the attending
    // doctor.
    QTest::newRow("co-radiologist, F1") << "CoRadiologist"
                                        << "R02" << int(Qt::Key_F1) << "R02"
                                        << "LIM ROSA"
                                        << "dtpResultDate"
                                        << "";
    // An unknown code leaves the name empty, keeps focus in the code box and shows one message.
    QTest::newRow("unknown code") << "Radiologist"
                                  << "X9" << int(Qt::Key_Return) << "X9"
                                  << ""
                                  << "txtRadiologistID"
                                  << "Invalid doctor code.";
}

void tst_ResultEntry::doctorLookUps() {
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, searched);
    QFETCH(QString, name);
    QFETCH(QString, focused);
    QFETCH(QString, message);
    OpenResultWindow<frmResultEntry> open("R3");
    Desk& desk = *open.desk;
    frmResultEntry& window = open.window;
    // What the search returns when a Doctor search is made with an empty code, as the attending
    // doctor's button and F1 do.
    desk.codes.pickedOnEmpty.insert(data::ICodeSearch::Doctor, "D001");
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Object names are built from the row: txt plus row plus ID for the code, cmd plus row for the
    // button, txt plus row for the name.
    auto* code = part<QLineEdit>(window, qPrintable("txt" + row + "ID"));
    code->setText(typed);
    code->setFocus();
    if (key == 0)
        part<QPushButton>(window, qPrintable("cmd" + row))->click();
    else
        QTest::keyClick(code, Qt::Key(key));
    // Exactly one search is made, of kind Doctor, with the code expected in searched.
    QCOMPARE(desk.codes.searches.size(), 1);
    QCOMPARE(desk.codes.searches.first().first, searched);
    QCOMPARE(desk.codes.searches.first().second, int(data::ICodeSearch::Doctor));
    QVERIFY(desk.codes.searchMode);
    QCOMPARE(part<QLineEdit>(window, qPrintable("txt" + row))->text(), name);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QCOMPARE(desk.messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
}

QTEST_MAIN(tst_ResultEntry)
#include "tst_resultentry.moc"
