/*
 * A PatientPicker whose list stays empty until a search, then fills from one stored procedure
 * keyed by the trimmed search text. resetList clears the grid to two rows, re-applies the column
 * table and turns selection off; search turns selection back on only when lines come back.
 */
#include "src/tracking/frmRequestList.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Units.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tracking {

namespace {

// The list's ten columns: the narrow fixed column, the hidden request
// number, the five shown fields of a request line; the last three keep the
// grid's own width.
struct Column {
    const char* heading;
    int width; // twips
};
const Column kColumns[] = {
    {"", 200},      {"", 0},        {"Charge Slip", 1250}, {"Patient", 3000},
    {"Exam", 3000}, {"Date", 1000}, {"Hospnum", 3000},
};
// The grid gets ten columns though kColumns describes seven; the last three keep the grid's own
// width.
constexpr int kListColumns = 10;

} // namespace

frmRequestList::frmRequestList(QWidget* parent)
    : PatientPicker(parent, "frmRequestList", "List of Requests", {"LastName"}) {
    header()->setText("For Result Entry    ");
    header()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frame()->setTitle("Patient List");
    grid()->setMinimumHeight(ui::twips(3600));
    resetList();
}

void frmRequestList::resetList() {
    grid()->clearRows(2);
    layOutList();
    // Selection is off so that the empty list cannot be chosen.
    setSelectable(false);
}

void frmRequestList::layOutList() {
    controls::FlexGrid* list = grid();
    list->setCols(kListColumns);
    controls::layOutColumns(*list, kColumns);
}

void frmRequestList::search() {
    resetList();
    data::Recordset rs = data::currentSession().sessionConnection().open(
        data::StoredProcs::spRequestList(searchBox()->text().trimmed()), data::adOpenDynamic,
        data::adLockOptimistic, data::adUseClient);
    // With no lines, the list stays reset and unselectable.
    if (rs.eof())
        return;
    controls::FlexGrid* list = grid();
    list->setRedraw(false);
    list->bind(rs);
    // Widths are applied again after binding, then columns 2 to 6 widen to fit their text,
    // starting from the table's widths.
    layOutList();
    for (int c = 2; c < int(std::size(kColumns)); ++c)
        list->widenToFit(c, kColumns[c].width);
    list->setRedraw(true);
    // Row 1 is the first data line, below the heading.
    list->setRow(1);
    setSelectable(true);
}

} // namespace tracking
