/*
 * Tests the mammography request-status board and the stored procedure behind it against a test
 * database loaded with one day's requests. Desk loads those rows, fills the session values,
 * installs a fake doctor lookup and points the application folder at a temporary report folder.
 * The helpers drive the board's grid by mouse and read back its cells, drawn colours, message
 * boxes and any modal report viewer. Each test builds its own TestDatabase and Desk before the
 * board, because the board loads a list as it is constructed and the recorded commands come from
 * the Desk's session.
 */
#include "reportengine/ReportViewer.h"
#include "server/Backend.h"
#include "server/demo/DemoData.h"
#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "src/data/ReportPrinting.h"
#include "src/data/frmReport.h"
#include "src/tracking/frmRequestStatus.h"
#include "src/ui/MsgBox.h"
#include "tests/reportengine/ReportFixture.h"
#include "tests/support/Expect.h"
#include "tests/support/FakeComponents.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"
#include "tests/support/WindowParts.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

using testsupport::TestDatabase;
using tracking::frmRequestStatus;

namespace {

// The fixture's day. R8 lies on the day before, so a range that starts a day earlier is the only
// way to list it.
const QDate kDay(2026, 3, 2);

// One day's lines of the section, and one of the day before: R1 waiting,
// R2 read, R3 read and revised (two versions), R4 cancelled, R5 paid at the
// cashier (receipt OR77), R6 a slip whose reference begins with a small
// "or", R7 a walk-in's, R8 the day before. O'BRIEN has a quote in her name.
QString fixture() {
    // Points the checks lean on: H1 has both a birth date and a stored age, H2 has only a stored
    // age, R4 has no doctor, R5's reference starts with upper-case OR, R6's with lower-case or and
    // has a matching charge row, and R3 has two result-history versions.
    return "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) "
           "VALUES ('MM01', 'MAMMOGRAM BILATERAL', 'MM'), ('MM02', 'BREAST ULTRASOUND', 'MM');\n"
           "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
           "BirthDate, Age) VALUES ('H1', 'GARCIA', 'NORA', 'LIM', 'F', '1970-03-05 00:00:00', "
           "99), ('H2', 'O''BRIEN', 'MAE', 'CRUZ', 'F', NULL, 61), "
           "('H3', 'BAUTISTA', 'ROSA', 'DIAZ', 'F', '1980-01-01 00:00:00', NULL);\n"
           "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
           "Sex, Age) VALUES ('W0000007', 'ALDOIA', 'LINA', '', 'F', 44);\n"
           "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, "
           "Quantity, Amount, DoctorID, PatientType, RoomID, ChargeType, RequestDate, Status) "
           "VALUES "
           "('R1', '2600001', 'H1', 'C100E', 'MM01', 1, 1500, 'D1', 'I', '301-A', 'D', "
           "'2026-03-02 08:00:00', 'N'), "
           "('R2', '2600001', 'H1', 'C100E', 'MM02', 1, 900, 'D1', 'I', '301-A', 'D', "
           "'2026-03-02 08:05:00', 'Z'), "
           "('R3', 'O2600009', 'H2', 'C101E', 'MM01', 1, 1500, 'D2', 'O', 'OPD', 'D', "
           "'2026-03-02 09:00:00', 'Z'), "
           "('R4', '2600003', 'H3', 'C102E', 'MM01', 1, 1500, NULL, 'I', '303-C', 'D', "
           "'2026-03-02 10:00:00', 'R'), "
           "('R5', 'O2600010', 'H3', 'OR77', 'MM01', 1, 1500, NULL, 'O', 'OPD', 'D', "
           "'2026-03-02 11:00:00', 'N'), "
           "('R6', 'O2600011', 'H2', 'or88', 'MM02', 1, 900, NULL, 'O', 'OPD', 'D', "
           "'2026-03-02 12:00:00', 'N'), "
           "('R7', 'T0000007', 'W0000007', 'OR99', 'MM01', 1, 1500, NULL, 'O', 'OPD', 'D', "
           "'2026-03-02 13:00:00', 'N'), "
           "('R8', '2600001', 'H1', 'C090E', 'MM01', 1, 1500, 'D1', 'I', '301-A', 'D', "
           "'2026-03-01 15:00:00', 'N');\n"
           "INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, "
           "ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES ('O', 'O2600011', "
           "'H2', 'or88', 'MM', 'MM02', 1, 900, 'E002', 'D', '2026-03-02 12:00:00');\n"
           "INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, RecordedAt) VALUES "
           "('R2', 1, '2026-03-02 12:00:00'), ('R3', 1, '2026-03-02 12:00:00'), "
           "('R3', 2, '2026-03-02 13:00:00')";
}

// A report that shows the values it was given: the request form and the
// charge slip, placed in the application folder for the test.
QString parameterEcho(int count) {
    // Builds one parameter per value, P0 upward, each printed by its own field 12 units below the
    // last, so page one's texts list the values in parameter order. With seven, the fields sit at
    // y 0 to 72.
    QString parameters, fields;
    for (int i = 0; i < count; ++i) {
        parameters += QString("<parameter name=\"P%1\"/>").arg(i);
        fields +=
            QString("<field x=\"0\" y=\"%1\" w=\"400\" h=\"12\">{?P%2}</field>").arg(i * 12).arg(i);
    }
    // The header is count * 12 high (84 for seven), just tall enough to hold every field.
    return testsupport::reportXml("<parameters>" + parameters +
                                  "</parameters><pageHeader height=\"" +
                                  QString::number(count * 12) + "\">" + fields + "</pageHeader>");
}

// Holds one test's environment. session is declared first, so it is built before the members that
// use the loaded rows.
struct Desk {
    explicit Desk(const TestDatabase& db)
        : session((db.load(fixture()), db)) {
        data::SessionValues& values = data::currentSession();
        values.hospitalName = "ST. LUKE TEST HOSPITAL";
        values.hospitalAddress = "1 TEST ROAD";
        // The session keeps a pointer to this member. Each test declares its board after the Desk,
        // so the board is destroyed while the fake still exists.
        values.codeSearch = &codeSearch;
        // Only D1 is known. D2, the doctor on R3, stays unknown on purpose.
        codeSearch.addDoctor({"D1", "SANTOS", "JOSE", "REYES"});
        // The destructor sets the folder back to empty, so later tests do not read this test's
        // reports.
        data::setApplicationFolder(folder.path(""));
        // The request form is replaced by an echo report with seven parameters, one for each value
        // the form passes in.
        folder.write("RadioConsultation.rpt", parameterEcho(7));
        // The charge slip is copied from MAMMO_ASSETS_DIR, so its own layout is what the slip test
        // reads.
        QFile::copy(MAMMO_ASSETS_DIR "/ChargeSlip.rpt", folder.path("ChargeSlip.rpt"));
    }
    ~Desk() { data::setApplicationFolder(""); }

