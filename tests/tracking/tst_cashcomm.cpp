/*
 * Tests the cashier-communication picker frmCashComm and the spMammo_Communication command it
 * runs, over a test database holding BILLING.tbCashAssessment rows. procedureMatches runs the
 * command directly with kind '0' (patient name) or '1' (receipt number) and checks which
 * assessments come back. The window tests build a SessionFixture, so the window's commands reach
 * that database and are recorded, then drive the window with keys and clicks. A choice is read
 * back through Valid, ResultCode (the receipt) and Patient.
 */
#include "src/controls/FlexGrid.h"
#include "src/data/DbError.h"
#include "src/tracking/frmCashComm.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "tests/support/Expect.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PickerParts.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using controls::FlexGrid;
using testsupport::TestDatabase;
using tracking::frmCashComm;

namespace {

// The cashier's side of a few assessments: paid and waiting, paid and used,
// unpaid, another section's, a doctor's fee the section assessed, an item
// missing from the catalogue.
const char* const kItems =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM02', 'BREAST ULTRASOUND', 'MM');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('US01', 'WHOLE ABDOMEN ULTRASOUND', 'US')";

// Builds one INSERT for tbCashAssessment. refNum, revenue, item and patient land inside quotes, so
// any quote in them must already be doubled. requesting, doctorName and used are pasted in as SQL,
// so they need their own quotes or NULL. An empty orNumber or paid becomes NULL; for example
// line("MM3", ..., "", "") stores an unpaid line with no receipt. Amount and assessment date are
// the same on every line.
QString line(const QString& refNum, const QString& revenue, const QString& item,
             const QString& patient, const QString& orNumber, const QString& paid,
             const QString& used = "NULL", const QString& requesting = "''",
             const QString& doctorName = "NULL") {
    return QString("INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
                   "Amount, RequestingSection, DoctorName, AssessDate, ORNumber, PaidDate, "
                   "ItemUsed) VALUES ('%1', '%2', '%3', '%4', 1500, %5, %6, '2026-02-27 08:00:00', "
                   "%7, %8, %9)")
        .arg(refNum, revenue, item, patient, requesting, doctorName,
             orNumber.isEmpty() ? "NULL" : "'" + orNumber + "'",
             paid.isEmpty() ? "NULL" : "'" + paid + "'", used);
}

// Loads the catalogue and seven assessment lines. An empty search lists four of them: OR2001,
// OR1002 twice (the section's doctor-fee line and its item) and OR1001. It leaves out MM3 (no
// receipt), MM4 (ItemUsed 'Y') and XR1 (revenue US). MM2's ItemUsed is an empty string yet it is
// still listed, and MM5's item MM99 has no catalogue row.
void loadCommunications(const TestDatabase& db) {
    db.load(QString(kItems) + ";\n" +
            QStringList{
                line("MM1", "MM", "MM01", "DELA CRUZ, JUAN", "OR1001", "2026-03-01 09:00:00"),
                line("MM2", "MM", "MM02", "SANTOS, ANA", "OR1002", "2026-03-02 10:15:00", "''"),
                line("MM2", "MD", "D001", "SANTOS, ANA", "OR1002", "2026-03-02 10:15:00", "NULL",
                     "'MM'", "'REYES, JOSE'"),
                line("MM3", "MM", "MM01", "UNPAID, LIZA", "", ""),
                line("MM4", "MM", "MM01", "USED, ONE", "OR1003", "2026-03-02 11:00:00", "'Y'"),
                line("XR1", "US", "US01", "OTHER, SECTION", "OR1004", "2026-03-02 12:00:00"),
                line("MM5", "MM", "MM99", "D''ANGELO, MIA", "OR2001", "2026-03-03 16:45:00"),
            }
                .join(";\n"));
}

// Expected rows as listedRows joins columns 1 to 4: receipt, patient, exam, and paid date as
// MM/DD/YYYY. The fee row's exam is "PROFESSIONAL FEE - " followed by the doctor name, and an item
// missing from the catalogue shows its ItemID.
const QString kAngelo = "OR2001|D'ANGELO, MIA|MM99|03/03/2026";
const QString kSantosFee = "OR1002|SANTOS, ANA|PROFESSIONAL FEE - REYES, JOSE|03/02/2026";
const QString kSantos = "OR1002|SANTOS, ANA|BREAST ULTRASOUND|03/02/2026";
const QString kDelaCruz = "OR1001|DELA CRUZ, JUAN|MAMMOGRAM BILATERAL|03/01/2026";

} // namespace

