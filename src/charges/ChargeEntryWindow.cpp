/*
 * Builds and drives the shared charge entry dialog. The constructor lays out the patient header,
 * the exam grid, a hidden floating line editor and the button row, then connects grid moves and
 * clicks to enterCell. enterCell may send the cursor to another cell; on an editable cell
 * showEditor lays txtEntry over it, and while it is shown every keystroke is copied straight into
 * the grid. Enter runs editorEnter, which checks or computes the column, and moveOn then picks the
 * next editable cell, adding a line after the last. m_moving marks cursor moves made by the code
 * itself, so enterCell and the focus filter ignore them.
 */
#include "src/charges/ChargeEntryWindow.h"

#include "src/controls/FlexGrid.h"
#include "src/controls/GridColumnKind.h"
#include "src/controls/PatientParticulars.h"
#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "src/data/SessionValues.h"
#include "src/ui/Guard.h"
#include "src/ui/KeyHelpers.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace charges {

namespace {

// A header box is read-only unless editable. A read-only box also takes the focus only on a click,
// so Tab passes over it.
QLineEdit* headerBox(QWidget* parent, const char* name, bool editable = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(!editable);
    if (!editable)
        box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// Auto-default is off so that Enter pressed inside the dialog, as in the grid editor or the doctor
// code box, does not click this button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ChargeEntryWindow::ChargeEntryWindow(const Design& design, QWidget* parent)
    : QDialog(parent)
    , m_design(design) {
    setWindowTitle(design.caption);
    // A fixed-size dialog with only a title and a close button; the size itself is fixed from the
    // finished layout at the end of the constructor.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader(design));

    grdTable = new controls::FlexGrid(this);
    grdTable->setObjectName("grdTable");
    grdTable->setMinimumHeight(ui::twips(2600));
    // The window filters the grid's events to enter the current cell when the focus comes back to
    // the grid.
    grdTable->installEventFilter(this);
    layout->addWidget(grdTable);

    txtEntry = new QLineEdit(this);
    txtEntry->setObjectName("txtEntry");
    txtEntry->setFrame(false);
    txtEntry->hide();
    // The window also filters the editor's keys, so Enter and Escape reach editorKey before the
    // line edit handles them.
    txtEntry->installEventFilter(this);
    // The editor's text goes into the cell under edit on each change, so cell() always reads what
    // is being typed. showEditor sets m_editRow to -1 while loading the editor, so that loading is
    // not written back.
    connect(txtEntry, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (txtEntry->isVisible() && m_editRow > 0 && m_editCol > 0)
            grdTable->setTextMatrix(m_editRow, m_editCol, text);
    });

    layout->addWidget(buildButtons());
    // Without holidayMarkup the list is never built, so pctMarkup, grdMarkup and Command1 stay
    // null, which holidayClicked checks.
    if (design.holidayMarkup)
        buildMarkupList();

    // Both a cursor move and a click enter the cell. A scroll hides the editor, because it would
    // no longer sit over its cell.
    connect(grdTable, &controls::FlexGrid::currentCellChanged, this, [this] { enterCell(); });
    connect(grdTable, &controls::FlexGrid::cellClicked, this, [this] { enterCell(); });
    connect(grdTable, &controls::FlexGrid::scrolled, this, [this] { hideEditor(); });

    setUpGrid();
    setFixedSize(sizeHint());
}

QWidget* ChargeEntryWindow::buildHeader(const Design& design) {
    auto* header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(header);
    const auto label = [&](const QString& text, int row, int col) {
        grid->addWidget(new QLabel(text, header), row, col);
    };

    // Only the last name and the doctor code take typing. A non-empty last name is what
    // mayAbandonEntry treats as an entry in progress.
    txtSname = headerBox(header, "txtSname", true);
    txtFname = headerBox(header, "txtFname");
    txtMname = headerBox(header, "txtMname");
    label("Last Name", 0, 0);
    grid->addWidget(txtSname, 0, 1);
    label("First Name", 0, 2);
    grid->addWidget(txtFname, 0, 3);
    label("Middle Name", 0, 4);
    grid->addWidget(txtMname, 0, 5, 1, 3);

    // Both boxes start with no choice and stay disabled; setCivilStatus and setSex choose for
    // them.
    cmbCivilStatus = new QComboBox(header);
    cmbCivilStatus->setObjectName("cmbCivilStatus");
    cmbCivilStatus->addItems(controls::civilStatusNames());
    cmbCivilStatus->setCurrentIndex(-1);
    cmbCivilStatus->setEnabled(false);
    cmbSex = new QComboBox(header);
    cmbSex->setObjectName("cmbSex");
    cmbSex->addItems({"Male", "Female"});
    cmbSex->setCurrentIndex(-1);
    cmbSex->setEnabled(false);
    txtBirth = headerBox(header, "txtBirth");
    txtAge = headerBox(header, "txtAge");
    label("Civil Status", 1, 0);
    grid->addWidget(cmbCivilStatus, 1, 1);
    label("Sex", 1, 2);
    grid->addWidget(cmbSex, 1, 3);
    label("Birth Date", 1, 4);
    grid->addWidget(txtBirth, 1, 5);
    label("Age", 1, 6);
    grid->addWidget(txtAge, 1, 7);

    txtAddress = headerBox(header, "txtAddress");
    label("Address", 2, 0);
    grid->addWidget(txtAddress, 2, 1, 1, 7);

    txtAdmNo = headerBox(header, "txtAdmNo");
    txtHospNo = headerBox(header, "txtHospNo");
    txtAdmDate = headerBox(header, "txtAdmDate");
    txtRoomNo = headerBox(header, "txtRoomNo");
    label("Admission No.", 3, 0);
    grid->addWidget(txtAdmNo, 3, 1);
    label("Hospital No.", 3, 2);
    grid->addWidget(txtHospNo, 3, 3);
    label("Adm. Date", 3, 4);
    grid->addWidget(txtAdmDate, 3, 5);
    label("Room No.", 3, 6);
    grid->addWidget(txtRoomNo, 3, 7);

    txtDoctorID = headerBox(header, "txtDoctorID", true);
    cmdDoctor = button(header, "cmdDoctor", "...");
    cmdDoctor->setFixedWidth(ui::twips(350));
    txtDoctor = headerBox(header, "txtDoctor");
    label("Doctor", 4, 0);
    auto* doctorRow = new QHBoxLayout;
    doctorRow->addWidget(txtDoctorID);
    doctorRow->addWidget(cmdDoctor);
    grid->addLayout(doctorRow, 4, 1);
    grid->addWidget(txtDoctor, 4, 2, 1, 4);
    // The O.R. label and box exist only for designs that ask for them, and they start hidden;
    // otherwise both pointers stay null.
    if (design.orNumberBoxes) {
        lblORNum = new QLabel("O.R. Num:", header);
        lblORNum->setObjectName("lblORNum");
        txtORNum = headerBox(header, "txtORNum");
        grid->addWidget(lblORNum, 4, 6);
        grid->addWidget(txtORNum, 4, 7);
        lblORNum->hide();
        txtORNum->hide();
    }

    // Enter in the doctor code box searches with doctorSearchText(false), and the "..." button
    // with doctorSearchText(true).
    ui::upperCaseInput(txtSname);
    txtDoctorID->installEventFilter(this);
    connect(cmdDoctor, &QPushButton::clicked, this, [this] { searchDoctor(true); });
    return header;
}

QWidget* ChargeEntryWindow::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_design.holidayMarkup) {
        // The box exists only with holidayMarkup; takeHandOver checks it for null before setting
        // it.
        chkHoliday = new QCheckBox("&Holiday/Stat/Sunday/After 5 P.M.", row);
        chkHoliday->setObjectName("chkHoliday");
        // Only a tick by hand offers the list; a box set by the program does not.
        connect(chkHoliday, &QCheckBox::clicked, this, [this](bool on) { holidayClicked(on); });
        layout->addWidget(chkHoliday);
    }
    layout->addStretch();
    cmdSave = button(row, "cmdSave", "&Save");
    cmdPrint = button(row, "cmdPrint", "Save/&Print");
    cmdClose = button(row, "cmdClose", "&Close");
    for (QPushButton* b : {cmdSave, cmdPrint, cmdClose}) {
        b->setMinimumWidth(ui::twips(1300));
        layout->addWidget(b);
    }
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { saveAndPrintClicked(); });
    // The grid is enabled again before closing, so it can be used if mayAbandonEntry refuses the
    // close.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        grdTable->setEnabled(true);
        close();
    });
    return row;
}