    // Each row comes back as one string with its columns joined by '|'. The tests split on that
    // character.
    QStringList rows(const QString& sql) {
        return testsupport::rowTexts(session.connection().run(sql));
    }
    // Folds each recorded message box into "text [style|title]", so one comparison checks all
    // three parts.
    QStringList shown() const {
        QStringList out;
        for (const ui::ShownMessage& m : messages.shown())
            out << QString("%1 [%2|%3]").arg(m.text).arg(m.style).arg(m.title);
        return out;
    }

    testsupport::SessionFixture session;
    testsupport::FakeCodeSearch codeSearch;
    testsupport::ReportFolder folder;
    ui::MsgBoxRecorder messages;
};

using testsupport::part;

controls::FlexGrid& grid(frmRequestStatus& board) {
    return *part<controls::FlexGrid>(board, "grdList");
}

// Shows the board for kDay, with what the search box holds.
void showDay(frmRequestStatus& board, const QString& search = QString()) {
    // Both pickers are set first and the button is clicked last. Changing a picker loads nothing,
    // so the click is what sends the request.
    part<QDateEdit>(board, "dtpFrom")->setDate(kDay);
    part<QDateEdit>(board, "dtpTo")->setDate(kDay);
    part<QLineEdit>(board, "txtSearch")->setText(search);
    part<QPushButton>(board, "cmdSearch")->click();
}

// The request number of each line listed.
QStringList requests(frmRequestStatus& board) {
    // Row 0 of the grid is the header, so the listed lines start at row 1.
    QStringList out;
    for (int row = 1; row < grid(board).rows(); ++row)
        out << grid(board).textMatrix(row, frmRequestStatus::RequestNum);
    return out;
}

// qFatal ends the whole run, so a caller always gets a real row back.
int rowOf(frmRequestStatus& board, const QString& request) {
    for (int row = 1; row < grid(board).rows(); ++row)
        if (grid(board).textMatrix(row, frmRequestStatus::RequestNum) == request)
            return row;
    qFatal("no line %s", qPrintable(request));
}

// A cell's colours as the list draws them: "text/background", "-" for the
// default.
QString drawnColours(frmRequestStatus& board, int row, int col) {
    // Grid coordinates are one ahead of the model's in both directions, so grid row 1, column 1 is
    // model index (0, 0).
    const QModelIndex cell = grid(board).model()->index(row - 1, col - 1);
    const auto name = [&](int role) {
        const QVariant c = cell.data(role);
        // An unset role is written as "-", the same way the callers write an invalid colour from
        // colorsOf.
        return c.isValid() ? c.value<QColor>().name() : QString("-");
    };
    return name(Qt::ForegroundRole) + "/" + name(Qt::BackgroundRole);
}

// Presses a mouse button over the line of REQUEST.
void pressOn(frmRequestStatus& board, const QString& request, Qt::MouseButton button) {
    controls::FlexGrid& list = grid(board);
    const int row = rowOf(board, request);
    // Scrolls the line into view first, so visualRect gives a point that is on the viewport.
    list.scrollTo(list.model()->index(row - 1, 0));
    const QRect cell = list.visualRect(list.model()->index(row - 1, 0));
    QTest::mousePress(list.viewport(), button, {},
                      QPoint(cell.center().x() + 2, cell.center().y()));
}

// Double-clicks the line of REQUEST, as a hand does: a click, then the
// second press.
void doubleClickOn(frmRequestStatus& board, const QString& request) {
    controls::FlexGrid& list = grid(board);
    const QPoint at =
        list.visualRect(list.model()->index(rowOf(board, request) - 1, 0)).center() + QPoint(2, 0);
    // mouseDClick alone sends only the double-click event. The click before it supplies the press
    // and release that a real double-click starts with.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// What the modal report viewer that ACTION opened showed: "caption: texts
// of page one"; "no report" when it opened none. The watch ends with the
// action, so it cannot catch a later viewer.
QString nextReport(const std::function<void()>& action) {
    // Stays "no report" when no viewer has opened by the time the action returns.
    QString seen = "no report";
    QTimer watch;
    // A modal viewer runs its own event loop, so this 10 ms timer still fires while action() is
    // blocked. Closing the viewer lets the action return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* viewer = qobject_cast<data::frmReport*>(QApplication::activeModalWidget())) {
            seen = viewer->windowTitle() + ": " +
                   viewer->viewer()->pageModel().pages.value(0).texts().join('|');
            viewer->close();
        }
    });
    watch.start(10);
    action();
    return seen;
}

} // namespace

