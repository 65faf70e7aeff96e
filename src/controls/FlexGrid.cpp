/*
 * Table control addressed like a flex grid: whole-grid row and column numbers, fixed heading rows
 * and columns, texts by cell, column widths in twips, a current cell and cell colours.
 * FlexGridModel keeps every cell in GridRow records. It shows only the non-fixed cells as items
 * and turns the fixed rows and columns into header sections, with item coordinates offset by the
 * fixed counts. FlexGrid passes each change to the model, then afterShapeChange sizes the headers
 * and sections from m_widths and keeps the current cell on an existing cell. Clicks and header
 * clicks are reported back in whole-grid coordinates.
 */
#include "src/controls/FlexGrid.h"

#include "src/controls/RowTexts.h"
#include "src/data/Recordset.h"
#include "src/ui/Units.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace controls {

namespace {

// Width of a column nobody has sized: about what a new list grid shows.
constexpr int kDefaultColWidthTwips = 960;
// Height of a row, as the section's lists have always had it.
constexpr int kRowHeightTwips = 240;

// One cell's own colours and weight; an invalid QColor means none is set.
struct CellStyle {
    QColor back;
    QColor fore;
    bool bold = false;
};

// One grid row: its texts by column, its optional cell styles and the row colours that colourRows
// sets.
struct GridRow {
    RowTexts texts;
    std::vector<CellStyle> styles; // empty until a cell of the row is styled
    CellStyle rowStyle;            // the non-fixed cells' colours where a cell has none
};

// Draws a selected cell's text in the cell's own colour, not the
// highlight's, so a coloured line keeps its colour when selected.
class KeepTextColorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // A valid foreground colour replaces the palette's highlighted text colour; without one, the
    // style's own highlight text colour stays.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fore = index.data(Qt::ForegroundRole);
        if (fore.canConvert<QColor>() && fore.value<QColor>().isValid())
            option->palette.setColor(QPalette::HighlightedText, fore.value<QColor>());
    }
};

} // namespace

// Holds every cell of the grid, fixed ones included, addressed as the windows
// address them. Towards the view it shows the non-fixed cells as items and the
// fixed row(s) and column(s) as the header sections, so the headings stay in
// view while the list scrolls.
class FlexGridModel : public QAbstractTableModel {
public:
    // Starts as 2 by 2 with one fixed row and one fixed column (the member defaults), so a new
    // grid has a single data cell.
    explicit FlexGridModel(QObject* parent)
        : QAbstractTableModel(parent) {
        m_rows.resize(2);
        for (GridRow& row : m_rows)
            row.texts.resize(2);
        m_alignments.resize(2, Qt::AlignLeft | Qt::AlignVCenter);
    }

