/*
 * Exercises the grid control through its own calls and through the Qt model and header views it
 * exposes, checking that both views of a cell agree. Grid coordinates count the fixed heading row
 * and column, so grid cell (r, c) is model index (r-1, c-1), row 0 is horizontal header data and
 * column 0 is vertical header data. Each test builds a fresh grid, usually filled so every cell
 * reads its own coordinates, then changes its shape, styles, binding or current cell and compares
 * texts, model counts, header sizes or signal spies. Tests that need real layout, keys or mouse
 * clicks show the grid and wait for it to be exposed first.
 */
#include "src/controls/FlexGrid.h"
#include "src/data/Recordset.h"
#include "src/ui/Units.h"
#include "tests/support/ModalDriver.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using controls::FlexGrid;

namespace {

// A grid of `rows` x `cols` whose every cell reads "r,c".
void fill(FlexGrid& grid, int rows, int cols) {
    // Rows and columns are sized before any write, because setTextMatrix refuses cells outside the
    // grid.
    grid.setRows(rows);
    grid.setCols(cols);
    // Row 0 and column 0 are written too, so headings carry their coordinates; a 4 x 3 fill gives
    // the heading "0,2" and the row heading "3,0".
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, QString("%1,%2").arg(r).arg(c));
}

// Collects one grid column top to bottom, heading row included, so element 0 of the list is always
// the heading text.
QStringList column(const FlexGrid& grid, int col) {
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r)
        texts << grid.textMatrix(r, col);
    return texts;
}

// Builds a static, read-only recordset from an in-memory result, so bind is tested without running
// any query.
data::Recordset records(const QStringList& columns, const QList<server::Row>& rows) {
    server::Result result;
    result.columns = columns;
    result.rows = rows;
    return data::Recordset(nullptr, result, data::adOpenStatic, data::adLockReadOnly);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies rows for the slot of the same
// name without the suffix, which QTest runs once per row.
class tst_FlexGrid : public QObject {
    Q_OBJECT

private slots:
    void startsAsTheListGridDoes();
    void textMatrixAddressesFixedCellsToo();
    void cellsOutsideTheGridAreRefused();
    void setRowsKeepsTexts_data();
    void setRowsKeepsTexts();
    void setColsKeepsTexts();
    void rewritingACellKeepsItsNeighbours_data();
    void rewritingACellKeepsItsNeighbours();
    void insertAndRemoveRows_data();
    void insertAndRemoveRows();
    void clearRowsKeepsHeadings();
    void formatStringSetsHeadingsAndAlignment();
    void colWidthIsInTwips();
    void headingsAreNeverCut();
    void aGridCanAskForAllItsColumns();
    void bindShowsFieldNamesAndRecords();
    void bindAnEmptyResult();
    void currentCellChangedFromCodeAndKeys();
    void currentCellFollowsShrinkingGrid();
    void enterIsReported();
    void gridNeverEdits();
    void cellRectOfDataAndHeadings();
    void scrollingIsReported();
    void redrawOffDefersPainting();
    void cellStyles();
    void bindsAHundredThousandRows();
};

// A default grid is 2 x 2 with one fixed row and one fixed column, leaving one data cell, which is
// current at (1, 1).
void tst_FlexGrid::startsAsTheListGridDoes() {
    FlexGrid grid;
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.fixedCols(), 1);
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.col(), 1);
    // The fixed row and column are the header views; the data cells the model's items.
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(grid.model()->columnCount(), 1);
}

void tst_FlexGrid::textMatrixAddressesFixedCellsToo() {
    FlexGrid grid;
    fill(grid, 4, 3);
    QCOMPARE(grid.textMatrix(0, 2), QString("0,2"));
    QCOMPARE(grid.textMatrix(3, 0), QString("3,0"));
    QCOMPARE(grid.textMatrix(3, 2), QString("3,2"));
    // What the view shows for each part.
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("0,2"));
    QCOMPARE(grid.model()->headerData(2, Qt::Vertical).toString(), QString("3,0"));
    QCOMPARE(grid.model()->index(2, 1).data().toString(), QString("3,2"));
}

