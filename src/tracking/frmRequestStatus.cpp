/*
 * Shows the section's request lines for a date range and search text, from one stored procedure,
 * each row coloured by its status letter. Moving to a row fills the particulars panel, with the
 * doctor's name looked up through the session's code search. A press on the list goes through
 * eventFilter, which sets the row, enables printing for lines not cancelled and, for the right
 * button, opens a menu for the request form, a charge-slip reprint or the time-performed panel.
 * The time panel is a floating child frame that remembers its row in m_timeRow until saved.
 * Widened columns only grow while the window is open, tracked in m_widest.
 */
#include "src/tracking/frmRequestStatus.h"

#include "src/charges/ChargeSlip.h"
#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/Recordset.h"
#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/reports/SlipReprint.h"
#include "src/tracking/RequestForm.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/HeaderBand.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tracking {

namespace {

// The board's headings: the first seven as the section has always had them,
// then the columns kept for the panel and the papers. Only the slip
// reference of those is shown, since a search finds lines by it.
const char* const kLayout = " |^Hospital #|^Admission #|^Patient Name|^Item ID|^Item Description|"
                            "^Transaction Date|Status|Room|Doctor|Birthdate|Age|Sex|^Slip #|"
                            "Request #";
// One width per heading in kLayout, fifteen in all, indexed by the Column enum in applyLayout, so
// the enum, the headings and this table must stay in step.
constexpr int kWidths[] = {0, 1000, 1000, 3000, 1000, 3500, 1500, 0, 0, 0, 0, 0, 0, 1200, 0};
// The columns that widen to show their texts whole: names, exams, dates and
// references are never cut.
constexpr frmRequestStatus::Column kWidened[] = {
    frmRequestStatus::HospNum,     frmRequestStatus::IdNum,     frmRequestStatus::PatientName,
    frmRequestStatus::Description, frmRequestStatus::TransDate, frmRequestStatus::SlipReference};

// The most lines the board's procedure returns for one range of days.
constexpr int kBoardLimit = 100000;

// The particulars panel's captions, and the line's column each shows (the
// doctor's name is looked up from the code).
struct Particular {
    const char* caption;
    frmRequestStatus::Column column;
};
// Laid out three per grid column in buildParticulars: index 7, Doctor, goes to row 1, columns 4
// and 5.
constexpr Particular kParticulars[] = {
    {"Patient Name", frmRequestStatus::PatientName},
    {"Admission # ", frmRequestStatus::IdNum},
    {"Hospital # ", frmRequestStatus::HospNum},
    {"Room", frmRequestStatus::Room},
    {"Birthdate", frmRequestStatus::BirthDate},
    {"Age", frmRequestStatus::Age},
    {"Sex", frmRequestStatus::Sex},
    {"Doctor", frmRequestStatus::DoctorID},
    {"Procedure", frmRequestStatus::Description},
};
// Doctor's index in kParticulars; showParticulars skips it and showDoctor fills it from the
// looked-up name.
constexpr int kDoctorParticular = 7;

data::Connection& connection() {
    return data::currentSession().sessionConnection();
}

// A small coloured swatch for the legend, bordered so that light colours still show.
QLabel* legendMark(QWidget* parent, const QColor& color) {
    auto* mark = new QLabel(parent);
    mark->setFixedSize(ui::twips(300), ui::twips(200));
    mark->setStyleSheet(
        QString("background: %1; border: 1px solid palette(dark);").arg(color.name()));
    return mark;
}

} // namespace

// The letter is trimmed first: R is red text, N blue text, Z dark green on magenta, V magenta on
// light yellow; any other letter gives empty colours.
frmRequestStatus::StatusColors frmRequestStatus::colorsOf(const QString& statusLetter) {
    const QString letter = statusLetter.trimmed();
    if (letter == "R")
        return {QColor(255, 0, 0), QColor()};
    if (letter == "N")
        return {QColor(0, 0, 255), QColor()};
    if (letter == "Z")
        return {QColor(0, 64, 0), QColor(255, 0, 255)};
    if (letter == "V")
        return {QColor(255, 0, 255), QColor(255, 255, 192)};
    return {};
}

