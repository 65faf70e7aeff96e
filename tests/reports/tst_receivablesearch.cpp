/*
 * Tests the receivable search window and the LABORATORY..spGlobal_BilledPatients procedure behind
 * it, against a test database loaded from kPatients. The procedure tests run the procedure
 * directly and compare the rows in the eight kShown columns. The window tests type into the search
 * box and click, then watch the session's command log, the FlexGrid's rows and layout, the Select
 * button and the admissionChosen signal. Each test function builds its own TestDatabase and
 * SessionFixture, so neither rows nor logged commands carry over from one test to the next. The k*
 * row texts join the kShown columns with '|', write dates as month/day/year hour:minute, and leave
 * NULL fields empty.
 */
#include "src/controls/FlexGrid.h"
#include "src/reports/frmReceivableSearch.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PickerParts.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using controls::FlexGrid;
using reports::frmReceivableSearch;
using testsupport::TestDatabase;

namespace {

// Billed and open admissions and visits of a few patients.
const char* const kPatients = R"(
INSERT INTO BUILD_FILE.tbcoroom (RoomID, Description, RoomClassID) VALUES ('R101', 'WARD 101', 'B');
INSERT INTO BUILD_FILE.tbCoAddress (ZipCode, Town, Province) VALUES ('1100', 'QUEZON CITY', 'METRO MANILA');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, CivilStatus, ZipCode) VALUES ('H001', 'SANTOS', 'MARIA', 'CRUZ', 'F', '1970-04-02 00:00:00', 55, '2', '1100');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('H002', 'SANTIAGO', 'PEDRO', NULL, 'M');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('H003', 'O''BRIEN', 'KATE', 'LEE', 'F');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('H004', 'REYES', 'ANA', 'DY', 'F');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES ('H005', 'TRIM', 'TESS', NULL, 'F');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, RoomID, Age) VALUES ('1001', 'H001', '2026-01-05 08:00:00', '2026-01-10 14:30:00', '2026-01-10 15:00:00', 'R101', 55);
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, BillingDate, RoomID) VALUES ('1002', 'H001', '2026-03-01 09:00:00', NULL, 'R101');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, RoomID) VALUES ('1003', 'H003', '2026-02-11 07:05:00', '2026-02-12 10:00:00', '2026-02-12 10:30:00', 'R101');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, BillingDate, RoomID) VALUES ('1004', 'H004', '2026-02-20 13:00:00', '2026-02-25 09:00:00', 'R101');
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate) VALUES ('OP0007', 'H002', '2026-02-01 10:00:00', NULL, '2026-02-01 11:00:00');
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, BillingDate) VALUES ('OP0008', 'H002', '2026-02-03 10:00:00', NULL);
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate, BillingDate) VALUES ('OP0009  ', 'H005', '2026-02-04 10:00:00', '2026-02-04 12:00:00'))";

// Only H001's admission 1001 is listed: 1002 has no BillingDate, and procedureMatches shows that
// an account without one is never returned.
const QString kSantos = "H001|1001|SANTOS|MARIA|CRUZ|R101|01/05/2026 08:00|01/10/2026 14:30";
// An outpatient row shows "OPD" in the RoomID column and an empty DcrDate when DcrDate is NULL;
// OP0008 has no BillingDate, so it never appears.
const QString kSantiago = "H002|OP0007|SANTIAGO|PEDRO||OPD|02/01/2026 10:00|";
const QString kOBrien = "H003|1003|O'BRIEN|KATE|LEE|R101|02/11/2026 07:05|02/12/2026 10:00";
// A billed admission with no DischargeDate is still listed, with an empty DcrDate.
const QString kReyes = "H004|1004|REYES|ANA|DY|R101|02/20/2026 13:00|";
// The listed IdNum keeps the trailing blanks stored for OP0009; choosingEmitsTheTrimmedAdmission
// expects the emitted id without them.
const QString kTrim = "H005|OP0009  |TRIM|TESS||OPD|02/04/2026 10:00|";

// The column names that rowTexts reads, in the procedure's own order;
// procedureDescribesThePatientFurther checks that the first eight result columns carry these
// names, ignoring case.
const QStringList kShown{"HospNum",    "IdNum",  "LastName", "FirstName",
                         "MiddleName", "RoomID", "AdmDate",  "DcrDate"};

// Clearing first keeps keyClicks from appending to the previous search; only Return starts a
// search, since opensEmptyWithoutSearching sees no command before one.
void searchFor(const testsupport::PickerParts& w, const QString& typed) {
    w.search->clear();
    QTest::keyClicks(w.search, typed);
    QTest::keyClick(w.search, Qt::Key_Return);
}