void tst_FlexGrid::cellsOutsideTheGridAreRefused() {
    FlexGrid grid;
    fill(grid, 3, 3);
    // Each refused access must log one warning matching the pattern; ignoreMessage is armed before
    // each call because each arming covers a single message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the grid"));
    // Row 3 is one past the last row of a 3-row grid; the write must neither store anything nor
    // grow the grid.
    grid.setTextMatrix(3, 0, "x");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the grid"));
    // Reading out of range gives an empty string, and the grid keeps its size.
    QCOMPARE(grid.textMatrix(0, 3), QString());
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.cols(), 3);
}

void tst_FlexGrid::setRowsKeepsTexts_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("firstColumn");
    // Shrinking to 2 keeps the heading and row 1, so column 1 reads "0,1" then "1,1".
    QTest::newRow("fewer") << 2 << QStringList{"0,1", "1,1"};
    // Growing to 6 keeps rows 0 to 3 and adds two empty rows.
    QTest::newRow("more") << 6 << QStringList{"0,1", "1,1", "2,1", "3,1", "", ""};
    // One row leaves only the heading row and no data row in the model.
    QTest::newRow("only the headings") << 1 << QStringList{"0,1"};
}

void tst_FlexGrid::setRowsKeepsTexts() {
    QFETCH(int, rows);
    QFETCH(QStringList, firstColumn);
    FlexGrid grid;
    fill(grid, 4, 3);
    grid.setRows(rows);
    QCOMPARE(grid.rows(), rows);
    // The model holds data rows only, one fewer than rows().
    QCOMPARE(grid.model()->rowCount(), rows - 1);
    QCOMPARE(column(grid, 1), firstColumn);
    // Rows that come back are empty, not the ones that went.
    grid.setRows(4);
    // After shrinking to 2 or 1, row 3 comes back empty; only the case that grew to 6, and never
    // dropped it, still reads "3,1".
    QCOMPARE(grid.textMatrix(3, 1), rows >= 4 ? QString("3,1") : QString());
}

void tst_FlexGrid::setColsKeepsTexts() {
    FlexGrid grid;
    fill(grid, 3, 4);
    // Two grid columns leave one model column besides the fixed column.
    grid.setCols(2);
    QCOMPARE(grid.model()->columnCount(), 1);
    // Column 1 survived the shrink and keeps its text; columns 3 and 4 come back empty, heading
    // row included.
    grid.setCols(5);
    QCOMPARE(grid.textMatrix(2, 1), QString("2,1"));
    QCOMPARE(grid.textMatrix(2, 3), QString());
    QCOMPARE(grid.textMatrix(0, 4), QString());
}

// A row keeps its cells in one text: a cell written longer, shorter or empty
// must leave every other cell of the row as it was.
void tst_FlexGrid::rewritingACellKeepsItsNeighbours_data() {
    QTest::addColumn<QStringList>("writes"); // "col=text", in order
    QTest::addColumn<QStringList>("expected"); // columns 0..3 of row 1
    QTest::newRow("first cell longer") << QStringList{"0=abcdef"}
                                       << QStringList{"abcdef", "1,1", "1,2", "1,3"};
    QTest::newRow("middle cell emptied")
        << QStringList{"2="} << QStringList{"1,0", "1,1", "", "1,3"};
    // A short value and then a long one make the row's text shrink and grow again in its last
    // cell.
    QTest::newRow("last cell shorter then longer")
        << QStringList{"3=x", "3=SANTOS, MARIA"}
        << QStringList{"1,0", "1,1", "1,2", "SANTOS, MARIA"};
    // Accented letters and a character taking two UTF-16 units make a cell's length in characters,
    // code units and bytes all differ.
    QTest::newRow("emptied then written again, letters outside ASCII")
        << QStringList{"1=", "2=", "1=PEÑA", "2=ĞÜL 😀"}
        << QStringList{"1,0", "PEÑA", "ĞÜL 😀", "1,3"};
}

