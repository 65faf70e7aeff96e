/*
 * Drives ctlGrid in a real, shown window and checks the cell texts, the open editor and the events
 * it raises. GridHost builds a seven-column grid with a filter or lock on some columns. It
 * connects each ctlGrid signal to a lambda that logs the event with the current row and column,
 * and answers the cancel flag from optional std::function handlers that a test may set. play()
 * turns a script of plain text and braced acts into key and mouse events sent to whichever widget
 * holds the focus. Most tests build a fresh host, set handlers, play keys, then compare rows(),
 * editor() and the event log; the last two call storedText, keyRule and filterTyped with no widget
 * at all.
 */
#include "src/controls/CellEditing.h"
#include "src/controls/FlexGrid.h"
#include "src/controls/GridColumnKind.h"
#include "src/controls/ctlGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using controls::ctlGrid;
using controls::GridColumnKind;

namespace {

// Column indexes follow the format string set in GridHost: column 0 is the fixed "#" column, so
// Code is 1 and Note is 6.
enum Column { Code = 1, Name = 2, Price = 3, Qty = 4, Date = 5, Note = 6 };

// A grid laid out as an entry window lays one out, shown on its own: a
// numbered fixed column ("#"), an upper-case code, a locked name, a signed
// and an unsigned number, a date and a free note. It records the events with
// the cell they came on, and answers them as its handlers say.
class GridHost {
public:
    // The grid and the line edit are children of host, so destroying host through the unique_ptr
    // destroys both; grid and other are plain, non-owning pointers.
    GridHost()
        : host(new QWidget)
        , grid(new ctlGrid(host.get()))
        , other(new QLineEdit(host.get())) {
        auto* layout = new QVBoxLayout(host.get());
        layout->addWidget(grid);
        layout->addWidget(other);
        // Seven columns, "#" plus six, so Cols() is 7 and every row read by rows() has seven
        // fields.
        grid->setFormatString("#|Code|Name|>Price|>Qty|Date|Note");
        // Starts at 1 so the fixed "#" column keeps its own width.
        for (int c = 1; c < grid->Cols(); ++c)
            grid->SetColWidth(c, 1200);
        grid->SetColumnFilter(Code, int(GridColumnKind::UpperCase));
        grid->SetColumnLock(Name, true);
        grid->SetColumnFilter(Price, int(GridColumnKind::Number));
        grid->SetColumnFilter(Qty, int(GridColumnKind::UnsignedNumber));
        grid->SetColumnFilter(Date, int(GridColumnKind::Date));

        // cancel is true only when a test set enterCell and it returned true for this cell; the
        // log entry is written after the answer so it can carry " cancelled".
        QObject::connect(grid, &ctlGrid::EnterCell, [this](bool& cancel) {
            cancel = enterCell && enterCell(grid->Row(), grid->Col());
            events << QString("EnterCell %1%2").arg(here(), cancel ? " cancelled" : "");
        });
        QObject::connect(grid, &ctlGrid::FocusEntry, [this] { events << "FocusEntry " + here(); });
        // An unset validate accepts everything. The logged text is TextEntry after key filtering,
        // so "mm01" typed into Code logs as MM01.
        QObject::connect(grid, &ctlGrid::ValidateEntry, [this](bool& cancel) {
            cancel = validate && !validate(grid->TextEntry());
            events << QString("ValidateEntry %1 %2%3")
                          .arg(here(), grid->TextEntry(), cancel ? " cancelled" : "");
        });
        // Logs GetText of the current cell, so it shows what was stored rather than what was in
        // the editor.
        QObject::connect(grid, &ctlGrid::AfterValidate, [this] {
            events << QString("AfterValidate %1 %2")
                          .arg(here(), grid->GetText(grid->Row(), grid->Col()));
        });
        // The browse handler runs after the log entry; browseButtonBesideTheEditor uses it to put
        // a picked code into the editor.
        QObject::connect(grid, &ctlGrid::Browse, [this] {
            events << "Browse " + here();
            if (browse)
                browse();
        });
        QObject::connect(grid, &ctlGrid::KeyDownF1, [this] { events << "KeyDownF1 " + here(); });
    }

    // Key clicks go to the focus widget, which needs an active window, so every test QVERIFYs this
    // result before playing keys.
    bool show() {
        host->resize(900, 260);
        host->show();
        host->activateWindow();
        return QTest::qWaitForWindowActive(host.get());
    }