void ChargeEntryWindow::buildMarkupList() {
    // A framed list floating over the dialog, hidden until holidayClicked shows it over the grid.
    // A click on a row applies that markup, and Command1 only hides it.
    pctMarkup = new QFrame(this);
    pctMarkup->setObjectName("pctMarkup");
    pctMarkup->setFrameShape(QFrame::Box);
    pctMarkup->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(pctMarkup);
    grdMarkup = new controls::FlexGrid(pctMarkup);
    grdMarkup->setObjectName("grdMarkup");
    layout->addWidget(grdMarkup);
    Command1 = button(pctMarkup, "Command1", "Close");
    layout->addWidget(Command1, 0, Qt::AlignRight);
    pctMarkup->resize(ui::twips(3600, 2400));
    pctMarkup->hide();
    connect(Command1, &QPushButton::clicked, pctMarkup, &QWidget::hide);
    connect(grdMarkup, &controls::FlexGrid::cellClicked, this,
            [this](int row, int) { markupPicked(row); });
}

// ---- the grid ---------------------------------------------------------

void ChargeEntryWindow::setUpGrid() {
    // The editor is hidden first, since the lines beneath it are about to be cleared.
    hideEditor();
    grdTable->setRedraw(false);
    grdTable->setCols(kColumns);
    grdTable->setFixedRows(1);
    grdTable->setFixedCols(1);
    grdTable->clearRows(2);
    grdTable->setFormatString("|Department|Code|Exam|Price|Quantity|Amount");
    // Column 0 is the narrow fixed column. Exam gets kExamWidth, which setCell may later widen.
    const std::array<int, kColumns> widths{200, 1000, 1000, kExamWidth, 1000, 1000, 1000};
    for (int c = 0; c < kColumns; ++c)
        grdTable->setColWidth(c, widths[size_t(c)]);
    grdTable->setRedraw(true);
    // By default only Department, Code and Quantity take the editor. codeStep changes this for one
    // move after a doctor's fee.
    m_editable = {false, true, true, false, false, true, false};
    const controls::KeyRule text = controls::keyRule(controls::GridColumnKind::Text);
    const controls::KeyRule upperCase = controls::keyRule(controls::GridColumnKind::UpperCase);
    // Any number of points: the checks before saving stop what is no number.
    const controls::KeyRule digits{
        .accepted = controls::kUnsignedNumberKeys, .upperCase = false, .onePoint = false};
    m_keys = {text, upperCase, upperCase, text, text, digits, text};
    m_moving = true;
    grdTable->setRow(1);
    grdTable->setCol(1);
    m_moving = false;
}