void tst_FlexGrid::rewritingACellKeepsItsNeighbours() {
    QFETCH(QStringList, writes);
    QFETCH(QStringList, expected);
    FlexGrid grid;
    fill(grid, 3, 4);
    for (const QString& write : writes) {
        // Each write is split at its first '='; the text after it may be empty, as in "2=", which
        // empties column 2.
        const qsizetype eq = write.indexOf('=');
        // For "3=x" the column is 3 and the text is "x".
        grid.setTextMatrix(1, write.left(eq).toInt(), write.mid(eq + 1));
    }
    QStringList row;
    for (int c = 0; c < 4; ++c)
        row << grid.textMatrix(1, c);
    QCOMPARE(row, expected);
    // The rows around it are untouched.
    QCOMPARE(grid.textMatrix(0, 3), QString("0,3"));
    QCOMPARE(grid.textMatrix(2, 0), QString("2,0"));
}

void tst_FlexGrid::insertAndRemoveRows_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("firstColumn");
    // add appends one empty row after the last; the row value is not used for it.
    QTest::newRow("add") << "add" << -1 << QStringList{"0,1", "1,1", "2,1", ""};
    // Inserting at 2 pushes the old row 2 down to 3, so "2,1" ends up last.
    QTest::newRow("insert in the middle") << "insert" << 2 << QStringList{"0,1", "1,1", "", "2,1"};
    // Inserting at rows(), here 3, appends just as add does.
    QTest::newRow("insert after the last") << "insert" << 3 << QStringList{"0,1", "1,1", "2,1", ""};
    // Removing row 1 closes the gap: the old row 2 becomes row 1.
    QTest::newRow("remove the first data row") << "remove" << 1 << QStringList{"0,1", "2,1"};
    QTest::newRow("remove the last") << "remove" << 2 << QStringList{"0,1", "1,1"};
}

void tst_FlexGrid::insertAndRemoveRows() {
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QStringList, firstColumn);
    FlexGrid grid;
    fill(grid, 3, 2);
    if (action == "add")
        grid.addRow();
    else if (action == "insert")
        grid.insertRow(row);
    else
        grid.removeRow(row);
    QCOMPARE(column(grid, 1), firstColumn);
    // The model row count stays the grid's row count minus the heading row, and fixedRows stays 1
    // after each change.
    QCOMPARE(grid.model()->rowCount(), firstColumn.size() - 1);
    QCOMPARE(grid.fixedRows(), 1);
}

void tst_FlexGrid::clearRowsKeepsHeadings() {
    FlexGrid grid;
    fill(grid, 5, 3);
    // A bold cell set before clearing checks that clearRows drops styles along with texts.
    grid.setCellBold(2, 1, true);
    // Without an argument clearRows leaves the heading row plus one empty data row, keeps the
    // column count and empties the fixed column of that row too.
    grid.clearRows();
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(column(grid, 1), (QStringList{"0,1", ""}));
    QCOMPARE(grid.textMatrix(1, 0), QString());
    // Model index (0, 0), the only data cell left, has no font role: the bold style went with the
    // rows.
    QVERIFY(!grid.model()->index(0, 0).data(Qt::FontRole).isValid());

    fill(grid, 5, 3);
    // clearRows(1) keeps the heading row alone, so the model has no data row while the headings
    // keep their texts.
    grid.clearRows(1);
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.textMatrix(0, 2), QString("0,2"));
}