    // Current cell as "row,col", e.g. "1,3"; tags every event and the editor() result.
    QString here() const { return QString("%1,%2").arg(grid->Row()).arg(grid->Col()); }

    // cellRect is taken in FlexGrid coordinates and mapped into its viewport, where the cells are
    // drawn and where the mouse event is sent.
    void click(int row, int col) {
        controls::FlexGrid* g = grid->grid();
        const QRect rect = g->cellRect(row, col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->viewport()->mapFrom(g, rect.center()));
    }

    // Plays keys as a user types them into whatever holds the focus. Braced
    // words are keys or acts: {Enter}, {F1}, {Backspace}, {Right},
    // {Click r,c}, {Browse}.
    void play(const QString& script) {
        // Group 1 captures the word inside braces, group 2 a run of plain text up to the next
        // brace. "{Click 1,1}mm01{Enter}" gives three matches: act "Click 1,1", text "mm01", act
        // "Enter".
        static const QRegularExpression token(R"(\{([^}]*)\}|([^{]+))");
        for (const QRegularExpressionMatch& m : token.globalMatch(script)) {
            if (m.captured(2).size()) {
                // Each character goes to whatever holds the focus at that moment, so text after a
                // {Click} lands in the editor the click opened.
                QTest::keyClicks(focused(), m.captured(2));
                continue;
            }
            const QString act = m.captured(1);
            // For "Click 1,8", section(' ', 1) gives "1,8", whose first comma field is row 1, and
            // section(',', 1) gives column 8. An unknown act ends the run with qFatal, so a
            // mistyped script cannot silently skip keys.
            if (act == "Enter")
                QTest::keyClick(focused(), Qt::Key_Return);
            else if (act == "F1")
                QTest::keyClick(focused(), Qt::Key_F1);
            else if (act == "Backspace")
                QTest::keyClick(focused(), Qt::Key_Backspace);
            else if (act == "Right")
                QTest::keyClick(focused(), Qt::Key_Right);
            else if (act == "Browse")
                QTest::mouseClick(grid->browseButton(), Qt::LeftButton);
            else if (act.startsWith("Click "))
                click(act.section(' ', 1).section(',', 0, 0).toInt(), act.section(',', 1).toInt());
            else
                qFatal("unknown act {%s}", qPrintable(act));
        }
    }

    static QWidget* focused() {
        // With no focus widget there is nowhere to send keys, so the run stops here.
        QWidget* w = QApplication::focusWidget();
        if (!w)
            qFatal("nothing holds the focus");
        return w;
    }

    // Every data row as "col0|col1|…".
    QStringList rows() const {
        QStringList texts;
        // Row 0 is the header and is skipped; column 0 is included so the "#" numbers show. The
        // cases expect that number to appear only once a cell on the row has been stored.
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->Cols(); ++c)
                cells << grid->GetText(r, c);
            texts << cells.join('|');
        }
        return texts;
    }

    // "r,c:text" of the open editor, or "closed".
    QString editor() const {
        // "closed" whenever the line edit is hidden; otherwise the current cell and the entry
        // text, e.g. "1,3:12.53".
        if (!grid->editor()->isVisible())
            return "closed";
        return here() + ":" + grid->TextEntry();
    }

    std::unique_ptr<QWidget> host;
    ctlGrid* grid;
    QLineEdit* other; // a field of the host beside the grid
    // Every logged event in the order the grid raised it.
    QStringList events;
    std::function<bool(int row, int col)> enterCell;   // true: cancel
    std::function<bool(const QString& text)> validate; // false: cancel
    // Runs after the Browse press is logged; unset means the press only logs.
    std::function<void()> browse;
};

} // namespace

class tst_ctlGrid : public QObject {
    Q_OBJECT

private slots:
    // US English as default locale, so Number cells store "1,234.50" and dates read month first,
    // as the cases expect.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void keysInCellsOut_data();
    void keysInCellsOut();
    void oneEntryRaisesItsEventsInOrder();
    void validation_data();
    void validation();
    void enterCellCancelSkipsTheCell();
    void aCancelledEntryHoldsItsCell();
    void focusLeavingTheControlStoresAndCloses();
    void browseButtonBesideTheEditor();
    void nextColumnSetWhileValidating_data();
    void nextColumnSetWhileValidating();
    void advanceNeverRunsAway_data();
    void advanceNeverRunsAway();
    void insertAndRemoveRows_data();
    void insertAndRemoveRows();
    void columnFlagsFollowTheColumns();
    void scrollingAndDisablingCloseTheEditor();

