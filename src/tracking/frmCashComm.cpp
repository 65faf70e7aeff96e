/*
 * Lists cashier communications in a PatientPicker and hands back the chosen row's receipt number
 * and patient. search queries the stored procedure with the picker's search-by index and text,
 * refills the grid, and only then makes it selectable. select reads the current row and finishes
 * the picker.
 */
#include "src/tracking/frmCashComm.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Units.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace tracking {

namespace {

// The list's columns: the narrow fixed column, then the communication's fields.
const controls::ListColumn kColumns[] = {
    {"", nullptr, 200},     {"OR #", "OR #", 1250}, {"Patient", "Patient", 3000},
    {"Exam", "Exam", 3000}, {"Date", "Date", 1000},
};
constexpr int kReceiptColumn = 1;
constexpr int kPatientColumn = 2;

} // namespace

frmCashComm::frmCashComm(QWidget* parent)
    : PatientPicker(parent, "frmCashComm", "Search Cash Communication", {"Patient", "OR #"}) {
    header()->setText("Cashier Communication    ");
    header()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frame()->setTitle("Patient List");
    grid()->setMinimumHeight(ui::twips(3600));
    resetList();
}

void frmCashComm::load() {
    runSearch();
}

void frmCashComm::resetList() {
    controls::FlexGrid* list = grid();
    // Rows are cleared and picking is turned off, so nothing stays choosable when a search finds
    // nothing.
    list->clearRows(2);
    list->setCols(int(std::size(kColumns)));
    controls::layOutColumns(*list, kColumns);
    setSelectable(false);
}

void frmCashComm::search() {
    data::Recordset rs = data::currentSession().sessionConnection().open(
        data::StoredProcs::spCommunication(searchBy()->currentIndex(), searchBox()->text()));
    resetList();
    if (rs.eof())
        return;
    controls::FlexGrid* list = grid();
    list->setRedraw(false);
    // Row 0 holds the headings, and rows are added only when the results outgrow the grid. Column
    // 0 is skipped because it has no field.
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        if (row >= list->rows())
            list->addRow();
        for (int c = 1; c < int(std::size(kColumns)); ++c)
            list->setTextMatrix(row, c, rs.field(kColumns[c].field).text());
    }
    controls::widenColumnsToFit(*list, kColumns, 1);
    list->setRedraw(true);
    list->setRow(1);
    setSelectable(true);
}

void frmCashComm::select() {
    const int row = grid()->row();
    // A row outside the data rows, such as the heading row, selects nothing and leaves the picker
    // open.
    if (row < 1 || row >= grid()->rows())
        return;
    setResultCode(grid()->textMatrix(row, kReceiptColumn));
    m_patient = grid()->textMatrix(row, kPatientColumn);
    finish();
}

} // namespace tracking
