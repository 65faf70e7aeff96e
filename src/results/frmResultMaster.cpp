/*
 * A patient picker for result inquiry that searches by admission number or last name and starts on
 * last name. search fills the grid from a stored procedure and enables selecting. select builds
 * the record name from the current row's three name columns before the picker's own select runs.
 * The column layout is applied again after each bind.
 */
#include "src/results/frmResultMaster.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/results/ResultInquiry.h"
#include "src/ui/Desktop.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace results {

namespace {

// Twips of the narrow fixed column, the hospital number and the three names.
constexpr int kWidths[] = {200, 1000, 2000, 2000, 2000};
constexpr int kLastName = 2;
constexpr int kFirstName = 3;
constexpr int kMiddleName = 4;
// Index 1 of the search list, "Last Name".
constexpr int kByLastName = 1;

} // namespace

frmResultMaster::frmResultMaster(QWidget* parent)
    : PatientPicker(parent, "frmResultMaster", "Result Inquiry", {"Adm #", "Last Name"}) {
    makeTitleBand(*header(), "Result Master File    ");
    frame()->setTitle("Patient List");
    searchBy()->setCurrentIndex(kByLastName);
    // Before any search the grid has two rows: the heading and one empty row.
    grid()->clearRows(2);
    layOutList();
}

void frmResultMaster::layOutList() {
    controls::FlexGrid& list = *grid();
    list.setCols(int(std::size(kWidths)));
    list.setColWidth(0, kWidths[0]);
    // Column 0 is set to exactly 200 twips; each other column goes through widenToFit with its
    // width from the table.
    for (int c = 1; c < int(std::size(kWidths)); ++c)
        list.widenToFit(c, kWidths[c]);
}

// Rows found replace the list; a search that finds none leaves the list and
// "&Select" as they were.
void frmResultMaster::search() {
    const QString command =
        "spMammo_ResultMaster " + data::quoted(searchKind()) + ", " + data::quoted(searchText());
    data::Recordset rs = data::currentSession().sessionConnection().open(
        command, data::adOpenDynamic, data::adLockOptimistic, data::adUseClient);
    if (rs.eof())
        return;
    controls::FlexGrid& list = *grid();
    list.setRedraw(false);
    list.bind(rs);
    layOutList();
    list.setRedraw(true);
    list.setRow(1);
    setSelectable(true);
}

void frmResultMaster::select() {
    const controls::FlexGrid& list = *grid();
    // A current row inside the heading is moved to the first data row: with one fixed row, row 0
    // becomes row 1.
    const int row = std::max(list.row(), list.fixedRows());
    // m_recordName has to be set before PatientPicker::select runs.
    m_recordName = recordName(list.textMatrix(row, kLastName), list.textMatrix(row, kFirstName),
                              list.textMatrix(row, kMiddleName));
    PatientPicker::select();
}

void frmResultMaster::showEvent(QShowEvent* event) {
    PatientPicker::showEvent(event);
    // The dialog is centred on every show, after the picker's own show handling.
    ui::centreOnScreen(*this);
}

} // namespace results
