/*
 * Tests the two result-inquiry pickers and the chain that joins them. frmResultMaster searches
 * patients with results by admission number or last name, frmResultsFile lists one patient's
 * results, and results::chooseResult opens the first and then the second as modal windows.
 * loadResults gives five requests for four patients, so searches, empty lists and choices can be
 * checked against known rows. Each picker is read through PickerParts; a choice closes the window
 * and sets Valid, ResultCode and, for the master list, RecordName, while closing leaves them
 * unset.
 */
#include "src/controls/FlexGrid.h"
#include "src/results/ResultInquiry.h"
#include "src/results/frmResultMaster.h"
#include "src/results/frmResultsFile.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PickerParts.h"
#include "tests/support/SessionFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using controls::FlexGrid;
using results::frmResultMaster;
using results::frmResultsFile;
using testsupport::TestDatabase;

namespace {

// Patients of the master file and a walk-in; Ana (no middle name) has two
// results, Carla (a walk-in) and Mia one each, Bea none: her request has
// only its films.
const char* const kPatients =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H1', 'SANTOS', 'ANA');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H2', 'SANTOS', 'BEA');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('H4', 'O''BRIEN', 'MIA', 'LEE');\n"
    "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('W1', 'SANTOS', 'CARLA', 'DIAZ')";

// One request row; %1 is the number, %2 the hospital number and %3 the admission, and the SQL
// places %3 before %2, so IdNum receives the admission and HospNum the hospital number.
QString request(const QString& number, const QString& hospNum, const QString& admission,
                const QString& item, const QString& date) {
    return QString("INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, "
                   "Amount, PatientType, ChargeType, RequestDate, Status) VALUES ('%1', '%3', "
                   "'%2', '%4', 1500, 'O', 'D', '%5 09:00:00', 'Z')")
        .arg(number, hospNum, admission, item, date);
}

// One result row with the same placeholder order as request, a fixed reading and birad B2.
QString result(const QString& number, const QString& hospNum, const QString& admission,
               const QString& when) {
    return QString("INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, "
                   "ResultDate, Interpretation, birad) VALUES ('%1', '%3', '%2', '%4', "
                   "'No suspicious mass.', 'B2')")
        .arg(number, hospNum, admission, when);
}

// Ana (H1) gets R1 and R2, R2 with item MM99, which has no revenue row; Carla (W1) gets R3, Mia
// (H4) R4, and Bea (H2) R5, whose result row holds only a film count.
void loadResults(const TestDatabase& db) {
    db.load(QString(kPatients) + ";\n" +
            QStringList{
                request("R1", "H1", "OP1", "MM01", "2026-03-01"),
                result("R1", "H1", "OP1", "2026-03-02 14:30:00"),
                request("R2", "H1", "OP2", "MM99", "2026-03-05"),
                result("R2", "H1", "OP2", "2026-03-06 10:15:00"),
                request("R3", "W1", "W1", "MM01", "2026-03-03"),
                result("R3", "W1", "W1", "2026-03-04 08:00:00"),
                request("R4", "H4", "OP4", "MM01", "2026-03-07"),
                result("R4", "H4", "OP4", "2026-03-08 11:00:00"),
                request("R5", "H2", "OP5", "MM01", "2026-03-09"),
                "INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, HospNum, Film1) VALUES "
                "('R5', 'H2', 2)",
            }
                .join(";\n"));
}

// Rows as listedRows gives them, four columns joined by '|': hospital number, last, first and
// middle name, with Ana's middle name empty.
const QString kAna = "H1|SANTOS|ANA|";
const QString kCarla = "W1|SANTOS|CARLA|DIAZ";
// Stored from 'O''BRIEN', the doubled quote of the SQL text, so the name holds a single
// apostrophe.
const QString kMia = "H4|O'BRIEN|MIA|LEE";
// Ana's results, newest request first; R2 shows the raw item code MM99 because no revenue row
// names it, while R1 shows the exam name.
const QString kAnaNewer = "R2|03/05/2026 09:00|03/06/2026 10:15|MM99";
const QString kAnaOlder = "R1|03/01/2026 09:00|03/02/2026 14:30|MAMMOGRAM BILATERAL";

// Indexes into the search-by box; the same number is sent as the first argument of the master
// command, '0' or '1'.
constexpr int kByAdmission = 0;
constexpr int kByLastName = 1;

// Types TYPED in the search box and searches.
void searchFor(const testsupport::PickerParts& w, const QString& typed) {
    // Cleared first so that a second search does not add to the previous search's text.
    w.search->clear();
    QTest::keyClicks(w.search, typed);
    QTest::keyClick(w.search, Qt::Key_Return);
}

