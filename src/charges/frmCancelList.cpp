/*
 * Lists saved request lines that match a search and decides whether the chosen one may be
 * cancelled. search() fills the grid from spCancelList, using the picked search kind and the typed
 * text. select() looks up the line's patient in tbMammoMaster and passes the patient ID to
 * decide(). decide() asks the database whether the account can still be posted to. If it cannot,
 * decide() asks whether Billing reopened it, and only then does passwordAndRight() run. A line
 * that is not left for another try stores its request number as the result code before the window
 * finishes or rejects.
 */
#include "src/charges/frmCancelList.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace charges {

namespace {

// The list's columns: the narrow fixed column, the hidden request number,
// then the line's fields.
const controls::ListColumn kColumns[] = {
    {"", nullptr, 200},           {"", "RequestNum", 0},  {"Charge Slip", "RefNum", 1250},
    {"Patient", "Patient", 3000}, {"Exam", "Exam", 3000}, {"Date", "TransDate", 1000},
};
// Columns 1 to 4 are copied as plain text when the list is filled. Column 5, the date, is
// formatted on its own.
constexpr int kRequestColumn = 1;
constexpr int kDateColumn = 5;

// The single text field of the first row of TEXT's answer; "" for no row.
QString firstText(const QString& text, const char* field) {
    // Only the first row of the answer is read. The rest are ignored.
    const data::Recordset rs = data::currentSession().sessionConnection().open(text);
    return rs.eof() ? QString() : rs[field].text();
}

} // namespace

frmCancelList::frmCancelList(QWidget* parent)
    : PatientPicker(parent, "frmCancelList", "Search Request to Cancel",
                    {"Patient", "Charge Slip #"}) {
    searchBy()->setObjectName("cmbSearch");
    header()->setText("Request Cancellation    ");
    header()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frame()->setTitle("Request List");
    grid()->setMinimumHeight(ui::twips(3600));
    // Room for a patient's and an exam's whole names beside the date.
    resize(ui::twips(11400), height());
    resetList();
}

void frmCancelList::resetList() {
    controls::FlexGrid* list = grid();
    list->clearRows(2);
    list->setCols(int(std::size(kColumns)));
    controls::layOutColumns(*list, kColumns);
    // Nothing can be chosen until a search has filled rows.
    setSelectable(false);
}

void frmCancelList::search() {
    data::Recordset rs = data::currentSession().sessionConnection().open(
        data::StoredProcs::spCancelList(searchBy()->currentIndex(), searchBox()->text()),
        data::adOpenDynamic, data::adLockOptimistic);
    resetList();
    if (rs.eof())
        return;
    controls::FlexGrid* list = grid();
    list->setRedraw(false);
    // Filling starts at row 1, below the fixed header row. A row is added only when the grid has
    // run out of rows.
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        if (row >= list->rows())
            list->addRow();
        for (int c = kRequestColumn; c < kDateColumn; ++c)
            list->setTextMatrix(row, c, rs[kColumns[c].field].text());
        list->setTextMatrix(row, kDateColumn,
                            rs[kColumns[kDateColumn].field].date().toString("MM/dd/yyyy"));
    }
    // Widening starts at column 2, past the hidden request number, so that column keeps its zero
    // width.
    controls::widenColumnsToFit(*list, kColumns, kRequestColumn + 1);
    list->setRedraw(true);
    list->setRow(1);
    setSelectable(true);
}

void frmCancelList::select() {
    const int row = grid()->row();
    // Row 0 is the header, so a current row outside 1..rows-1 chooses nothing.
    if (row < 1 || row >= grid()->rows())
        return;
    const QString request = grid()->textMatrix(row, kRequestColumn).trimmed();
    ui::guard([&] {
        const QString patientId =
            firstText("SELECT * FROM RADIOLOGY..tbMammoMaster WHERE RequestNum = " +
                          data::quoted(request),
                      "IdNum")
                .trimmed();
        // Stay returns before the result code is set, so the window stays open with no result.
        // Refuse still records the request number, then rejects.
        const Decision decision = decide(patientId);
        if (decision == Decision::Stay)
            return;
        setResultCode(request);
        if (decision == Decision::Cancel)
            finish();
        else
            reject();
    });
}

frmCancelList::Decision frmCancelList::decide(const QString& patientId) {
    // Only an exact "Y" lets the line be cancelled at once, with no password or right asked for.
    if (firstText("SELECT LABORATORY.DBO.fn_LabCanPost(" + data::quoted(patientId) + ") as CanPost",
                  "CanPost") == "Y")
        return Decision::Cancel;
    ui::MsgBox("Cannot cancel charges of Billed patients.\n"
               "The patients account must be opened by the Billing Dept.\n"
               "And you must enter the Receivable Cancellation Password.",
               ui::vbExclamation, "NOTIFICATION");
    // ISNULL turns a NULL answer into "". That answer, or anything other than "Y" after trimming,
    // refuses the cancellation.
    const QString reopened = firstText("SELECT ISNULL(LABORATORY.DBO.fn_LabCanCancelBilled(" +
                                           data::quoted(patientId) + "),'') AS CancelBilled",
                                       "CancelBilled");
    return reopened.trimmed() == "Y" ? passwordAndRight() : Decision::Refuse;
}

frmCancelList::Decision frmCancelList::passwordAndRight() {
    // With no prompt set, or when the prompt returns false, the user sees INVALID PASSWORD and may
    // choose again.
    if (!m_passwordPrompt || !m_passwordPrompt(this)) {
        ui::MsgBox("INVALID PASSWORD", ui::vbExclamation, "Restricted Access");
        return Decision::Stay;
    }
    data::ICurrentUser* session = data::currentSession().sessionComponent;
    // The throw ends the guarded block in select(), so no result is set and the window stays open.
    if (!session)
        throw data::DbError("The session component is not loaded.");
    if (!session->HAVE_RIGHTS("A")) {
        ui::MsgBox("ACCESS DENIED", ui::vbExclamation, "Restricted Access");
        return Decision::Stay;
    }
    return Decision::Cancel;
}

} // namespace charges