// QtTest runs the private slots in declaration order. Each name ending in _data supplies the rows
// for the slot of the same name without it.
class tst_RequestStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Every test needs the backend, so the whole class stops here if there is none.
        MAMMO_REQUIRE_TEST_BACKEND();
        // Without native dialogs, every modal is a Qt widget that activeModalWidget can return to
        // nextReport.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void coloursByStatusLetter_data();
    void coloursByStatusLetter();
    void listsTheDayColouredAndSendsTheSearchAsTyped();
    void searchMatchesNameAndNumbers_data();
    void searchMatchesNameAndNumbers();
    void wholeAndSearchedBoardsListLinesAlike();
    void quickDatesSendTheServerDate();
    void selectingShowsParticularsAndDoctor();
    void cancelledLineNeitherPrintsNorOpensTheMenu();
    void cashBasisLinePrintsItsFormButNotItsSlip();
    void timePerformedIsStoredShownAndChecked();
    void demoHasADayOfEveryState();
};

// An invalid QColor stands for the default colour. The last two rows check that spaces are trimmed
// but the case of the letter is kept.
void tst_RequestStatus::coloursByStatusLetter_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::newRow("R cancelled") << "R" << QColor(255, 0, 0) << QColor();
    QTest::newRow("N processed") << "N" << QColor(0, 0, 255) << QColor();
    QTest::newRow("Z with result") << "Z" << QColor(0, 64, 0) << QColor(255, 0, 255);
    QTest::newRow("V") << "V" << QColor(255, 0, 255) << QColor(255, 255, 192);
    QTest::newRow("other") << "X" << QColor() << QColor();
    QTest::newRow("spaces trimmed") << " Z " << QColor(0, 64, 0) << QColor(255, 0, 255);
    QTest::newRow("small letter is no state") << "z" << QColor() << QColor();
}

