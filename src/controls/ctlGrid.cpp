/*
 * Lays a one-line editor, plus a button in browse columns, over the current FlexGrid cell and
 * stores what is typed back into the grid. Event filters drive it: a key or keyboard focus on the
 * grid runs gridClicked, which performs any pending advance and then ShowEntry. Enter, or the
 * editor losing the focus, runs validateEntry, which asks the host through ValidateEntry and
 * stores the text with SetText. m_entryRow and m_entryCol mark the open entry (-1 when none), and
 * m_movingFocus marks the control's own focus moves so the filters ignore them.
 */
#include "src/controls/ctlGrid.h"

#include "src/controls/FlexGrid.h"
#include "src/ui/Units.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace controls {

namespace {

// The browse button's own width.
constexpr int kBrowseWidthTwips = 300;

// Focus that comes and goes with another window (a message box, a list's
// popup) is no move of the user's within this one.
bool windowFocusReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool modifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool enterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ctlGrid::ctlGrid(QWidget* parent)
    : QWidget(parent)
    , m_grid(new FlexGrid(this))
    , m_editor(new QLineEdit(this))
    , m_browse(new QPushButton(QStringLiteral("..."), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Focus given to the control lands on the grid, where the grid's FocusIn filter can open the
    // editor.
    setFocusProxy(m_grid);
    m_grid->setObjectName(QStringLiteral("grdGrid"));

    m_editor->setObjectName(QStringLiteral("txtEntry"));
    m_editor->setFrame(false);
    QFont editorFont(QStringLiteral("Verdana"));
    editorFont.setPointSizeF(8.25);
    editorFont.setBold(true);
    m_editor->setFont(editorFont);
    // The editor takes the tooltip colours, so the open entry stands apart from the grid's cells.
    QPalette tip = m_editor->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    m_editor->setPalette(tip);
    m_editor->hide();

    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    QFont browseFont(QStringLiteral("Arial"));
    browseFont.setPointSize(9);
    browseFont.setBold(true);
    m_browse->setFont(browseFont);
    // Pressing it leaves the focus, and so the entry, in the editor.
    m_browse->setFocusPolicy(Qt::NoFocus);
    m_browse->setAutoDefault(false);
    m_browse->setFixedWidth(ui::twips(kBrowseWidthTwips));
    m_browse->hide();

    m_editor->installEventFilter(this);
    m_grid->installEventFilter(this);
    // Mouse presses arrive at the viewport, not the grid widget, so the viewport needs its own
    // filter to swallow clicks while a cancelled entry holds the focus.
    m_grid->viewport()->installEventFilter(this);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // ShowEntry emits EnterCell and FocusEntry again and reopens the editor on the current
        // cell. If the host left the editor empty, the cell's stored text comes back instead.
        emit Browse();
        // What the host put into the editor is the entry to go on with.
        ShowEntry(m_editor->text());
    });
    connect(m_grid, &FlexGrid::cellClicked, this, [this] { gridClicked(); });
    // The placed editor no longer matches its cell after a scroll. hideEditor drops the entry
    // without validating, so the typed text is not stored.
    connect(m_grid, &FlexGrid::scrolled, this, [this] { hideEditor(); });

    // Sizes the rules to the grid's starting column count.
    syncColumnRules();
}

ctlGrid::~ctlGrid() = default;

// ---- the grid's shape ---------------------------------------------------

int ctlGrid::Cols() const {
    return m_grid->cols();
}

void ctlGrid::setCols(int cols) {
    // An entry on a column about to vanish is closed first. With no entry, m_entryCol is -1 and
    // the test is false for any cols of zero or more.
    if (m_entryCol >= cols)
        hideEditor();
    m_grid->setCols(cols);
    // Resizing keeps the rules of the remaining columns; new columns get default rules.
    syncColumnRules();
}

int ctlGrid::Rows() const {
    return m_grid->rows();
}

void ctlGrid::setRows(int rows) {
    if (m_entryRow >= rows)
        hideEditor();
    m_grid->setRows(rows);
}

int ctlGrid::Row() const {
    return m_grid->row();
}