// The heading and width of every column, as laid out: the widths given, or
// wider where a listed text needs it (`filled`); the further columns hidden.
void checkLayout(const FlexGrid& list, bool filled) {
    // Column 0 is the grid's fixed column, and the other 23 take the procedure's result columns.
    QCOMPARE(list.cols(), 24);
    const QStringList headings{"",          "Hosp. #",    "Adm. #",
                               "Last Name", "First Name", "Middle Name",
                               "Room #",    "Adm. Date",  "Dcr. Date"};
    // Widths are in the units that ui::twips converts to pixels, as checkTextsFit compares. Past
    // index 8, widths.value(c, 0) gives 0 and headings.value(c) gives an empty heading, so those
    // columns are hidden.
    const QList<int> widths{200, 800, 800, 1500, 1500, 1500, 500, 2000, 2000};
    for (int c = 0; c < 24; ++c) {
        QCOMPARE(list.textMatrix(0, c), headings.value(c));
        // Column 0 keeps its exact width even when filled, because only columns 1 to 8 may grow to
        // fit text.
        if (filled && c > 0 && c < widths.size())
            QVERIFY(list.colWidth(c) >= widths[c]);
        else
            QCOMPARE(list.colWidth(c), widths.value(c, 0));
    }
}

// Every text of the shown columns fits its column: none is cut short.
void checkTextsFit(const FlexGrid& list) {
    // Uses the list's own font, so the pixel advance matches what the grid draws. Row 0, the
    // heading row, is checked too, and a text exactly as wide as its column fails because the
    // comparison is strict.
    const QFontMetrics metrics(list.font());
    for (int r = 0; r < list.rows(); ++r)
        for (int c = 1; c <= 8; ++c)
            QVERIFY2(metrics.horizontalAdvance(list.textMatrix(r, c)) < ui::twips(list.colWidth(c)),
                     qPrintable(list.textMatrix(r, c)));
}

} // namespace

class tst_ReceivableSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        // Dialogs open as Qt widgets rather than platform-native ones.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void procedureMatches_data();
    void procedureMatches();
    void procedureDescribesThePatientFurther();

    void opensEmptyWithoutSearching();
    void lowerCaseIsShownAndSentAsCapitals();
    void quotesInTheTextAreSafe();
    void nothingFoundAfterRowsClearsTheList();
    void choosingEmitsTheTrimmedAdmission_data();
    void choosingEmitsTheTrimmedAdmission();
    void entryShownModallyInsideTheSlot();
    void closingChoosesNothing_data();
    void closingChoosesNothing();
    void picture();
};

void tst_ReceivableSearch::procedureMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // "SANT" matches the start of a last name, and rows come sorted by last name. H001's open
    // admission 1002 is absent because only accounts with a BillingDate are listed.
    QTest::newRow("last name begins with: billed accounts only")
        << "SANT" << QStringList{kSantiago, kSantos};
    QTest::newRow("an admission number exactly") << "1004" << QStringList{kReyes};
    QTest::newRow("a visit number exactly") << "OP0007" << QStringList{kSantiago};
    // "100" begins every admission number from 1001 to 1004, yet numbers only match whole.
    QTest::newRow("part of a number finds nothing") << "100" << QStringList{};
    // Admission 1002 exists but has no BillingDate, so even an exact match returns nothing.
    QTest::newRow("an open account's number finds nothing") << "1002" << QStringList{};
    QTest::newRow("a name with a quote") << "O'BRIEN" << QStringList{kOBrien};
    // The surrounding blanks are dropped before the text is matched.
    QTest::newRow("blanks around the text") << "  REYES " << QStringList{kReyes};
    QTest::newRow("lower case") << "reyes" << QStringList{kReyes};
    // With no text, every billed account is returned once: five rows across four inpatient and
    // outpatient tables' entries, sorted by last name, with 1002 and OP0008 left out as unbilled.
    QTest::newRow("empty: every billed patient")
        << "" << QStringList{kOBrien, kReyes, kSantiago, kSantos, kTrim};
}

void tst_ReceivableSearch::procedureMatches() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    TestDatabase db;
    db.load(kPatients);
    data::Connection connection(db.open());
    // Doubling single quotes keeps the text a single SQL string literal, in the same form
    // quotesInTheTextAreSafe expects the window to send, such as 'O''BRIEN'.
    QString doubled = text;
    doubled.replace("'", "''");
    const server::Result r =
        connection.run("LABORATORY..spGlobal_BilledPatients '" + doubled + "'");
    QCOMPARE(testsupport::rowTexts(r, kShown), rows);
}

