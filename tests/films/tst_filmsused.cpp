/*
 * Tests the films-used entry window and the technologist search it opens, against a test database.
 * The entry window takes its request, hospital number, admission and charge slip from the current
 * result window, which ResultWindow registers as a bare widget with four properties. The window
 * lists the film sizes in a FlexGrid, with a line edit laid over the count cell being edited. On
 * save it sends the film-count procedure and then the technologist update. OpenWindow builds the
 * result window before the entry window, and init() clears the current result window before each
 * test so none carries over. Each test loads kFixture, opens a SessionFixture that records the
 * commands sent, and often a MsgBoxRecorder for message boxes, all before any window is built.
 */
#include "src/controls/FlexGrid.h"
#include "src/films/frmFilmsUsedEntry.h"
#include "src/films/frmSearchRadTech.h"
#include "src/results/CurrentResultWindow.h"
#include "src/ui/MsgBox.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PickerParts.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using controls::FlexGrid;
using films::frmFilmsUsedEntry;
using films::frmSearchRadTech;
using testsupport::TestDatabase;

namespace {

// Three film sizes; two technologists; R1 with nothing recorded, R2 with four
// films of the first size, two of the second, and its technologist.
const char* const kFixture =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H1', 'SANTOS', 'ANA');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "PatientType, RequestDate) VALUES ('R1', 'OP1', 'H1', 'C100', 'MM01', 1500, 'O', "
    "'2026-03-01 09:05:00');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "PatientType, RequestDate, RadTech) VALUES ('R2', 'OP1', 'H1', 'C101', 'MM01', 1500, 'O', "
    "'2026-03-01 09:10:00', '10051');\n"
    "INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, Film1, Film2) VALUES ('R2', 4, 2);\n"
    "INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('F02', '10 X 12');\n"
    "INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('F01', '8 X 10');\n"
    "INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('F03', '14 X 17');\n"
    "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) VALUES "
    "('10051', 'DIAZ', 'LEA', 'RAD TECH');\n"
    "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) VALUES "
    "('10052', 'CRUZ', 'ANA', 'RAD TECH')";

// The sizes are inserted as F02, F01, F03, so a list that reads F01, F02, F03 shows that this
// ordered query was used.
const QString kFilmSizes = "Select code,description from radiology..tbmammofilm order by code asc";

// The query the window is expected to send for the stored film counts.
QString storedFilms(const QString& request) {
    return "select * from radiology..tbmammoresult where requestnum='" + request + "'";
}

// The query expected for the stored technologist's code and name. IsNull turns a missing
// technologist into empty text, which is what the R1 row expects.
QString technologist(const QString& request) {
    return "Select Top 1 IsNull(RadTech,'') RadCode, IsNull(Radiology.dbo.fn_GetEmployeeName("
           "RadTech),'') RadTechName From Radiology..tbMammoMaster Where RequestNum = '" +
           request + "'";
}

// The save command expected. It carries the request, then only the first size's count with a
// leading space, as in " 2", then six counts fixed at " 0" whatever was typed in the other rows.
QString filmsUsed(const QString& request, const QString& first) {
    return "RADIOLOGY..spRadio_UpdateFilmsUsed '3','" + request + "','" + first +
           "',' 0',' 0',' 0',' 0',' 0',' 0'";
}

// The technologist update expected after filmsUsed. code is the trimmed code, so " 10052 " typed
// in the box is expected as '10052'.
QString technologistUpdate(const QString& request, const QString& code) {
    return "Update Radiology..tbMammoMaster Set RadTech = '" + code + "' Where RequestNum = '" +
           request + "'";
}

// The result window as the films see it: the four properties it exposes.
struct ResultWindow {
    QWidget window;
    // The charge slip here is C100 for every request, while R2's RefNum in the fixture is C101. A
    // window showing C100 for R2 therefore read the property rather than the database.
    explicit ResultWindow(const QString& request) {
        window.setProperty("strRequestnumber", request);
        window.setProperty("strHospitalNumber", "H1");
        window.setProperty("strAddmission", "OP1");
        window.setProperty("strCharSlip", "C100");
        // Registers this widget as current. The tests expect the registration to be cleared once
        // the widget is destroyed, as withoutAResultWindowItSaysSoAndCloses checks.
        results::setCurrentResultWindow(&window);
    }
};

// Child widgets of the entry window, owned by it and valid only while it lives.
struct Parts {
    QLineEdit* admission;
    QLineEdit* chargeSlip;
    QLineEdit* hospitalNumber;
    QLineEdit* request;
    FlexGrid* films;
    QLineEdit* count;
    QLineEdit* techCode;
    QLabel* techName;
    QPushButton* save;
    QPushButton* close;
};

// Aggregate initialization is positional, so the names must stay in Parts' field order.
Parts parts(frmFilmsUsedEntry& w) {
    return {w.findChild<QLineEdit*>("txtAdmission"),      w.findChild<QLineEdit*>("txtChargeSlip"),
            w.findChild<QLineEdit*>("txtHospitalNumber"), w.findChild<QLineEdit*>("txtRequestNum"),
            w.findChild<FlexGrid*>("grdFilms"),           w.findChild<QLineEdit*>("txtCount"),
            w.findChild<QLineEdit*>("txtRadTech"),        w.findChild<QLabel*>("lblRadTechName"),
            w.findChild<QPushButton*>("cmdSave"),         w.findChild<QPushButton*>("cmdClose")};
}

// Every row of the list, its three columns joined by "|", the heading first.
QStringList listed(const FlexGrid& grid) {
    QStringList out;
    // Row 0 is the heading, so a window with three sizes gives four strings.
    for (int r = 0; r < grid.rows(); ++r)
        out << QStringList{grid.textMatrix(r, 0), grid.textMatrix(r, 1), grid.textMatrix(r, 2)}
                   .join('|');
    return out;
}

// The films and technologist stored for the request.
QStringList recorded(testsupport::SessionFixture& session, const QString& request) {
    // The LEFT JOIN keeps one row for a request that has no result row, with its film columns
    // empty. rowTexts shows those as <NULL>, as the out-of-range test expects for R1.
    return testsupport::rowTexts(session.connection().run(
        "SELECT r.Film1, r.Film2, r.Film3, r.Film7, m.RadTech FROM RADIOLOGY..tbMammoMaster m "
        "LEFT JOIN RADIOLOGY..tbMammoResult r ON r.RequestNum = m.RequestNum WHERE "
        "m.RequestNum = '" +
        request + "'"));
}

// The films window of REQUEST, open and loaded.
struct OpenWindow {
    // Declared before window, so the result window is registered before the entry window is built
    // and is destroyed after it.
    ResultWindow result;
    frmFilmsUsedEntry window;
    Parts p;
    explicit OpenWindow(const QString& request)
        : result(request)
        , p(parts(window)) {
        window.show();
    }
};

} // namespace

