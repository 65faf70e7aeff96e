/*
 * A dialog for entering cash-basis exam requests. The clerk picks a patient type and types a last
 * name; leaving that box runs the type's patient search, which fills the names, the hidden
 * hospital number, ID and room class, and for confined patients the doctor. Grid signals drive the
 * exam lines: enteringCell and browsing guard and list codes, validatingEntry turns a code into
 * its name and a price from the patient type and room class, and afterValidate turns a quantity
 * into an amount and the total. clear resets everything and runs at construction and on Ignore.
 */
#include "src/charges/frmAssess.h"

#include "src/charges/WalkInHook.h"
#include "src/controls/CellEditing.h"
#include "src/controls/FlexGrid.h"
#include "src/controls/GridColumnKind.h"
#include "src/controls/clsCashPatientSearch.h"
#include "src/controls/clsRegularPatientSearch.h"
#include "src/controls/ctlGrid.h"
#include "src/data/DbError.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace charges {

namespace {

// The grid's columns: a hidden one, then the exam's code, name, price,
// quantity and amount, in twips.
constexpr int kWidths[] = {0, 1000, 4000, 1500, 1000, 1500};

// The object names set here are how eventFilter recognises cmdIgnore and cmdClose as focus
// targets.
QLineEdit* nameBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Hidden boxes carry values from the patient search (hospital number, ID, room class) that later
// steps read but the clerk never edits.
QLineEdit* hiddenBox(QWidget* parent, const char* name) {
    QLineEdit* box = nameBox(parent, name);
    box->hide();
    return box;
}

// True only for a key press of Return or the keypad Enter key.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Throws when the session has no code search component; each caller runs it inside ui::guard.
data::ICodeSearch& codeSearch() {
    data::ICodeSearch* search = data::currentSession().codeSearch;
    if (!search)
        throw data::DbError("The code search component is not loaded.");
    return *search;
}

} // namespace

