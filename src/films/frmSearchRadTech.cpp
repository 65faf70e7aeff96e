/*
 * A modal dialog that lists radiologic technologists returned by a stored procedure for the typed
 * text and lets one be picked. On its first show it runs the search with any text set through
 * setSearchText. Enter, the Search button or the preset text refill the list. Select, Enter in the
 * list or a double click on a data row records the row's code and name and accepts, which is when
 * Valid() turns true.
 */
#include "src/films/frmSearchRadTech.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/HeaderBand.h"
#include "src/ui/KeyHelpers.h"
#include "src/ui/Units.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace films {

namespace {

// The list: the narrow fixed column, the code and the name.
constexpr int kWidths[] = {100, 1000, 3000};
// Column 0 is the narrow first column; the code and the name fill columns 1 and 2.
constexpr int kCodeColumn = 1;
constexpr int kNameColumn = 2;

} // namespace

frmSearchRadTech::frmSearchRadTech(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmSearchRadTech");
    setWindowTitle("Search Radiographer");
    setModal(true);

    auto* frame = new QGroupBox(this);
    m_search = new QLineEdit(frame);
    m_search->setObjectName("txtSearch");
    auto* searchButton = ui::commandButton(frame, "cmdSearch", "S&earch");
    m_list = new controls::FlexGrid(frame);
    m_list->setObjectName("grdList");
    // The column count is set before the widths, because kWidths has one entry per column.
    m_list->setCols(3);
    for (int c = 0; c < 3; ++c)
        m_list->setColWidth(c, kWidths[c]);
    m_count = new QLabel(frame);
    m_count->setObjectName("lblCount");

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel("Code or last name:", frame));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchButton);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(searchRow);
    frameLayout->addWidget(m_list, 1);
    frameLayout->addWidget(m_count);

    m_select = ui::commandButton(this, "cmdSelect", "&Select");
    auto* close = ui::commandButton(this, "cmdClose", "&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_select);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headerBand(this, "Search Radiographer"));
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(ui::twips(5400), ui::twips(5400));

    ui::downMovesInto(m_search, m_list);
    // Enter and the Search button both run the search under ui::guard, so a failed query leaves
    // the dialog open.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { search(); }); });
    connect(searchButton, &QPushButton::clicked, this, [this] { ui::guard([this] { search(); }); });
    connect(m_select, &QPushButton::clicked, this, &frmSearchRadTech::select);
    // A double click on the heading row is ignored; any data row is chosen.
    connect(m_list, &controls::FlexGrid::cellDoubleClicked, this, [this](int row) {
        if (row >= m_list->fixedRows())
            select();
    });
    connect(m_list, &controls::FlexGrid::enterPressed, this, &frmSearchRadTech::select);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSearchRadTech::setSearchText(const QString& text) {
    m_search->setText(text);
}

// m_opened keeps the focus and the first search to the first show only.
void frmSearchRadTech::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    m_search->setFocus();
    ui::guard([this] { search(); });
}

// Rows come back: they replace the list. None: the list and its count keep
// what they showed.
void frmSearchRadTech::search() {
    // Read forward-only and read-only, but client-side so that recordCount can size the list and
    // the total.
    data::Recordset rs = data::currentSession().sessionConnection().open(
        "Radiology..spRadio_SelectRadTech " + data::quoted(m_search->text().trimmed()),
        data::adOpenForwardOnly, data::adLockReadOnly, data::adUseClient);
    // An empty result returns before anything is cleared.
    if (rs.eof())
        return;
    m_list->setRedraw(false);
    // One row per technologist plus the heading: four found give five rows.
    m_list->clearRows(rs.recordCount() + 1);
    m_list->setFormatString(" | Code | Name ");
    for (int c = 0; c < 3; ++c)
        m_list->setColWidth(c, kWidths[c]);
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        m_list->setTextMatrix(row, kCodeColumn, rs.field("Code").text());
        m_list->setTextMatrix(row, kNameColumn, rs.field("Name").text());
    }
    m_list->widenToFit(kNameColumn, kWidths[kNameColumn]);
    m_list->setRedraw(true);
    // Puts the current row on the first technologist, so Select or Enter works at once.
    m_list->setRow(1);
    m_count->setText("Total Records Listed :  " + QString::number(rs.recordCount()));
}

// Before any technologist is listed there is nobody to choose: "&Select"
// does nothing.
void frmSearchRadTech::select() {
    // A heading row, or a row past the end, chooses nothing.
    const int row = m_list->row();
    if (row < m_list->fixedRows() || row >= m_list->rows())
        return;
    const QString code = m_list->textMatrix(row, kCodeColumn);
    // An empty code is never taken as a choice.
    if (code.isEmpty())
        return;
    // Code and name are stored before accept(), so they are ready when exec() returns.
    m_code = code;
    m_name = m_list->textMatrix(row, kNameColumn);
    m_valid = true;
    accept();
}

} // namespace films