QString ChargeEntryWindow::cell(int row, int col) const {
    return grdTable->textMatrix(row, col);
}

void ChargeEntryWindow::setCell(int row, int col, const QString& text) {
    grdTable->setTextMatrix(row, col, text);
    // An exam's name is read in full: its column takes what the grid spares.
    if (col == Exam)
        grdTable->widenToFit(Exam, kExamWidth);
}

int ChargeEntryWindow::lineCount() const {
    return grdTable->rows() - 1;
}

void ChargeEntryWindow::appendLine() {
    grdTable->addRow();
}

// Both moves happen under m_moving, so the row change alone enters no cell. The cell reached is
// entered once by the enterCell call at the end.
void ChargeEntryWindow::goToCell(int row, int col) {
    m_moving = true;
    grdTable->setRow(row);
    grdTable->setCol(col);
    m_moving = false;
    enterCell();
}

// Every entry of a cell hides the editor first. If the entry's gridUsable says no, the grid is
// disabled instead.
void ChargeEntryWindow::enterCell() {
    if (m_moving)
        return;
    hideEditor();
    if (!gridUsable()) {
        grdTable->setEnabled(false);
        return;
    }
    const int row = grdTable->row();
    const int col = grdTable->col();
    if (row < 1)
        return;
    // The fixed column 0 is never entered: the cursor goes on to Department on the same line.
    if (col < Department) {
        goToCell(row, Department);
        return;
    }
    // With departmentTyped off, each entry of the Department cell writes "MM" over it and the
    // cursor goes straight on to Code.
    if (col == Department && !m_design.departmentTyped) {
        setCell(row, Department, "MM");
        goToCell(row, Code);
        return;
    }
    // A column that is not editable is only selected; no editor is shown.
    if (m_editable[size_t(col)])
        showEditor();
}