    void storedTextByKind_data();
    void storedTextByKind();
    void keysByRule_data();
    void keysByRule();
};

// ---- keys in, cell texts out -----------------------------------------------

void tst_ctlGrid::keysInCellsOut_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("editor");
    // Seven blank fields: a row on which nothing has been stored, so column 0 has no number
    // either.
    const QString empty = "||||||";
    // After Code stores MM01, Enter skips the locked Name (2) and opens an empty editor on Price,
    // hence "1,3:".
    QTest::newRow("code in capitals, Enter skips the locked name")
        << "{Click 1,1}mm01{Enter}" << QStringList{"1|MM01|||||"} << "1,3:";
    // In these row names kind 2 is the Price column (Number) and kind 3 the Qty column
    // (UnsignedNumber). Without Enter nothing is stored, and the second point never reaches the
    // editor.
    QTest::newRow("second point dropped while typing (kind 2)")
        << "{Click 1,3}12.5.3" << QStringList{empty} << "1,3:12.53";
    QTest::newRow("second point dropped (kind 2) and stored regional")
        << "{Click 1,3}12.5.3{Enter}" << QStringList{"1|||12.53|||"} << "1,4:";
    QTest::newRow("second point dropped (kind 3)")
        << "{Click 1,4}12.5.3{Enter}" << QStringList{"1||||12.53||"} << "1,5:";
    QTest::newRow("kind 2: minus and digit grouping")
        << "{Click 1,3}-1234.5{Enter}" << QStringList{"1|||-1,234.50|||"} << "1,4:";
    // Qty drops the minus and the letter as typed, so "7" is stored as 7.00.
    QTest::newRow("kind 3: minus and letters dropped")
        << "{Click 1,4}-7x{Enter}" << QStringList{"1||||7.00||"} << "1,5:";
    // A lone plus is no number and is stored as typed; "+5" parses and stores 5.00.
    QTest::newRow("kind 3: a lone plus is stored as typed")
        << "{Click 1,4}+{Enter}" << QStringList{"1||||+||"} << "1,5:";
    QTest::newRow("kind 3: plus and a number")
        << "{Click 1,4}+5{Enter}" << QStringList{"1||||5.00||"} << "1,5:";
    // Reopening shows the stored "1,234.50"; Enter stores it again unchanged, so the grouped text
    // reads back as the same number.
    QTest::newRow("a stored number opened again stays")
        << "{Click 1,3}1234.5{Enter}{Click 1,3}{Enter}" << QStringList{"1|||1,234.50|||"} << "1,4:";
    // The editor opens on "1.50" with its text selected, so the typed point replaces the selection
    // instead of counting as a second point; ".25" then stores as 0.25.
    QTest::newRow("a selected point is typed over")
        << "{Click 1,3}1.5{Enter}{Click 1,3}.25{Enter}" << QStringList{"1|||0.25|||"} << "1,4:";
    // "3a/7/2012" loses the letter as typed, then is padded month first to 03/07/2012.
    QTest::newRow("date month first, letters dropped")
        << "{Click 1,5}3a/7/2012{Enter}" << QStringList{"1|||||03/07/2012|"} << "1,6:";
    QTest::newRow("date with a two-digit year")
        << "{Click 1,5}12/25/98{Enter}" << QStringList{"1|||||12/25/1998|"} << "1,6:";
    // Month 13 and day 45 form no date, so the text is kept as typed.
    QTest::newRow("no date is stored as typed")
        << "{Click 1,5}13/45/2012{Enter}" << QStringList{"1|||||13/45/2012|"} << "1,6:";
    // Enter in Note, the last column, appends row 2 and opens Code on it; the new row has nothing
    // stored yet.
    QTest::newRow("Enter in the last cell appends a row")
        << "{Click 1,6}seen{Enter}" << QStringList{"1||||||seen", empty} << "2,1:";
    // Trace: A1 in Code, Enter skips Name, 2 gives 2.00, 1.5 gives 1.50, the date pads, x goes to
    // Note, Enter appends row 2, B2 in Code, and the last Enter skips Name again to 2,3.
    QTest::newRow("a whole line, then the next")
        << "{Click 1,1}a1{Enter}2{Enter}1.5{Enter}1/2/2020{Enter}x{Enter}b2{Enter}"
        << QStringList{"1|A1||2.00|1.50|01/02/2020|x", "2|B2|||||"} << "2,3:";
    // No editor opens on the locked Name, so the "x" reaches the grid itself and nothing is
    // stored.
    QTest::newRow("a click on the locked column opens nothing")
        << "{Click 1,2}x" << QStringList{empty} << "closed";
    // Right moves from Name to Price; the 7 typed on the grid opens the editor with the 7 in it,
    // stored as 7.00.
    QTest::newRow("a key on the grid opens the entry and is typed into it")
        << "{Click 1,2}{Right}7{Enter}" << QStringList{"1|||7.00|||"} << "1,4:";
}

