/*
 * Checks the picker of waiting radiology requests in two ways: the spMammo_RequestList procedure
 * called straight on a connection, and the frmRequestList window driven by keys and clicks. Each
 * test builds a fresh TestDatabase, and most fill it through loadRequests. The window tests open a
 * SessionFixture on it so they can compare the commands the window sends. The rows a search should
 * find are written once as the constants below, in the procedure's column order joined by "|".
 * After a choice or a close, Valid, ResultCode and HospNum show what the window hands back.
 */
#include "src/controls/FlexGrid.h"
#include "src/tracking/frmRequestList.h"
#include "tests/support/PickerParts.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using controls::FlexGrid;
using testsupport::TestDatabase;
using tracking::frmRequestList;

namespace {

// Patients of the master file and a walk-in, and request lines of every
// state: waiting, with a result, cancelled, a doctor's fee, an exam missing
// from the catalogue.
const char* const kFixture =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM02', 'BREAST ULTRASOUND', 'MM');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('H1', 'SANTOS', 'ANA', 'REYES');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H2', 'SANTOS', 'BEA');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H3', 'DELA CRUZ', 'JUAN');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H4', 'O''BRIEN', 'MIA');\n"
    "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName) VALUES "
    "('W1', 'SANTOS', 'CARLA')";

// Builds one outpatient request line: IdNum is the hospital number behind an "A", and the charge
// slip (RefNum) is the request number behind an "S". For example, request("5", "H2", "MM01",
// "2026-03-04") gives RefNum S5, status N and charge type D, which the list shows as kBeaOlder.
QString request(const QString& number, const QString& hospNum, const QString& item,
                const QString& date, const QString& status = "N", const QString& kind = "D") {
    // The numbered markers are filled by position in the arg list, so %6 (the charge type) may
    // stand in the text before %4 and %5.
    return QString("INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, "
                   "ItemID, Amount, PatientType, ChargeType, RequestDate, Status) VALUES "
                   "('%1', 'A%2', '%2', 'S%1', '%3', 1500, 'O', '%6', '%4 09:00:00', '%5')")
        .arg(number, hospNum, item, date, status, kind);
}

void loadRequests(const TestDatabase& db) {
    // Of the nine lines, 2 has a result (Z), 3 is cancelled (R) and 4 is a doctor's fee (charge
    // type P), so none of these is listed. The six others wait, 8 among them, though its exam MM99
    // is not in the catalogue.
    db.load(QString(kFixture) + ";\n" +
            QStringList{
                request("1", "H1", "MM01", "2026-03-01"),
                request("2", "H1", "MM02", "2026-03-02", "Z"),
                request("3", "H1", "MM02", "2026-03-03", "R"),
                request("4", "H1", "MD01", "2026-03-01", "N", "P"),
                request("5", "H2", "MM01", "2026-03-04"),
                request("6", "H2", "MM02", "2026-03-05"),
                request("7", "W1", "MM01", "2026-03-06"),
                request("8", "H3", "MM99", "2026-03-07"),
                request("9", "H4", "MM01", "2026-03-08"),
            }
                .join(";\n"));
}

// A listed row holds the request number, the charge slip, "LAST, FIRST MIDDLE", the exam name, the
// request date as MM/dd/yyyy and the hospital number.
const QString kAna = "1|S1|SANTOS, ANA REYES|MAMMOGRAM BILATERAL|03/01/2026|H1";
// Both of Bea's requests are listed, the newer (03/05) above the older (03/04). Across patients
// the rows go by name, so "every waiting exam" puts DELA CRUZ and O'BRIEN before SANTOS.
const QString kBeaNewer = "6|S6|SANTOS, BEA|BREAST ULTRASOUND|03/05/2026|H2";
const QString kBeaOlder = "5|S5|SANTOS, BEA|MAMMOGRAM BILATERAL|03/04/2026|H2";
// Carla is in the walk-ins' table, not the master file, yet a surname search still finds her.
const QString kCarla = "7|S7|SANTOS, CARLA|MAMMOGRAM BILATERAL|03/06/2026|W1";
// When the catalogue has no name for the exam, the exam column shows the item code.
const QString kJuan = "8|S8|DELA CRUZ, JUAN|MM99|03/07/2026|H3";
// The fixture doubles the quote in SQL; the list shows the name with a single quote.
const QString kMia = "9|S9|O'BRIEN, MIA|MAMMOGRAM BILATERAL|03/08/2026|H4";

// Types TYPED in the search box and searches.
void searchFor(const testsupport::PickerParts& w, const QString& typed) {
    // Return in the search box runs the search; it does not choose a row.
    QTest::keyClicks(w.search, typed);
    QTest::keyClick(w.search, Qt::Key_Return);
}

} // namespace

class tst_RequestList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void procedureListsWaitingExams_data();
    void procedureListsWaitingExams();

    void opensEmpty();
    void searchesAsTypedInCapitals();
    void enterBeforeASearchChoosesNothing();
    void choosingHandsOverTheRequestNumber_data();
    void choosingHandsOverTheRequestNumber();
    void closingAfterASearchChoosesNothing();
};