// How a list is chosen from: its button, Enter in the list, a double click.
void choose(const testsupport::PickerParts& w, const QString& how) {
    if (how == "select") {
        w.select->click();
    } else if (how == "enter") {
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Return);
    } else {
        // The double-click route signals the current row with column 1.
        emit w.list->cellDoubleClicked(w.list->row(), 1);
    }
}

bool centredOnScreen(const QWidget& window) {
    const QPoint middle = window.screen()->availableGeometry().center();
    // Allows two pixels of rounding between the frame's centre and the screen's.
    return (window.frameGeometry().center() - middle).manhattanLength() <= 2;
}

} // namespace

class tst_ResultInquiry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void recordNameDropsTrailingBlanks_data();
    void recordNameDropsTrailingBlanks();

    void masterListOpensEmptyByLastName();
    void masterSearchSendsTheKindAndCapitals_data();
    void masterSearchSendsTheKindAndCapitals();
    void searchFindingNothingKeepsTheList();
    void choosingAPatientHandsOverNumberAndName_data();
    void choosingAPatientHandsOverNumberAndName();
    void closingTheMasterListChoosesNothing();

    void resultsFileListsThePatientsExams();
    void resultsFileOfAPatientWithoutResultsIsEmpty();

    void chainLeadsFromAPatientToARequest_data();
    void chainLeadsFromAPatientToARequest();
};

void tst_ResultInquiry::recordNameDropsTrailingBlanks_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("name");
    QTest::newRow("three names") << "SANTOS"
                                 << "CARLA"
                                 << "DIAZ"
                                 << "SANTOS, CARLA DIAZ";
    // An empty middle name leaves no blank after the first name.
    QTest::newRow("no middle name") << "SANTOS"
                                    << "ANA"
                                    << ""
                                    << "SANTOS, ANA";
    // A middle name of blanks is dropped together with its separating space.
    QTest::newRow("a middle name of blanks") << "SANTOS"
                                             << "ANA"
                                             << "  "
                                             << "SANTOS, ANA";
    // Blanks inside first or last names stay as they are.
    QTest::newRow("two first names") << "DELA CRUZ"
                                     << "MARIA ANA"
                                     << ""
                                     << "DELA CRUZ, MARIA ANA";
}

void tst_ResultInquiry::recordNameDropsTrailingBlanks() {
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, name);
    QCOMPARE(results::recordName(last, first, middle), name);
}

void tst_ResultInquiry::masterListOpensEmptyByLastName() {
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultMaster window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QCOMPARE(window.windowTitle(), QString("Result Inquiry"));
    QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(), QString("Result Master File    "));
    QVERIFY(centredOnScreen(window));
    // Opening runs no search.
    QCOMPARE(session.commands(), QStringList{});
    QCOMPARE(w.searchBy->count(), 2);
    QCOMPARE(w.searchBy->itemText(kByAdmission), QString("Adm #"));
    QCOMPARE(w.searchBy->itemText(kByLastName), QString("Last Name"));
    // Last Name is the starting search kind, and focus starts in the search box.
    QCOMPARE(w.searchBy->currentIndex(), kByLastName);
    QCOMPARE(QApplication::focusWidget(), w.search);
    // Before any search the list holds one blank data row at index 1, and Select is disabled.
    QCOMPARE(w.list->rows(), 2);
    QVERIFY(!w.select->isEnabled());
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
    QCOMPARE(window.RecordName(), QString());

    // Enter in the list before a search chooses nothing.
    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Valid());
}

void tst_ResultInquiry::masterSearchSendsTheKindAndCapitals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("rows");
    // Typing is turned into capitals as it goes, so 'san ' shows as 'SAN ', and the trailing blank
    // is dropped from the command.
    QTest::newRow("last name in small letters")
        << kByLastName << "san "
        << "SAN "
        << "spMammo_ResultMaster '1', 'SAN'" << QStringList{kAna, kCarla};
    // The quote is doubled in the command as 'O''B' and finds Mia's O'BRIEN.
    QTest::newRow("a quote") << kByLastName << "o'b"
                             << "O'B"
                             << "spMammo_ResultMaster '1', 'O''B'" << QStringList{kMia};
    // Kind 0 searches by admission: OP2 is Ana's second request, and she is listed once.
    QTest::newRow("admission number in small letters")
        << kByAdmission << "op2"
        << "OP2"
        << "spMammo_ResultMaster '0', 'OP2'" << QStringList{kAna};
}