void tst_ctlGrid::keysInCellsOut() {
    QFETCH(QString, keys);
    QFETCH(QStringList, rows);
    QFETCH(QString, editor);
    // A fresh host for each data row, so no cell text, event or handler carries from one case to
    // the next.
    GridHost h;
    QVERIFY(h.show());
    h.play(keys);
    QCOMPARE(h.rows(), rows);
    QCOMPARE(h.editor(), editor);
}

// ---- events ----------------------------------------------------------------

void tst_ctlGrid::oneEntryRaisesItsEventsInOrder() {
    GridHost h;
    QVERIFY(h.show());
    // F1 is pressed while the editor is open; it raises KeyDownF1 on 1,1 and the Enter that
    // follows still validates MM01.
    h.play("{Click 1,1}mm01{F1}{Enter}");
    // The cell reached by the advance sees EnterCell twice: on the move, and
    // as the editor opens on it.
    const QStringList expected{"EnterCell 1,1",          "FocusEntry 1,1",         "KeyDownF1 1,1",
                               "ValidateEntry 1,1 MM01", "AfterValidate 1,1 MM01", "EnterCell 1,3",
                               "EnterCell 1,3",          "FocusEntry 1,3"};
    QCOMPARE(h.events, expected);
}

// refused is the one text the validate handler rejects (empty: none); validated lists the "row,col
// text" part of each ValidateEntry event.
void tst_ctlGrid::validation_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("validateBlank");
    QTest::addColumn<QString>("refused"); // the text ValidateEntry refuses
    QTest::addColumn<QStringList>("validated");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("editor");
    QTest::newRow("the first entry is validated like every other")
        << "{Click 1,1}mm01{Enter}" << false << "" << QStringList{"1,1 MM01"} << "MM01"
        << "1,3:";
    // With ValidateBlank off, a blank Code raises no ValidateEntry and the advance goes on to
    // Price.
    QTest::newRow("a blank entry is stored without validation")
        << "{Click 1,1}{Enter}" << false << "" << QStringList{} << ""
        << "1,3:";
    QTest::newRow("a blank entry is validated where the column asks")
        << "{Click 1,1}{Enter}" << true << "" << QStringList{"1,1 "} << ""
        << "1,3:";
    // The refusal keeps the editor on 1,1 with ZZ and leaves the cell blank.
    QTest::newRow("a refused entry keeps the editor and stores nothing")
        << "{Click 1,1}zz{Enter}" << false << "ZZ" << QStringList{"1,1 ZZ cancelled"} << ""
        << "1,1:ZZ";
    // Backspace leaves "Z", which is accepted, stored and advanced from.
    QTest::newRow("refused, then mended") << "{Click 1,1}zz{Enter}{Backspace}{Enter}" << false
                                          << "ZZ" << QStringList{"1,1 ZZ cancelled", "1,1 Z"} << "Z"
                                          << "1,3:";
}

void tst_ctlGrid::validation() {
    QFETCH(QString, keys);
    QFETCH(bool, validateBlank);
    QFETCH(QString, refused);
    QFETCH(QStringList, validated);
    QFETCH(QString, code);
    QFETCH(QString, editor);
    GridHost h;
    // Set before show() so it holds for the first entry.
    h.grid->ValidateBlank(Code, validateBlank);
    // Captures refused by reference; h is declared after it and so is destroyed first.
    h.validate = [&](const QString& text) { return refused.isEmpty() || text != refused; };
    QVERIFY(h.show());
    h.play(keys);
    QStringList seen;
    for (const QString& e : h.events)
        if (e.startsWith("ValidateEntry "))
            seen << e.mid(int(strlen("ValidateEntry ")));
    QCOMPARE(seen, validated);
    QCOMPARE(h.grid->GetText(1, Code), code);
    QCOMPARE(h.editor(), editor);
    // The editor must hold the focus exactly when it is open, so a refused entry can be mended
    // without another click.
    QCOMPARE(h.grid->editor()->hasFocus(), h.editor() != "closed");
}