class tst_FilmsUsed : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    // Runs before each test and each data row, so a result window left registered by one test
    // cannot feed the next.
    void init() { results::setCurrentResultWindow(nullptr); }

    void opensOnTheRequestOfTheResultWindow_data();
    void opensOnTheRequestOfTheResultWindow();
    void savesTheFirstCountAndTheTechnologist_data();
    void savesTheFirstCountAndTheTechnologist();
    void refusesACountOutOfRange_data();
    void refusesACountOutOfRange();
    void countsOfTheOtherSizesAreNotSaved();
    void editBoxFollowsTheCurrentCount();
    void aRefusedSaveSavesNothingAndStaysOpen();
    void withoutAResultWindowItSaysSoAndCloses_data();
    void withoutAResultWindowItSaysSoAndCloses();
    void technologistSearchFillsCodeAndName_data();
    void technologistSearchFillsCodeAndName();
    void searchThatFindsNothingKeepsTheList();
    void pictures();
};

void tst_FilmsUsed::opensOnTheRequestOfTheResultWindow_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("firstCount");
    QTest::addColumn<QString>("techCode");
    QTest::addColumn<QString>("techName");
    // Without stored films the list is laid out again, as at first.
    QTest::newRow("nothing recorded")
        << "R1" << QStringList{kFilmSizes, storedFilms("R1"), kFilmSizes, technologist("R1")} << ""
        << ""
        << "";
    // Stored films skip the second layout of the list. Only Film1's 4 shows, and the technologist
    // comes back as both code and name.
    QTest::newRow("films and technologist recorded")
        << "R2" << QStringList{kFilmSizes, storedFilms("R2"), technologist("R2")} << "4"
        << "10051"
        << "DIAZ, LEA";
}