frmRequestStatus::frmRequestStatus(QWidget* parent)
    : QDialog(parent)
    , grdList(new controls::FlexGrid(this)) {
    setObjectName("frmRequestStatus");
    setWindowTitle("Requests Status");
    setModal(true);

    grdList->setObjectName("grdList");
    grdList->setToolTip("Right Click to show the option.");
    grdList->setSelectionKeepsTextColor(true);
    grdList->setShowsAllColumns(true);
    grdList->setMinimumHeight(ui::twips(3600));
    // Filtering the viewport lets eventFilter see presses on the cells before the grid does.
    grdList->viewport()->installEventFilter(this);
    // %L1 formats the limit with the locale's digit grouping, e.g. "100,000"; loadList shows the
    // label when the line count reaches the limit.
    lblLimit = new QLabel(QString("Only the first %L1 lines are listed: narrow the dates or the "
                                  "search.")
                              .arg(kBoardLimit),
                          this);
    lblLimit->setObjectName("lblLimit");
    lblLimit->hide();

    cmdPrint = ui::commandButton(this, "cmdPrint", "Print");
    cmdClose = ui::commandButton(this, "cmdClose", "&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buildLegend());
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headerBand(this, "Requests Status"));
    layout->addWidget(buildDateBar());
    layout->addWidget(grdList, 1);
    layout->addWidget(lblLimit);
    layout->addWidget(buildParticulars());
    layout->addLayout(buttons);
    // Built but not added to the layout: it floats over the dialog and is placed by openTimePanel.
    fraTime = buildTimePanel();

    mnuOptions = new QMenu(this);
    mnuOptions->setObjectName("mnuOptions");
    mnuRequestForm = mnuOptions->addAction("Request Form Printing");
    mnuChargeSlip = mnuOptions->addAction("Chargeslip Printing");
    mnuTimePerformed = mnuOptions->addAction("Entry of Date and time performed the procedure");
    connect(mnuRequestForm, &QAction::triggered, this, [this] { printRequestForm(); });
    connect(mnuChargeSlip, &QAction::triggered, this, [this] { printChargeSlip(grdList->row()); });
    connect(mnuTimePerformed, &QAction::triggered, this, [this] { openTimePanel(); });

    // Also fires on keyboard moves, so the panel follows the current row however it changes.
    connect(grdList, &controls::FlexGrid::currentCellChanged, this,
            [this](int row) { showParticulars(row); });
    connect(grdList, &controls::FlexGrid::cellDoubleClicked, this,
            [this](int row) { printChargeSlip(row); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printRequestForm(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    resize(ui::twips(13800), ui::twips(9000));
    // Both pickers start at today and the list is loaded before the window is shown.
    setDates(0);
    loadList();
}

QWidget* frmRequestStatus::buildDateBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto datePicker = [this](const char* name) {
        auto* picker = new QDateEdit(this);
        picker->setObjectName(name);
        picker->setDisplayFormat("MM/dd/yyyy");
        picker->setCalendarPopup(true);
        return picker;
    };
    dtpFrom = datePicker("dtpFrom");
    dtpTo = datePicker("dtpTo");
    cmdToday = ui::commandButton(this, "cmdToday", "TODAY");
    cmdYesterday = ui::commandButton(this, "cmdYesterday", "YESTERDAY");
    cmdSearch = ui::commandButton(this, "cmdSearch", "SEARCH");
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName("txtSearch");
    // The text is cut at 50 characters before it reaches the procedure call.
    txtSearch->setMaxLength(50);
    txtSearch->setPlaceholderText("Last name, hospital #, admission # or slip");
    txtSearch->setMinimumWidth(ui::twips(3200));
    // Watched for Escape, which eventFilter turns into closing the dialog.
    txtSearch->installEventFilter(this);
    row->addWidget(new QLabel("Date Range", this));
    row->addWidget(dtpFrom);
    row->addWidget(new QLabel("to", this));
    row->addWidget(dtpTo);
    row->addWidget(cmdToday);
    row->addWidget(cmdYesterday);
    row->addWidget(cmdSearch);
    row->addStretch(1);
    row->addWidget(new QLabel("Search", this));
    row->addWidget(txtSearch);

    connect(cmdToday, &QPushButton::clicked, this, [this] {
        setDates(0);
        loadList();
    });
    connect(cmdYesterday, &QPushButton::clicked, this, [this] {
        setDates(1);
        loadList();
    });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { loadList(); });
    // textChanged fires on every keystroke, so each character typed reloads the list from the
    // server.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { loadList(); });
    return bar;
}

QWidget* frmRequestStatus::buildParticulars() {
    auto* panel = new QFrame(this);
    panel->setObjectName("fraParticulars");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    // Nine particulars at three per column fill grid columns 0 to 5; column 5 gets the spare
    // width.
    constexpr int kPerColumn = 3;
    int i = 0;
    for (const Particular& particular : kParticulars) {
        auto* caption = new QLabel(QString(particular.caption).trimmed() + ":", panel);
        auto* value = new QLabel(panel);
        // Labels are named lbl0 to lbl8 in kParticulars' order.
        value->setObjectName(QString("lbl%1").arg(i));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(ui::twips(2400));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        grid->addWidget(caption, i % kPerColumn, (i / kPerColumn) * 2);
        grid->addWidget(value, i % kPerColumn, (i / kPerColumn) * 2 + 1);
        m_particulars << value;
        ++i;
    }
    grid->setColumnStretch(5, 1);
    return panel;
}

QWidget* frmRequestStatus::buildLegend() {
    auto* legend = new QWidget(this);
    legend->setObjectName("fraLegend");
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    // The same text colours colorsOf gives R, N and V lines.
    const struct {
        QColor color;
        const char* label;
    } marks[] = {{QColor(255, 0, 0), "Cancelled"},
                 {QColor(0, 0, 255), "Processed"},
                 {QColor(255, 0, 255), "With Result"}};
    for (const auto& mark : marks) {
        row->addWidget(legendMark(legend, mark.color));
        row->addWidget(new QLabel(mark.label, legend));
        row->addSpacing(ui::twips(200));
    }
    return legend;
}

QFrame* frmRequestStatus::buildTimePanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("fraTime");
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* title = new QLabel("Entry of Date and Time", panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    dtpDone = new QDateEdit(panel);
    dtpDone->setObjectName("dtpDone");
    dtpDone->setDisplayFormat("MM/dd/yyyy");
    dtpDone->setCalendarPopup(true);
    tmeDone = new QTimeEdit(panel);
    tmeDone->setObjectName("tmeDone");
    tmeDone->setDisplayFormat("hh:mm AP");
    cmdSaveTime = ui::commandButton(panel, "cmdSaveTime", "Save");
    cmdCancelTime = ui::commandButton(panel, "cmdCancelTime", "Cancel");
    auto* form = new QFormLayout;
    form->addRow("Date", dtpDone);
    form->addRow("Time", tmeDone);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSaveTime);
    buttons->addWidget(cmdCancelTime);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Sized here because no layout sizes it; it stays hidden until openTimePanel.
    panel->adjustSize();
    panel->hide();
    connect(cmdSaveTime, &QPushButton::clicked, this, [this] { saveTime(); });
    // Cancel only hides the panel; nothing is saved.
    connect(cmdCancelTime, &QPushButton::clicked, panel, &QWidget::hide);
    return panel;
}

void frmRequestStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred only on the first show, so showing the window again keeps where it was moved.
    if (m_shown)
        return;
    m_shown = true;
    ui::centreOnScreen(*this);
}

void frmRequestStatus::setDates(int daysBeforeToday) {
    // The workstation's date is the fallback when the server date cannot be read; 1 sets both
    // pickers to the day before.
    QDate today = QDate::currentDate();
    ui::guard([&] { today = data::ServerDate(connection()).date(); });
    dtpFrom->setDate(today.addDays(-daysBeforeToday));
    dtpTo->setDate(today.addDays(-daysBeforeToday));
}

// Both dates go as MM/dd/yyyy in quotes, and the search text goes through DoubleQuotes before
// being placed in quotes.
QString frmRequestStatus::listCommand() const {
    return "Radiology..spMammo_RequestStatus '" + dtpFrom->date().toString("MM/dd/yyyy") + "','" +
           dtpTo->date().toString("MM/dd/yyyy") + "','" + data::DoubleQuotes(txtSearch->text()) +
           "'";
}

// Widened columns keep the widest they have been while the window is open,
// so that the list does not shift as a search narrows it.
void frmRequestStatus::applyLayout() {
    // Headings and fixed widths are set again on every load, whether lines came back or not.
    grdList->setFormatString(kLayout);
    int col = 0;
    for (const int width : kWidths)
        grdList->setColWidth(col++, width);
    for (const Column widened : kWidened) {
        // A widened column starts from the larger of its table width and its widest so far:
        // Patient Name at 3000 that reached 3600 earlier widens from 3600, and its new width is
        // stored.
        grdList->widenToFit(widened, std::max(kWidths[widened], m_widest.value(widened)));
        m_widest[widened] = grdList->colWidth(widened);
    }
}