void tst_ctlGrid::enterCellCancelSkipsTheCell() {
    GridHost h;
    // As an entry window does: no price without a code.
    h.enterCell = [&](int row, int col) {
        // Cancels Price on any row whose Code is still blank.
        return col == Price && h.grid->GetText(row, Code).isEmpty();
    };
    QVERIFY(h.show());

    // Row 1 has no code, so the click on Price is cancelled and nothing opens.
    h.play("{Click 1,3}");
    QCOMPARE(h.editor(), QString("closed"));

    // Storing "n" in Note, the last column, appends row 2 and opens Code there.
    h.play("{Click 1,6}n{Enter}");
    QCOMPARE(h.editor(), QString("2,1:"));
    h.play("{Enter}"); // no code: the price is skipped, the quantity opens
    QCOMPARE(h.editor(), QString("2,4:"));
    QVERIFY(h.events.contains("EnterCell 2,3 cancelled"));

    // Once row 1 has code C, Enter skips Name and Price is no longer cancelled.
    h.play("{Click 1,1}c{Enter}");
    QCOMPARE(h.editor(), QString("1,3:"));
}

void tst_ctlGrid::aCancelledEntryHoldsItsCell() {
    GridHost h;
    h.validate = [](const QString& text) { return text != "BAD"; };
    QVERIFY(h.show());
    h.play("{Click 1,1}bad");
    // The click on Qty raises ValidateEntry on BAD; the refusal keeps the current cell at 1,1.
    h.click(1, 4); // leaving by a click is validated, refused, and goes nowhere
    QCOMPARE(h.editor(), QString("1,1:BAD"));
    QVERIFY(h.grid->editor()->hasFocus());
    QCOMPARE(h.grid->GetText(1, Code), QString());
    QTest::keyClick(h.grid->editor(), Qt::Key_Backspace);
    // Now "BA" passes, is stored, and the click's target cell opens.
    h.click(1, 4);
    QCOMPARE(h.grid->GetText(1, Code), QString("BA"));
    QCOMPARE(h.editor(), QString("1,4:"));
}

void tst_ctlGrid::focusLeavingTheControlStoresAndCloses() {
    GridHost h;
    QVERIFY(h.show());
    h.play("{Click 1,1}ab");
    // Moving the focus to another field of the host stores the entry and closes both the editor
    // and the browse button.
    QTest::mouseClick(h.other, Qt::LeftButton);
    QVERIFY(h.other->hasFocus());
    QCOMPARE(h.grid->GetText(1, Code), QString("AB"));
    QCOMPARE(h.editor(), QString("closed"));
    QVERIFY(!h.grid->browseButton()->isVisible());
}

void tst_ctlGrid::browseButtonBesideTheEditor() {
    GridHost h;
    // Only Code gets a browse button, so it shows beside the Code editor alone.
    h.grid->SetColumnBrowse(Code, true);
    h.browse = [&] { h.grid->setTextEntry("MM07"); };
    QVERIFY(h.show());
    h.play("{Click 1,1}x");

    QPushButton* button = h.grid->browseButton();
    QLineEdit* editor = h.grid->editor();
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QString("..."));
    // cellRect is in FlexGrid coordinates; mapping its corner into ctlGrid coordinates gives the
    // frame that the editor and button, children of ctlGrid, are placed in.
    const QRect cell = h.grid->grid()->cellRect(1, Code);
    const QRect cellHere(h.grid->grid()->mapTo(h.grid, cell.topLeft()), cell.size());
    QCOMPARE(editor->geometry().topLeft(), cellHere.topLeft());
    QCOMPARE(editor->height(), cellHere.height());
    QCOMPARE(editor->width() + button->width(), cellHere.width());
    // QRect::right() is left + width - 1, so the button starts on the very next pixel after the
    // editor.
    QCOMPARE(button->geometry().left(), editor->geometry().right() + 1);
    QCOMPARE(button->height(), cellHere.height());

    // The handler writes MM07 with setTextEntry; the editor comes back on the same cell holding it
    // and with the focus.
    h.play("{Browse}");
    // The press validates nothing; the editor opens again on what was picked.
    QVERIFY(!h.events.join(';').contains("ValidateEntry"));
    QCOMPARE(h.events.filter("Browse").size(), 1);
    QCOMPARE(h.editor(), QString("1,1:MM07"));
    QVERIFY(editor->hasFocus());
    h.play("{Enter}");
    QCOMPARE(h.grid->GetText(1, Code), QString("MM07"));
    // Enter moved on to Price, which has no browse column, so the button is hidden.
    QVERIFY(!button->isVisible()); // the price column has none
}

