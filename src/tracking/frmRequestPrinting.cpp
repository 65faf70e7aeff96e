/*
 * Lists the outpatient request lines for section "MM" from one stored procedure: category '0' with
 * empty text gives the full list, and a category's leading digit plus the search text gives a
 * search. fill copies the recordset into the grid by fields looked up by name; in the full list
 * only, it colours printed lines and hides them unless the box is ticked. printCurrentLine checks
 * whether the chosen line is still unprinted, asks, prints the form, marks the line printed when
 * the form was shown, and reloads the full list, which also resets the category and clears the
 * search box. Every edit of the search box runs a new search.
 */
#include "src/tracking/frmRequestPrinting.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/tracking/RequestForm.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/KeyHelpers.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tracking {

namespace {

// Sent as the procedure's second argument in both the full list and a search.
const QString kSection = "MM";
const QColor kPrintedBack(255, 192, 128); // light orange

const char* const kLayout = "|^Hosp. No. |^Adm. No. |^Patient Name |^Revenue ID |^Item Code "
                            "|^Exam Name |^Qty |^Amount |^Printed |^Requestnum";

// Each column's field and width (twips); names and amounts are left-aligned.
struct ListColumn {
    const char* field;
    int width;
    bool left;
};
// Entry 0 is the fixed column and has no field; widths of 0 are set but never widened in fill.
const ListColumn kColumns[] = {
    {nullptr, 0, false},          {"Hosp. No.", 900, false},    {"Adm. No.", 900, false},
    {"Patient Name", 3500, true}, {"RevenueID", 0, false},      {"Item Code", 0, false},
    {"Description", 3500, true},  {"Quantity", 500, false},     {"Amount", 1100, true},
    {"Printed", 1000, false},     {"Request Num", 1000, false},
};
// Keeps this table and the Column enum the same length, since both are indexed by column number.
static_assert(std::size(kColumns) == frmRequestPrinting::ColumnCount);

// An apostrophe typed into the watched box enters a blank instead, so no
// quote ever reaches a search.
class ApostropheAsBlank final : public QObject {
public:
    using QObject::QObject;

protected:
    // Only a key press whose text is exactly "'" is replaced; returning true drops the original
    // key.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() != "'")
            return false;
        // The blank keeps the original modifiers and goes back through this filter, where its text
        // " " lets it pass.
        QKeyEvent blank(QEvent::KeyPress, Qt::Key_Space, key->modifiers(), " ");
        QApplication::sendEvent(watched, &blank);
        return true;
    }
};

} // namespace