void tst_FilmsUsed::opensOnTheRequestOfTheResultWindow() {
    QFETCH(QString, request);
    QFETCH(QStringList, sent);
    QFETCH(QString, firstCount);
    QFETCH(QString, techCode);
    QFETCH(QString, techName);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open(request);
    // Waiting for activation lets the focus check below see the window's own focus.
    QVERIFY(QTest::qWaitForWindowActive(&open.window));
    const Parts& p = open.p;
    QCOMPARE(open.window.windowTitle(), QString("Films Used Editing"));
    // There is no close button or system menu, so the window is left through its own buttons.
    QVERIFY(!open.window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!open.window.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(session.commands(), sent);
    QCOMPARE(p.admission->text(), QString("OP1"));
    QCOMPARE(p.chargeSlip->text(), QString("C100"));
    QCOMPARE(p.hospitalNumber->text(), QString("H1"));
    QCOMPARE(p.request->text(), request);
    // Only the first size shows its stored count.
    QCOMPARE(listed(*p.films),
             (QStringList{"ItemID | Film Sizes | Film Used", "F01|8 X 10|" + firstCount,
                          "F02|10 X 12|", "F03|14 X 17|"}));
    QCOMPARE(p.techCode->text(), techCode);
    QCOMPARE(p.techName->text(), techName);
    // The first count is ready for typing.
    QVERIFY(p.count->isVisible());
    // The count editor sits exactly over row 1's count cell and has the focus.
    QCOMPARE(p.count->geometry(), p.films->cellRect(1, 2));
    QCOMPARE(QApplication::focusWidget(), p.count);
}

// sent is the count as the command carries it, with a leading space; text that is not a number,
// and empty text, both go as " 0". 32767 is the largest count accepted. For R2 the stored 4 and 2
// become 3 and 0, because the save writes zeros for the other sizes.
void tst_FilmsUsed::savesTheFirstCountAndTheTechnologist_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no films recorded, nothing typed") << "R1"
                                                      << ""
                                                      << " 0"
                                                      << "0|0|0|0|10052";
    QTest::newRow("a count") << "R1"
                             << "2"
                             << " 2"
                             << "2|0|0|0|10052";
    QTest::newRow("letters are no films") << "R1"
                                          << "abc"
                                          << " 0"
                                          << "0|0|0|0|10052";
    QTest::newRow("the most films a count holds") << "R1"
                                                  << "32767"
                                                  << " 32767"
                                                  << "32767|0|0|0|10052";
    QTest::newRow("recorded films replaced, the second size's too") << "R2"
                                                                    << "3"
                                                                    << " 3"
                                                                    << "3|0|0|0|10052";
}

void tst_FilmsUsed::savesTheFirstCountAndTheTechnologist() {
    QFETCH(QString, request);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, stored);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    OpenWindow open(request);
    // The loaded count opens selected, so Backspace clears it and R2's 4 does not prefix what is
    // typed next.
    QTest::keyClick(open.p.count, Qt::Key_Backspace);
    QTest::keyClicks(open.p.count, typed);
    // The grid cell follows the editor's text as it is typed.
    QCOMPARE(open.p.films->textMatrix(1, 2), typed);
    // Padded with spaces; the update is expected with the trimmed code.
    open.p.techCode->setText(" 10052 ");
    session.clearCommands();
    open.p.save->click();
    QCOMPARE(session.commands(),
             (QStringList{filmsUsed(request, sent), technologistUpdate(request, "10052")}));
    QCOMPARE(recorded(session, request), QStringList{stored});
    // A good save shows no message, hides the window and accepts it.
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(!open.window.isVisible());
    QCOMPARE(open.window.result(), int(QDialog::Accepted));
}

// Each of these is refused: 32768 is one past the largest count, and negative or fractional counts
// are not whole films.
void tst_FilmsUsed::refusesACountOutOfRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("one more than a count holds") << "32768";
    QTest::newRow("a negative count") << "-2";
    QTest::newRow("part of a film") << "1.5";
}

// A count the films cannot hold is refused before anything is sent, and
// the window waits for a correct one.
void tst_FilmsUsed::refusesACountOutOfRange() {
    QFETCH(QString, typed);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    OpenWindow open("R1");
    QTest::keyClicks(open.p.count, typed);
    open.p.techCode->setText("10052");
    session.clearCommands();
    open.p.save->click();
    // One exclamation message is shown, with its exact text pinned just below.
    QCOMPARE(messages.texts(), QStringList{frmFilmsUsedEntry::kCountOutOfRange});
    QCOMPARE(messages.shown().value(0).icon(), int(ui::vbExclamation));
    QCOMPARE(frmFilmsUsedEntry::kCountOutOfRange,
             QString("The number of films must be a whole number from 0 to 32767."));
    // Nothing is sent, and R1 stays as loaded, with no result row and no technologist.
    QCOMPARE(session.commands(), QStringList{});
    QCOMPARE(recorded(session, "R1"), QStringList{"<NULL>|<NULL>|<NULL>|<NULL>|<NULL>"});
    // The window stays open, with the editor still on row 1 holding the refused text.
    QVERIFY(open.window.isVisible());
    QVERIFY(open.p.count->isVisible());
    QCOMPARE(open.p.count->text(), typed);
    QCOMPARE(open.p.films->row(), 1);
}