void ctlGrid::setRow(int row) {
    m_grid->setRow(row);
}

int ctlGrid::Col() const {
    return m_grid->col();
}

void ctlGrid::setCol(int col) {
    m_grid->setCol(col);
}

QString ctlGrid::TextEntry() const {
    return m_editor->text();
}

void ctlGrid::setTextEntry(const QString& text) {
    m_editor->setText(text);
}

void ctlGrid::setFormatString(const QString& format) {
    // The format may change the column count, so any open entry is closed unconditionally.
    hideEditor();
    m_formatString = format;
    m_grid->setFormatString(format);
    syncColumnRules();
}

int ctlGrid::CellHeight() const {
    const int row = Row();
    // Fixed rows share the header height evenly: a 40-pixel header over 2 fixed rows gives 20.
    // Other rows are model rows offset by the fixed count.
    if (row < m_grid->fixedRows())
        return m_grid->horizontalHeader()->height() / std::max(1, m_grid->fixedRows());
    return m_grid->rowHeight(row - m_grid->fixedRows());
}

int ctlGrid::ColPos(int index) const {
    const int fixed = m_grid->fixedCols();
    // Non-fixed columns are placed by the view. Fixed ones add up the twip widths of the columns
    // before them, starting at the vertical header's left edge.
    if (index >= fixed)
        return m_grid->viewport()
            ->mapTo(this, QPoint(m_grid->columnViewportPosition(index - fixed), 0))
            .x();
    int left = m_grid->verticalHeader()->mapTo(this, QPoint(0, 0)).x();
    for (int c = 0; c < index; ++c)
        left += ui::twips(m_grid->colWidth(c));
    return left;
}

int ctlGrid::RowPos(int index) const {
    const int fixed = m_grid->fixedRows();
    if (index >= fixed)
        return m_grid->viewport()
            ->mapTo(this, QPoint(0, m_grid->rowViewportPosition(index - fixed)))
            .y();
    // The even split from CellHeight: with 2 fixed rows in a 40-pixel header, row 1 starts 20
    // pixels below the header's top.
    const int headingHeight = m_grid->horizontalHeader()->height() / std::max(1, fixed);
    return m_grid->horizontalHeader()->mapTo(this, QPoint(0, 0)).y() + index * headingHeight;
}

bool ctlGrid::RowIsVisible(int index) const {
    return m_grid->rowIsVisible(index);
}

int ctlGrid::GetColWidth(int intCol) const {
    return m_grid->colWidth(intCol);
}

void ctlGrid::SetColWidth(int intCol, int intWidth) {
    m_grid->setColWidth(intCol, intWidth);
    placeEditor();
}

QString ctlGrid::GetText(int intRow, int intCol) const {
    return m_grid->textMatrix(intRow, intCol);
}

void ctlGrid::SetText(int intRow, int intCol, const QString& strText) {
    m_grid->setTextMatrix(intRow, intCol, strText);
    // The row number overwrites column 0 even when column 0 was the cell just written, so with a
    // "#" corner, SetText(3, 0, "x") leaves "3".
    if (intRow > 0 && GetText(0, 0) == QLatin1String("#"))
        m_grid->setTextMatrix(intRow, 0, QString::number(intRow));
}

void ctlGrid::InsertRow(int index) {
    // index may equal Rows(), which appends an empty row at the end.
    if (index < m_grid->fixedRows() || index > Rows()) {
        qWarning("ctlGrid::InsertRow: row %d is outside the grid", index);
        return;
    }
    hideEditor();
    m_grid->addRow();
    // Copies go bottom-up from the old last row, so each text is moved before it is overwritten.
    // For example, with 5 rows and index 2: rows 4→5, 3→4, 2→3, then row 2 is cleared.
    for (int r = Rows() - 2; r >= index; --r)
        for (int c = 1; c < Cols(); ++c)
            m_grid->setTextMatrix(r + 1, c, GetText(r, c));
    for (int c = 1; c < Cols(); ++c)
        m_grid->setTextMatrix(index, c, QString());
}