void tst_ReceivableSearch::procedureDescribesThePatientFurther() {
    TestDatabase db;
    db.load(kPatients);
    data::Connection connection(db.open());
    // An exact admission number returns just that account, so the single row below is H001's
    // admission 1001.
    const server::Result r = connection.run("LABORATORY..spGlobal_BilledPatients '1001'");
    // The list has 24 columns: the fixed one and 23 of the result.
    QCOMPARE(r.columns.size(), 23);
    // Only the first eight names are compared, and case is ignored.
    for (int i = 0; i < kShown.size(); ++i)
        QCOMPARE(r.columns[i].toLower(), kShown[i].toLower());
    // These further columns are joined in from other tables: Town and Province through the
    // patient's ZipCode, and RoomClassID through the RoomID of the admission. PatientType is "I"
    // for this row from tbPatient.
    QCOMPARE(testsupport::rowTexts(r, {"Sex", "Age", "BirthDate", "CivilStatus", "Town", "Province",
                                       "PatientType", "RoomClassID", "BillingDate"}),
             QStringList{"F|55|04/02/1970|2|QUEZON CITY|METRO MANILA|I|B|01/10/2026 15:00"});
}

void tst_ReceivableSearch::opensEmptyWithoutSearching() {
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QCOMPARE(window.windowTitle(), QString("Registered Patients (Master File Search)"));
    QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(),
             QString("Registered Patients         "));
    // Opening the window runs no query; nothing reaches the server until the user presses Return.
    QVERIFY(session.commands().isEmpty());
    // Two rows: the heading row plus one empty data row, the same shape that
    // nothingFoundAfterRowsClearsTheList checks after a failed search.
    QCOMPARE(w.list->rows(), 2);
    checkLayout(*w.list, false);
    QCOMPARE(w.searchBy->count(), 2);
    QCOMPARE(w.searchBy->itemText(0), QString("Last Name"));
    QCOMPARE(w.searchBy->itemText(1), QString("Admission #"));
    QCOMPARE(w.searchBy->currentIndex(), 0);
    auto* current = window.findChild<QCheckBox*>("chkCurrent");
    QVERIFY(current->isChecked());
    // The "current" box is checked but hidden, so the user cannot change it.
    QVERIFY(!current->isVisible());
    // Select stays disabled while there is no data row to choose.
    QVERIFY(!w.select->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.search);
}

void tst_ReceivableSearch::lowerCaseIsShownAndSentAsCapitals() {
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QTest::keyClicks(w.search, "sant");
    // Each letter is turned into a capital as it is typed, so the box itself shows the capitals.
    QCOMPARE(w.search->text(), QString("SANT"));
    QTest::keyClick(w.search, Qt::Key_Return);
    // One Return sends exactly one command, carrying the capitalised text in quotes.
    QCOMPARE(session.commands(), QStringList{"LABORATORY..spGlobal_BilledPatients 'SANT'"});
    QCOMPARE(testsupport::listedRows(*w.list, 8), (QStringList{kSantiago, kSantos}));
    checkLayout(*w.list, true); // the layout's headings, not the field names
    checkTextsFit(*w.list);
    // Select becomes enabled once at least one data row is listed.
    QVERIFY(w.select->isEnabled());
    QVERIFY(window.isVisible());
    // Down moves into the list, on its first row.
    QTest::keyClick(w.search, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.list);
    // Row 1 is the first data row, because row 0 holds the headings.
    QCOMPARE(w.list->row(), 1);
}

void tst_ReceivableSearch::quotesInTheTextAreSafe() {
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    frmReceivableSearch window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // Typed in lower case, the text is sent in capitals with its quote doubled.
    searchFor(w, "o'brien");
    // The quote causes no error message.
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(session.commands(), QStringList{"LABORATORY..spGlobal_BilledPatients 'O''BRIEN'"});
    QCOMPARE(testsupport::listedRows(*w.list, 8), QStringList{kOBrien});
    // Text that would end the value early only ever searches for itself.
    searchFor(w, "X' OR 'A'='A");
    QVERIFY(messages.shown().isEmpty());
    // The whole typed text is matched as one last name, finds nobody, and so leaves only the
    // heading row and one empty row.
    QCOMPARE(w.list->rows(), 2);
    QVERIFY(!w.select->isEnabled());
}

void tst_ReceivableSearch::nothingFoundAfterRowsClearsTheList() {
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // "S" matches the start of exactly two last names here, so two rows are listed.
    searchFor(w, "S");
    QCOMPARE(testsupport::listedRows(*w.list, 8), (QStringList{kSantiago, kSantos}));
    QVERIFY(w.select->isEnabled());
    searchFor(w, "NOBODY");
    QCOMPARE(w.list->rows(), 2);
    // Every cell of the one remaining data row is empty: eight empty fields joined by seven
    // separators.
    QCOMPARE(testsupport::listedRows(*w.list, 8), QStringList{"|||||||"});
    // After a search finds nothing, columns widened by an earlier result go back to their given
    // widths.
    checkLayout(*w.list, false);
    QVERIFY(!w.select->isEnabled());
    // Nothing to choose: a double click or Enter in the list does nothing.
    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_Return);
    QVERIFY(window.isVisible());
    // Enter on the empty row neither closes the window nor marks a choice as made.
    QVERIFY(!window.Valid());
}

