#pragma once

#include <QLineEdit>

namespace controls {
class FlexGrid;
}

namespace films {

// The edit box of a list grid whose one column is typed in: the cells of that
// column are the only ones that take the current cell. Entering one, by a
// click or by moving, places the box exactly over it with the cell's size and
// text, all of it selected, and gives it the focus; every change is written
// into the cell at once; leaving the cell hides the box. In the box, Enter and
// Down move to the next row and Up to the previous one, staying within the
// grid's data rows.
class ColumnEditor final : public QLineEdit {
    Q_OBJECT

public:
    ColumnEditor(controls::FlexGrid* grid, int column);

    // Makes the column's cell of ROW the current cell and edits it.
    void editRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cellEntered(int row, int col);
    void showOverCurrentCell();
    void leaveCell();
    void writeBack(const QString& text);

    controls::FlexGrid* m_grid;
    int m_column;
    int m_row = -1; // the row being edited; -1 while the box is hidden or filled
};

} // namespace films