void ctlGrid::RemoveRow(int intRow) {
    if (intRow < m_grid->fixedRows() || intRow >= Rows()) {
        qWarning("ctlGrid::RemoveRow: row %d is outside the grid", intRow);
        return;
    }
    hideEditor();
    // The last row is only emptied, so the row count never drops below the last row and column 0
    // keeps its number.
    if (intRow == Rows() - 1) {
        for (int c = 1; c < Cols(); ++c)
            m_grid->setTextMatrix(intRow, c, QString());
        return;
    }
    m_grid->removeRow(intRow);
    // Rows below the removed one moved up, so every row is numbered again from 1.
    if (GetText(0, 0) == QLatin1String("#"))
        for (int r = 1; r < Rows(); ++r)
            m_grid->setTextMatrix(r, 0, QString::number(r));
}

void ctlGrid::Refresh() {
    m_grid->viewport()->update();
}

// ---- column rules -------------------------------------------------------

void ctlGrid::syncColumnRules() {
    // A negative column count yields no rules instead of a huge size_t.
    m_columns.resize(size_t(std::max(Cols(), 0)));
}

// Setters get nullptr and a warning for a column outside the grid, and then change nothing.
ctlGrid::ColumnRules* ctlGrid::rules(int col, const char* caller) {
    if (col < 0 || col >= int(m_columns.size())) {
        qWarning("ctlGrid::%s: column %d is outside the grid", caller, col);
        return nullptr;
    }
    return &m_columns[size_t(col)];
}

const ctlGrid::ColumnRules& ctlGrid::rulesOf(int col) const {
    // Readers such as rulesOf(-1), used while no entry is open, get these defaults instead:
    // unlocked, no browse, Text kind.
    static const ColumnRules none;
    if (col < 0 || col >= int(m_columns.size()))
        return none;
    return m_columns[size_t(col)];
}

void ctlGrid::SetColumnLock(int intCol, bool blnLock) {
    if (ColumnRules* r = rules(intCol, "SetColumnLock"))
        r->locked = blnLock;
}

void ctlGrid::SetColumnBrowse(int intCol, bool blnBrowse) {
    if (ColumnRules* r = rules(intCol, "SetColumnBrowse"))
        r->browse = blnBrowse;
}

void ctlGrid::SetColumnFilter(int intCol, int intFilter) {
    if (ColumnRules* r = rules(intCol, "SetColumnFilter"))
        r->kind = gridColumnKind(intFilter);
}

void ctlGrid::ValidateBlank(int intCol, bool blnAllow) {
    if (ColumnRules* r = rules(intCol, "ValidateBlank"))
        r->validateBlank = blnAllow;
}

void ctlGrid::SetNextColumn(int index) {
    // Only non-fixed columns are accepted, since advance never lands on a fixed one.
    if (index < m_grid->fixedCols() || index >= Cols()) {
        qWarning("ctlGrid::SetNextColumn: column %d is not one the editor goes to", index);
        return;
    }
    m_nextColumn = index;
}

// ---- the editor ---------------------------------------------------------