void tst_ResultInquiry::masterSearchSendsTheKindAndCapitals() {
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, command);
    QFETCH(QStringList, rows);
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultMaster window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    w.searchBy->setCurrentIndex(kind);
    QTest::keyClicks(w.search, typed);
    QCOMPARE(w.search->text(), shown);
    QTest::keyClick(w.search, Qt::Key_Return);
    QCOMPARE(session.commands(), QStringList{command});
    // Ana is listed once though she has two results, and Bea, whose result row has no reading, is
    // not listed for 'SAN'.
    QCOMPARE(testsupport::listedRows(*w.list, 4), rows);
    QVERIFY(w.select->isEnabled());
    QVERIFY(window.isVisible()); // Enter searched; it chose nothing
    // Column 0 must be exactly 200 wide; the other four must be at least their listed width.
    const QList<int> widths{200, 1000, 2000, 2000, 2000};
    QCOMPARE(w.list->cols(), widths.size());
    QCOMPARE(w.list->colWidth(0), widths[0]);
    for (int c = 1; c < widths.size(); ++c)
        QVERIFY2(w.list->colWidth(c) >= widths[c], qPrintable(QString::number(c)));

    // Down moves to the first row and into the list.
    w.list->setRow(w.list->rows() - 1);
    w.search->setFocus();
    QTest::keyClick(w.search, Qt::Key_Down);
    QCOMPARE(w.list->row(), 1);
    QCOMPARE(QApplication::focusWidget(), w.list);
}

// A search that finds nothing leaves the list and "&Select" as they were:
// empty and disabled before any search, the last rows found after one.
void tst_ResultInquiry::searchFindingNothingKeepsTheList() {
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultMaster window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // Before any search, QX finding nothing leaves the blank row in place and Select disabled.
    searchFor(w, "QX");
    QCOMPARE(w.list->rows(), 2);
    QCOMPARE(w.list->textMatrix(1, 1), QString());
    QVERIFY(!w.select->isEnabled());

    searchFor(w, "SANTOS");
    // Row 2, Carla, is selected before the empty search; Select afterwards still gives W1, so the
    // selection is kept too.
    w.list->setRow(2);
    searchFor(w, "QX");
    // Three commands: QX, SANTOS, and QX again.
    QCOMPARE(session.commands().size(), 3);
    QCOMPARE(session.commands().last(), QString("spMammo_ResultMaster '1', 'QX'"));
    QCOMPARE(testsupport::listedRows(*w.list, 4), (QStringList{kAna, kCarla}));
    QVERIFY(w.select->isEnabled());
    w.select->click();
    QVERIFY(window.Valid());
    QCOMPARE(window.ResultCode(), QString("W1"));
}

void tst_ResultInquiry::choosingAPatientHandsOverNumberAndName_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<QString>("name");
    // In the SANTOS list row 1 is Ana and row 2 is Carla; each way of choosing closes the window
    // with the same number and name.
    QTest::newRow("Select, no middle name") << "select" << 1 << "H1"
                                            << "SANTOS, ANA";
    QTest::newRow("Enter in the list, three names") << "enter" << 2 << "W1"
                                                    << "SANTOS, CARLA DIAZ";
    QTest::newRow("a double click") << "double click" << 1 << "H1"
                                    << "SANTOS, ANA";
}

void tst_ResultInquiry::choosingAPatientHandsOverNumberAndName() {
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QString, hospNum);
    QFETCH(QString, name);
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultMaster window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    searchFor(w, "SANTOS");
    w.list->setRow(row);
    choose(w, how);
    QVERIFY(!window.isVisible());
    QVERIFY(window.Valid());
    QCOMPARE(window.ResultCode(), hospNum);
    QCOMPARE(window.RecordName(), name);
}