    int rows() const { return int(m_rows.size()); }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }

    // --- QAbstractTableModel

    int rowCount(const QModelIndex& parent = {}) const override {
        // Only data rows are items; the fixed rows are the horizontal header, so item row 0 is
        // grid row fixedRows.
        return parent.isValid() ? 0 : rows() - m_fixedRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_cols - m_fixedCols;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        // Item coordinates plus the fixed counts give grid coordinates, e.g. item (0,0) with one
        // fixed row and one fixed column is cell (1,1).
        return cellData(index.row() + m_fixedRows, index.column() + m_fixedCols, role);
    }

    // With one fixed row, a column's heading is that row's cell in every role. With more, the
    // display text stacks the fixed rows' texts line by line (e.g. "Unit" over "Price"), while
    // other roles come from the last fixed row. Row headings do the same for fixed columns, joined
    // by a space.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal) {
            const int col = section + m_fixedCols;
            if (m_fixedRows == 1 || role != Qt::DisplayRole)
                return cellData(m_fixedRows - 1, col, role);
            QStringList lines;
            for (int r = 0; r < m_fixedRows; ++r)
                lines << text(r, col);
            return lines.join('\n');
        }
        const int row = section + m_fixedRows;
        if (m_fixedCols == 1 || role != Qt::DisplayRole)
            return cellData(row, m_fixedCols - 1, role);
        QStringList parts;
        for (int c = 0; c < m_fixedCols; ++c)
            parts << text(row, c);
        return parts.join(' ');
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    // --- the grid's own operations

    bool validCell(int row, int col) const {
        // Whole-grid coordinates, fixed cells included.
        return row >= 0 && row < rows() && col >= 0 && col < m_cols;
    }

    QString text(int row, int col) const {
        if (!validCell(row, col))
            return {};
        return m_rows[size_t(row)].texts.at(col);
    }

    void setText(int row, int col, const QString& text) {
        // The cell must exist; FlexGrid checks it before calling.
        m_rows[size_t(row)].texts.set(col, text);
        cellChanged(row, col);
    }

    // A row's style vector is made the first time one of its cells is styled, sized to the column
    // count; rows never styled keep none.
    CellStyle& style(int row, int col) {
        auto& styles = m_rows[size_t(row)].styles;
        if (styles.empty())
            styles.resize(size_t(m_cols));
        return styles[size_t(col)];
    }

    // Tells the view the part that shows the cell: a fixed-row cell in a data column is a
    // horizontal section, a fixed-column cell in a data row is a vertical one, and a data cell is
    // an item. Corner cells, fixed both ways, appear nowhere, so nothing is emitted for them.
    void cellChanged(int row, int col) {
        if (m_quiet)
            return;
        if (row < m_fixedRows && col >= m_fixedCols) {
            emit headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
        } else if (col < m_fixedCols && row >= m_fixedRows) {
            emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
        } else if (row >= m_fixedRows && col >= m_fixedCols) {
            const QModelIndex i = index(row - m_fixedRows, col - m_fixedCols);
            emit dataChanged(i, i);
        }
    }

    Qt::Alignment alignment(int col) const { return m_alignments[size_t(col)]; }
    void setAlignment(int col, Qt::Alignment a) { m_alignments[size_t(col)] = a; }
    // A column's data cells aligned otherwise than its headings.
    void setCellAlignment(int col, Qt::Alignment a) { m_cellAlignments.insert(col, a); }
    void clearCellAlignments() { m_cellAlignments.clear(); }

    // Quiet: cell changes are not announced; refresh() announces them all at once.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // Announces every item and both headers as changed; empty ranges are skipped because their
    // indexes would be invalid.
    void refresh() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

    // Sets the whole grid's row count. Fewer rows than fixed ones reset the model and lower the
    // fixed count to match; otherwise data rows are added or dropped at the end, e.g. going from 5
    // rows (1 fixed) to 8 inserts items 4 to 6.
    void setRows(int count) {
        count = std::max(count, 0);
        if (count == rows())
            return;
        if (count < m_fixedRows) {
            beginResetModel();
            m_fixedRows = count;
            m_rows.resize(size_t(count));
            endResetModel();
            return;
        }
        if (count > rows()) {
            beginInsertRows({}, rows() - m_fixedRows, count - m_fixedRows - 1);
            m_rows.resize(size_t(count));
            // New rows get a text for every column.
            for (GridRow& row : m_rows)
                row.texts.resize(m_cols);
            endInsertRows();
        } else {
            beginRemoveRows({}, count - m_fixedRows, rows() - m_fixedRows - 1);
            m_rows.resize(size_t(count));
            endRemoveRows();
        }
    }

    // Texts are resized in every row, styles only where a row has them, and new columns align
    // left; going below the fixed column count resets the model.
    void setCols(int count) {
        count = std::max(count, 0);
        if (count == m_cols)
            return;
        const auto resizeAll = [this, count] {
            for (GridRow& row : m_rows) {
                row.texts.resize(count);
                if (!row.styles.empty())
                    row.styles.resize(size_t(count));
            }
            m_alignments.resize(size_t(count), Qt::AlignLeft | Qt::AlignVCenter);
            m_cols = count;
        };
        if (count < m_fixedCols) {
            beginResetModel();
            m_fixedCols = count;
            resizeAll();
            endResetModel();
        } else if (count > m_cols) {
            beginInsertColumns({}, m_cols - m_fixedCols, count - m_fixedCols - 1);
            resizeAll();
            endInsertColumns();
        } else {
            beginRemoveColumns({}, count - m_fixedCols, m_cols - m_fixedCols - 1);
            resizeAll();
            endRemoveColumns();
        }
    }

    void setFixedRows(int count) {
        // A fixed count cannot exceed the grid's rows or columns; any change resets the model,
        // because items and header sections are cut anew.
        count = std::clamp(count, 0, rows());
        if (count == m_fixedRows)
            return;
        beginResetModel();
        m_fixedRows = count;
        endResetModel();
    }

    void setFixedCols(int count) {
        count = std::clamp(count, 0, m_cols);
        if (count == m_fixedCols)
            return;
        beginResetModel();
        m_fixedCols = count;
        endResetModel();
    }

    void insertRow(int row) {
        GridRow fresh;
        fresh.texts.resize(m_cols);
        // Inserting above the last fixed row adds a heading row and raises the fixed count, e.g.
        // insertRow(0) with one fixed row gives two heading rows, the old heading now row 1.
        if (row < m_fixedRows) {
            // A new heading row: the headers change shape, show everything anew.
            beginResetModel();
            m_rows.insert(m_rows.begin() + row, std::move(fresh));
            ++m_fixedRows;
            endResetModel();
            return;
        }
        beginInsertRows({}, row - m_fixedRows, row - m_fixedRows);
        m_rows.insert(m_rows.begin() + row, std::move(fresh));
        endInsertRows();
    }

    void removeRow(int row) {
        // Removing a fixed row lowers the fixed count; any other row is removed as an item.
        if (row < m_fixedRows) {
            beginResetModel();
            m_rows.erase(m_rows.begin() + row);
            --m_fixedRows;
            endResetModel();
            return;
        }
        beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }

    // Empties every data row and leaves count rows in all, never fewer than the fixed ones;
    // heading rows keep their texts, e.g. clearRows(1) with one fixed row leaves only the heading.
    void clearRows(int count) {
        count = std::max(count, m_fixedRows);
        beginResetModel();
        m_rows.resize(size_t(m_fixedRows));
        m_rows.resize(size_t(count));
        for (GridRow& row : m_rows)
            row.texts.resize(m_cols);
        endResetModel();
    }

    // Rebuilds the grid from a recordset: a leading empty column, then one column per field; row 0
    // holds the field names, then one row per record. Afterwards there is exactly one fixed row,
    // and the fixed columns are kept up to the new count. A closed recordset leaves only the names
    // row. E.g. 3 fields and 2 records give a 4-by-3 grid. Values past the field count are
    // dropped, and short records are padded.
    void bind(const data::Recordset& records) {
        const server::Result& result = records.result();
        const int fields = int(result.columns.size());
        beginResetModel();
        m_cols = fields + 1;
        m_fixedCols = std::min(m_fixedCols, m_cols);
        m_fixedRows = std::min(m_fixedRows, 1);
        m_alignments.assign(size_t(m_cols), Qt::AlignLeft | Qt::AlignVCenter);
        m_cellAlignments.clear();
        const int recordCount = records.isOpen() ? int(result.rows.size()) : 0;
        m_rows.clear();
        m_rows.resize(size_t(recordCount + 1));
        GridRow& names = m_rows.front();
        names.texts.append({});
        for (int f = 0; f < fields; ++f)
            names.texts.append(result.columns[f]);
        for (int r = 0; r < recordCount; ++r) {
            const server::Row& values = result.rows[r];
            RowTexts& texts = m_rows[size_t(r + 1)].texts;
            texts.append({});
            for (int f = 0; f < fields && f < values.size(); ++f)
                texts.append(data::valueText(values[f]));
            texts.resize(m_cols);
        }
        if (m_fixedRows == 0 && !m_rows.empty())
            m_fixedRows = 1; // the field names are headings
        endResetModel();
    }

    // Calls the callback once per data row with its whole-grid index; the colours apply to that
    // row's non-fixed cells that have no colour of their own. Only the colour roles are announced,
    // and nothing is announced while quiet.
    void colourRows(const std::function<FlexGrid::RowColors(int row)>& colours) {
        for (int row = m_fixedRows; row < rows(); ++row) {
            const FlexGrid::RowColors c = colours(row);
            m_rows[size_t(row)].rowStyle.fore = c.fore;
            m_rows[size_t(row)].rowStyle.back = c.back;
        }
        if (!m_quiet && rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                             {Qt::ForegroundRole, Qt::BackgroundRole});
    }