class tst_CashComm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        // Makes Qt use its own dialog widgets instead of the platform's native dialogs.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void procedureMatches_data();
    void procedureMatches();
    void procedureRefusesAnUnknownKind();

    void opensOnWhatAnEmptySearchFinds();
    void threeCommunicationsFillRowsOneToThree();
    void searchesAsTypedInCapitals_data();
    void searchesAsTypedInCapitals();
    void nothingFoundEmptiesTheList();
    void choosingHandsOverReceiptAndPatient_data();
    void choosingHandsOverReceiptAndPatient();
    void closingChoosesNothing_data();
    void closingChoosesNothing();
    void downMovesIntoTheList();
    void runsModally();
    void picture();
};

void tst_CashComm::procedureMatches_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    const QStringList all{kAngelo, kSantosFee, kSantos, kDelaCruz};
    QTest::newRow("empty text: all waiting, newest first") << "0"
                                                           << "" << all;
    QTest::newRow("empty text by receipt too") << "1"
                                               << "" << all;
    QTest::newRow("patient name begins with") << "0"
                                              << "SANTOS" << QStringList{kSantosFee, kSantos};
    QTest::newRow("patient with a quote") << "0"
                                          << "D'AN" << QStringList{kAngelo};
    QTest::newRow("patient name is not matched within") << "0"
                                                        << "ANA" << QStringList{};
    // "OR100" matches OR1001 and both OR1002 lines, but not OR1003 (item used) or OR1004 (revenue
    // US).
    QTest::newRow("receipt begins with") << "1"
                                         << "OR100" << QStringList{kSantosFee, kSantos, kDelaCruz};
    QTest::newRow("receipt exactly") << "1"
                                     << "OR2001" << QStringList{kAngelo};
    QTest::newRow("a used item's receipt") << "1"
                                           << "OR1003" << QStringList{};
    QTest::newRow("another section's receipt") << "1"
                                               << "OR1004" << QStringList{};
    QTest::newRow("a wildcard is taken literally") << "0"
                                                   << "%" << QStringList{};
    QTest::newRow("lower case finds the same") << "0"
                                               << "dela" << QStringList{kDelaCruz};
}

void tst_CashComm::procedureMatches() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    TestDatabase db;
    loadCommunications(db);
    data::Connection connection(db.open());
    // The text is spliced into the command between single quotes, so each quote is doubled: "D'AN"
    // is sent as 'D''AN'.
    QString doubled = text;
    doubled.replace("'", "''");
    const server::Result r =
        connection.run("spMammo_Communication '" + kind + "', '" + doubled + "'");
    QCOMPARE(r.columns, (QStringList{"OR #", "Patient", "Exam", "Date"}));
    QCOMPARE(testsupport::rowTexts(r), rows);
    // Beyond the rows' texts, no cell of any row may be a null value.
    for (const server::Row& row : r.rows)
        for (const QVariant& v : row)
            QVERIFY(!v.isNull());
}

void tst_CashComm::procedureRefusesAnUnknownKind() {
    TestDatabase db;
    data::Connection connection(db.open());
    // Kind '2' is neither of the two kinds searched above; the command must fail with a DbError
    // naming it, even on a database with no rows loaded.
    const auto error = testsupport::caught<data::DbError>(
        [&] { connection.run("spMammo_Communication '2', ''"); });
    QVERIFY(error);
    QVERIFY2(error->description().contains("'2' is not known"), qPrintable(error->description()));
}