void tst_RequestStatus::coloursByStatusLetter() {
    QFETCH(QString, letter);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    // colorsOf is static, so this test needs no board and no database.
    const frmRequestStatus::StatusColors colours = frmRequestStatus::colorsOf(letter);
    QCOMPARE(colours.text, text);
    QCOMPARE(colours.background, background);
}

void tst_RequestStatus::listsTheDayColouredAndSendsTheSearchAsTyped() {
    TestDatabase db;
    Desk desk(db);
    frmRequestStatus board;
    board.show();
    showDay(board);
    // Dates go out as MM/dd/yyyy and an empty search as ''.
    QCOMPARE(desk.session.commands().last(),
             QString("Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026',''"));
    // R8 is missing because it falls on the day before. The lines come in order of request time.
    QCOMPARE(requests(board), (QStringList{"R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
    controls::FlexGrid& list = grid(board);
    QCOMPARE(list.textMatrix(0, 3), QString("Patient Name"));
    QCOMPARE(list.textMatrix(0, 6), QString("Transaction Date"));
    const QStringList first{list.textMatrix(1, 1), list.textMatrix(1, 2), list.textMatrix(1, 3),
                            list.textMatrix(1, 4), list.textMatrix(1, 5), list.textMatrix(1, 6)};
    // The name reads "LAST, FIRST MIDDLE" and the date "MM/dd/yyyy HH:mm".
    QCOMPARE(first, (QStringList{"H1", "2600001", "GARCIA, NORA LIM", "MM01", "MAMMOGRAM BILATERAL",
                                 "03/02/2026 08:00"}));
    // The status is shown only as the line's colour; a revised result is "V".
    QCOMPARE(list.colWidth(frmRequestStatus::Status), 0);
    // R3 is stored as 'Z' but is listed as "V" because it has two result versions. R4's stored 'R'
    // is kept.
    const QStringList letters{"N", "Z", "V", "R", "N", "N", "N"};
    for (int row = 1; row <= letters.size(); ++row) {
        QCOMPARE(list.textMatrix(row, frmRequestStatus::Status), letters[row - 1]);
        const frmRequestStatus::StatusColors c = frmRequestStatus::colorsOf(letters[row - 1]);
        // The expected text is built from colorsOf, so this checks that the drawing agrees with
        // colorsOf rather than with fixed colours. None of these four letters has a default text
        // colour.
        const QString expected =
            c.text.name() + "/" + (c.background.isValid() ? c.background.name() : QString("-"));
        // Three columns spread across the line show that the colour covers the whole line, not one
        // cell.
        for (int col : {1, 3, 6})
            QCOMPARE(drawnColours(board, row, col), expected);
    }
    // Every keystroke loads again; a quote reaches the procedure doubled and
    // finds the name.
    desk.session.clearCommands();
    // Three keys give three loads: "O", then "O'" with the quote doubled to '', then "O'B".
    QTest::keyClicks(part<QLineEdit>(board, "txtSearch"), "O'B");
    QCOMPARE(desk.session.commands(),
             (QStringList{"Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026','O'",
                          "Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026','O'''",
                          "Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026','O''B'"}));
    // R3 and R6 are the two lines for H2, the patient whose name has the quote.
    QCOMPARE(requests(board), (QStringList{"R3", "R6"}));
    QVERIFY(desk.shown().isEmpty());
    // Nothing found empties the list; the particulars keep what they showed.
    grid(board).setRow(1);
    const QString shownName = part<QLabel>(board, "lbl0")->text();
    QTest::keyClicks(part<QLineEdit>(board, "txtSearch"), "ZZZ");
    // An empty result still leaves the header and one blank line, so two rows, with an empty first
    // cell.
    QCOMPARE(list.rows(), 2);
    QCOMPARE(list.textMatrix(1, 1), QString());
    QCOMPARE(part<QLabel>(board, "lbl0")->text(), shownName);
    // A start after the end is sent as it stands and lists nothing.
    part<QLineEdit>(board, "txtSearch")->clear();
    // The start is now the day after the end. The board sends the pair without swapping it.
    part<QDateEdit>(board, "dtpFrom")->setDate(kDay.addDays(1));
    part<QPushButton>(board, "cmdSearch")->click();
    QCOMPARE(desk.session.commands().last(),
             QString("Radiology..spMammo_RequestStatus '03/03/2026','03/02/2026',''"));
    QCOMPARE(list.rows(), 2);
    // Esc in the search box closes the board.
    QTest::keyClick(part<QLineEdit>(board, "txtSearch"), Qt::Key_Escape);
    QVERIFY(!board.isVisible());
}

void tst_RequestStatus::searchMatchesNameAndNumbers_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    // Each row gives a start date, a search text and the request numbers returned, in their order.
    // The end date is always the fixture's day.
    QTest::newRow("last name, any case") << "03/02/2026"
                                         << "gar" << QStringList{"R1", "R2"};
    QTest::newRow("a walk-in's last name") << "03/02/2026"
                                           << "ALDO" << QStringList{"R7"};
    QTest::newRow("hospital number") << "03/02/2026"
                                     << "H3" << QStringList{"R4", "R5"};
    // A partial number: "O260001" is contained in O2600010 and O2600011 but not in O2600009, so R3
    // is left out.
    QTest::newRow("admission number") << "03/02/2026"
                                      << "O260001" << QStringList{"R5", "R6"};
    QTest::newRow("slip") << "03/02/2026"
                          << "C101" << QStringList{"R3"};
    // "or7" finds OR77 whatever the case. R6's "or88" does not contain it.
    QTest::newRow("receipt") << "03/02/2026"
                             << "or7" << QStringList{"R5"};
    QTest::newRow("wildcards are letters") << "03/02/2026"
                                           << "%" << QStringList{};
    // Starting a day early brings in R8, which comes first by date.
    QTest::newRow("two days") << "03/01/2026"
                              << "GARCIA" << QStringList{"R8", "R1", "R2"};
}

void tst_RequestStatus::searchMatchesNameAndNumbers() {
    QFETCH(QString, from);
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    TestDatabase db;
    Desk desk(db);
    QStringList listed;
    for (const QString& line :
         desk.rows("Radiology..spMammo_RequestStatus '" + from + "','03/02/2026','" + search + "'"))
        listed << line.split('|').last();
    QCOMPARE(listed, found);
}

// Every line reads the same whether the whole day is listed or its hospital
// number is searched: the master file's patient even where the walk-ins hold
// the same number, a walk-in's where the master file has none, the age on
// the day from the birth date or else the stored age.
void tst_RequestStatus::wholeAndSearchedBoardsListLinesAlike() {
    TestDatabase db;
    // O'BRIEN's number among the walk-ins too, with a birth date where the
    // master file has none: nothing of it may show.
    db.load("INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
            "Sex, BirthDate, Age) VALUES ('H2', 'NOT', 'THIS', 'ONE', 'M', "
            "'1990-01-01 00:00:00', 5)");
    Desk desk(db);
    const QString board = "Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026','%1'";
    const QStringList whole = desk.rows(board.arg(QString()));
    QCOMPARE(whole.size(), 7);
    // The age is worked out from the birth date, not taken from the stored 99. The request falls a
    // few days before the birthday in that year, so the age is one less than the difference in
    // years.
    QCOMPARE(whole[0], QString("H1|2600001|GARCIA, NORA LIM|MM01|MAMMOGRAM BILATERAL|"
                               "03/02/2026 08:00|N|301-A|D1|03/05/1970|55|F|C100E|R1"));
    // With no birth date, the birth-date column is empty and the stored 61 is shown.
    QCOMPARE(whole[2], QString("H2|O2600009|O'BRIEN, MAE CRUZ|MM01|MAMMOGRAM BILATERAL|"
                               "03/02/2026 09:00|V|OPD|D2||61|F|C101E|R3"));
    // A walk-in's particulars come from the walk-in table. The doctor and birth-date columns are
    // empty.
    QCOMPARE(whole[6], QString("W0000007|T0000007|ALDOIA, LINA|MM01|MAMMOGRAM BILATERAL|"
                               "03/02/2026 13:00|N|OPD|||44|F|OR99|R7"));
    // Searches each line's hospital number and keeps the answers for the same request, column 13.
    // Exactly one identical line must come back, so a join that doubled or changed the line would
    // fail.
    for (const QString& line : whole) {
        const QString request = line.section('|', 13);
        QStringList searched;
        for (const QString& found : desk.rows(board.arg(line.section('|', 0, 0))))
            if (found.section('|', 13) == request)
                searched << found;
        QCOMPARE(searched, QStringList{line});
    }
}

void tst_RequestStatus::quickDatesSendTheServerDate() {
    TestDatabase db;
    Desk desk(db);
    // Today comes from the server's date through the connection, not from the local clock.
    const QDate today = data::ServerDate(desk.session.connection()).date();
    frmRequestStatus board;
    // Opening lists the server's day.
    QCOMPARE(desk.session.commands().last(), "Radiology..spMammo_RequestStatus '" +
                                                 today.toString("MM/dd/yyyy") + "','" +
                                                 today.toString("MM/dd/yyyy") + "',''");
    // Moving to the fixed day first means the Yesterday click below has to change both pickers.
    showDay(board);
    // Yesterday sets both pickers to the day before the server date and loads at once.
    part<QPushButton>(board, "cmdYesterday")->click();
    const QString yesterday = today.addDays(-1).toString("MM/dd/yyyy");
    QCOMPARE(desk.session.commands().last(),
             "Radiology..spMammo_RequestStatus '" + yesterday + "','" + yesterday + "',''");
    part<QPushButton>(board, "cmdToday")->click();
    QCOMPARE(part<QDateEdit>(board, "dtpFrom")->date(), today);
    QCOMPARE(part<QDateEdit>(board, "dtpTo")->date(), today);
    // A picker alone loads nothing.
    desk.session.clearCommands();
    // After the clear, any load would show up in the command list. None does.
    part<QDateEdit>(board, "dtpFrom")->setDate(kDay);
    QCOMPARE(desk.session.commands().filter("spMammo_RequestStatus"), QStringList{});
}

void tst_RequestStatus::selectingShowsParticularsAndDoctor() {
    TestDatabase db;
    Desk desk(db);
    frmRequestStatus board;
    board.show();
    showDay(board);
    // Selecting R2 fills the nine labels lbl0 to lbl8.
    grid(board).setRow(rowOf(board, "R2"));
    QStringList panel;
    for (int i = 0; i < 9; ++i)
        panel << part<QLabel>(board, qPrintable(QString("lbl%1").arg(i)))->text();
    // The age is the age on the request's day, from the birth date.
    QCOMPARE(panel, (QStringList{"GARCIA, NORA LIM", "2600001", "H1", "301-A", "03/05/1970", "55",
                                 "F", "DR. JOSE REYES SANTOS", "BREAST ULTRASOUND"}));
    // An unknown doctor leaves the one shown; no birth date gives the stored age.
    grid(board).setRow(rowOf(board, "R3"));
    // The fake does not know D2, so the lookup finds nothing and the label keeps R2's doctor.
    QCOMPARE(part<QLabel>(board, "lbl7")->text(), QString("DR. JOSE REYES SANTOS"));
    QCOMPARE(part<QLabel>(board, "lbl0")->text(), QString("O'BRIEN, MAE CRUZ"));
    QCOMPARE(part<QLabel>(board, "lbl5")->text(), QString("61"));
    // The lookup for the unknown doctor was still made, with the code and 1.
    QCOMPARE(desk.codeSearch.searches.last(), qMakePair(QString("D2"), 1));
}

void tst_RequestStatus::cancelledLineNeitherPrintsNorOpensTheMenu() {
    TestDatabase db;
    Desk desk(db);
    frmRequestStatus board;
    board.show();
    showDay(board);
    auto* print = part<QPushButton>(board, "cmdPrint");
    auto* menu = part<QMenu>(board, "mnuOptions");
    // Pressing the right button on the cancelled line disables Print and keeps the menu closed.
    pressOn(board, "R4", Qt::RightButton);
    QVERIFY(!print->isEnabled());
    QVERIFY(!menu->isVisible());
    // A disabled button ignores the click, so no viewer opens.
    QCOMPARE(nextReport([&] { print->click(); }), QString("no report"));
    doubleClickOn(board, "R4");
    // A double-click on a cancelled line gives a message instead of a print.
    QCOMPARE(desk.shown(), QStringList{"Can't print cancelled transaction! [0|Mammo]"});
    // Another line enables "Print" again and opens the menu with every entry.
    pressOn(board, "R1", Qt::RightButton);
    QVERIFY(print->isEnabled());
    // QTRY_VERIFY keeps checking until the menu appears.
    QTRY_VERIFY(menu->isVisible());
    QStringList entries;
    for (QAction* action : menu->actions())
        if (action->isVisible())
            entries << action->text();
    QCOMPARE(entries, (QStringList{"Request Form Printing", "Chargeslip Printing",
                                   "Entry of Date and time performed the procedure"}));
    // Closes the popup so no open menu is left behind when the test ends.
    menu->close();
}

void tst_RequestStatus::cashBasisLinePrintsItsFormButNotItsSlip() {
    TestDatabase db;
    Desk desk(db);
    frmRequestStatus board;
    board.show();
    showDay(board);
    auto* menu = part<QMenu>(board, "mnuOptions");
    // R5's reference starts with OR, so the line is cash basis and the slip entry, action 1, is
    // hidden.
    pressOn(board, "R5", Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->actions().at(1)->isVisible());
    menu->close();
    // The request form gets the seven values in their order.
    const QString form = nextReport([&] { part<QPushButton>(board, "cmdPrint")->click(); });
    QVERIFY2(desk.shown().isEmpty(), qPrintable(desk.shown().join('\n')));
    QCOMPARE(
        form,
        QString("REQUESTFORM: ST. LUKE TEST HOSPITAL|1 TEST ROAD|CLERK, TEST|O2600010|OPD|MM|H3"));
    // The hidden action can still be triggered. Its handler refuses with a message rather than
    // relying on the entry being hidden.
    QCOMPARE(nextReport([&] { menu->actions().at(1)->trigger(); }), QString("no report"));
    QCOMPARE(desk.shown(), QStringList{"Can't print chargeslip for cash basis! [0|Mammo]"});
    // A reference beginning with a small "or" is a charge slip.
    pressOn(board, "R6", Qt::LeftButton);
    const QString slip = nextReport([&] { menu->actions().at(1)->trigger(); });
    // The slip's lines are laid out again for the user, under the patient
    // and the charge's date.
    const QString caption = "Charge Slip Printing: ";
    QVERIFY2(slip.startsWith(caption), qPrintable(slip));
    const QStringList texts = slip.mid(caption.size()).split('|');
    // Checks that the texts are present, not their order, because the slip's own layout decides
    // how they are arranged.
    for (const char* text : {"MAMMOGRAM CC NO. or88", "O'BRIEN, MAE CRUZ", "03/02/2026", "MM02",
                             "BREAST ULTRASOUND", "900.00"})
        QVERIFY2(texts.contains(text), qPrintable(QString(text) + " is not on the slip: " + slip));
    // A missing form says so and prints nothing.
    QFile::remove(desk.folder.path("RadioConsultation.rpt"));
    QCOMPARE(nextReport([&] { part<QPushButton>(board, "cmdPrint")->click(); }),
             QString("no report"));
    QCOMPARE(desk.shown().last(),
             "The file " + desk.folder.path("RadioConsultation.rpt") +
                 " does not exists. Please inform Technical Support. [16|Mammo 1.0]");
}

void tst_RequestStatus::timePerformedIsStoredShownAndChecked() {
    TestDatabase db;
    Desk desk(db);
    frmRequestStatus board;
    board.show();
    showDay(board);
    auto* panel = part<QFrame>(board, "fraTime");
    auto* date = part<QDateEdit>(board, "dtpDone");
    auto* time = part<QTimeEdit>(board, "tmeDone");
    auto* menu = part<QMenu>(board, "mnuOptions");
    // A left press selects the line, and the third menu action opens the panel for the time
    // performed.
    const auto openFor = [&](const QString& request) {
        pressOn(board, request, Qt::LeftButton);
        menu->actions().at(2)->trigger();
        QVERIFY(panel->isVisible());
    };
    const auto stored = [&] {
        return desk.rows("SELECT RequestNum, deptid, HospNum, DateandTime FROM "
                         "RADIOLOGY..tbRadioDateofProcedureDone ORDER BY RequestNum");
    };
    openFor("R2");
    date->setDate(kDay);
    time->setTime(QTime(9, 45));
    part<QPushButton>(board, "cmdSaveTime")->click();
    QVERIFY(!panel->isVisible());
    // The command carries the request, department '4', hospital number and a 12-hour time with AM,
    // and it ends in a space.
    QCOMPARE(desk.session.commands().last(),
             QString("Radiology..sp_saveDateandtimeofProcedure 'R2', '4', 'H1', '03/02/2026 "
                     "09:45 AM' "));
    // The database stores the same moment as a 24-hour timestamp.
    QCOMPARE(stored(), QStringList{"R2|4|H1|2026-03-02 09:45:00"});
    // Opened again, the panel shows the stored time; "Cancel" stores nothing.
    openFor("R2");
    QCOMPARE(date->date(), kDay);
    QCOMPARE(time->time(), QTime(9, 45));
    time->setTime(QTime(10, 0));
    part<QPushButton>(board, "cmdCancelTime")->click();
    QVERIFY(!panel->isVisible());
    QCOMPARE(stored(), QStringList{"R2|4|H1|2026-03-02 09:45:00"});
    // A time in the future, or before the request, is refused; the panel
    // stays open and nothing changes.
    openFor("R3");
    // Two days ahead is after now whatever the clock reads while the test runs.
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    date->setDate(later.date());
    time->setTime(QTime(10, 0));
    part<QPushButton>(board, "cmdSaveTime")->click();
    QVERIFY(panel->isVisible());
    QVERIFY2(desk.shown().last().contains("is later than now."), qPrintable(desk.shown().last()));
    date->setDate(kDay);
    // 08:59 is one minute before R3's 09:00 request, so it is refused.
    time->setTime(QTime(8, 59));
    part<QPushButton>(board, "cmdSaveTime")->click();
    QVERIFY(panel->isVisible());
    QVERIFY2(desk.shown().last().contains("is earlier than the request (03/02/2026 09:00)."),
             qPrintable(desk.shown().last()));
    // Exactly 09:00, the request's own time, is accepted.
    time->setTime(QTime(9, 0));
    part<QPushButton>(board, "cmdSaveTime")->click();
    QCOMPARE(stored(), (QStringList{"R2|4|H1|2026-03-02 09:45:00", "R3|4|H2|2026-03-02 09:00:00"}));
    // The procedure itself keeps to the section's department and requests.
    for (const QString& refused :
         {QString("Radiology..sp_saveDateandtimeofProcedure 'R2', '1', 'H1', '03/02/2026 10:00 "
                  "AM'"),
          QString("Radiology..sp_saveDateandtimeofProcedure 'R4', '4', 'H3', '03/02/2026 11:00 "
                  "AM'"),
          QString("Radiology..sp_saveDateandtimeofProcedure 'R2', '4', 'H2', '03/02/2026 11:00 "
                  "AM'"),
          QString("Radiology..sp_saveDateandtimeofProcedure 'NONE', '4', '', '03/02/2026 11:00 "
                  "AM'")})
        QVERIFY_THROWS_EXCEPTION(data::DbError, desk.session.connection().execute(refused));
    // The refused calls changed nothing, so the two earlier rows are still the only ones.
    QCOMPARE(stored().size(), 2);
}

void tst_RequestStatus::demoHasADayOfEveryState() {
    TestDatabase db;
    {
        // The backend is opened in its own scope and closed before the session opens the same
        // database. The seed fixes the demo rows, and they are placed on today.
        auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
        server::loadDemoData(*backend, 20261211, QDate::currentDate());
    }
    testsupport::SessionFixture session(db);
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    QSet<QString> states;
    for (const QString& line : testsupport::rowTexts(session.connection().run(
             "Radiology..spMammo_RequestStatus '" + today + "','" + today + "',''")))
        states << line.split('|').at(6);
    // The comparison needs all four states and no other.
    QCOMPARE(states, (QSet<QString>{"N", "Z", "V", "R"}));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_RequestStatus)
#include "tst_requeststatus.moc"