void tst_ResultInquiry::closingTheMasterListChoosesNothing() {
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultMaster window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    searchFor(w, "SANTOS");
    // Escape in the list closes the master list without a choice.
    QTest::keyClick(w.list, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
}

void tst_ResultInquiry::resultsFileListsThePatientsExams() {
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultsFile window;
    // Hospital number and displayed name are set before show; showing sends the file command once
    // for H1.
    window.setHospNum("H1");
    window.setPatientName("SANTOS, ANA");
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QCOMPARE(window.windowTitle(), QString("Results File"));
    QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(), QString("Patient's Results File    "));
    const QLabel* name = window.findChild<QLabel*>("lblPatientName");
    QCOMPARE(name->text(), QString("SANTOS, ANA"));
    QVERIFY(name->font().bold());
    QVERIFY(name->isVisible());
    QVERIFY(!w.search->isVisible()); // the whole file: nothing to search by
    QVERIFY(centredOnScreen(window));
    QCOMPARE(session.commands(), QStringList{"spMammo_ResultFile 'H1'"});
    QCOMPARE(testsupport::listedRows(*w.list, 4), (QStringList{kAnaNewer, kAnaOlder}));
    QCOMPARE(w.list->colWidth(0), 300);
    QCOMPARE(w.list->colWidth(1), 0); // the request number stays hidden
    // The date and exam columns must be at least these widths; column 0 is exactly 300 and column
    // 1 is 0.
    const QList<int> widths{300, 0, 1500, 1500, 4000};
    for (int c = 2; c < widths.size(); ++c)
        QVERIFY2(w.list->colWidth(c) >= widths[c], qPrintable(QString::number(c)));
    QVERIFY(w.select->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.list);

    // Row 2 is the older result; Enter returns its request number, R1, from the hidden column.
    w.list->setRow(2);
    QTest::keyClick(w.list, Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QVERIFY(window.Valid());
    QCOMPARE(window.ResultCode(), QString("R1"));
}

// Bea's request has films recorded but no reading: her file is empty and
// nothing can be chosen from it.
void tst_ResultInquiry::resultsFileOfAPatientWithoutResultsIsEmpty() {
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    frmResultsFile window;
    window.setHospNum("H2");
    window.setPatientName("SANTOS, BEA");
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // The file command is sent for H2, but her only result row has no reading, so nothing is
    // listed.
    QCOMPARE(session.commands(), QStringList{"spMammo_ResultFile 'H2'"});
    QCOMPARE(testsupport::listedRows(*w.list, 4), QStringList{});
    QVERIFY(!w.select->isEnabled());
    w.list->setFocus();
    // Neither Enter nor a double click chooses from an empty list; the window stays open.
    QTest::keyClick(w.list, Qt::Key_Return);
    emit w.list->cellDoubleClicked(1, 1);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Valid());
    // Close hides the window and leaves no choice.
    w.close->click();
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
}

void tst_ResultInquiry::chainLeadsFromAPatientToARequest_data() {
    QTest::addColumn<bool>("choosePatient");
    QTest::addColumn<bool>("chooseExam");
    QTest::addColumn<QString>("chosen"); // "<none>": nothing chosen
    QTest::addColumn<QStringList>("commands");
    // The master search for 'santos' is sent in capitals, then the file for H1 once a patient is
    // chosen.
    const QStringList both{"spMammo_ResultMaster '1', 'SANTOS'", "spMammo_ResultFile 'H1'"};
    QTest::newRow("a patient, then an exam") << true << true << "R1" << both;
    QTest::newRow("the results file closed") << true << false << "<none>" << both;
    // Closing the master list stops the chain before the file opens, so only the search command is
    // sent.
    QTest::newRow("the master list closed") << false << false << "<none>" << QStringList{both[0]};
}

// The master list hands the patient's number and name to the results file,
// whose chosen request is the chain's answer.
void tst_ResultInquiry::chainLeadsFromAPatientToARequest() {
    QFETCH(bool, choosePatient);
    QFETCH(bool, chooseExam);
    QFETCH(QString, chosen);
    QFETCH(QStringList, commands);
    TestDatabase db;
    loadResults(db);
    testsupport::SessionFixture session(db);
    QString shownName;
    QStringList opened;
    // Runs when the master list opens modally; it searches, then either closes the list or chooses
    // row 1, Ana.
    testsupport::whenModalOpens([&](QWidget* master) {
        opened << master->objectName();
        const testsupport::PickerParts w = testsupport::pickerParts(*master);
        searchFor(w, "santos");
        if (!choosePatient) {
            w.close->click();
            return;
        }
        // Registered before Select is clicked, so it is ready when choosing a patient opens the
        // results file modally.
        testsupport::whenModalOpens([&](QWidget* file) {
            opened << file->objectName();
            shownName = file->findChild<QLabel*>("lblPatientName")->text();
            const testsupport::PickerParts parts = testsupport::pickerParts(*file);
            // Row 2 of Ana's file is R1, the chain's answer when the exam is chosen.
            parts.list->setRow(2);
            (chooseExam ? parts.select : parts.close)->click();
        });
        w.list->setRow(1);
        w.select->click();
    });
    const std::optional<QString> request = results::chooseResult(nullptr);
    QCOMPARE(request.value_or("<none>"), chosen);
    QCOMPARE(session.commands(), commands);
    if (choosePatient) {
        QCOMPARE(opened, (QStringList{"frmResultMaster", "frmResultsFile"}));
        // The results file shows the name the master list built for Ana.
        QCOMPARE(shownName, QString("SANTOS, ANA"));
    } else {
        QCOMPARE(opened, QStringList{"frmResultMaster"});
    }
}

QTEST_MAIN(tst_ResultInquiry)
#include "tst_resultinquiry.moc"