void ChargeEntryWindow::showEditor() {
    const int row = grdTable->row();
    const int col = grdTable->col();
    // When the editor cannot be placed over the cell, nothing is shown and the editor state stays
    // unchanged.
    if (!controls::placeOverCell(*grdTable, row, col, *txtEntry))
        return;
    m_editRow = -1; // filling the editor must not write back yet
    txtEntry->setFont(grdTable->font());
    txtEntry->setText(cell(row, col));
    // From here on each change of the editor's text is written into this cell.
    m_editRow = row;
    m_editCol = col;
    txtEntry->show();
    txtEntry->raise();
    txtEntry->setFocus();
    txtEntry->selectAll();
}

void ChargeEntryWindow::hideEditor() {
    if (!txtEntry->isVisible())
        return;
    // The focus goes back to the grid only if the editor had it, so hiding never takes the focus
    // from another widget.
    const bool hadFocus = txtEntry->hasFocus();
    m_moving = true; // the grid taking the focus back is no new entry
    txtEntry->hide();
    if (hadFocus)
        grdTable->setFocus();
    m_moving = false;
    // With both at -1, text changes no longer reach the grid, and editorKey stops filtering keys.
    m_editRow = m_editCol = -1;
}

void ChargeEntryWindow::moveOn() {
    const int row = grdTable->row();
    for (int c = grdTable->col() + 1; c < kColumns; ++c)
        if (m_editable[size_t(c)]) {
            goToCell(row, c);
            return;
        }
    if (row == grdTable->rows() - 1)
        appendLine();
    for (int c = Department; c < kColumns; ++c)
        if (m_editable[size_t(c)]) {
            goToCell(row + 1, c);
            return;
        }
}

// Escape and Enter are always taken by the window. Any other key goes through the KeyRule of the
// column being edited, and a true result swallows it.
bool ChargeEntryWindow::editorKey(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Escape:
        hideEditor();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editorEnter();
        return true;
    default:
        break;
    }
    if (m_editCol < 0)
        return false;
    return controls::filterKey(m_keys[size_t(m_editCol)], *txtEntry, *key);
}

// The editor has already written its text into the cell, so the checks below read the typed value
// with cell().
void ChargeEntryWindow::editorEnter() {
    const int row = grdTable->row();
    const int col = grdTable->col();
    if (col == Department) {
        const QString typed = cell(row, col).trimmed().toUpper();
        // The department is compared trimmed and upper-cased. Anything but MM or MD is refused,
        // and the editor is reopened on the same cell.
        if (typed != "MM" && typed != "MD") {
            ui::MsgBox("Invalid Department Code", ui::vbExclamation);
            hideEditor();
            showEditor();
            return;
        }
    } else if (col == Quantity) {
        // Leaving Quantity computes the line's amount from quantity and price. A typed Amount is
        // reduced to its leading number and formatted as money.
        setCell(row, Amount, lineAmount(cell(row, Quantity), cell(row, Price)));
    } else if (col == Amount) {
        setCell(row, Amount, money(leadingNumber(cell(row, Amount))));
    }
    // For Code, codeStep decides for itself whether the cursor moves on.
    if (col == Code) {
        codeStep(row);
        return;
    }
    hideEditor();
    moveOn();
}

// The line's department decides the lookup: "MM" looks up an exam and "MD" a doctor's fee. Any
// other value leaves the cursor on the code cell.
void ChargeEntryWindow::codeStep(int row) {
    const QString department = cell(row, Department);
    const QString text = cell(row, Code);
    if (department == "MM") {
        if (!examLookup(row, text)) {
            ui::MsgBox("Invalid Code");
            // If the lookup left the editor hidden, it is reopened so the code can be typed again.
            if (!txtEntry->isVisible())
                showEditor();
            return;
        }
        hideEditor();
        moveOn();
    } else if (department == "MD") {
        if (!feeLookup(row, text)) {
            ui::MsgBox("Invalid Code.", ui::vbExclamation);
            return;
        }
        // The fee is typed now: for this one move the cursor skips price
        // and quantity and may enter the amount.
        hideEditor();
        const auto normal = m_editable;
        m_editable[Price] = m_editable[Quantity] = false;
        m_editable[Amount] = true;
        moveOn();
        m_editable = normal;
    }
}