void tst_ctlGrid::nextColumnSetWhileValidating_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("editor");
    // SetNextColumn called inside ValidateEntry sends that one advance to the given column,
    // forward or back.
    QTest::newRow("forward on the row") << int(Code) << int(Note) << "1,6:";
    QTest::newRow("back on the row") << int(Qty) << int(Code) << "1,1:";
}

void tst_ctlGrid::nextColumnSetWhileValidating() {
    QFETCH(int, from);
    QFETCH(int, next);
    QFETCH(QString, editor);
    GridHost h;
    // Runs on every validation, but the next Enter is on a blank cell, which is not validated, so
    // the column is not set again.
    h.validate = [&](const QString&) {
        h.grid->SetNextColumn(next);
        return true;
    };
    QVERIFY(h.show());
    h.play(QString("{Click 1,%1}1{Enter}").arg(from));
    QCOMPARE(h.editor(), editor);
    h.play("{Enter}"); // used once: the next advance moves on as usual
    QVERIFY(h.editor() != editor);
}

// rows counts the header row 0: 2 is the one starting data row, 3 means one row was appended.
void tst_ctlGrid::advanceNeverRunsAway_data() {
    QTest::addColumn<bool>("lockAll");
    QTest::addColumn<int>("rows");
    QTest::newRow("every cell refused: one row is added, nothing opens") << false << 3;
    QTest::newRow("every column locked: nothing moves") << true << 2;
}

void tst_ctlGrid::advanceNeverRunsAway() {
    QFETCH(bool, lockAll);
    QFETCH(int, rows);
    GridHost h;
    QVERIFY(h.show());
    // The Note editor opens before the locks are set, so "x" is still typed and stored; the locks
    // only limit where the advance may go.
    h.play("{Click 1,6}x");
    if (lockAll)
        for (int c = 1; c < h.grid->Cols(); ++c)
            h.grid->SetColumnLock(c, true);
    else
        h.enterCell = [](int, int) { return true; };
    h.play("{Enter}");
    QCOMPARE(h.grid->Rows(), rows);
    // In both cases the advance stops with no editor open instead of looping over cells.
    QCOMPARE(h.editor(), QString("closed"));
    QCOMPARE(h.grid->GetText(1, Note), QString("x"));
}

// ---- rows ------------------------------------------------------------------

void tst_ctlGrid::insertAndRemoveRows_data() {
    // corner is the header text of column 0; "#" asks the grid to number rows there.
    QTest::addColumn<QString>("corner");
    QTest::addColumn<QString>("act"); // "insert" or "remove"
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("rows");
    // Removing the last data row keeps the row, numbered 3, and empties its Code.
    QTest::newRow("remove the last row: kept, emptied")
        << "#"
        << "remove" << 3 << QStringList{"1|A", "2|B", "3|"};
    QTest::newRow("remove another row: numbered again")
        << "#"
        << "remove" << 1 << QStringList{"1|B", "2|C"};
    // With no "#" header, column 0 is not renumbered, so B and C keep their 2 and 3.
    QTest::newRow("remove another row without the #: numbers kept")
        << ""
        << "remove" << 1 << QStringList{"2|B", "3|C"};
    // Column 1 texts shift down from row 2; column 0 keeps its numbers, so the new last row has
    // none.
    QTest::newRow("insert: texts move down, column 0 stays")
        << "#"
        << "insert" << 2 << QStringList{"1|A", "2|", "3|B", "|C"};
    // Row 4 lies past the last data row 3, so a blank row is added at the end.
    QTest::newRow("insert below the last row")
        << "#"
        << "insert" << 4 << QStringList{"1|A", "2|B", "3|C", "|"};
}