void ctlGrid::ShowEntry(const QString& strShowText) {
    // EnterCell comes first; a cancel closes any open entry and opens nothing.
    bool cancel = false;
    emit EnterCell(cancel);
    if (cancel) {
        hideEditor();
        return;
    }
    emit FocusEntry();
    // Any entry still open is dropped unvalidated. hideEditor sets m_movingFocus while taking the
    // focus away, so editorLosesFocus returns at once.
    hideEditor();
    const int row = Row();
    const int col = Col();
    // Fixed cells and locked columns leave the editor hidden and m_entryRow at -1.
    if (row < m_grid->fixedRows() || col < m_grid->fixedCols() || rulesOf(col).locked)
        return;
    // Family and size follow the grid, while the bold weight set in the constructor stays.
    QFont font = m_editor->font();
    font.setFamily(m_grid->font().family());
    font.setPointSizeF(m_grid->font().pointSizeF());
    m_editor->setFont(font);
    // FlexGrid numbering includes fixed rows and columns; the model's does not, hence the offsets.
    const QModelIndex cell =
        m_grid->model()->index(row - m_grid->fixedRows(), col - m_grid->fixedCols());
    m_grid->scrollTo(cell);
    // Typed as the column shows it: a right-aligned amount is typed at the right.
    const auto aligned = cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // The column's horizontal alignment is kept and the vertical one is always centred:
    // AlignRight|AlignTop becomes AlignRight|AlignVCenter.
    m_editor->setAlignment((aligned & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    // The entry cell is set only after scrollTo, so a scrolled signal it raises, which runs
    // hideEditor, cannot reset it.
    m_entryRow = row;
    m_entryCol = col;
    placeEditor();
    // An empty strShowText means the cell's own text; ShowEntry cannot open an empty editor on a
    // cell that has text.
    m_editor->setText(strShowText.isEmpty() ? GetText(row, col) : strShowText);
    m_editor->show();
    m_editor->raise();
    if (rulesOf(col).browse) {
        m_browse->show();
        m_browse->raise();
    }
    // A FocusIn from here runs editorFocused, which clears m_nextColumn and selects the whole
    // text.
    m_editor->setFocus(Qt::OtherFocusReason);
}

void ctlGrid::placeEditor() {
    // Without an open entry there is nothing to place; resizes and width changes call this freely.
    if (m_entryRow < 0)
        return;
    QPushButton* button = rulesOf(m_entryCol).browse ? m_browse : nullptr;
    placeOverCell(*m_grid, m_entryRow, m_entryCol, *m_editor, button);
}

void ctlGrid::hideEditor() {
    // The entry is cleared before the focus moves, and m_movingFocus makes the editor's FocusOut
    // and the grid's FocusIn filters ignore this move.
    m_entryRow = m_entryCol = -1;
    if (m_editor->hasFocus()) {
        m_movingFocus = true;
        m_grid->setFocus(Qt::OtherFocusReason);
        m_movingFocus = false;
    }
    m_editor->hide();
    m_browse->hide();
}

bool ctlGrid::editorKey(QKeyEvent* key) {
    // Returning true keeps Enter and F1 from the line edit itself.
    if (enterKey(key->key())) {
        finishWithEnter();
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        emit KeyDownF1();
        return true;
    }
    if (m_entryCol < 0)
        return false;
    // Any other key goes to the column kind's key rule; a true result stops it from reaching the
    // editor.
    return filterKey(keyRule(rulesOf(m_entryCol).kind), *m_editor, *key);
}

void ctlGrid::editorFocused() {
    m_nextColumn = -1;
    m_editor->selectAll();
}

void ctlGrid::editorLosesFocus(Qt::FocusReason reason) {
    // Ignored: the control's own focus moves, losses while the host is inside ValidateEntry (a
    // message box it shows, say), no open entry, and focus leaving with another window.
    if (m_movingFocus || m_validating || m_entryRow < 0 || windowFocusReason(reason))
        return;
    if (!validateEntry()) {
        // Cancelled: the entry keeps the focus. A click on the grid that took
        // it is swallowed (see eventFilter), so the entry stays on its cell.
        m_movingFocus = true;
        m_editor->setFocus(Qt::OtherFocusReason);
        m_movingFocus = false;
        return;
    }
    hideEditor();
}

bool ctlGrid::validateEntry() {
    // Set while the signal runs, so a focus loss the host causes does not validate again.
    m_validating = true;
    // The first validation of the control's life clears first use; it is
    // raised like every other, so the first entry is checked as well.
    m_firstUse = false;
    bool cancel = false;
    // A blank entry skips the signal unless its column validates blanks, and is stored as it is.
    if (!m_editor->text().isEmpty() || rulesOf(m_entryCol).validateBlank)
        emit ValidateEntry(cancel);
    m_validating = false;
    // The host's handler may close the entry, for instance through setRows or InsertRow, which run
    // hideEditor; nothing is stored then.
    if (cancel || m_entryRow < 0)
        return false;
    // storedText converts the text for the column's kind. SetText also renumbers column 0 when the
    // corner reads "#".
    SetText(m_entryRow, m_entryCol, storedText(rulesOf(m_entryCol).kind, m_editor->text()));
    // Cleared before AfterValidate, so its handlers already see no open entry.
    m_entryRow = m_entryCol = -1;
    m_editor->clear();
    emit AfterValidate();
    return true;
}

void ctlGrid::finishWithEnter() {
    // Enter with no open entry, or a cancelled validation, neither moves nor opens anything.
    if (m_entryRow < 0 || !validateEntry())
        return;
    // gridClicked, called just below, clears this flag, advances and opens the editor on the new
    // cell.
    m_advancePending = true;
    hideEditor(); // the grid takes the focus
    gridClicked();
}

// ---- the grid's focus, clicks and keys ------------------------------------

void ctlGrid::gridFocused() {
    // Until the first validation, keyboard focus arriving on the grid opens the editor at once.
    if (m_firstUse)
        gridClicked();
    if (m_advancePending)
        gridClicked();
}

void ctlGrid::gridClicked() {
    // The advance runs before ShowEntry, so the editor opens on the cell moved to.
    if (m_advancePending) {
        m_advancePending = false;
        advance();
    }
    ShowEntry();
}

bool ctlGrid::editingHeld() const {
    return m_entryRow >= 0 && m_editor->hasFocus();
}

bool ctlGrid::anyColumnOpen() const {
    // Without an open column, the search in advance would only walk to the last row and append a
    // row whose every cell is locked.
    for (int c = m_grid->fixedCols(); c < Cols(); ++c)
        if (!rulesOf(c).locked)
            return true;
    return false;
}

void ctlGrid::advance() {
    if (!anyColumnOpen())
        return;
    int row = Row();
    // Starting one before the requested column makes the first step land on it: SetNextColumn(3)
    // starts at 2 and tries 3, then goes on if 3 is locked.
    int start = m_nextColumn != -1 ? m_nextColumn - 1 : Col();
    m_nextColumn = -1;
    bool appended = false;
    for (;;) {
        int col = start;
        do {
            // Past the last column, the search wraps to the first non-fixed column of the next
            // row. For example, with 4 columns and 1 fixed, column 3 of row r goes to column 1 of
            // row r+1, appending that row when r is the last.
            if (col >= Cols() - 1) {
                if (row >= Rows() - 1) {
                    // One new row per advance: a host that refuses every cell
                    // of it does not make the grid grow without end.
                    if (appended)
                        return;
                    m_grid->addRow();
                    appended = true;
                }
                ++row;
                col = m_grid->fixedCols();
            } else {
                ++col;
            }
        } while (rulesOf(col).locked);
        // The cell becomes current before EnterCell, so the host judges the cell it would enter.
        m_grid->setRow(row);
        m_grid->setCol(col);
        bool cancel = false;
        emit EnterCell(cancel);
        if (!cancel)
            return;
        // A refused cell becomes the new starting point on the same row, and the search moves on
        // to the cell after it.
        start = col;
    }
}

bool ctlGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_editor) {
        if (type == QEvent::KeyPress)
            return editorKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (!m_movingFocus && !windowFocusReason(reason))
                editorFocused();
        } else if (type == QEvent::FocusOut) {
            editorLosesFocus(static_cast<QFocusEvent*>(event)->reason());
        }
    } else if (watched == m_grid) {
        if (type == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A click that gives the focus is answered by the click itself.
            if (!m_movingFocus && !windowFocusReason(reason) && reason != Qt::MouseFocusReason)
                gridFocused();
        } else if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab, Backtab and lone modifier keys reach the grid unchanged and open no editor.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                modifierOnly(key->key()))
                return false;
            // Any other key first performs a pending advance and opens the editor.
            gridClicked();
            if (m_entryRow < 0)
                return false; // nothing opened: the grid moves as usual
            // A character typed on the grid starts the entry.
            if (!enterKey(key->key()) && !key->text().isEmpty() && key->text().at(0).unicode() > 32)
                QCoreApplication::sendEvent(m_editor, key);
            // The key is consumed, so the grid does not also move its current cell.
            return true;
        }
    } else if (watched == m_grid->viewport()) {
        // While a cancelled entry holds the focus, a click on the grid does
        // not move the current cell away from it.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseButtonDblClick) &&
            editingHeld())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ctlGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the editor over its cell when the control changes size.
    placeEditor();
}

} // namespace controls