// Counts typed for the other film sizes are not saved: reopened, only the
// first size shows one.
void tst_FilmsUsed::countsOfTheOtherSizesAreNotSaved() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    {
        // Inner scope: this window and its result window are destroyed before the reopen, so the
        // second window loads from the database afresh.
        OpenWindow open("R1");
        QTest::keyClicks(open.p.count, "1");
        // Down moves the editor to row 2, so the 5 goes into the second size's cell.
        QTest::keyClick(open.p.count, Qt::Key_Down);
        QTest::keyClicks(open.p.count, "5");
        QCOMPARE(open.p.films->textMatrix(2, 2), QString("5"));
        session.clearCommands();
        open.p.save->click();
        // The save carries only the first count, " 1".
        QCOMPARE(session.commands().value(0), filmsUsed("R1", " 1"));
    }
    OpenWindow reopened("R1");
    // mid(1) drops the heading. Row 2 reads empty after reopening.
    QCOMPARE(listed(*reopened.p.films).mid(1),
             (QStringList{"F01|8 X 10|1", "F02|10 X 12|", "F03|14 X 17|"}));
}

// Enter and Down go to the next count, Up to the one before, never past the
// list's ends; a click on a film size enters that size's count.
void tst_FilmsUsed::editBoxFollowsTheCurrentCount() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open("R2");
    QVERIFY(QTest::qWaitForWindowActive(&open.window));
    const Parts& p = open.p;
    // R2 opens with its stored 4 in the editor and selected, so typing replaces it.
    QCOMPARE(p.count->text(), QString("4"));
    QCOMPARE(p.count->selectedText(), QString("4"));
    struct Step {
        Qt::Key key;
        int row;
    };
    // Starting from row 1: Return gives 2 and Down gives 3. Enter and Down at the last row stay on
    // 3. Up gives 2, then 1, and a further Up stays on 1. Return and keypad Enter behave alike.
    const Step steps[] = {{Qt::Key_Return, 2}, {Qt::Key_Down, 3}, {Qt::Key_Enter, 3},
                          {Qt::Key_Down, 3},   {Qt::Key_Up, 2},   {Qt::Key_Up, 1},
                          {Qt::Key_Up, 1}};
    for (const Step& step : steps) {
        QTest::keyClick(p.count, step.key);
        QCOMPARE(p.films->row(), step.row);
        QCOMPARE(p.films->col(), 2);
        // After each move the editor lies over the new row's count cell, shows that cell's text
        // and keeps the focus.
        QCOMPARE(p.count->geometry(), p.films->cellRect(step.row, 2));
        QCOMPARE(p.count->text(), p.films->textMatrix(step.row, 2));
        QCOMPARE(QApplication::focusWidget(), p.count);
    }
    // A size cell in column 1. The click is expected to move the current cell to that row's count
    // column.
    const QRect sizeCell = p.films->cellRect(3, 1);
    // mapFrom turns the cell's centre from grid coordinates, in which cellRect is taken here, into
    // viewport coordinates, since the viewport receives the click.
    QTest::mouseClick(p.films->viewport(), Qt::LeftButton, {},
                      p.films->viewport()->mapFrom(p.films, sizeCell.center()));
    QCOMPARE(p.films->row(), 3);
    QCOMPARE(p.films->col(), 2);
    QVERIFY(p.count->isVisible());
    QCOMPARE(p.count->geometry(), p.films->cellRect(3, 2));
    // Typing now edits row 3 only; row 1 keeps its 4.
    QTest::keyClicks(p.count, "7");
    QCOMPARE(p.films->textMatrix(3, 2), QString("7"));
    QCOMPARE(p.films->textMatrix(1, 2), QString("4"));
}