private:
    // Answers one role for a whole-grid cell; the tooltip repeats the text, so a cut-off text can
    // still be read in full.
    QVariant cellData(int row, int col, int role) const {
        if (!validCell(row, col))
            return {};
        const GridRow& r = m_rows[size_t(row)];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return r.texts.at(col);
        case Qt::TextAlignmentRole:
            // Only data cells take a column's own cell alignment; headings keep the alignment from
            // the format string.
            if (row >= m_fixedRows && col >= m_fixedCols) {
                const auto own = m_cellAlignments.constFind(col);
                if (own != m_cellAlignments.constEnd())
                    return QVariant::fromValue(*own);
            }
            return QVariant::fromValue(m_alignments[size_t(col)]);
        // A cell's own colour wins over the row colour, and the row colour never reaches fixed
        // columns.
        case Qt::BackgroundRole:
            if (!r.styles.empty() && r.styles[size_t(col)].back.isValid())
                return r.styles[size_t(col)].back;
            if (col >= m_fixedCols && r.rowStyle.back.isValid())
                return r.rowStyle.back;
            return {};
        case Qt::ForegroundRole:
            if (!r.styles.empty() && r.styles[size_t(col)].fore.isValid())
                return r.styles[size_t(col)].fore;
            if (col >= m_fixedCols && r.rowStyle.fore.isValid())
                return r.rowStyle.fore;
            return {};
        case Qt::FontRole:
            if (!r.styles.empty() && r.styles[size_t(col)].bold) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
        }
    }

    // Every row of the grid, fixed rows first.
    std::vector<GridRow> m_rows;
    // Alignment per column, for headings and cells alike unless m_cellAlignments has an entry for
    // the column.
    std::vector<Qt::Alignment> m_alignments;
    QHash<int, Qt::Alignment> m_cellAlignments;
    // The column count that every row's texts are sized to.
    int m_cols = 2;
    // Rows and columns numbered below these are headings.
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    // While set, cell changes are not announced.
    bool m_quiet = false;
};

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new FlexGridModel(this)) {
    setModel(m_model);
    // The view never edits by itself, and a click selects the whole row.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);

    // Column widths come only from m_widths through layoutFixedParts, so sections are not
    // resizable by the user.
    QHeaderView* top = horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setMinimumSectionSize(0);
    top->setHighlightSections(false);
    top->setStretchLastSection(false);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QHeaderView* side = verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setMinimumSectionSize(0);
    // Row height is the given twips or the font height plus 4 pixels, whichever is more.
    side->setDefaultSectionSize(std::max(ui::twips(kRowHeightTwips), fontMetrics().height() + 4));
    side->setHighlightSections(false);

    // Matches the model's two starting columns; column 0, the fixed one, starts at a quarter of
    // the default width.
    m_widths.assign(2, kDefaultColWidthTwips);
    m_widths[0] = kDefaultColWidthTwips / 4;

    // A current index moved by the user updates m_row and m_col without moving the view again;
    // m_syncing skips this while moveCurrent itself moves the index.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (m_syncing || !current.isValid())
                    return;
                moveCurrent(current.row() + fixedRows(), current.column() + fixedCols(), false);
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        emit cellClicked(i.row() + fixedRows(), i.column() + fixedCols());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        emit cellDoubleClicked(i.row() + fixedRows(), i.column() + fixedCols());
    });
    // A heading click reports the last fixed row, a row-heading click the last fixed column.
    connect(top, &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(fixedRows() - 1, section + fixedCols()); });
    connect(side, &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(section + fixedRows(), fixedCols() - 1); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scrolled);

    layoutFixedParts();
    syncCurrent();
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::rows() const {
    return m_model->rows();
}

