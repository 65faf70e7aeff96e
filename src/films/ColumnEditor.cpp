/*
 * Keeps a frameless line edit as a child of the grid and moves it in response to the grid's cell
 * and scroll signals. showOverCurrentCell fills it from the cell, and writeBack copies every text
 * change into the cell. m_row is the gate between the two: it is -1 while the box is filled or
 * hidden, so only typing reaches the grid. Key handling moves the edit row by row through editRow.
 */
#include "src/films/ColumnEditor.h"

#include "src/controls/CellEditing.h"
#include "src/controls/FlexGrid.h"

#include <QKeyEvent>

namespace films {

ColumnEditor::ColumnEditor(controls::FlexGrid* grid, int column)
    : QLineEdit(grid)
    , m_grid(grid)
    , m_column(column) {
    setFrame(false);
    hide();
    connect(m_grid, &controls::FlexGrid::currentCellChanged, this, &ColumnEditor::cellEntered);
    connect(m_grid, &controls::FlexGrid::cellClicked, this, &ColumnEditor::cellEntered);
    // Scrolling moves the cell under a shown box, so the box is placed again; a hidden box stays
    // hidden.
    connect(m_grid, &controls::FlexGrid::scrolled, this, [this] {
        if (isVisible())
            showOverCurrentCell();
    });
    connect(this, &QLineEdit::textChanged, this, &ColumnEditor::writeBack);
}

void ColumnEditor::editRow(int row) {
    // Fixed header rows and rows past the end are ignored.
    if (row < m_grid->fixedRows() || row >= m_grid->rows())
        return;
    m_grid->setRow(row);
    m_grid->setCol(m_column);
    showOverCurrentCell();
}

void ColumnEditor::cellEntered(int row, int col) {
    // Entering a header row hides the box instead of editing it.
    if (row < m_grid->fixedRows()) {
        leaveCell();
        return;
    }
    if (col != m_column) {
        m_grid->setCol(m_column); // enters the column's cell of that row
        return;
    }
    showOverCurrentCell();
}

void ColumnEditor::showOverCurrentCell() {
    const int row = m_grid->row();
    // If the cell cannot be placed over, the box is hidden rather than left at a stale position.
    if (m_grid->col() != m_column || row < m_grid->fixedRows() ||
        !controls::placeOverCell(*m_grid, row, m_column, *this)) {
        leaveCell();
        return;
    }
    m_row = -1; // filling the box writes nothing back
    setFont(m_grid->font());
    setText(m_grid->textMatrix(row, m_column));
    // Set only after setText, so text typed from now on is written to this row.
    m_row = row;
    show();
    raise();
    setFocus();
    selectAll();
}

void ColumnEditor::leaveCell() {
    m_row = -1;
    if (!isVisible())
        return;
    // The focus goes back to the grid only if the box held it, so hiding does not pull the focus
    // away from another widget.
    const bool hadFocus = hasFocus();
    hide();
    if (hadFocus)
        m_grid->setFocus();
}

void ColumnEditor::writeBack(const QString& text) {
    if (m_row >= 0)
        m_grid->setTextMatrix(m_row, m_column, text);
}

void ColumnEditor::keyPressEvent(QKeyEvent* event) {
    const int row = m_grid->row();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // On the last row nothing moves, but the key is still accepted so QLineEdit does not act
        // on it.
        if (row < m_grid->rows() - 1)
            editRow(row + 1);
        event->accept();
        return;
    case Qt::Key_Up:
        if (row > m_grid->fixedRows())
            editRow(row - 1);
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace films