frmAssess::frmAssess(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmAssess");
    setWindowTitle("Cash Basis Request Entry");
    // Only a title and a close button appear in the title bar, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    grdTable = new controls::ctlGrid(this);
    grdTable->setObjectName("grdTable");
    grdTable->setMinimumSize(ui::twips(9400), ui::twips(2600));
    txtGross = new QLineEdit(this);
    txtGross->setObjectName("txtGross");
    txtGross->setReadOnly(true);
    // ClickFocus keeps the read-only total out of the Tab order.
    txtGross->setFocusPolicy(Qt::ClickFocus);
    txtGross->setAlignment(Qt::AlignRight);
    auto* cmdSave = ui::commandButton(this, "cmdSave", "&Save");
    auto* cmdPrint = ui::commandButton(this, "cmdPrint", "Save/&Print");
    auto* cmdIgnore = ui::commandButton(this, "cmdIgnore", "&Ignore");
    auto* cmdClose = ui::commandButton(this, "cmdClose", "&Close");

    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel("Total Amount", this));
    totals->addWidget(txtGross);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdSave, cmdPrint, cmdIgnore, cmdClose}) {
        b->setMinimumWidth(ui::twips(1300));
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPatient());
    layout->addWidget(grdTable, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    // Handlers set the bool to true to refuse entering a cell or to reject an entered value.
    connect(grdTable, &controls::ctlGrid::EnterCell, this,
            [this](bool& cancel) { enteringCell(cancel); });
    connect(grdTable, &controls::ctlGrid::Browse, this, [this] { browsing(); });
    connect(grdTable, &controls::ctlGrid::ValidateEntry, this,
            [this](bool& cancel) { validatingEntry(cancel); });
    connect(grdTable, &controls::ctlGrid::AfterValidate, this, [this] { afterValidate(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { saveAndPrintClicked(); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { ignoreClicked(); });
    // Closing goes through closeEvent, which asks before an entry with a last name is abandoned.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // A walk-in registered from this window's patient list comes back here.
    setAssessmentWalkInReceiver([this](const QString& number) { txtHospNum->setText(number); });
    // Must follow building the boxes and the grid, since clear touches all of them.
    clear();
}

frmAssess::~frmAssess() {
    setAssessmentWalkInReceiver({});
}

QWidget* frmAssess::buildPatient() {
    auto* frame = new QWidget(this);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* types = new QGroupBox("Patient Type", frame);
    auto* typeRow = new QHBoxLayout(types);
    const char* captions[] = {"&Walk-In Outpatient", "&Regular Outpatient", "&Confined Patient"};
    for (int t = 0; t < 3; ++t) {
        // patientType casts this index to AssessedPatient, so the caption order must follow that
        // enum's order.
        optPatientType[std::size_t(t)] = new QRadioButton(captions[t], types);
        optPatientType[std::size_t(t)]->setObjectName(QString("optPatientType%1").arg(t));
        // The filter lets Enter on an option move focus to the next field.
        optPatientType[std::size_t(t)]->installEventFilter(this);
        typeRow->addWidget(optPatientType[std::size_t(t)]);
    }
    grid->addWidget(types, 0, 0, 1, 6);

    txtSname = nameBox(frame, "txtSname");
    txtFname = nameBox(frame, "txtFname");
    txtMname = nameBox(frame, "txtMname");
    grid->addWidget(new QLabel("Last Name", frame), 1, 0);
    grid->addWidget(txtSname, 1, 1);
    grid->addWidget(new QLabel("First Name", frame), 1, 2);
    grid->addWidget(txtFname, 1, 3);
    grid->addWidget(new QLabel("Middle Name", frame), 1, 4);
    grid->addWidget(txtMname, 1, 5);

    txtDoctorID = nameBox(frame, "txtDoctorID");
    txtDoctorID->setMaximumWidth(ui::twips(1200));
    cmdDoctor = ui::commandButton(frame, "cmdDoctor", "...");
    cmdDoctor->setFixedWidth(ui::twips(350));
    txtDoctor = nameBox(frame, "txtDoctor");
    txtDoctor->setReadOnly(true);
    auto* doctorRow = new QHBoxLayout;
    doctorRow->addWidget(txtDoctorID);
    doctorRow->addWidget(cmdDoctor);
    doctorRow->addWidget(txtDoctor, 1);
    grid->addWidget(new QLabel("Doctor", frame), 2, 0);
    grid->addLayout(doctorRow, 2, 1, 1, 5);

    txtHospNum = hiddenBox(frame, "txtHospNum");
    txtIDNum = hiddenBox(frame, "txtIDNum");
    txtRoomClassID = hiddenBox(frame, "txtRoomClassID");

    // The three name boxes get Enter navigation, and the last name also gets its focus-out search.
    for (QLineEdit* box : {txtSname, txtFname, txtMname})
        box->installEventFilter(this);
    connect(cmdDoctor, &QPushButton::clicked, this, [this] { pickDoctor(); });
    connect(txtDoctorID, &QLineEdit::textChanged, this,
            [this](const QString& code) { doctorCodeChanged(code); });
    return frame;
}

void frmAssess::setUpGrid() {
    // Row 0 holds the headings and row 1 one empty exam line; the widths come from kWidths by
    // column.
    grdTable->setCols(6);
    grdTable->setRows(2);
    const QStringList headings{"", "Code", "Particular", "Price", "Quantity", "Amount"};
    for (int c = 0; c < 6; ++c) {
        grdTable->SetText(0, c, headings[c]);
        grdTable->SetColWidth(c, kWidths[c]);
        grdTable->SetText(1, c, QString());
    }
    grdTable->SetColumnFilter(Code, int(controls::GridColumnKind::UpperCase));
    grdTable->ValidateBlank(Code, true);
    grdTable->SetColumnBrowse(Code, true);
    // Name, price and amount are locked, so the clerk edits only the code and the quantity, which
    // takes unsigned numbers.
    for (int c : {int(Particular), int(Price), int(Amount)})
        grdTable->SetColumnLock(c, true);
    grdTable->SetColumnFilter(Quantity, int(controls::GridColumnKind::UnsignedNumber));
}

AssessedPatient frmAssess::patientType() const {
    // The first checked option decides; with none checked the type counts as walk-in.
    for (int t = 0; t < 3; ++t)
        if (optPatientType[std::size_t(t)]->isChecked())
            return AssessedPatient(t);
    return AssessedPatient::WalkIn;
}

bool frmAssess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSname && event->type() == QEvent::FocusOut) {
        // The search runs once the focus has settled, so its list does not
        // open inside the focus change; not when the clerk is leaving the
        // entry ("&Ignore", "&Close").
        const QWidget* to = QApplication::focusWidget();
        const bool leaving =
            to && (to->objectName() == "cmdIgnore" || to->objectName() == "cmdClose");
        // A zero-delay single shot runs the search after the focus change has finished.
        if (!leaving)
            QTimer::singleShot(0, this, [this] { searchPatient(); });
    } else if (isEnter(event)) {
        if (watched == txtMname)
            grdTable->setFocus();
        else if (watched == txtFname)
            txtMname->setFocus();
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The chosen type's search on the last name, its list shown when the name
// is not unique. A name already found is not searched again.
void frmAssess::searchPatient() {
    const QString name = txtSname->text().trimmed();
    // A hidden dialog, for example one that has just closed, does not search.
    if (name.isEmpty() || name == m_searchedName || !isVisible())
        return;
    bool found = false;
    // If the search throws, found stays false and focus goes back to the last name.
    ui::guard([&] {
        // Walk-in and regular patients share this filling: the room class is always "A" and any
        // doctor is cleared.
        const auto fillFrom = [&](const controls::PatientProperties& p, const QString& id) {
            txtHospNum->setText(p.HospitalNumber());
            txtIDNum->setText(id);
            txtSname->setText(p.LastName());
            txtFname->setText(p.FirstName());
            txtMname->setText(p.MiddleName());
            txtRoomClassID->setText("A");
            txtDoctorID->clear();
            txtDoctor->clear();
            found = true;
        };
        switch (patientType()) {
        case AssessedPatient::WalkIn: {
            controls::clsCashPatientSearch search(this);
            if (search.ValidatePatient(name, true))
                fillFrom(search, search.HospitalNumber());
            break;
        }
        case AssessedPatient::Regular: {
            controls::clsRegularPatientSearch search(this);
            if (search.ValidatePatient(name, true))
                fillFrom(search, regularOutpatientId(search.HospitalNumber()));
            break;
        }
        case AssessedPatient::Confined: {
            data::IPatientSearch* search = data::currentSession().patientSearch;
            if (!search)
                throw data::DbError("The patient search component is not loaded.");
            // A confined patient takes the names, IDs, attending doctor and room class from the
            // admission.
            if (!search->ValidateAdmission(name, QString()))
                break;
            const data::AdmissionInfo& a = search->Admission();
            txtSname->setText(a.Patient.LastName);
            txtFname->setText(a.Patient.FirstName);
            txtMname->setText(a.Patient.MiddleName);
            txtIDNum->setText(a.Idnumber);
            txtHospNum->setText(a.HospitalNumber);
            txtDoctorID->setText(a.AttendingDoctor1.ResultCode);
            txtDoctor->setText(a.AttendingDoctor1.FirstName + " " + a.AttendingDoctor1.LastName);
            txtRoomClassID->setText(a.Room.RoomClassID);
            found = true;
            break;
        }
        }
    });
    // Remembering the name keeps a second focus-out from searching the same name again.
    if (found)
        m_searchedName = txtSname->text().trimmed();
    else
        txtSname->setFocus();
}

void frmAssess::pickDoctor() {
    ui::guard([this] {
        data::ICodeSearch& search = codeSearch();
        // Cancelling the list returns before either box changes.
        search.setSearchMode(true);
        QString code;
        if (!search.SearchListing(code, data::ICodeSearch::Doctor))
            return;
        const data::DoctorInfo& d = search.DoctorRecord();
        txtDoctorID->setText(d.ResultCode);
        txtDoctor->setText(d.LastName + ", " + d.FirstName + " " + d.MiddleName);
    });
}

// Doctor "0" is one typed by hand: the name is written, not looked up.
void frmAssess::doctorCodeChanged(const QString& code) {
    // Any code other than "0" re-enables the picker and locks the name box, but it does not clear
    // a name already there.
    const bool byHand = code == "0";
    cmdDoctor->setEnabled(!byHand);
    txtDoctor->setReadOnly(!byHand);
    if (byHand)
        txtDoctor->setFocus();
}

QString frmAssess::cell(int row, int col) const {
    return grdTable->GetText(row, col);
}

void frmAssess::setCell(int row, int col, const QString& text) {
    grdTable->SetText(row, col, text);
}

// No quantity without an exam.
void frmAssess::enteringCell(bool& cancel) {
    // Cancelling keeps the cursor out of the quantity cell while the row has no code.
    if (grdTable->Col() == Quantity && cell(grdTable->Row(), Code).isEmpty())
        cancel = true;
}

void frmAssess::browsing() {
    // Only the code column browses; the picked code goes into the cell's editor.
    if (grdTable->Col() != Code)
        return;
    ui::guard([this] {
        data::ICodeSearch& search = codeSearch();
        search.setSearchMode(true);
        search.setOtherSectionID("MM");
        QString code;
        if (search.SearchListing(code, data::ICodeSearch::OtherRevenue))
            grdTable->setTextEntry(search.OtherRevenueRecord().ResultCode);
    });
}

// An exam code: found in the catalogue, priced for the patient, and not
// already on another line.
void frmAssess::validatingEntry(bool& cancel) {
    if (grdTable->Col() != Code)
        return;
    // An empty code lets the clerk pick from the catalogue, but only while
    // the clerk stays in the grid: an empty last line left for a button
    // (Save, Close) stays empty instead of opening the list or refusing.
    const QWidget* focus = QApplication::focusWidget();
    // Example: the clerk leaves an empty code cell for Save; the focus is outside the grid, so no
    // list opens and the cell stays empty.
    if (grdTable->TextEntry().isEmpty() && focus && !grdTable->isAncestorOf(focus))
        return;
    const bool ok = ui::guard([&] {
        data::ICodeSearch& search = codeSearch();
        search.setSearchMode(true);
        search.setOtherSectionID("MM");
        QString code = grdTable->TextEntry();
        // SearchListing starts from the typed code. When it finds nothing, the clerk is told and
        // the cell keeps the focus.
        if (!search.SearchListing(code, data::ICodeSearch::OtherRevenue)) {
            ui::MsgBox("Invalid code.", ui::vbExclamation);
            cancel = true;
            return;
        }
        const data::OtherRevenueInfo& item = search.OtherRevenueRecord();
        const int row = grdTable->Row();
        // Row 0 holds the headings, so the scan starts at row 1 and skips the row being edited.
        for (int r = 1; r < grdTable->Rows(); ++r) {
            if (r != row && !cell(r, Code).isEmpty() && cell(r, Code) == item.ResultCode) {
                ui::MsgBox("Exam already selected.", ui::vbExclamation, "Assessment");
                cancel = true;
                return;
            }
        }
        // The entry is replaced by the catalogue's code, so the cell holds the catalogue's form of
        // the code, not the text the clerk typed.
        grdTable->setTextEntry(item.ResultCode);
        setCell(row, Particular, item.OtherRevenue);
        grdTable->grid()->widenToFit(Particular, kWidths[Particular]);
        // The price depends on the patient type and room class at the moment of validation, so
        // changing the patient later leaves earlier prices as they are.
        setCell(
            row, Price,
            controls::regionalNumber(assessmentPrice(item, patientType(), txtRoomClassID->text())));
    });
    // An exception caught by ui::guard counts as a rejected code.
    if (!ok)
        cancel = true;
}

void frmAssess::afterValidate() {
    // Amounts change only when a quantity has been validated.
    if (grdTable->Col() != Quantity)
        return;
    const int row = grdTable->Row();
    // A missing or unreadable price or quantity counts as 0, so the amount becomes zero.
    const double price = controls::readNumber(cell(row, Price)).value_or(0);
    const double quantity = controls::readNumber(cell(row, Quantity)).value_or(0);
    setCell(row, Amount, controls::regionalNumber(price * quantity));
    recomputeTotal();
}

void frmAssess::recomputeTotal() {
    double total = 0;
    // Example: lines of 1650.00 and 3300.00 give "4950.00", written as a plain two-decimal number,
    // not through regionalNumber.
    for (int r = 1; r < grdTable->Rows(); ++r)
        total += controls::readNumber(cell(r, Amount)).value_or(0);
    txtGross->setText(QString::number(total, 'f', 2));
}

void frmAssess::ignoreClicked() {
    // No is the default button, so pressing Enter keeps the entry.
    if (ui::MsgBox("Changes to this entry will be ignored. Proceed?",
                   ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2) == ui::vbYes)
        clear();
}

// Back to a new entry: a walk-in, no patient, no doctor, one empty line.
void frmAssess::clear() {
    optPatientType[0]->setChecked(true);
    for (QLineEdit* box : {txtSname, txtFname, txtMname, txtDoctorID, txtDoctor, txtGross,
                           txtHospNum, txtIDNum, txtRoomClassID})
        box->clear();
    m_searchedName.clear();
    // setUpGrid also shrinks the grid back to one empty line.
    setUpGrid();
    optPatientType[0]->setFocus();
}

void frmAssess::closeEvent(QCloseEvent* event) {
    // The question is asked only when a last name is entered; an empty entry closes at once.
    if (!txtSname->text().isEmpty() &&
        ui::MsgBox("Abandon current entry?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmAssess::reject() {
    // Escape reaches reject, which is routed to close so that it asks the same question.
    close();
}

} // namespace charges