// Searches section MM's other-revenue listing. On a pick, the code is checked against the other
// lines, then Code, Exam and Price are filled from the record. text is a copy because the retry
// clears it.
bool ChargeEntryWindow::examLookup(int row, QString text) {
    data::ICodeSearch& search = codeSearch();
    // A component that holds no record when asked is asked once more with an
    // empty text, which lets the user pick from its list.
    for (int attempt = 0;; ++attempt) {
        try {
            search.setOtherSectionID("MM");
            if (!search.SearchListing(text, data::ICodeSearch::OtherRevenue))
                return false;
            const data::OtherRevenueInfo& item = search.OtherRevenueRecord();
            // The typed code already on another line is refused: the cell is emptied and the
            // editor reopened. The user then sees "Invalid Code" from codeStep as well.
            for (int r = 1; r <= lineCount(); ++r)
                if (r != row && cell(r, Code) == text) {
                    ui::MsgBox("Exam already selected.", ui::vbExclamation, "Assessment");
                    setCell(row, Code, QString());
                    hideEditor();
                    showEditor();
                    return false;
                }
            setCell(row, Code, item.ResultCode);
            setCell(row, Exam, item.OtherRevenue);
            setCell(row, Price, money(price(item)));
            return true;
        } catch (const data::DbError& error) {
            // Only a first NoCurrentRecord is retried, with an empty text. A second one, or any
            // other error, is reported and counts as no pick.
            if (error.number() == data::DbError::NoCurrentRecord && attempt == 0) {
                text.clear();
                continue;
            }
            ui::MsgBox("Unknown error occurred.");
            return false;
        } catch (const std::exception&) {
            ui::MsgBox("Unknown error occurred.");
            return false;
        }
    }
}

// Errors inside guard, and a search that ends without a pick, both leave found false. On a pick,
// Price and Amount are emptied so the fee can be typed in Amount.
bool ChargeEntryWindow::feeLookup(int row, QString text) {
    bool found = false;
    ui::guard([&] {
        data::ICodeSearch& search = codeSearch();
        if (!search.SearchListing(text, data::ICodeSearch::Doctor))
            return;
        const data::DoctorInfo& doctor = search.DoctorRecord();
        setCell(row, Code, doctor.ResultCode);
        setCell(row, Exam, "(PF) DR. " + doctor.LastName + ", " + doctor.FirstName);
        setCell(row, Quantity, feeQuantity());
        setCell(row, Price, QString());
        setCell(row, Amount, QString());
        found = true;
    });
    return found;
}

// ---- header and doctor ------------------------------------------------

void ChargeEntryWindow::fillFromAdmission(const data::AdmissionInfo& a) {
    // The first attending doctor of the admission becomes the entry's doctor.
    patientBoxes().show(controls::admissionParticulars(a));
    txtDoctorID->setText(a.AttendingDoctor1.ResultCode);
    txtDoctor->setText(a.AttendingDoctor1.FirstName + " " + a.AttendingDoctor1.LastName);
}

controls::PatientBoxes ChargeEntryWindow::patientBoxes() const {
    return {txtSname, txtFname,   txtMname, cmbCivilStatus, cmbSex,    txtBirth,
            txtAge,   txtAddress, txtAdmNo, txtHospNo,      txtRoomNo, txtAdmDate};
}

void ChargeEntryWindow::setCivilStatus(int index) {
    // An index outside the box's list leaves it with no choice.
    cmbCivilStatus->setCurrentIndex(index >= 0 && index < cmbCivilStatus->count() ? index : -1);
}

void ChargeEntryWindow::setSex(const QString& code) {
    // Only "M" picks Male; any other code, the empty one included, picks Female.
    cmbSex->setCurrentIndex(code == "M" ? 0 : 1);
}

void ChargeEntryWindow::clearHeader() {
    patientBoxes().clear();
    txtDoctorID->clear();
    txtDoctor->clear();
    // The room class is cleared with the header, so an entry for the next patient does not keep
    // it.
    m_roomClass.clear();
}

// By default the button does nothing, and Enter in the code box searches with an empty text rather
// than the typed code.
std::optional<QString> ChargeEntryWindow::doctorSearchText(bool fromButton) const {
    if (fromButton)
        return std::nullopt;
    return QString();
}