void FlexGrid::setRows(int rows) {
    m_model->setRows(rows);
    afterShapeChange();
}

int FlexGrid::cols() const {
    return m_model->cols();
}

void FlexGrid::setCols(int cols) {
    m_model->setCols(cols);
    // m_widths follows the model's count; new columns get the default width.
    m_widths.resize(size_t(m_model->cols()), kDefaultColWidthTwips);
    afterShapeChange();
}

int FlexGrid::fixedRows() const {
    return m_model->fixedRows();
}

void FlexGrid::setFixedRows(int rows) {
    m_model->setFixedRows(rows);
    afterShapeChange();
}

int FlexGrid::fixedCols() const {
    return m_model->fixedCols();
}

void FlexGrid::setFixedCols(int cols) {
    m_model->setFixedCols(cols);
    afterShapeChange();
}

QString FlexGrid::textMatrix(int row, int col) const {
    // Reads outside the grid warn and give an empty text instead of failing.
    if (!m_model->validCell(row, col)) {
        qWarning("FlexGrid::textMatrix: cell (%d, %d) is outside the grid", row, col);
        return {};
    }
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (!m_model->validCell(row, col)) {
        qWarning("FlexGrid::setTextMatrix: cell (%d, %d) is outside the grid", row, col);
        return;
    }
    m_model->setText(row, col, text);
    if (row < fixedRows())
        layoutFixedParts(); // a heading may need a wider column
}