void tst_FlexGrid::formatStringSetsHeadingsAndAlignment() {
    FlexGrid grid;
    grid.setRows(3);
    // The string starts with '|', so column 0 gets an empty heading; each following field names
    // one column, and a leading '<', '^' or '>' sets left, centred or right alignment without
    // becoming part of the heading. Five fields give five columns.
    grid.setFormatString("|<Last Name|^Adm. Date|>Amount|Plain");
    QCOMPARE(grid.cols(), 5);
    QCOMPARE(grid.textMatrix(0, 0), QString());
    QCOMPARE(grid.textMatrix(0, 1), QString("Last Name"));
    QCOMPARE(grid.textMatrix(0, 2), QString("Adm. Date"));
    QCOMPARE(grid.textMatrix(0, 3), QString("Amount"));
    QCOMPARE(grid.textMatrix(0, 4), QString("Plain"));
    // Reads a data column's horizontal alignment: grid column col is model column col - 1, and the
    // mask drops vertical flags.
    const auto alignment = [&](int col) {
        return Qt::Alignment(
            grid.model()->index(0, col - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignHorizontal_Mask);
    };
    const auto headingAlignment = [&](int col) {
        return Qt::Alignment(grid.model()
                                 ->headerData(col - 1, Qt::Horizontal, Qt::TextAlignmentRole)
                                 .value<Qt::Alignment>() &
                             Qt::AlignHorizontal_Mask);
    };
    QCOMPARE(alignment(1), Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(alignment(2), Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(alignment(3), Qt::Alignment(Qt::AlignRight));
    // A field with no marker still comes out left-aligned.
    QCOMPARE(alignment(4), Qt::Alignment(Qt::AlignLeft));
    // Headings follow the markers too, read from the horizontal header.
    QCOMPARE(headingAlignment(2), Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(headingAlignment(3), Qt::Alignment(Qt::AlignRight));
    // A heading is never cut: its column is at least as wide as its text.
    QVERIFY(grid.horizontalHeader()->sectionSize(0) >=
            grid.fontMetrics().horizontalAdvance("Last Name"));
}

void tst_FlexGrid::colWidthIsInTwips() {
    FlexGrid grid;
    grid.setCols(4);
    // Column 0 is the fixed column, so its width shows as the vertical header's width; grid column
    // 1 is horizontal section 0.
    grid.setColWidth(0, 200);
    grid.setColWidth(1, 2000);
    // A width of 0 hides the column: its section is 0 pixels and colWidth reports 0 back.
    grid.setColWidth(2, 0);
    QCOMPARE(grid.colWidth(1), 2000);
    QCOMPARE(grid.colWidth(2), 0);
    // Expected sizes go through the same ui::twips conversion instead of hard-coded pixels.
    QCOMPARE(grid.horizontalHeader()->sectionSize(0), ui::twips(2000));
    QCOMPARE(grid.horizontalHeader()->sectionSize(1), 0);
    QCOMPARE(grid.verticalHeader()->width(), ui::twips(200));
    // Widths stay with their columns when more columns come.
    grid.setCols(6);
    QCOMPARE(grid.horizontalHeader()->sectionSize(0), ui::twips(2000));
    QCOMPARE(grid.horizontalHeader()->sectionSize(1), 0);
}

// Widths are given for the system's own font; in a wider one a heading
// still shows whole, while a column the window hides stays hidden.
void tst_FlexGrid::headingsAreNeverCut() {
    FlexGrid grid;
    QFont wide = grid.font();
    // The font is made 1.6 times larger on the grid and on its top header, so heading texts
    // measure wider than their given widths.
    wide.setPointSizeF(wide.pointSizeF() * 1.6);
    grid.setFont(wide);
    grid.horizontalHeader()->setFont(wide);
    grid.setFormatString("|Department|Code|Hidden|Gone");
    // Widths per grid column: 200 for the fixed column, 1000 for the two data columns, then 1 and
    // 0 for the columns meant to stay hidden.
    const QList<int> widths{200, 1000, 1000, 1, 0};
    for (int c = 0; c < 5; ++c)
        grid.setColWidth(c, widths[c]);
    QHeaderView* top = grid.horizontalHeader();
    // Section 0 is grid column 1: it must grow past its 1000 twips to fit its heading.
    QVERIFY(top->sectionSize(0) > ui::twips(1000));
    QVERIFY(top->sectionSize(0) >= top->fontMetrics().horizontalAdvance("Department"));
    // Section 1 gets 1000 twips or the header's own size hint, whichever is larger.
    QCOMPARE(top->sectionSize(1), std::max(ui::twips(1000), top->sectionSizeHint(1)));
    // A 1-twip column stays at most one pixel wide; it is not widened for its heading.
    QVERIFY(top->sectionSize(2) <= 1);
    // A width of 0 stays exactly 0.
    QCOMPARE(top->sectionSize(3), 0);
    QCOMPARE(grid.colWidth(1), 1000); // the width as given is kept
    // A heading written later widens its column too.
    grid.setTextMatrix(0, 2, "Quantity ordered");
    QVERIFY(top->sectionSize(1) >= top->fontMetrics().horizontalAdvance("Quantity ordered"));
}

void tst_FlexGrid::aGridCanAskForAllItsColumns() {
    FlexGrid grid;
    grid.setFormatString("|Name|Exam|Date");
    for (int c = 1; c < 4; ++c)
        grid.setColWidth(c, 3000);
    // Pixel width of the three data columns at 3000 twips each.
    const int columns = 3 * ui::twips(3000);
    // By default the minimum width stays below the columns' sum; once asked for all columns it
    // must exceed it.
    QVERIFY(grid.minimumWidth() < columns);
    grid.setShowsAllColumns(true);
    QVERIFY(grid.minimumWidth() > columns);
    // Widening a column later raises the minimum width by at least the 1000 added twips.
    grid.setColWidth(3, 4000);
    QVERIFY(grid.minimumWidth() > columns + ui::twips(1000));
}

void tst_FlexGrid::bindShowsFieldNamesAndRecords() {
    FlexGrid grid;
    // Five headings are set first so the test shows bind replacing them: three fields give three
    // data columns plus the fixed one.
    grid.setFormatString("|A|B|C|D|E");
    // The rows hold a null value, a missing field and a null string of a set type, each of which
    // must read as an empty cell, and a number that must read as its decimal text.
    grid.bind(records({"IdNum", "LastName", "MiddleName"},
                      {{"1001", "SANTOS", QVariant()},
                       {"1002", QVariant(), "LUZ"},
                       {42, "O'BRIEN", QVariant(QMetaType(QMetaType::QString))}}));
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.cols(), 4);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.fixedCols(), 1);
    QCOMPARE(grid.textMatrix(0, 0), QString());
    QCOMPARE(grid.textMatrix(0, 1), QString("IdNum"));
    QCOMPARE(grid.textMatrix(0, 3), QString("MiddleName"));
    QCOMPARE(grid.textMatrix(1, 3), QString());
    QCOMPARE(grid.textMatrix(2, 2), QString());
    QCOMPARE(grid.textMatrix(2, 3), QString("LUZ"));
    QCOMPARE(grid.textMatrix(3, 1), QString("42"));
    QCOMPARE(grid.textMatrix(3, 2), QString("O'BRIEN"));
    QCOMPARE(grid.textMatrix(3, 3), QString());
    // The fixed column is empty in every row, heading row included.
    QCOMPARE(column(grid, 0), (QStringList{"", "", "", ""}));
}

void tst_FlexGrid::bindAnEmptyResult() {
    FlexGrid grid;
    fill(grid, 5, 3);
    // An empty result keeps its field names as headings but leaves only the heading row, dropping
    // the five rows filled before.
    grid.bind(records({"HospNum", "LastName"}, {}));
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.textMatrix(0, 2), QString("LastName"));
    // A closed result set shows nothing.
    grid.bind(data::Recordset());
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.cols(), 1);
}