// The text is trimmed and put in capitals before matching, so " santos " finds what SANTOS finds,
// and an empty text lists every waiting exam.
void tst_RequestList::procedureListsWaitingExams_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a surname: master file and walk-ins, newest request first")
        << "SANTOS" << QStringList{kAna, kBeaNewer, kBeaOlder, kCarla};
    QTest::newRow("small letters and blanks")
        << " santos " << QStringList{kAna, kBeaNewer, kBeaOlder, kCarla};
    QTest::newRow("every waiting exam")
        << "" << QStringList{kJuan, kMia, kAna, kBeaNewer, kBeaOlder, kCarla};
    QTest::newRow("a quote") << "O'B" << QStringList{kMia};
    QTest::newRow("nobody") << "QX" << QStringList{};
}

// Only exam lines waiting for their result: not one with a result, not a
// cancelled one, not a doctor's fee.
void tst_RequestList::procedureListsWaitingExams() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    TestDatabase db;
    loadRequests(db);
    data::Connection connection(db.open());
    // Doubling the quote keeps "O'B" one SQL literal: the command becomes spMammo_RequestList
    // 'O''B'.
    const server::Result r =
        connection.run("spMammo_RequestList '" + QString(text).replace("'", "''") + "'");
    // The columns are checked for every data row, "nobody" included, so an empty result still
    // carries its six headings.
    QCOMPARE(r.columns,
             (QStringList{"RequestNum", "Charge Slip", "Patient", "Exam", "Date", "Hospnum"}));
    QCOMPARE(testsupport::rowTexts(r), rows);
}

void tst_RequestList::opensEmpty() {
    TestDatabase db;
    loadRequests(db);
    testsupport::SessionFixture session(db);
    frmRequestList window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QCOMPARE(window.windowTitle(), QString("List of Requests"));
    QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(), QString("For Result Entry    "));
    // Opening runs no query; the list fills only on a search.
    QCOMPARE(session.commands(), QStringList{});
    QCOMPARE(w.list->rows(), 2);
    QCOMPARE(w.list->cols(), 10);
    const QStringList headings{"", "", "Charge Slip", "Patient", "Exam", "Date", "Hospnum"};
    // Column 1 holds the request number at zero width, so it stays hidden.
    const QList<int> widths{200, 0, 1250, 3000, 3000, 1000, 3000};
    for (int c = 0; c < headings.size(); ++c) {
        QCOMPARE(w.list->textMatrix(0, c), headings[c]);
        QCOMPARE(w.list->colWidth(c), widths[c]);
    }
    QCOMPARE(w.searchBy->count(), 1);
    QCOMPARE(w.searchBy->currentText(), QString("LastName"));
    // Select stays disabled until a search lists rows, and a search that finds none disables it
    // again.
    QVERIFY(!w.select->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.search);
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
    QCOMPARE(window.HospNum(), QString());
}

void tst_RequestList::searchesAsTypedInCapitals() {
    TestDatabase db;
    loadRequests(db);
    testsupport::SessionFixture session(db);
    frmRequestList window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QTest::keyClicks(w.search, "o'brien ");
    // The box puts letters in capitals as they are typed and keeps the trailing blank. The command
    // then drops the blank and doubles the quote.
    QCOMPARE(w.search->text(), QString("O'BRIEN "));
    QTest::keyClick(w.search, Qt::Key_Return);
    QCOMPARE(session.commands(), QStringList{"spMammo_RequestList 'O''BRIEN'"});
    QCOMPARE(testsupport::listedRows(*w.list, 6), QStringList{kMia});
    QCOMPARE(w.list->colWidth(1), 0); // the request number stays hidden
    QVERIFY(w.select->isEnabled());
    QVERIFY(window.isVisible()); // Enter searched; it chose nothing

    // A search that finds nothing leaves the list as on opening.
    w.search->clear();
    QTest::keyClicks(w.search, "nobody");
    QTest::keyClick(w.search, Qt::Key_Return);
    QCOMPARE(w.list->rows(), 2);
    QCOMPARE(w.list->cols(), 10);
    QCOMPARE(w.list->textMatrix(0, 2), QString("Charge Slip"));
    QVERIFY(!w.select->isEnabled());
}

// With an empty database and no search, Enter in the list keeps the window open and chooses
// nothing.
void tst_RequestList::enterBeforeASearchChoosesNothing() {
    TestDatabase db;
    testsupport::SessionFixture session(db);
    frmRequestList window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Valid());
}

void tst_RequestList::choosingHandsOverTheRequestNumber_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Select") << "select";
    QTest::newRow("Enter in the list") << "enter";
}

void tst_RequestList::choosingHandsOverTheRequestNumber() {
    QFETCH(QString, how);
    TestDatabase db;
    loadRequests(db);
    testsupport::SessionFixture session(db);
    frmRequestList window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    searchFor(w, "SANTOS");
    // After the SANTOS search, row 1 is Ana, row 2 is Bea's newer request and row 3 is her older
    // one, request 5.
    w.list->setRow(3);
    if (how == "select") {
        w.select->click();
    } else {
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Return);
    }
    QVERIFY(!window.isVisible());
    QVERIFY(window.Valid());
    QCOMPARE(window.ResultCode(), QString("5"));
    // Only the request number is handed over; HospNum stays empty though the chosen row shows H2.
    QCOMPARE(window.HospNum(), QString());
}

void tst_RequestList::closingAfterASearchChoosesNothing() {
    TestDatabase db;
    loadRequests(db);
    testsupport::SessionFixture session(db);
    frmRequestList window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    searchFor(w, "SANTOS");
    w.close->click();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
}

QTEST_MAIN(tst_RequestList)
#include "tst_requestlist.moc"