void frmRequestStatus::loadList() {
    // Hidden because the rows the panel was opened for are about to be replaced.
    fraTime->hide();
    ui::WaitCursor wait;
    ui::guard([this] {
        const data::Recordset lines = connection().open(listCommand(), data::adOpenForwardOnly,
                                                        data::adLockReadOnly, data::adUseClient);
        grdList->setRedraw(false);
        // A recordset that did not open counts as zero lines.
        const int count = lines.isOpen() ? lines.recordCount() : 0;
        if (count == 0) {
            grdList->clearRows(2);
        } else {
            grdList->bind(lines);
            // Each row's colours come from its Status cell through colorsOf.
            grdList->colourRows([this](int row) {
                const StatusColors colors = colorsOf(cell(row, Status));
                return controls::FlexGrid::RowColors{colors.text, colors.background};
            });
        }
        applyLayout();
        grdList->setRedraw(true);
        lblLimit->setVisible(count >= kBoardLimit);
        // With an empty list the panel keeps the values it showed before.
        if (count > 0)
            showParticulars(grdList->row());
    });
}

QString frmRequestStatus::cell(int row, Column column) const {
    return grdList->textMatrix(row, column);
}

bool frmRequestStatus::isCancelled(int row) const {
    return cell(row, Status).trimmed() == "R";
}

// A cash-basis line's reference is the receipt, "OR…"; "or…" is a slip.
bool frmRequestStatus::isCashBasis(int row) const {
    return cell(row, SlipReference).trimmed().startsWith("OR");
}

void frmRequestStatus::showParticulars(int row) {
    // Ignores the heading and rows past the end.
    if (row < grdList->fixedRows() || row >= grdList->rows())
        return;
    ui::guard([&] {
        for (int i = 0; i < int(std::size(kParticulars)); ++i)
            if (i != kDoctorParticular)
                m_particulars[i]->setText(cell(row, kParticulars[i].column));
        const QString doctor = cell(row, DoctorID).trimmed();
        // An empty doctor code leaves the previous doctor's name in the panel.
        if (!doctor.isEmpty())
            showDoctor(doctor);
        // Print is disabled for a cancelled line.
        cmdPrint->setEnabled(!isCancelled(row));
    });
}

// A doctor the code search does not know leaves the one shown before; so
// does a session without the code search component (the name is only
// shown, the board works without it).
void frmRequestStatus::showDoctor(const QString& code) {
    data::ICodeSearch* search = data::currentSession().codeSearch;
    if (!search)
        return;
    QString text = code;
    if (!search->SearchListing(text, data::ICodeSearch::Doctor))
        return;
    const data::DoctorInfo& doctor = search->DoctorRecord();
    // Shown as "DR. FIRST MIDDLE LAST".
    m_particulars[kDoctorParticular]->setText("DR. " + doctor.FirstName + " " + doctor.MiddleName +
                                              " " + doctor.LastName);
}