int FlexGrid::row() const {
    return m_row;
}

void FlexGrid::setRow(int row) {
    // The current row may be a fixed one; the view then has no matching item and clears its
    // selection.
    if (row < 0 || row >= rows()) {
        qWarning("FlexGrid::setRow: row %d is outside the grid", row);
        return;
    }
    moveCurrent(row, m_col, true);
}

int FlexGrid::col() const {
    return m_col;
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= cols()) {
        qWarning("FlexGrid::setCol: column %d is outside the grid", col);
        return;
    }
    moveCurrent(m_row, col, true);
}

int FlexGrid::colWidth(int col) const {
    if (col < 0 || col >= int(m_widths.size()))
        return 0;
    return m_widths[size_t(col)];
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= cols()) {
        qWarning("FlexGrid::setColWidth: column %d is outside the grid", col);
        return;
    }
    // A negative width counts as 0.
    m_widths[size_t(col)] = std::max(twips, 0);
    layoutFixedParts();
}

// Each '|'-separated part is one column: a leading '^' centres it, '>' aligns it right, '<' or no
// sign aligns it left, and the rest is its heading in row 0. E.g. "<Code|^Qty|>Amount" gives three
// columns. Alignments from setColAlignment are cleared.
void FlexGrid::setFormatString(const QString& format) {
    const QStringList parts = format.split('|');
    setCols(int(parts.size()));
    m_model->clearCellAlignments();
    for (int c = 0; c < parts.size(); ++c) {
        QString heading = parts[c];
        Qt::Alignment align = Qt::AlignLeft;
        if (heading.startsWith('^')) {
            align = Qt::AlignHCenter;
            heading.remove(0, 1);
        } else if (heading.startsWith('>')) {
            align = Qt::AlignRight;
            heading.remove(0, 1);
        } else if (heading.startsWith('<')) {
            heading.remove(0, 1);
        }
        m_model->setAlignment(c, align | Qt::AlignVCenter);
        if (fixedRows() > 0)
            m_model->setText(0, c, heading);
        // Each heading sizes its column to fit; ColWidth set after it wins.
        if (!heading.isEmpty()) {
            const int pixels = fontMetrics().horizontalAdvance(heading) + 8;
            // Pixels back to twips: 1440 twips over what ui::twips makes of them in pixels; max(1,
            // ...) keeps the divisor above zero.
            m_widths[size_t(c)] = int(std::lround(pixels * 1440.0 / std::max(1, ui::twips(1440))));
        }
    }
    layoutFixedParts();
    m_model->refresh();
}