void tst_ReceivableSearch::choosingEmitsTheTrimmedAdmission_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Select") << "select";
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter in the list") << "enter";
}

void tst_ReceivableSearch::choosingEmitsTheTrimmedAdmission() {
    QFETCH(QString, how);
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    // The spy is attached before show() so that no emission can be missed.
    QSignalSpy chosen(&window, &frmReceivableSearch::admissionChosen);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // "T" begins a single last name, so only the OP0009 row is listed.
    searchFor(w, "T");
    QCOMPARE(testsupport::listedRows(*w.list, 8), QStringList{kTrim});
    if (how == "select") {
        w.select->click();
    } else if (how == "enter") {
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Return);
    } else {
        // Mouse events go to the viewport, so the centre of row 1, column 3 is mapped from the
        // list's coordinates into the viewport's.
        const QPoint at = w.list->viewport()->mapFrom(w.list, w.list->cellRect(1, 3).center());
        // The plain click selects the row first, the way a real double click starts with a single
        // press.
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(chosen.size(), 1);
    // The signal carries the admission number without the trailing blanks that the listed row
    // still shows.
    QCOMPARE(chosen[0][0].toString(), QString("OP0009"));
    // Choosing hides the window, marks it valid, and leaves the same trimmed number in ResultCode
    // and the name as "LAST, FIRST" in Patient.
    QVERIFY(!window.isVisible());
    QVERIFY(window.Valid());
    QCOMPARE(window.ResultCode(), QString("OP0009"));
    QCOMPARE(window.Patient(), QString("TRIM, TESS"));
}

void tst_ReceivableSearch::entryShownModallyInsideTheSlot() {
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    QString entryFor;
    bool searchOpenMeanwhile = false;
    // The caller's receivable entry: shown modally for the admission chosen.
    connect(&window, &frmReceivableSearch::admissionChosen, &window, [&](const QString& idnumber) {
        QDialog entry(&window);
        entry.setObjectName("frmReceivableEntry");
        // Handles the next modal window to open, which is the entry dialog below: it records which
        // dialog opened for which admission, then accepts the dialog so exec() returns.
        testsupport::whenModalOpens([&](QWidget* modal) {
            entryFor = modal->objectName() + " " + idnumber;
            // Records whether the search window was still visible while the entry dialog was open,
            // which shows that the signal is sent before the window hides.
            searchOpenMeanwhile = window.isVisible();
            static_cast<QDialog*>(modal)->accept();
        });
        entry.exec();
    });
    // Registered before window.exec(), so this handler takes the search window itself: it searches
    // by name and presses Select from inside the modal loop.
    testsupport::whenModalOpens([&](QWidget* modal) {
        auto* search = modal->findChild<QLineEdit*>("txtSearch");
        QTest::keyClicks(search, "reyes");
        QTest::keyClick(search, Qt::Key_Return);
        modal->findChild<QPushButton*>("cmdSelect")->click();
    });
    // Select ends the search window's modal loop with Accepted.
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QCOMPARE(entryFor, QString("frmReceivableEntry 1004"));
    QVERIFY(searchOpenMeanwhile);
    QVERIFY(!window.isVisible());
}

void tst_ReceivableSearch::closingChoosesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Esc") << true;
}

void tst_ReceivableSearch::closingChoosesNothing() {
    QFETCH(bool, escape);
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    QSignalSpy chosen(&window, &frmReceivableSearch::admissionChosen);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    searchFor(w, "S");
    // Escape pressed in the search box closes the whole window.
    if (escape)
        QTest::keyClick(w.search, Qt::Key_Escape);
    else
        w.close->click();
    QVERIFY(!window.isVisible());
    // Neither way of closing marks a choice or emits admissionChosen.
    QVERIFY(!window.Valid());
    QCOMPARE(chosen.size(), 0);
}

void tst_ReceivableSearch::picture() {
    TestDatabase db;
    db.load(kPatients);
    testsupport::SessionFixture session(db);
    frmReceivableSearch window;
    window.show();
    // Waiting for the window to be exposed is enough, since no keyboard focus is needed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An empty search lists every billed account before the picture is saved; savePicture returns
    // the path of the file it wrote.
    searchFor(testsupport::pickerParts(window), "");
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&window, "frmReceivableSearch")));
}

QTEST_MAIN(tst_ReceivableSearch)
#include "tst_receivablesearch.moc"