void tst_ctlGrid::insertAndRemoveRows() {
    QFETCH(QString, corner);
    QFETCH(QString, act);
    QFETCH(int, row);
    QFETCH(QStringList, rows);
    // An unshown ctlGrid: row and column calls need no window.
    ctlGrid grid;
    grid.setFormatString(corner + "|Code");
    // Header row plus three data rows A, B and C.
    grid.setRows(4);
    const QStringList codes{"A", "B", "C"};
    for (int r = 1; r <= 3; ++r) {
        grid.SetText(r, 0, QString::number(r));
        grid.SetText(r, 1, codes[r - 1]);
    }
    if (act == "insert")
        grid.InsertRow(row);
    else
        grid.RemoveRow(row);
    QStringList texts;
    for (int r = 1; r < grid.Rows(); ++r)
        texts << grid.GetText(r, 0) + "|" + grid.GetText(r, 1);
    QCOMPARE(texts, rows);
}

void tst_ctlGrid::columnFlagsFollowTheColumns() {
    GridHost h;
    QVERIFY(h.show());
    // Adds columns 7 and 8; Name stays locked and Code stays upper case.
    h.grid->setCols(9); // the flags of the columns that remain are kept
    h.grid->SetColumnFilter(8, int(GridColumnKind::UnsignedNumber));
    h.play("{Click 1,2}");
    QCOMPARE(h.editor(), QString("closed"));
    // The click on 1,8 stores "m" as M. In column 8 the letter and the second point are dropped,
    // giving 1.23, and Enter in this last column appends row 2.
    h.play("{Click 1,1}m{Click 1,8}x1.2.3{Enter}");
    QCOMPARE(h.grid->GetText(1, Code), QString("M"));
    QCOMPARE(h.grid->GetText(1, 8), QString("1.23"));
    QCOMPARE(h.editor(), QString("2,1:"));

    // Three columns, then four, so column 3 is new: it no longer has the Number filter Price had,
    // and ".5.5" is stored as typed.
    h.grid->setFormatString("#|A|B"); // fewer columns: the flags of the rest go
    h.grid->setCols(4);
    h.play("{Click 1,3}.5.5{Enter}");
    QCOMPARE(h.grid->GetText(1, 3), QString(".5.5")); // column 3 starts again as text
    QCOMPARE(h.grid->FormatString(), QString("#|A|B"));
}

void tst_ctlGrid::scrollingAndDisablingCloseTheEditor() {
    GridHost h;
    QVERIFY(h.show());
    h.grid->setRows(40);
    h.play("{Click 1,1}ab");
    // Scrolling with "ab" in the editor closes it and discards the text.
    h.grid->grid()->verticalScrollBar()->setValue(10);
    QCOMPARE(h.editor(), QString("closed"));
    QCOMPARE(h.grid->GetText(1, Code), QString()); // scrolling stores nothing

    h.grid->grid()->verticalScrollBar()->setValue(0);
    h.play("{Click 1,1}");
    // Disabling ctlGrid disables the grid, the editor and the browse button with it.
    h.grid->setEnabled(false);
    QVERIFY(!h.grid->grid()->isEnabled());
    QVERIFY(!h.grid->editor()->isEnabled());
    QVERIFY(!h.grid->browseButton()->isEnabled());
}

// ---- the shared rules --------------------------------------------------------

