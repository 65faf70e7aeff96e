/*
 * Shows the nursing stations' pending requests in a grid bound to a recordset from a stored
 * procedure, and keeps that recordset in m_list so that requestAt can turn a grid row back into a
 * NurseRequest. A single click fills the particulars panel from that request; a double click or
 * Enter stores it in m_chosen and accepts the dialog, and the revoke and print buttons act on the
 * grid's current row. The form printer is one static function shared by every window, read when
 * each window is built to enable or disable its print button. loadList runs at construction and
 * again after each successful revoke.
 */
#include "src/tracking/frmNursingRequest.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace tracking {

namespace {

// Background of a row whose Stat column is "Y"; loadList gives such rows red, bold text on it
// across every column.
const QColor kStatBack(192, 255, 192);

// The list's widths (twips) where it does not keep the grid's own.
const std::pair<NurseColumn, int> kWidths[] = {
    {HospNum, 0},   {MiddleName, 0}, {ExamCode, 0},      {Amount, 0},     {RequestDate, 2100},
    {Address1, 0},  {Address2, 0},   {Address3, 0},      {Sex, 0},        {CivilStatus, 0},
    {BirthDate, 0}, {Age, 0},        {AdmissionDate, 0}, {DoctorCode, 0}, {DoctorName, 0},
    {Quantity, 0},  {Remarks, 5000}, {PatientType, 0},
};

// Captions in the same order as the values array in showParticulars: buildParticulars makes one
// label per caption, so both must keep ten entries in matching order.
const char* const kParticulars[] = {
    "Patient Name", "Admission # ",   "Hospital # ", "Room/Station", "Procedure",
    "Remarks",      "Date Requested", "Birthdate",   "Age",          "Sex"};

// Widens the column to its widest text as a stat row shows it (bold).
void widenForBold(controls::FlexGrid& grid, int col) {
    // The padding is added before converting, so the text never touches the cell's edges.
    constexpr int kCellPadding = 12; // pixels, as the grid pads its cells
    QFont bold = grid.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int pixels = 0;
    // Row 0, the heading, is measured too, so a long heading also widens its column.
    for (int r = 0; r < grid.rows(); ++r)
        pixels = std::max(pixels, metrics.horizontalAdvance(grid.textMatrix(r, col)));
    // ui::twips(1440) is the pixel count of one inch, so this turns pixels back into twips: at 96
    // pixels per inch, 188 px of text plus 12 is 200 px, and 200 * 1440 / 96 = 3000 twips.
    const int needed = int(std::ceil((pixels + kCellPadding) * 1440.0 / ui::twips(1440)));
    // Only widens: a column already wider than its bold text keeps its width.
    grid.setColWidth(col, std::max(grid.colWidth(col), needed));
}

// A function-local static, created on first use and shared by every frmNursingRequest.
frmNursingRequest::FormPrinter& formPrinter() {
    static frmNursingRequest::FormPrinter printer;
    return printer;
}

} // namespace

// Affects only windows built afterwards, since each window reads the printer once to set its print
// button.
void frmNursingRequest::setFormPrinter(FormPrinter printer) {
    formPrinter() = std::move(printer);
}