frmRequestPrinting::frmRequestPrinting(QWidget* parent)
    : QDialog(parent)
    , grdList(new controls::FlexGrid(this)) {
    setObjectName("frmRequestPrinting");
    setWindowTitle("Printing of Request");
    setModal(true);

    auto* header = new QLabel("Request for Printing   ", this);
    header->setObjectName("lblHeader");
    header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = header->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    header->setFont(big);

    grdList->setObjectName("grdList");
    grdList->setMinimumHeight(ui::twips(4200));
    grdList->setShowsAllColumns(true);

    chkShowPrinted = new QCheckBox("Show Printed Request", this);
    chkShowPrinted->setObjectName("chkShowPrinted");
    cmdPrint = ui::commandButton(this, "cmdPrint", "&Print");
    cmdClose = ui::commandButton(this, "cmdClose", "&Close");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildLegend());
    bottom->addSpacing(ui::twips(480));
    bottom->addWidget(chkShowPrinted);
    bottom->addStretch(1);
    for (QPushButton* button : {cmdPrint, cmdClose}) {
        button->setMinimumWidth(ui::twips(1200));
        bottom->addWidget(button);
    }

    auto* frame = new QGroupBox(this);
    frame->setObjectName("fraList");
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(buildSearch());
    inFrame->addWidget(grdList, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
    resize(ui::twips(14700, 7500));

    // textEdited fires only for the user's edits, so txtSearch->clear() in loadFullList does not
    // start a search.
    connect(txtSearch, &QLineEdit::textEdited, this, [this] { search(); });
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { search(); });
    // Ticking or unticking reloads the whole list, dropping any search in progress.
    connect(chkShowPrinted, &QCheckBox::toggled, this, [this] { loadFullList(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printCurrentLine(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    loadFullList();
}

QWidget* frmRequestPrinting::buildSearch() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);

    cmbCategory = new QComboBox(row);
    cmbCategory->setObjectName("cmbCategory");
    // The leading digit of the chosen item is what search sends as the category.
    cmbCategory->addItems({"1 - Last Name", "2 - Adm. No.", "3 - Hosp. No."});
    txtSearch = new QLineEdit(row);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setMinimumWidth(ui::twips(3600));
    ui::upperCaseInput(txtSearch);
    ui::downMovesInto(txtSearch, grdList);
    // The filter is parented to the box, so it is deleted with it.
    txtSearch->installEventFilter(new ApostropheAsBlank(txtSearch));
    // The system offers a look-up button here that does nothing.
    cmdBrowse = ui::commandButton(row, "cmdBrowse", "...");
    cmdBrowse->setFixedWidth(ui::twips(420));

    auto* searchBy = new QLabel("Search &by:", row);
    // The buddies let Alt+B and Alt+H move focus to the combo and the search box.
    searchBy->setBuddy(cmbCategory);
    auto* searchFor = new QLabel("Searc&h:", row);
    searchFor->setBuddy(txtSearch);
    line->addWidget(searchBy);
    line->addWidget(cmbCategory);
    line->addSpacing(ui::twips(240));
    line->addWidget(searchFor);
    line->addWidget(txtSearch);
    line->addWidget(cmdBrowse);
    line->addStretch(1);
    return row;
}

QWidget* frmRequestPrinting::buildLegend() {
    auto* legend = new QWidget(this);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(legend);
    swatch->setObjectName("lblPrintedColour");
    // The swatch uses kPrintedBack, the same colour fill gives printed lines.
    swatch->setFixedSize(ui::twips(480, 240));
    swatch->setAutoFillBackground(true);
    QPalette colour = swatch->palette();
    colour.setColor(QPalette::Window, kPrintedBack);
    swatch->setPalette(colour);
    swatch->setFrameShape(QFrame::Box);
    row->addWidget(swatch);
    row->addWidget(new QLabel("- Printed", legend));
    return legend;
}

void frmRequestPrinting::resetList() {
    grdList->setRedraw(false);
    // Empties the grid and restores headings, widths and left alignment before each load, empty or
    // not.
    grdList->clearRows(2);
    grdList->setFormatString(kLayout);
    for (int c = 0; c < ColumnCount; ++c) {
        grdList->setColWidth(c, kColumns[c].width);
        if (kColumns[c].left)
            grdList->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    grdList->setRedraw(true);
}

void frmRequestPrinting::loadFullList() {
    // Resetting the category and clearing the box keep the search bar consistent with the full
    // list shown.
    cmbCategory->setCurrentIndex(0);
    txtSearch->clear();
    resetList();
    ui::WaitCursor hourglass;
    ui::guard([this] {
        // Category '0' with empty search text asks for the full list; true colours printed lines
        // and hides them unless the box is ticked.
        fill(data::currentSession().sessionConnection().open(
                 "RADIOLOGY..spRadio_OPDRequestPrinting '0', " + data::quoted(kSection) + ", ''"),
             true);
    });
}

void frmRequestPrinting::search() {
    // currentIndex is -1 only when no item is current.
    if (cmbCategory->currentIndex() < 0) {
        ui::MsgBox("Choose a category before searching.", ui::vbInformation, "ERROR");
        return;
    }
    // Only the leading digit is sent: "2 - Adm. No." gives "2".
    const QString category = cmbCategory->currentText().left(1);
    resetList();
    ui::WaitCursor hourglass;
    ui::guard([&] {
        fill(data::currentSession().sessionConnection().open(
                 "RADIOLOGY..spRadio_OPDRequestPrinting " + data::quoted(category) + ", " +
                 data::quoted(kSection) + ", " + data::quoted(txtSearch->text().trimmed())),
             false);
    });
}

void frmRequestPrinting::fill(data::Recordset lines, bool markPrinted) {
    if (lines.eof())
        return;
    // Each field found by its name once, not once per line.
    int fields[ColumnCount] = {};
    // Starts at 1 because column 0 has no field.
    for (int c = 1; c < ColumnCount; ++c) {
        fields[c] = lines.result().columnIndex(kColumns[c].field);
        if (fields[c] < 0)
            lines.field(kColumns[c].field); // the error that names the missing field
    }
    grdList->setRedraw(false);
    // One row per line plus the heading row.
    grdList->setRows(lines.recordCount() + 1);
    int row = 1;
    int firstShown = 0;
    // row moves with each record, so record 0 lands on grid row 1.
    for (lines.moveFirst(); !lines.eof(); lines.moveNext(), ++row) {
        for (int c = 1; c < ColumnCount; ++c)
            grdList->setTextMatrix(row, c, lines.field(fields[c]).text());
        // Compared after the text is written, so the Printed column's value decides.
        const bool printed = markPrinted && grdList->textMatrix(row, Printed) == "Y";
        // The grid counts its heading row; the view does not.
        const bool hidden = printed && !chkShowPrinted->isChecked();
        // With one fixed row, grid row 5 is view row 4.
        grdList->setRowHidden(row - grdList->fixedRows(), hidden);
        if (!hidden && firstShown == 0)
            firstShown = row;
    }
    // Only the full list is coloured: light orange background for a printed line, an invalid
    // QColor for the others, and no text colour for any.
    if (markPrinted)
        grdList->colourRows([this](int row) {
            return controls::FlexGrid::RowColors{
                {}, grdList->textMatrix(row, Printed) == "Y" ? kPrintedBack : QColor()};
        });
    for (int c = 1; c < ColumnCount; ++c)
        if (kColumns[c].width > 0)
            grdList->widenToFit(c, kColumns[c].width);
    grdList->setRedraw(true);
    // Selects the first visible line; when every line is hidden, the current row is left as it
    // was.
    if (firstShown > 0)
        grdList->setRow(firstShown);
}

void frmRequestPrinting::printCurrentLine() {
    const int row = grdList->row();
    // Rejects the heading, rows past the end and hidden printed lines.
    if (row < grdList->fixedRows() || row >= grdList->rows() ||
        grdList->isRowHidden(row - grdList->fixedRows()))
        return;
    const QString admission = grdList->textMatrix(row, AdmNum);
    const QString request = grdList->textMatrix(row, RequestNum);
    if (admission.isEmpty() && request.isEmpty())
        return; // the empty line of an empty list
    const QString hospital = grdList->textMatrix(row, HospNum);
    // The same condition selects the line for the check and for the update.
    const QString line =
        "IdNum = " + data::quoted(admission) + " and RequestNum = " + data::quoted(request);
    data::Connection& connection = data::currentSession().sessionConnection();

    bool answered = true;
    // tested is false when the query failed; then nothing is printed or marked.
    const bool tested = ui::guard([&] {
        const data::Recordset notPrinted = connection.open(
            "select * from PATIENT_DATA..tbOPDCommunicationFile where Printed is null and " + line);
        // A line printed before is printed again without asking.
        if (!notPrinted.eof())
            answered = ui::MsgBox("Do you wish to print the request form of the selected patient?",
                                  ui::vbQuestion | ui::vbYesNo) == ui::vbYes;
    });
    if (!tested || !answered)
        return;
    // Only a form that was shown marks its line: when the file is missing or
    // the form cannot be made, the line stays as it was.
    if (printRequestForm(outpatientFormValues(admission, hospital)))
        ui::guard([&] {
            connection.execute(
                "UPDATE PATIENT_DATA..tbOPDCommunicationFile set Printed = 'Y' where " + line);
        });
    // Reached after a print attempt, successful or not; not reached when the question was answered
    // No.
    loadFullList();
}

} // namespace tracking