void tst_ctlGrid::storedTextByKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QLocale>("regional");
    QTest::addColumn<QString>("stored");
    // The same number is formatted with the grouping and decimal marks of the given locale, e.g.
    // 1234.5 becomes 1,234.50 in US and 1.234,50 in German.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const int number = int(GridColumnKind::Number);
    const int unsignedNumber = int(GridColumnKind::UnsignedNumber);
    const int date = int(GridColumnKind::Date);
    QTest::newRow("text as typed") << int(GridColumnKind::Text) << "12.5" << us << "12.5";
    QTest::newRow("upper case as typed")
        << int(GridColumnKind::UpperCase) << "1/2/2020" << us << "1/2/2020";
    QTest::newRow("grouping and two decimals") << number << "1234567.891" << us << "1,234,567.89";
    QTest::newRow("typed point, German region") << number << "1234.5" << german << "1.234,50";
    QTest::newRow("German text read back") << number << "1.234,50" << german << "1.234,50";
    QTest::newRow("US text read back") << unsignedNumber << "1,234.50" << us << "1,234.50";
    QTest::newRow("leading point") << unsignedNumber << ".5" << us << "0.50";
    QTest::newRow("trailing point") << unsignedNumber << "12." << us << "12.00";
    QTest::newRow("lone plus") << unsignedNumber << "+" << us << "+";
    QTest::newRow("lone minus") << number << "-" << us << "-";
    QTest::newRow("blank") << number << "" << us << "";
    // Text that does not parse (two points, "inf", a lone sign, a blank) is stored as typed.
    QTest::newRow("two points (pasted)") << number << "1.2.3" << us << "1.2.3";
    QTest::newRow("no infinity") << number << "inf" << us << "inf";
    QTest::newRow("date padded") << date << "3/7/2012" << us << "03/07/2012";
    QTest::newRow("date already padded") << date << "03/07/2012" << us << "03/07/2012";
    // Two-digit years: 29 becomes 2029, 30 becomes 1930.
    QTest::newRow("two-digit year, this century") << date << "1/2/29" << us << "01/02/2029";
    QTest::newRow("two-digit year, last century") << date << "1/2/30" << us << "01/02/1930";
    // Day 30 of February is no date, so the text is kept as typed.
    QTest::newRow("no such day") << date << "2/30/2012" << us << "2/30/2012";
    QTest::newRow("no year") << date << "3/7" << us << "3/7";
}

void tst_ctlGrid::storedTextByKind() {
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QLocale, regional);
    QFETCH(QString, stored);
    // gridColumnKind turns the raw int into a kind, so these cases use no widget at all.
    QCOMPARE(controls::storedText(controls::gridColumnKind(kind), typed, regional), stored);
}

void tst_ctlGrid::keysByRule_data() {
    QTest::addColumn<int>("kind"); // -1: the charge grid's quantity (points unlimited)
    // kept is the editor text before the key; typed is the key; passed is the text filterTyped
    // lets through.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("passed"); // "<dropped>" when refused
    QTest::newRow("letter to capital") << 1 << ""
                                       << "m"
                                       << "M";
    QTest::newRow("text takes anything") << 0 << ""
                                         << "%"
                                         << "%";
    QTest::newRow("minus in kind 2") << 2 << ""
                                     << "-"
                                     << "-";
    QTest::newRow("minus refused in kind 3") << 3 << ""
                                             << "-"
                                             << "<dropped>";
    QTest::newRow("letter refused in kind 3") << 3 << ""
                                              << "a"
                                              << "<dropped>";
    // "12" has no point yet, so the first one passes; with "12.5" kept the second is refused.
    QTest::newRow("first point") << 3 << "12"
                                 << "."
                                 << ".";
    QTest::newRow("second point refused") << 3 << "12.5"
                                          << "."
                                          << "<dropped>";
    // The quantity rule has onePoint false, so a point passes even after one is already kept.
    QTest::newRow("quantity takes a second point") << -1 << "12.5"
                                                   << "."
                                                   << ".";
    QTest::newRow("slash in a date") << 4 << "3"
                                     << "/"
                                     << "/";
    QTest::newRow("point refused in a date") << 4 << "3"
                                             << "."
                                             << "<dropped>";
    // A space passes even in a date column.
    QTest::newRow("blank always passes") << 4 << ""
                                         << " "
                                         << " ";
    // Backspace, as "\b", passes even in kind 3, which drops minus and letters.
    QTest::newRow("Backspace always passes") << 3 << ""
                                             << "\b"
                                             << "\b";
}

void tst_ctlGrid::keysByRule() {
    QFETCH(int, kind);
    QFETCH(QString, kept);
    QFETCH(QString, typed);
    QFETCH(QString, passed);
    // UnsignedNumber keys, no upper-casing, and no one-point limit.
    const controls::KeyRule quantity{
        .accepted = controls::kUnsignedNumberKeys, .upperCase = false, .onePoint = false};
    const controls::KeyRule rule =
        kind < 0 ? quantity : controls::keyRule(controls::gridColumnKind(kind));
    // value_or maps an empty result to "<dropped>", so refusals compare as plain text.
    QCOMPARE(controls::filterTyped(rule, typed, kept).value_or("<dropped>"), passed);
}

// QTEST_MAIN builds the QApplication the widget tests need and runs every slot of tst_ctlGrid.
QTEST_MAIN(tst_ctlGrid)
#include "tst_ctlgrid.moc"