// Aligns only the data cells, while headings keep the format string's alignment; with redraw off,
// the change shows when redraw is turned on again.
void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= cols()) {
        qWarning("FlexGrid::setColAlignment: column %d is outside the grid", col);
        return;
    }
    m_model->setCellAlignment(col, alignment);
    if (m_redraw)
        m_model->refresh();
}

void FlexGrid::addRow() {
    insertRow(rows());
}

void FlexGrid::insertRow(int row) {
    // row may equal rows(), which appends.
    if (row < 0 || row > rows()) {
        qWarning("FlexGrid::insertRow: row %d is outside the grid", row);
        return;
    }
    m_model->insertRow(row);
    afterShapeChange();
}

void FlexGrid::removeRow(int row) {
    if (row < 0 || row >= rows()) {
        qWarning("FlexGrid::removeRow: row %d is outside the grid", row);
        return;
    }
    m_model->removeRow(row);
    afterShapeChange();
}

void FlexGrid::clearRows(int rows) {
    m_model->clearRows(rows);
    afterShapeChange();
}

void FlexGrid::bind(const data::Recordset& records) {
    // Column 0 goes back to a quarter of the default width only when the column count changed and
    // a fixed column remains, e.g. the first bind of a 3-field recordset onto the 2-column grid.
    const int oldCols = cols();
    m_model->bind(records);
    m_widths.resize(size_t(cols()), kDefaultColWidthTwips);
    if (oldCols != cols() && fixedCols() > 0)
        m_widths[0] = kDefaultColWidthTwips / 4;
    afterShapeChange();
}

// Off: changes go unannounced and painting stops. On: everything is announced once, the sizes are
// laid out again and the viewport is repainted.
void FlexGrid::setRedraw(bool on) {
    if (on == m_redraw)
        return;
    m_redraw = on;
    m_model->setQuiet(!on);
    if (on) {
        m_model->refresh();
        layoutFixedParts();
    }
    setUpdatesEnabled(on);
    viewport()->setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// Cells outside the grid are ignored without the warning the text methods give.
void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
    if (!m_model->validCell(row, col))
        return;
    m_model->style(row, col).back = color;
    m_model->cellChanged(row, col);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color) {
    if (!m_model->validCell(row, col))
        return;
    m_model->style(row, col).fore = color;
    m_model->cellChanged(row, col);
}

void FlexGrid::colourRows(const std::function<RowColors(int row)>& colours) {
    m_model->colourRows(colours);
}

void FlexGrid::setSelectionKeepsTextColor(bool on) {
    // Each call creates a new delegate with the grid as its parent.
    setItemDelegate(on ? new KeepTextColorDelegate(this) : new QStyledItemDelegate(this));
}

void FlexGrid::setCellBold(int row, int col, bool bold) {
    if (!m_model->validCell(row, col))
        return;
    m_model->style(row, col).bold = bold;
    m_model->cellChanged(row, col);
}