void tst_FlexGrid::currentCellChangedFromCodeAndKeys() {
    FlexGrid grid;
    fill(grid, 5, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The signal carries the new row and column in grid coordinates, fixed row and column counted.
    QSignalSpy changed(&grid, &FlexGrid::currentCellChanged);

    grid.setRow(3);
    QCOMPARE(grid.row(), 3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst(), (QVariantList{3, 1}));
    // Grid row 3 is model row 2, and that whole row is selected.
    QCOMPARE(grid.currentIndex(), grid.model()->index(2, 0));
    QVERIFY(grid.selectionModel()->isRowSelected(2, {}));

    grid.setCol(2);
    QCOMPARE(changed.takeFirst(), (QVariantList{3, 2}));
    grid.setRow(3); // no change, no signal
    QCOMPARE(changed.size(), 0);

    grid.setFocus();
    // Arrow keys move through the view's own navigation, yet raise the same signal in grid
    // coordinates.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.row(), 4);
    QCOMPARE(changed.takeFirst(), (QVariantList{4, 2}));
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(changed.takeFirst(), (QVariantList{3, 2}));

    // The heading row may be made current from code; nothing is selected then.
    grid.setRow(0);
    QCOMPARE(grid.row(), 0);
    QCOMPARE(changed.takeFirst(), (QVariantList{0, 2}));
    QVERIFY(!grid.selectionModel()->hasSelection());

    // A click on a cell makes it current.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(1, 0)).center());
    // The clicked model index (1, 0) reads back as grid row 2, column 1.
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.col(), 1);
}