void ChargeEntryWindow::searchDoctor(bool fromButton) {
    const std::optional<QString> text = doctorSearchText(fromButton);
    if (!text)
        return;
    ui::guard([&] {
        data::ICodeSearch& search = codeSearch();
        prepareDoctorSearch(search);
        QString code = *text;
        if (!search.SearchListing(code, data::ICodeSearch::Doctor))
            return;
        const data::DoctorInfo& doctor = search.DoctorRecord();
        txtDoctorID->setText(doctor.ResultCode);
        txtDoctor->setText(doctor.FirstName + " " + doctor.LastName);
        // After a pick the focus moves to the grid, and the focus filter then enters the current
        // cell.
        grdTable->setFocus();
    });
}

// ---- holiday markup ----------------------------------------------------

void ChargeEntryWindow::Get_Markup() {
    // The table is bound only when it holds rows. The widths then leave columns 0 and 1 barely
    // visible; markupPicked reads the percent from column 2.
    ui::guard([this] {
        const data::Recordset markups =
            connection().open("Select * from Build_file..tbcoMarkup", data::adOpenForwardOnly,
                              data::adLockReadOnly, data::adUseClient);
        if (markups.recordCount() > 0)
            grdMarkup->bind(markups);
        const std::array<int, 4> widths{1, 1, 1000, 2000};
        for (int c = 0; c < int(widths.size()) && c < grdMarkup->cols(); ++c)
            grdMarkup->setColWidth(c, widths[size_t(c)]);
    });
}

// Ticking the box shows the markup list over the grid and loads it. Unticking sets each line's
// amount back to its price as money.
void ChargeEntryWindow::holidayClicked(bool ticked) {
    if (ticked) {
        if (!pctMarkup)
            return;
        pctMarkup->move(grdTable->geometry().topLeft() + QPoint(ui::twips(1200), ui::twips(200)));
        pctMarkup->show();
        pctMarkup->raise();
        Get_Markup();
        return;
    }
    for (int r = 1; r <= lineCount(); ++r)
        setCell(r, Amount, money(leadingNumber(cell(r, Price))));
}

void ChargeEntryWindow::markupPicked(int row) {
    // Row 0 is the heading; a click on it picks nothing.
    if (row < 1)
        return;
    // The percent is the leading number of column 2. Only "MM" lines are marked up from their
    // price, and the list then closes.
    const double percent = leadingNumber(grdMarkup->textMatrix(row, 2));
    for (int r = 1; r <= lineCount(); ++r)
        if (cell(r, Department) == "MM")
            setCell(r, Amount, markedUpAmount(cell(r, Price), percent));
    pctMarkup->hide();
}

// ---- events -----------------------------------------------------------

bool ChargeEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // The floating editor's keys go to editorKey, whose result decides whether the key is
    // swallowed.
    if (watched == txtEntry && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent*>(event));
    // The grid getting the focus while the editor is hidden, and not through a move under
    // m_moving, enters the current cell. The event still goes on to the grid.
    if (watched == grdTable && event->type() == QEvent::FocusIn && !m_moving &&
        !txtEntry->isVisible()) {
        enterCell();
        return false;
    }
    if (watched == txtDoctorID && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the doctor code box runs the doctor search and is swallowed, so it goes no
        // further.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            searchDoctor(false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ChargeEntryWindow::event(QEvent* event) {
    // m_placing stops a second placeOnActivation from starting while one is running, in case
    // placing the window activates it again.
    if (event->type() == QEvent::WindowActivate && !m_placing) {
        m_placing = true;
        placeOnActivation();
        m_placing = false;
    }
    return QDialog::event(event);
}

void ChargeEntryWindow::placeOnActivation() {}

data::ICodeSearch& ChargeEntryWindow::codeSearch() const {
    // A component missing from the session is thrown as a DbError, for the caller's guard or catch
    // to report.
    if (!data::currentSession().codeSearch)
        throw data::DbError("The code search component is not loaded.");
    return *data::currentSession().codeSearch;
}

data::IPatientSearch& ChargeEntryWindow::patientSearch() const {
    if (!data::currentSession().patientSearch)
        throw data::DbError("The patient search component is not loaded.");
    return *data::currentSession().patientSearch;
}

data::Connection& ChargeEntryWindow::connection() const {
    return data::currentSession().sessionConnection();
}

} // namespace charges