// The cell's rectangle in the grid's own coordinates, taken from the part that shows it. A data
// column comes from the horizontal header's sections over the viewport, a fixed column from the
// summed m_widths in the vertical header; a data row from the vertical header's sections, a fixed
// row as an equal share of the horizontal header's height. Empty when that part is hidden or the
// cell lies wholly outside it, e.g. scrolled away.
QRect FlexGrid::cellRect(int row, int col) const {
    if (!m_model->validCell(row, col))
        return {};
    const int fr = fixedRows();
    const int fc = fixedCols();
    const QHeaderView* top = horizontalHeader();
    const QHeaderView* side = verticalHeader();

    // Column span, in the coordinates of the part that shows the column.
    int x = 0;
    int w = 0;
    const QWidget* xPart = nullptr;
    if (col >= fc) {
        x = top->sectionViewportPosition(col - fc);
        w = top->sectionSize(col - fc);
        xPart = viewport();
    } else {
        // Fixed columns are not sections, so their x is the converted widths of the columns before
        // them.
        for (int c = 0; c < col; ++c)
            x += ui::twips(m_widths[size_t(c)]);
        w = ui::twips(m_widths[size_t(col)]);
        xPart = side;
    }
    int y = 0;
    int h = 0;
    const QWidget* yPart = nullptr;
    if (row >= fr) {
        y = side->sectionViewportPosition(row - fr);
        h = side->sectionSize(row - fr);
        yPart = viewport();
    } else {
        // Fixed rows share the header's height evenly, as layoutFixedParts makes it fixedRows
        // default rows high.
        const int lineHeight = fr > 0 ? top->height() / fr : 0;
        y = row * lineHeight;
        h = lineHeight;
        yPart = top;
    }
    const QRect inX(QPoint(x, 0), QSize(w, 1));
    const QRect inY(QPoint(0, y), QSize(1, h));
    if (xPart->isHidden() || yPart->isHidden())
        return {};
    // Overlap is tested one axis at a time, with one-unit-wide strips.
    if (!inX.intersects(QRect(0, 0, xPart->width(), 1)) ||
        !inY.intersects(QRect(0, 0, 1, yPart->height())))
        return {};
    const int left = xPart->mapTo(this, QPoint(x, 0)).x();
    const int topY = yPart->mapTo(this, QPoint(0, y)).y();
    return QRect(left, topY, w, h);
}

