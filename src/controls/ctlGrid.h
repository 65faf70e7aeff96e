#pragma once

#include "src/controls/GridColumnKind.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;

namespace controls {

class FlexGrid;

// The editable grid: a FlexGrid that fills the control, with a floating
// one-line editor laid over the current cell and an optional "..." browse
// button beside it. Nothing is typed into the grid itself. Each column may be
// locked (never opened, skipped when moving), offer the browse button, raise
// ValidateEntry for an empty entry too, and filter and store its entries by
// its kind (GridColumnKind). Enter stores the entry and opens the next
// editable cell, appending a row after the last one.
//
// Rows and columns are numbered as FlexGrid numbers them (fixed ones
// included). Widths are in twips; positions and heights in pixels, in the
// control's own coordinates. Enabled is QWidget's: it covers the grid, the
// editor and the button together.
//
// The host decides what an entry means through the signals. ValidateEntry and
// EnterCell pass a flag the host sets to cancel; connect them directly (the
// default connection within one thread), never queued.
class ctlGrid : public QWidget {
    Q_OBJECT

public:
    explicit ctlGrid(QWidget* parent = nullptr);
    ~ctlGrid() override;

    int Cols() const;
    void setCols(int cols); // keeps the column flags of the columns that remain
    int Rows() const;
    void setRows(int rows);
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);

    // The editor's text.
    QString TextEntry() const;
    void setTextEntry(const QString& text);

    // "|<Code|^Name|>Price" headings (see FlexGrid); sets Cols to the number of parts.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString& format);

    int CellHeight() const;      // of the current cell
    int ColPos(int index) const; // left edge of a column
    int RowPos(int index) const; // top edge of a row
    bool RowIsVisible(int index) const;
    int GetColWidth(int intCol) const;
    void SetColWidth(int intCol, int intWidth);

    QString GetText(int intRow, int intCol) const;
    // Writes a cell; when the corner cell reads "#", a row below the headings
    // also gets its number in column 0.
    void SetText(int intRow, int intCol, const QString& strText);

    void SetColumnLock(int intCol, bool blnLock);
    void SetColumnBrowse(int intCol, bool blnBrowse);
    void SetColumnFilter(int intCol, int intFilter); // a GridColumnKind's number
    void ValidateBlank(int intCol, bool blnAllow);
    // The next advance goes to this column of the same row (a non-fixed one).
    // The editor taking the focus forgets it, so a host sets it while an
    // entry is validated.
    void SetNextColumn(int index);

    // An empty row at `index`: the texts of columns 1 on move one row down,
    // column 0 stays (so row numbers stay where they are).
    void InsertRow(int index);
    // Removes a row. The last row is kept and emptied (columns 1 on); another
    // row goes, and when the corner reads "#" rows 1 on are numbered again.
    void RemoveRow(int intRow);
    void Refresh();

    // Opens the editor on the current cell, holding `strShowText`, or the
    // cell's text when that is empty. EnterCell may refuse the cell; a locked
    // column never opens.
    void ShowEntry(const QString& strShowText = {});

    // The parts, for those who look closer (tests, a window's own layout).
    FlexGrid* grid() const { return m_grid; }
    QLineEdit* editor() const { return m_editor; }
    QPushButton* browseButton() const { return m_browse; }

signals:
    // The editor is losing the focus with an entry that is not empty (or an
    // empty one in a column that validates blanks), before it is stored.
    // Cancel keeps the editor open with its text and stores nothing.
    void ValidateEntry(bool& cancel);
    // "..." was pressed; the host may set TextEntry, and the editor opens again.
    void Browse();
    // The entry was stored in its cell.
    void AfterValidate();
    // The editor is about to be placed on the current cell.
    void FocusEntry();
    // F1 in the editor.
    void KeyDownF1();
    // The current cell is about to be entered (by an advance, and again as
    // the editor opens on it). Cancel skips the cell.
    void EnterCell(bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ColumnRules {
        bool locked = false;
        bool browse = false;
        bool validateBlank = false;
        GridColumnKind kind = GridColumnKind::Text;
    };

    ColumnRules* rules(int col, const char* caller);
    const ColumnRules& rulesOf(int col) const;
    void syncColumnRules();

    // The editor's keyboard and focus.
    bool editorKey(QKeyEvent* key);
    void editorFocused();
    void editorLosesFocus(Qt::FocusReason reason);
    bool validateEntry(); // false: cancelled, the entry stays open
    void finishWithEnter();
    void hideEditor();
    void placeEditor();

    // The grid's focus, clicks and keys.
    void gridFocused();
    void gridClicked();
    bool editingHeld() const;
    void advance();
    bool anyColumnOpen() const;
    void giveGridFocus();

    FlexGrid* m_grid;
    QLineEdit* m_editor;
    QPushButton* m_browse;
    QString m_formatString;
    std::vector<ColumnRules> m_columns;
    int m_nextColumn = -1;
    bool m_advancePending = false;
    bool m_firstUse = true;
    int m_lastKey = 0;
    // The cell the open entry belongs to; -1 while no entry is open.
    int m_entryRow = -1;
    int m_entryCol = -1;
    bool m_validating = false;
    bool m_movingFocus = false; // the control moves the focus itself
};

} // namespace controls