void tst_CashComm::opensOnWhatAnEmptySearchFinds() {
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);

    QCOMPARE(window.windowTitle(), QString("Search Cash Communication"));
    QCOMPARE(window.findChild<QLabel*>("lblHeader")->text(), QString("Cashier Communication    "));
    // Opening runs exactly one command: an empty search by patient.
    QCOMPARE(session.commands(), QStringList{"spMammo_Communication '0', ''"});
    QCOMPARE(testsupport::listedRows(*w.list, 4),
             (QStringList{kAngelo, kSantosFee, kSantos, kDelaCruz}));
    QCOMPARE(w.list->cols(), 5);
    const QStringList headings{"", "OR #", "Patient", "Exam", "Date"};
    const QList<int> widths{200, 1250, 3000, 3000, 1000};
    const QFontMetrics metrics(w.list->font());
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(w.list->textMatrix(0, c), headings[c]);
        // The width given, or wider where a listed text needs it.
        QVERIFY(w.list->colWidth(c) >= widths[c]);
        // Each listed text's horizontalAdvance must be below the column width passed through
        // ui::twips. Column 0 holds no text and is skipped by the c > 0 test.
        for (int r = 1; c > 0 && r < w.list->rows(); ++r)
            QVERIFY2(metrics.horizontalAdvance(w.list->textMatrix(r, c)) <
                         ui::twips(w.list->colWidth(c)),
                     qPrintable(w.list->textMatrix(r, c)));
    }
    // Only the blank column 0 must keep its given width exactly; the others may grow.
    QCOMPARE(w.list->colWidth(0), 200);
    // Every column shows; the last one is not hidden behind a scroll bar.
    QTRY_COMPARE(w.list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(w.searchBy->count(), 2);
    QCOMPARE(w.searchBy->itemText(0), QString("Patient"));
    QCOMPARE(w.searchBy->itemText(1), QString("OR #"));
    QCOMPARE(w.searchBy->currentIndex(), 0);
    QVERIFY(w.select->isEnabled());
    // The search box has focus on opening, and nothing is chosen yet.
    QCOMPARE(QApplication::focusWidget(), w.search);
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
}

void tst_CashComm::threeCommunicationsFillRowsOneToThree() {
    TestDatabase db;
    db.load(QString(kItems) + ";\n" +
            QStringList{line("MM1", "MM", "MM01", "ONE, A", "OR1", "2026-03-01 09:00:00"),
                        line("MM2", "MM", "MM01", "TWO, B", "OR2", "2026-03-02 09:00:00"),
                        line("MM3", "MM", "MM02", "THREE, C", "OR3", "2026-03-03 09:00:00")}
                .join(";\n"));
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // rows() counts the heading row, so three communications make 4, with the newest paid line,
    // OR3, in row 1.
    QCOMPARE(w.list->rows(), 4); // the headings and rows 1 to 3, the third one added
    QCOMPARE(testsupport::listedRows(*w.list, 4),
             (QStringList{"OR3|THREE, C|BREAST ULTRASOUND|03/03/2026",
                          "OR2|TWO, B|MAMMOGRAM BILATERAL|03/02/2026",
                          "OR1|ONE, A|MAMMOGRAM BILATERAL|03/01/2026"}));
    QVERIFY(w.select->isEnabled());
}

void tst_CashComm::searchesAsTypedInCapitals_data() {
    QTest::addColumn<int>("searchBy");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("patient, lower case")
        << 0 << "santos"
        << "SANTOS"
        << "spMammo_Communication '0', 'SANTOS'" << QStringList{kSantosFee, kSantos};
    // The box shows the text in capitals with its blanks, but the command gets it trimmed, and the
    // prefix "OR2" matches only OR2001.
    QTest::newRow("receipt number, blanks trimmed")
        << 1 << " or2 "
        << " OR2 "
        << "spMammo_Communication '1', 'OR2'" << QStringList{kAngelo};
    QTest::newRow("a quote in the name")
        << 0 << "d'angelo"
        << "D'ANGELO"
        << "spMammo_Communication '0', 'D''ANGELO'" << QStringList{kAngelo};
}

void tst_CashComm::searchesAsTypedInCapitals() {
    QFETCH(int, searchBy);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    QFETCH(QStringList, rows);
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // Drops the opening search so that only the command sent by Enter is compared.
    session.clearCommands();
    w.searchBy->setCurrentIndex(searchBy);
    QTest::keyClicks(w.search, typed);
    QCOMPARE(w.search->text(), shown);
    QTest::keyClick(w.search, Qt::Key_Return);
    QCOMPARE(session.commands(), QStringList{sent});
    QCOMPARE(testsupport::listedRows(*w.list, 4), rows);
    QVERIFY(window.isVisible()); // Enter searched; it chose nothing
    QVERIFY(!window.Valid());
}