bool FlexGrid::rowIsVisible(int row) const {
    if (row < 0 || row >= rows())
        return false;
    // A fixed row never scrolls, so it counts as visible whenever the heading header is shown.
    if (row < fixedRows())
        return !horizontalHeader()->isHidden();
    const QHeaderView* side = verticalHeader();
    const int y = side->sectionViewportPosition(row - fixedRows());
    const int h = side->sectionSize(row - fixedRows());
    // A row only partly in view counts as visible.
    return y + h > 0 && y < viewport()->height();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // Enter is turned into enterPressed and never reaches QTableView's own key handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The horizontal header shows only when there are fixed rows, as high as that many default rows;
// the vertical header is as wide as the fixed columns' widths and hidden when they add up to zero.
// Then each data section is sized.
void FlexGrid::layoutFixedParts() {
    const int fr = fixedRows();
    const int fc = fixedCols();
    QHeaderView* top = horizontalHeader();
    QHeaderView* side = verticalHeader();

    top->setHidden(fr == 0);
    if (fr > 0) {
        const int lineHeight = side->defaultSectionSize();
        top->setFixedHeight(lineHeight * fr);
    }
    int fixedWidth = 0;
    for (int c = 0; c < fc && c < int(m_widths.size()); ++c)
        fixedWidth += ui::twips(m_widths[size_t(c)]);
    side->setHidden(fc == 0 || fixedWidth == 0);
    if (fc > 0)
        side->setFixedWidth(fixedWidth);
    // A heading is never cut: a shown column is at least as wide as its
    // heading needs in this font. A column narrower than a character is one
    // the window hides, and stays hidden.
    const int narrowest = fontMetrics().averageCharWidth();
    int columnsWidth = 0;
    for (int c = fc; c < cols() && c < int(m_widths.size()); ++c) {
        int pixels = ui::twips(m_widths[size_t(c)]);
        if (fr > 0 && pixels >= narrowest)
            pixels = std::max(pixels, top->sectionSizeHint(c - fc));
        top->resizeSection(c - fc, pixels);
        columnsWidth += pixels;
    }
    // The grid then asks to be wide enough for every data column plus its frame, the row headings
    // and a vertical scroll bar, but never wider than nine tenths of the screen's available width.
    if (m_showsAllColumns) {
        const int chrome = 2 * frameWidth() + (side->isHidden() ? 0 : fixedWidth) +
                           verticalScrollBar()->sizeHint().width();
        const QScreen* shown = screen();
        const int widest = shown ? shown->availableGeometry().width() * 9 / 10 : QWIDGETSIZE_MAX;
        setMinimumWidth(std::min(columnsWidth + chrome, widest));
    }
}

void FlexGrid::setShowsAllColumns(bool on) {
    m_showsAllColumns = on;
    layoutFixedParts();
}

void FlexGrid::afterShapeChange() {
    layoutFixedParts();
    syncCurrent();
}

void FlexGrid::syncCurrent() {
    // The current cell stays where it was when it still exists; otherwise it
    // moves to the nearest cell that does, preferring the first data cell.
    int row = m_row;
    int col = m_col;
    // E.g. with one fixed row and 4 rows in all, row 7 becomes 3 and row 0 becomes 1; with only
    // the heading row, the min() lets row 0 stay.
    if (row < fixedRows() || row >= rows())
        row = std::clamp(row, std::min(fixedRows(), rows() - 1), rows() - 1);
    if (col < fixedCols() || col >= cols())
        col = std::clamp(col, std::min(fixedCols(), cols() - 1), cols() - 1);
    // max(..., 0) keeps the current cell at 0 in a grid with no rows or columns.
    moveCurrent(std::max(row, 0), std::max(col, 0), true);
}

// Stores the current cell and emits currentCellChanged only when it changes. With updateView, the
// view's current index and whole-row selection move too, or are cleared for a fixed cell.
// m_syncing keeps the view's currentChanged from calling back in.
void FlexGrid::moveCurrent(int row, int col, bool updateView) {
    if (updateView) {
        m_syncing = true;
        const QModelIndex index = m_model->index(row - fixedRows(), col - fixedCols());
        // When the index is already current but its row has lost its selection, the row is
        // selected again.
        if (index.isValid()) {
            if (index != currentIndex())
                selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
            else if (!selectionModel()->isRowSelected(index.row(), {}))
                selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        } else {
            selectionModel()->clear();
        }
        m_syncing = false;
    }
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    emit currentCellChanged(row, col);
}

// Sets the column to its widest text among the first 300 rows, fixed rows included, plus padding,
// but never below leastTwips; a column can get narrower this way too.
void FlexGrid::widenToFit(int col, int leastTwips) {
    constexpr int kRowsMeasured = 300;
    constexpr int kCellPadding = 12; // pixels around the text of a cell
    const QFontMetrics metrics(font());
    int pixels = 0;
    for (int r = 0; r < std::min(rows(), kRowsMeasured); ++r)
        pixels = std::max(pixels, metrics.horizontalAdvance(textMatrix(r, col)));
    // Pixels to twips, rounded up so the text fits: e.g. if 1440 twips were 96 pixels, 84 pixels
    // of text and padding would give 1260 twips.
    const int needed = int(std::ceil((pixels + kCellPadding) * 1440.0 / ui::twips(1440)));
    setColWidth(col, std::max(leastTwips, needed));
}

} // namespace controls