bool frmRequestStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // rowAt gives -1 below the last row; then no row is chosen, though a right press is still
        // swallowed.
        const int viewRow = grdList->rowAt(press->position().toPoint().y());
        if (viewRow >= 0) {
            // rowAt counts view rows, so with one fixed row view row 4 is grid row 5.
            const int row = viewRow + grdList->fixedRows();
            grdList->setRow(row);
            pressOnList(press->button(), press->globalPosition().toPoint(), row);
        }
        // The right button only opens the menu; the left one goes on to the list.
        return press->button() == Qt::RightButton;
    }
    // Escape in the search box closes the dialog instead of reaching the box.
    if (watched == txtSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRequestStatus::pressOnList(Qt::MouseButton button, const QPoint& globalPos, int row) {
    // Hidden first, so a cancelled line never shows the charge-slip item.
    mnuChargeSlip->setVisible(false);
    if (isCancelled(row)) {
        cmdPrint->setEnabled(false);
        return;
    }
    cmdPrint->setEnabled(true);
    // The charge-slip item shows only for a line whose reference does not start with "OR".
    mnuChargeSlip->setVisible(!isCashBasis(row));
    // A cancelled line returns early and opens no menu.
    if (button == Qt::RightButton)
        mnuOptions->popup(globalPos);
}

void frmRequestStatus::printRequestForm() {
    const int row = grdList->row();
    // Needs a data row that is not cancelled and has an admission number.
    if (row < grdList->fixedRows() || isCancelled(row) || cell(row, IdNum).isEmpty())
        return;
    // Qualified to call the free function rather than this member of the same name.
    tracking::printRequestForm(outpatientFormValues(cell(row, IdNum), cell(row, HospNum)));
}

void frmRequestStatus::printChargeSlip(int row) {
    // Ignores the heading, rows past the end and a line without an admission number.
    if (row < grdList->fixedRows() || row >= grdList->rows() || cell(row, IdNum).isEmpty())
        return;
    if (isCancelled(row)) {
        ui::MsgBox("Can't print cancelled transaction!", ui::vbOKOnly);
        return;
    }
    if (isCashBasis(row)) {
        ui::MsgBox("Can't print chargeslip for cash basis!", ui::vbOKOnly);
        return;
    }
    if (!data::ReportFileExists(charges::chargeSlipPath()))
        return;
    // The slip's lines are laid out again for the acting user, as any slip
    // printed a second time, under the charge's own date and encoder.
    ui::guard([&] {
        // Starts with the board's slip reference and transaction date and no encoder; a matching
        // charge replaces the date and supplies the encoder.
        reports::ReprintCharge charge{cell(row, SlipReference).trimmed(), cell(row, TransDate), {}};
        data::Recordset charges =
            connection().open(reports::chargesByPatientCommand(cell(row, IdNum)));
        // The first charge whose trimmed RefNum equals the slip reference wins; with none, the
        // board's values are used.
        for (; !charges.eof(); charges.moveNext())
            if (charges.field("RefNum").text().trimmed() == charge.refNum) {
                charge.chargeDate = charges.field("ChargeDate").text();
                charge.encoder = charges.field("UserID").text();
                break;
            }
        // Patient given as name, an empty second value, then admission number.
        reports::ReprintChargeSlip({cell(row, PatientName), {}, cell(row, IdNum)}, charge);
    });
}

// The panel opens over the list with the time stored for the line, or the
// server's time when none is.
void frmRequestStatus::openTimePanel() {
    const int row = grdList->row();
    // Ignores the heading and cancelled lines.
    if (row < grdList->fixedRows() || isCancelled(row))
        return;
    // Remembered for saveTime, since the current row may move while the panel is open.
    m_timeRow = row;
    QDateTime shown = QDateTime::currentDateTime();
    ui::guard([&] {
        // The server's time replaces the workstation's, and a valid stored time replaces that.
        shown = data::ServerDate(connection());
        const data::Recordset stored = connection().open(
            "SELECT DateandTime FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE RequestNum = " +
                data::quoted(cell(row, RequestNum)) + " AND deptid = '" + kDepartment + "'",
            data::adOpenForwardOnly, data::adLockReadOnly, data::adUseClient);
        if (!stored.eof() && stored.field(0).dateTime().isValid())
            shown = stored.field(0).dateTime();
    });
    dtpDone->setDate(shown.date());
    // Seconds are dropped to match the hh:mm AP display.
    tmeDone->setTime(QTime(shown.time().hour(), shown.time().minute()));
    fraTime->adjustSize();
    const QRect list = grdList->geometry();
    // Both are children of the dialog, so the grid's geometry puts the panel's centre on the
    // grid's centre.
    fraTime->move(list.center() - QPoint(fraTime->width() / 2, fraTime->height() / 2));
    fraTime->raise();
    fraTime->show();
    dtpDone->setFocus();
}

void frmRequestStatus::saveTime() {
    // m_timeRow must still be a data row of the grid.
    if (m_timeRow < grdList->fixedRows() || m_timeRow >= grdList->rows())
        return;
    // The date and time are joined as "MM/dd/yyyy hh:mm AP" inside one quoted argument.
    const QString command =
        "Radiology..sp_saveDateandtimeofProcedure '" + cell(m_timeRow, RequestNum) + "', '" +
        kDepartment + "', '" + cell(m_timeRow, HospNum) + "', '" +
        dtpDone->date().toString("MM/dd/yyyy") + " " + tmeDone->time().toString("hh:mm AP") + "' ";
    // The panel hides only when the command succeeded, so a failed save leaves it open to retry.
    if (ui::guard([&] { connection().execute(command); }))
        fraTime->hide();
}

} // namespace tracking