// The films and the technologist are saved together: a refused technologist
// leaves the films as they were, the error is shown and the window stays.
void tst_FilmsUsed::aRefusedSaveSavesNothingAndStaysOpen() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    OpenWindow open("R2");
    QTest::keyClicks(open.p.count, "9");
    open.p.techCode->setText("10052");
    // Refuses each command starting with "Update Radiology", which is the technologist update sent
    // after the film counts.
    session.refuse([](const QString& text) { return text.startsWith("Update Radiology"); });
    open.p.save->click();
    // Both commands were sent, films first; earlier commands in the list are not checked.
    QCOMPARE(session.commands().mid(session.commands().size() - 2),
             (QStringList{filmsUsed("R2", " 9"), technologistUpdate("R2", "10052")}));
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.texts().value(0).contains("The server refused the command."),
             qPrintable(messages.texts().value(0)));
    // The refusal is lifted so the check query below is not refused.
    session.refuse(nullptr);
    // R2 still reads 4 and 2 with technologist 10051, so the film update sent just before was not
    // kept on its own.
    QCOMPARE(recorded(session, "R2"), QStringList{"4|2|<NULL>|<NULL>|10051"});
    QVERIFY(open.window.isVisible());
}

// With hadOne true, a result window is registered and then destroyed before the entry window is
// built; in both rows none is current.
void tst_FilmsUsed::withoutAResultWindowItSaysSoAndCloses_data() {
    QTest::addColumn<bool>("hadOne");
    QTest::newRow("none was loaded") << false;
    QTest::newRow("it has closed") << true;
}

// Run as the result windows run it: modally, until it closes by itself.
void tst_FilmsUsed::withoutAResultWindowItSaysSoAndCloses() {
    QFETCH(bool, hadOne);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    ui::MsgBoxRecorder messages;
    if (hadOne) {
        // Destroyed at the end of this block, before the entry window exists.
        auto result = std::make_unique<ResultWindow>("R2");
        QVERIFY(results::currentResultWindow());
    }
    QCOMPARE(results::currentResultWindow(), nullptr);
    frmFilmsUsedEntry window;
    // exec returns by itself, rejected, after showing the message.
    QCOMPARE(window.exec(), int(QDialog::Rejected));
    QCOMPARE(messages.texts(), QStringList{frmFilmsUsedEntry::kNoResultWindow});
    QCOMPARE(messages.shown().value(0).icon(), int(ui::vbExclamation));
    QCOMPARE(session.commands(), QStringList{});
}

void tst_FilmsUsed::technologistSearchFillsCodeAndName_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // A search row is chosen either by its button or by a double click. Closing leaves the typed
    // code, compared trimmed as "di", and no name.
    QTest::newRow("\"&Select\"") << "select"
                                 << "10051"
                                 << "DIAZ, LEA";
    QTest::newRow("a double click on a row") << "double click"
                                             << "10051"
                                             << "DIAZ, LEA";
    QTest::newRow("\"&Close\" changes nothing") << "close"
                                                << "di"
                                                << "";
}

// Enter in the code box looks the trimmed code up; the search lists what
// it finds and hands the chosen technologist back.
void tst_FilmsUsed::technologistSearchFillsCodeAndName() {
    QFETCH(QString, how);
    QFETCH(QString, code);
    QFETCH(QString, name);
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open("R1");
    // The code has spaces around it; the search is expected to receive "di".
    open.p.techCode->setText(" di ");
    session.clearCommands();
    QString searched;
    QStringList found;
    QString counted;
    // Runs when a modal window opens and ignores anything but the search dialog. It records what
    // the search shows, then chooses the first listed technologist in the way the test row names.
    testsupport::whenModalOpens([&](QWidget* modal) {
        auto* search = qobject_cast<frmSearchRadTech*>(modal);
        if (!search)
            return;
        const testsupport::PickerParts picker = testsupport::pickerParts(*search);
        searched = picker.search->text();
        found = testsupport::listedRows(*picker.list, 2);
        counted = search->findChild<QLabel*>("lblCount")->text();
        // Row 1 is the first technologist; row 0 holds the headings.
        picker.list->setRow(1);
        if (how == "select") {
            picker.select->click();
        } else if (how == "double click") {
            // A double click is a click followed by the double click itself.
            const QPoint first =
                picker.list->visualRect(picker.list->model()->index(0, 0)).center();
            QTest::mouseClick(picker.list->viewport(), Qt::LeftButton, {}, first);
            QTest::mouseDClick(picker.list->viewport(), Qt::LeftButton, {}, first);
        } else {
            picker.close->click();
        }
        // Left open, the test fails on what it found rather than waiting.
        if (search->isVisible())
            search->done(QDialog::Rejected);
    });
    // Return opens the search modally, and keyClick comes back once the search has closed, so what
    // the callback captured is checked below.
    QTest::keyClick(open.p.techCode, Qt::Key_Return);
    QCOMPARE(searched, QString("di"));
    QCOMPARE(found, QStringList{"10051|DIAZ, LEA"});
    // There are two spaces after the colon, and the count label is compared exactly.
    QCOMPARE(counted, QString("Total Records Listed :  1"));
    QCOMPARE(session.commands(), QStringList{"Radiology..spRadio_SelectRadTech 'di'"});
    QCOMPARE(open.p.techCode->text().trimmed(), code);
    QCOMPARE(open.p.techName->text(), name);
    // Choosing a technologist leaves the entry window open.
    QVERIFY(open.window.isVisible());
}