void tst_CashComm::nothingFoundEmptiesTheList() {
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QVERIFY(w.select->isEnabled());
    QTest::keyClicks(w.search, "nobody");
    QTest::keyClick(w.search, Qt::Key_Return);
    // With nothing found the grid keeps one empty data row, so rows() is 2 and listedRows gives
    // "|||", four empty cells joined.
    QCOMPARE(w.list->rows(), 2);
    QCOMPARE(testsupport::listedRows(*w.list, 4), QStringList{"|||"});
    const QList<int> widths{200, 1250, 3000, 3000, 1000};
    // Unlike the check on opening, every width must equal the given one exactly, column 0
    // included.
    for (int c = 0; c < 5; ++c)
        QCOMPARE(w.list->colWidth(c), widths[c]);
    QCOMPARE(w.list->textMatrix(0, 1), QString("OR #"));
    // Select is disabled while no communication is listed.
    QVERIFY(!w.select->isEnabled());
    // Enter in the empty list chooses nothing.
    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Valid());
}

void tst_CashComm::choosingHandsOverReceiptAndPatient_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Select") << "select";
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter in the list") << "enter";
}

void tst_CashComm::choosingHandsOverReceiptAndPatient() {
    QFETCH(QString, how);
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    // Row 4 is the fourth data row, OR1001, the oldest paid line.
    w.list->setRow(4);
    if (how == "select") {
        w.select->click();
    } else if (how == "enter") {
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Return);
    } else {
        // The double click is preceded by a single click, both aimed at the centre of row 4,
        // column 2. cellRect gives grid coordinates, so the point is mapped into the viewport,
        // which receives the mouse events.
        const QPoint at = w.list->cellRect(4, 2).center();
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {},
                          w.list->viewport()->mapFrom(w.list, at));
        QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {},
                           w.list->viewport()->mapFrom(w.list, at));
    }
    QVERIFY(!window.isVisible());
    // Each way of choosing must accept the dialog and hide it.
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(window.Valid());
    QCOMPARE(window.ResultCode(), QString("OR1001"));
    QCOMPARE(window.Patient(), QString("DELA CRUZ, JUAN"));
}

void tst_CashComm::closingChoosesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Esc in the list") << true;
}

void tst_CashComm::closingChoosesNothing() {
    QFETCH(bool, escape);
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    if (escape) {
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Escape);
    } else {
        w.close->click();
    }
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Valid());
    QCOMPARE(window.ResultCode(), QString());
}

void tst_CashComm::downMovesIntoTheList() {
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const testsupport::PickerParts w = testsupport::pickerParts(window);
    QCOMPARE(QApplication::focusWidget(), w.search);
    QTest::keyClick(w.search, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.list);
    // Down moves focus into the list and selects the first data row.
    QCOMPARE(w.list->row(), 1);
}

void tst_CashComm::runsModally() {
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    QString found;
    // The callback runs once exec has shown the window modally. It picks row 2, the section's
    // doctor-fee line, and clicks Select, which ends exec.
    testsupport::whenModalOpens([&](QWidget* modal) {
        found = modal->objectName();
        auto* list = modal->findChild<FlexGrid*>("grdList");
        list->setRow(2);
        modal->findChild<QPushButton*>("cmdSelect")->click();
    });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QCOMPARE(found, QString("frmCashComm"));
    QVERIFY(window.Valid());
    // Row 2 hands over receipt OR1002 and that line's patient name.
    QCOMPARE(window.ResultCode(), QString("OR1002"));
    QCOMPARE(window.Patient(), QString("SANTOS, ANA"));
}

void tst_CashComm::picture() {
    TestDatabase db;
    loadCommunications(db);
    testsupport::SessionFixture session(db);
    frmCashComm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Row 2 is selected before the picture is saved; the test checks only that the image file
    // exists.
    testsupport::pickerParts(window).list->setRow(2);
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&window, "frmCashComm")));
}

// QTEST_MAIN supplies main(), which builds the application object and runs every private slot. The
// moc include is needed because tst_CashComm, which has Q_OBJECT, is declared in this .cpp.
QTEST_MAIN(tst_CashComm)
#include "tst_cashcomm.moc"
