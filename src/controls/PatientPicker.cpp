/*
 * A modal search dialog: a search-by combo and an upper-case search box sit above a six-column
 * result grid, with Select and Close buttons and any extra buttons added through addButton. Enter
 * in the search box calls runSearch, which runs search() under ui::guard with a wait cursor.
 * setSelectable enables Select. Select, Enter on the grid or a double-click on a data row then
 * stores column 1 of the current row as the result code, sets m_valid and accepts. load() runs
 * once, on the first show, and m_firstFocus takes the focus on each show and window activation.
 */
#include "src/controls/PatientPicker.h"

#include "src/controls/FlexGrid.h"
#include "src/ui/Guard.h"
#include "src/ui/KeyHelpers.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace controls {

namespace {

// Widths in twips for the six list columns; column 0 is the narrow fixed column and keeps its
// width exactly.
const int kListWidths[] = {200, 1000, 2000, 2000, 2000, 1500};
const char* const kListHeadings[] = {"",           "Adm #",       "Last Name",
                                     "First Name", "Middle Name", "Adm. Date"};

} // namespace

void PatientPicker::applyListLayout(FlexGrid& grid, bool headings) {
    // Every call resets the grid to six columns; with headings false, row 0 keeps whatever text it
    // already has.
    grid.setCols(6);
    for (int c = 0; c < 6; ++c) {
        // A grid without fixed rows has no heading row, so its row 0 is left as data.
        if (headings && grid.fixedRows() > 0)
            grid.setTextMatrix(0, c, kListHeadings[c]);
        // The given widths, wider where a code or a name needs it.
        if (c == 0)
            grid.setColWidth(c, kListWidths[c]);
        else
            grid.widenToFit(c, kListWidths[c]);
    }
}

PatientPicker::PatientPicker(QWidget* parent, const QString& objectName, const QString& caption,
                             const QStringList& searchBy)
    : QDialog(parent)
    , m_header(new QLabel(this))
    , m_frame(new QGroupBox(this))
    , m_fields(new QFormLayout)
    , m_searchBy(new QComboBox(this))
    , m_searchBox(new QLineEdit(this))
    , m_grid(new FlexGrid(this))
    , m_select(new QPushButton("&Select", this))
    , m_close(new QPushButton("&Close", this))
    , m_buttonRow(new QWidget(this)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);

    m_header->setObjectName("lblHeader");
    QFont big = m_header->font();
    big.setBold(true);
    // The heading label is bold and 1.4 times the dialog's font size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_header->setFont(big);

    m_frame->setObjectName("fraList");
    m_searchBy->setObjectName("cmbSearchBy");
    m_searchBy->addItems(searchBy);
    m_searchBy->setCurrentIndex(0);
    m_searchBox->setObjectName("txtSearch");
    m_grid->setObjectName("grdList");
    m_grid->setShowsAllColumns(true);
    // Columns and widths are set now with row 0 left empty; calling applyListLayout again with
    // headings true writes the headings.
    applyListLayout(*m_grid, false);

    ui::upperCaseInput(m_searchBox);
    ui::downMovesInto(m_searchBox, m_grid);
    // Installed after the helper's filter, so it sees Down first and puts the
    // current row on row 1 before the helper moves the focus.
    m_searchBox->installEventFilter(this);

    m_fields->addRow("Search &by:", m_searchBy);
    m_fields->addRow("Searc&h:", m_searchBox);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addLayout(m_fields);
    frameLayout->addWidget(m_grid, 1);

    // Neither button is a default, so Enter never presses Select or Close; the search box's filter
    // and the grid's enterPressed decide what Enter does.
    for (QPushButton* b : {m_select, m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_select->setObjectName("cmdSelect");
    m_close->setObjectName("cmdClose");
    // Select stays disabled until setSelectable(true), so Enter and double-clicks select nothing
    // before then.
    m_select->setEnabled(false);
    auto* buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_select);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_frame, 1);
    layout->addWidget(m_buttonRow);
    resize(ui::twips(9600), ui::twips(6600));

    connect(m_select, &QPushButton::clicked, this, [this] { select(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &FlexGrid::enterPressed, this, &PatientPicker::selectIfEnabled);
    // Double-clicks on the heading row are ignored, so only data rows can be selected this way.
    connect(m_grid, &FlexGrid::cellDoubleClicked, this, [this](int row) {
        if (row >= m_grid->fixedRows())
            selectIfEnabled();
    });
    m_firstFocus = m_searchBox;
}

QPushButton* PatientPicker::addButton(const QString& objectName, const QString& text) {
    auto* add = new QPushButton(text, m_buttonRow);
    add->setObjectName(objectName);
    add->setAutoDefault(false);
    // Inserted at index 0, before the stretch, so added buttons sit at the left and each later one
    // goes to the left of earlier ones.
    static_cast<QHBoxLayout*>(m_buttonRow->layout())->insertWidget(0, add);
    return add;
}

QString PatientPicker::searchText() const {
    return m_searchBox->text().trimmed();
}

QString PatientPicker::searchKind() const {
    // The combo index as text; with no item current (-1) the kind is "0".
    return QString::number(std::max(m_searchBy->currentIndex(), 0));
}

void PatientPicker::runSearch() {
    ui::WaitCursor hourglass;
    const bool done = ui::guard([this] { search(); });
    // When guard reports that search did not complete, redraw is switched back on so a grid left
    // with redraw off still draws.
    if (!done)
        m_grid->setRedraw(true);
}

void PatientPicker::setSelectable(bool on) {
    m_select->setEnabled(on);
}

QString PatientPicker::currentCode() const {
    // Clamped to the first data row: with one fixed row and current row 0, row 1's code is read;
    // with no data rows or fewer than two columns the code is empty.
    const int row = std::max(m_grid->row(), m_grid->fixedRows());
    if (row >= m_grid->rows() || m_grid->cols() < 2)
        return {};
    return m_grid->textMatrix(row, 1);
}

void PatientPicker::select() {
    // The code is stored before finish() closes the dialog, so it is set when the caller reads it.
    m_resultCode = currentCode();
    finish();
}

void PatientPicker::finish() {
    // m_valid is set before accept() so it is already true when the dialog returns.
    m_valid = true;
    accept();
}

void PatientPicker::selectIfEnabled() {
    if (m_select->isEnabled())
        select();
}

bool PatientPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the search box runs the search and is consumed, so neither the dialog nor
            // other filters see it.
            runSearch();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            // With the grid hidden, Down is consumed, which also keeps the helper from moving the
            // focus away from the search box.
            if (!m_grid->isVisible())
                return true;
            // With at least one data row, the current row moves to the first data row; with none,
            // it is left where it was.
            if (m_grid->rows() > m_grid->fixedRows())
                m_grid->setRow(m_grid->fixedRows());
            return false; // the helper moves the focus
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PatientPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // load() runs only on the first show; later shows only restore the focus.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    if (m_firstFocus && m_firstFocus->isVisible())
        m_firstFocus->setFocus();
}

bool PatientPicker::event(QEvent* event) {
    // Each activation of the window puts the focus back on m_firstFocus when it is visible.
    if (event->type() == QEvent::WindowActivate && m_firstFocus && m_firstFocus->isVisible())
        m_firstFocus->setFocus();
    return QDialog::event(event);
}

} // namespace controls