// A search that finds nobody leaves the list and its count as they were;
// before anybody is listed "&Select" chooses nobody.
void tst_FilmsUsed::searchThatFindsNothingKeepsTheList() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    // Built on its own, with the search text set before show. The first recorded command shows it
    // searched for NOBODY when shown.
    frmSearchRadTech search;
    search.setSearchText("NOBODY");
    search.show();
    QVERIFY(QTest::qWaitForWindowActive(&search));
    const testsupport::PickerParts picker = testsupport::pickerParts(search);
    auto* count = search.findChild<QLabel*>("lblCount");
    QCOMPARE(search.windowTitle(), QString("Search Radiographer"));
    // An empty result leaves one blank row.
    QCOMPARE(testsupport::listedRows(*picker.list, 2), QStringList{"|"});
    // With nobody listed, Select neither closes the dialog nor makes it valid.
    picker.select->click();
    QVERIFY(search.isVisible());
    QVERIFY(!search.Valid());

    // An empty search lists both technologists, 10052 before 10051, with padded headings and a
    // code column 1000 wide.
    picker.search->setText("");
    search.findChild<QPushButton*>("cmdSearch")->click();
    const QStringList everyone{"10052|CRUZ, ANA", "10051|DIAZ, LEA"};
    QCOMPARE(testsupport::listedRows(*picker.list, 2), everyone);
    QCOMPARE(picker.list->textMatrix(0, 1), QString(" Code "));
    QCOMPARE(picker.list->textMatrix(0, 2), QString(" Name "));
    QCOMPARE(picker.list->colWidth(1), 1000);
    QCOMPARE(count->text(), QString("Total Records Listed :  2"));

    // ZZZ finds nobody, so the two listed rows and the count stay as they were, though all three
    // searches were sent.
    picker.search->setText("ZZZ");
    QTest::keyClick(picker.search, Qt::Key_Return);
    QCOMPARE(session.commands(), (QStringList{"Radiology..spRadio_SelectRadTech 'NOBODY'",
                                              "Radiology..spRadio_SelectRadTech ''",
                                              "Radiology..spRadio_SelectRadTech 'ZZZ'"}));
    QCOMPARE(testsupport::listedRows(*picker.list, 2), everyone);
    QCOMPARE(count->text(), QString("Total Records Listed :  2"));

    // Down in the search box goes to the list.
    picker.search->setFocus();
    QTest::keyClick(picker.search, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), picker.list);
    // Row 2 is the second technologist listed, DIAZ, LEA. Choosing it makes the dialog valid and
    // hands back the code and name.
    picker.list->setRow(2);
    picker.select->click();
    QVERIFY(search.Valid());
    QCOMPARE(search.Code(), QString("10051"));
    QCOMPARE(search.Name(), QString("DIAZ, LEA"));
}

// Both windows as a technologist sees them, saved for review.
void tst_FilmsUsed::pictures() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::SessionFixture session(db);
    OpenWindow open("R2");
    QVERIFY(QTest::qWaitForWindowExposed(&open.window));
    // Down and then 2 put a typed count in the second size's row, so the picture shows the editor
    // away from the first row.
    QTest::keyClick(open.p.count, Qt::Key_Down);
    QTest::keyClicks(open.p.count, "2");
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&open.window, "frmFilmsUsedEntry")));
    // Shown without search text, as it first appears.
    frmSearchRadTech search;
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    QVERIFY(QFileInfo::exists(testsupport::savePicture(&search, "frmSearchRadTech")));
}

QTEST_MAIN(tst_FilmsUsed)
#include "tst_filmsused.moc"