void tst_FlexGrid::currentCellFollowsShrinkingGrid() {
    FlexGrid grid;
    fill(grid, 6, 3);
    // Row 5 is the last of six; cutting to 3 rows moves the current row to the new last row, 2,
    // and the view's current index to model row 1.
    grid.setRow(5);
    grid.setRows(3);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.currentIndex(), grid.model()->index(1, 0));
    // clearRows(2) keeps the heading and one data row, so row 1 becomes current.
    grid.clearRows(2);
    QCOMPARE(grid.row(), 1);
    // Only the heading row is left: Row can only be the heading row.
    grid.setRows(1);
    QCOMPARE(grid.row(), 0);
    // With no data row there is no model index to make current.
    QVERIFY(!grid.currentIndex().isValid());
}

void tst_FlexGrid::enterIsReported() {
    FlexGrid grid;
    fill(grid, 3, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy enter(&grid, &FlexGrid::enterPressed);
    grid.setFocus();
    // Return and keypad Enter both count, Enter being sent with the keypad modifier.
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(enter.size(), 2);
}

void tst_FlexGrid::gridNeverEdits() {
    FlexGrid grid;
    fill(grid, 3, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex cell = grid.model()->index(0, 0);
    // The model gives no editable flag, so no editor can open on a cell.
    QVERIFY(!(grid.model()->flags(cell) & Qt::ItemIsEditable));
    QSignalSpy doubleClicked(&grid, &FlexGrid::cellDoubleClicked);
    // A double click is a click followed by the double click itself.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    // Only the double click is reported, once, as grid cell (1, 1) for model index (0, 0).
    QCOMPARE(doubleClicked.size(), 1);
    QCOMPARE(doubleClicked.first(), (QVariantList{1, 1}));
    // F2 and typing leave the text unchanged, and no line edit is created anywhere in the grid.
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(&grid, "abc");
    QCOMPARE(grid.textMatrix(1, 1), QString("1,1"));
    QCOMPARE(grid.findChildren<QLineEdit*>().size(), 0);
}

void tst_FlexGrid::cellRectOfDataAndHeadings() {
    FlexGrid grid;
    // Two hundred rows in a 200-pixel-high window leave the last row out of view at first.
    fill(grid, 200, 3);
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 1500);
    grid.setColWidth(2, 1500);
    // The window is 4000 twips wide, more than the 300 + 1500 + 1500 twips of columns, so only
    // rows overflow.
    grid.resize(ui::twips(4000), 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // cellRect answers in the grid widget's own coordinates for heading, fixed and data cells
    // alike.
    const QRect heading = grid.cellRect(0, 1);
    const QRect first = grid.cellRect(1, 1);
    const QRect beside = grid.cellRect(1, 2);
    const QRect fixed = grid.cellRect(1, 0);
    QVERIFY(!heading.isEmpty());
    QCOMPARE(heading.width(), ui::twips(1500));
    QCOMPARE(first.left(), heading.left());
    QVERIFY(first.top() >= heading.bottom());
    // Neighbouring cells share an edge: the next column starts at left plus width.
    QCOMPARE(beside.left(), first.left() + first.width());
    QCOMPARE(fixed.top(), first.top());
    QCOMPARE(fixed.width(), ui::twips(300));
    // The fixed column lies wholly left of the data cells.
    QVERIFY(fixed.right() < first.left());
    QVERIFY(grid.rect().contains(first));
    QVERIFY(grid.rowIsVisible(1));
    QVERIFY(!grid.rowIsVisible(199));
    // A row out of view gives an empty rectangle, and rowIsVisible says false for it.
    QVERIFY(grid.cellRect(199, 1).isEmpty());

    // Scrolled to the end, the last row shows and the headings stay where they were.
    grid.scrollToBottom();
    QVERIFY(grid.rowIsVisible(199));
    QVERIFY(!grid.rowIsVisible(1));
    QVERIFY(grid.cellRect(1, 1).isEmpty());
    // The heading row does not scroll, so its rectangle is the same as before.
    QCOMPARE(grid.cellRect(0, 1), heading);
    QVERIFY(grid.rowIsVisible(0));
}

void tst_FlexGrid::scrollingIsReported() {
    FlexGrid grid;
    fill(grid, 500, 2);
    // A small window over 500 rows means the view has to scroll to reach row 400.
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy scrolled(&grid, &FlexGrid::scrolled);
    grid.setRow(400);
    grid.scrollTo(grid.currentIndex());
    QVERIFY(scrolled.size() > 0);
}

void tst_FlexGrid::redrawOffDefersPainting() {
    FlexGrid grid;
    fill(grid, 3, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // dataChanged on the model shows when the view is told to repaint.
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setRedraw(false);
    QVERIFY(!grid.viewport()->updatesEnabled());
    // With redraw off the writes are stored at once, as textMatrix reads back, but the model emits
    // nothing yet.
    for (int r = 1; r < 3; ++r)
        grid.setTextMatrix(r, 1, "new");
    QCOMPARE(changed.size(), 0);
    QCOMPARE(grid.textMatrix(2, 1), QString("new"));
    grid.setRedraw(true);
    QVERIFY(grid.viewport()->updatesEnabled());
    // Turning redraw on again emits the held changes, and the model then reads the new text.
    QVERIFY(changed.size() >= 1);
    QCOMPARE(grid.model()->index(1, 0).data().toString(), QString("new"));
}

void tst_FlexGrid::cellStyles() {
    FlexGrid grid;
    fill(grid, 3, 3);
    // Styles are set in grid coordinates and read through model roles: (1, 1) is model (0, 0), (1,
    // 2) is (0, 1) and (2, 1) is (1, 0).
    grid.setCellBackColor(1, 1, Qt::yellow);
    grid.setCellForeColor(1, 2, Qt::red);
    grid.setCellBold(2, 1, true);
    // A bold heading cell shows in the horizontal header's font role.
    grid.setCellBold(0, 1, true);
    const QAbstractItemModel* m = grid.model();
    QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    QCOMPARE(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(m->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    // A cell with no style gives no font at all, not a default one.
    QVERIFY(!m->index(1, 1).data(Qt::FontRole).isValid());
    QVERIFY(m->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Styles move with their rows.
    grid.insertRow(1);
    QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
}

void tst_FlexGrid::bindsAHundredThousandRows() {
    QList<server::Row> rows;
    // A hundred thousand rows of four fields, one of them null, make a large bind.
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows.append({QString::number(i), "LAST" + QString::number(i), QVariant(), "2025-01-01"});
    const data::Recordset many = records({"IdNum", "LastName", "FirstName", "AdmDate"}, rows);
    FlexGrid grid;
    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // How fast this is, is measured in bench/ (binding 100 000 rows).
    grid.setRedraw(false);
    grid.bind(many);
    grid.setRedraw(true);
    // The last row is 100000, one more than the last record index, because of the heading row.
    grid.setRow(grid.rows() - 1);
    grid.scrollTo(grid.currentIndex());
    // Lets pending layout and scroll events run before visibility is checked.
    QCoreApplication::processEvents();
    QCOMPARE(grid.rows(), 100001);
    // Grid column 2 holds the second field, so the last row reads the text built for record 99999.
    QCOMPARE(grid.textMatrix(100000, 2), QString("LAST99999"));
    QVERIFY(grid.rowIsVisible(100000));
    // Saves a picture of the grid for viewing; its return value is not checked here.
    testsupport::savePicture(&grid, "flexgrid_100000");
}

QTEST_MAIN(tst_FlexGrid)
#include "tst_flexgrid.moc"