frmNursingRequest::frmNursingRequest(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , grdList(new controls::FlexGrid(this)) {
    setObjectName("frmNursingRequest");
    setWindowTitle("Pending Requests");
    setModal(true);
    setFrameStyle();

    auto* header = new QLabel("Pending Requests", this);
    header->setObjectName("lblHeader");
    QFont big = header->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    header->setFont(big);

    grdList->setObjectName("grdList");
    grdList->setMinimumHeight(ui::twips(3000));
    auto* hint = new QLabel("Double-click on the patient you want to process.", this);
    hint->setObjectName("lblHint");

    cmdPrint = ui::commandButton(this, "cmdPrint", "&Print RequestForm");
    cmdRevoke = ui::commandButton(this, "cmdRevoke", "&Cancel Request");
    cmdClose = ui::commandButton(this, "cmdClose", "&Close");
    // Enabled only when a printer was set before this window was built; printForm checks again
    // before calling it.
    cmdPrint->setEnabled(bool(formPrinter()));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdPrint, cmdRevoke, cmdClose})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(grdList, 1);
    layout->addWidget(hint);
    layout->addWidget(buildParticulars());
    layout->addLayout(buttons);
    resize(ui::twips(15000), ui::twips(8400));

    // A single click only shows the particulars; a double click or Enter chooses the request and
    // closes the window.
    connect(grdList, &controls::FlexGrid::cellClicked, this,
            [this](int row) { showParticulars(row); });
    connect(grdList, &controls::FlexGrid::cellDoubleClicked, this,
            [this](int row) { choose(row); });
    connect(grdList, &controls::FlexGrid::enterPressed, this, [this] { choose(grdList->row()); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { revoke(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printForm(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Filled here, so the list is ready before the window is first shown.
    loadList();
}

// A borderless window still shows where it ends.
void frmNursingRequest::setFrameStyle() {
    // The ID selector limits the border to the dialog itself; child widgets do not inherit it.
    setStyleSheet("#frmNursingRequest { border: 1px solid palette(dark); }");
}

QWidget* frmNursingRequest::buildParticulars() {
    auto* panel = new QGroupBox("PATIENT INFORMATION", this);
    panel->setObjectName("fraPatient");
    auto* form = new QFormLayout(panel);
    for (const char* caption : kParticulars) {
        auto* value = new QLabel(panel);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString(caption) + ":", value);
        // m_particulars keeps the captions' order, which showParticulars relies on when pairing
        // labels with values.
        m_particulars << value;
    }
    return panel;
}

void frmNursingRequest::loadList() {
    ui::guard([this] {
        // Kept in m_list rather than as a local, because requestAt later moves through this same
        // recordset to read the clicked row.
        m_list = data::currentSession().sessionConnection().open(
            "RADIOLOGY..spMammo_NurseRequest", data::adOpenDynamic, data::adLockOptimistic,
            data::adUseClient);
        // Redraw stays off while columns are sized and stat rows styled, and is turned back on at
        // the end.
        grdList->setRedraw(false);
        grdList->bind(m_list);
        for (const auto& [column, width] : kWidths)
            grdList->setColWidth(column, width);
        // Names, exams, dates, nurses and stations show whole, in bold too.
        for (const NurseColumn column :
             {IdNum, LastName, FirstName, ExamName, RequestDate, RequestingNurse, Station})
            widenForBold(*grdList, column);
        // Starts at 1 because row 0 is the heading; only an exact "Y" after trimming marks a stat
        // row.
        for (int row = 1; row < grdList->rows(); ++row) {
            if (grdList->textMatrix(row, Stat).trimmed() != "Y")
                continue;
            for (int col = 0; col < grdList->cols(); ++col) {
                grdList->setCellBackColor(row, col, kStatBack);
                grdList->setCellForeColor(row, col, Qt::red);
                grdList->setCellBold(row, col, true);
            }
        }
        grdList->setRedraw(true);
    });
}

// Grid row 0 is the heading, so grid row 3 stands for record 2; row 0 and rows past the record
// count give nullopt.
std::optional<NurseRequest> frmNursingRequest::requestAt(int row) {
    if (row < 1 || row > m_list.recordCount())
        return std::nullopt;
    m_list.move(row - 1);
    return NurseRequest::fromRecord(m_list);
}

void frmNursingRequest::showParticulars(int row) {
    const std::optional<NurseRequest> request = requestAt(row);
    if (!request)
        return;
    const NurseRequest& r = *request;
    // Ten values in kParticulars' order: the name as "LAST, FIRST MIDDLE" and the room as "Room /
    // Station".
    const QString values[] = {
        r.text(LastName) + ", " + r.text(FirstName) + " " + r.text(MiddleName),
        r.text(IdNum),
        r.text(HospNum),
        r.text(Room) + " / " + r.text(Station),
        r.text(ExamName),
        r.text(Remarks),
        r.date(RequestDate),
        r.date(BirthDate),
        r.text(Age),
        r.text(Sex),
    };
    for (int i = 0; i < m_particulars.size(); ++i)
        m_particulars[i]->setText(values[i]);
}

void frmNursingRequest::revoke() {
    const std::optional<NurseRequest> request = requestAt(grdList->row());
    if (!request)
        return;
    // Default button 2 is No, so pressing Enter at the prompt does not revoke.
    if (ui::MsgBox("Are you sure to revoke the request?", ui::vbYesNo | ui::vbDefaultButton2,
                   "Notification") != ui::vbYes)
        return;
    // guard returns false when the command failed, and then no message is shown and the list is
    // not reloaded.
    const bool revoked = ui::guard([&] {
        // Arguments are the admission number, the exam code and the session's employee code, each
        // quoted.
        data::currentSession().sessionConnection().execute(
            "RADIOLOGY..spRadio_MammoRevokeNurseRequest " + data::quoted(request->text(IdNum)) +
            "," + data::quoted(request->text(ExamCode)) + "," +
            data::quoted(data::currentSession().employeeCode()));
    });
    if (!revoked)
        return;
    ui::MsgBox("Request has been revoked.", ui::vbInformation);
    // Reloaded so that the list reflects the revoke.
    loadList();
}

void frmNursingRequest::printForm() {
    const std::optional<NurseRequest> request = requestAt(grdList->row());
    if (!request || !formPrinter())
        return;
    const data::SessionValues& session = data::currentSession();
    // An empty name is sent when the session has no user.
    const QString employee = session.user ? session.user->EmployeeName() : QString();
    formPrinter()(this, requestFormValues(*request, session.clientCode, session.hospitalName,
                                          session.hospitalAddress, employee));
}

void frmNursingRequest::choose(int row) {
    // m_chosen is also overwritten with nullopt for an invalid row, and the window stays open in
    // that case.
    m_chosen = requestAt(row);
    if (m_chosen)
        accept();
}

} // namespace tracking
