/*
 * Cancels one saved request line: it shows the line and its patient, and checks the boxes against
 * what was charged before cancelling. load() runs once, on the first show, and reads the request
 * named by m_requestNum through spLoadRequest. It records the charged slip, quantity and amount in
 * m_charged, then fills the patient's names and room. cancelRequest() refuses if the boxes no
 * longer match m_charged. Otherwise one transaction marks the request cancelled and undoes its
 * money side, through spCashUpdate for a paid cash item or through spSaveCharges with the negated
 * amount. Closing asks before abandoning a shown patient, unless the cancellation has just
 * succeeded.
 */
#include "src/charges/frmCancellation.h"

#include "src/charges/ChargeRules.h"
#include "src/controls/PatientParticulars.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"
#include "src/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace charges {

namespace {

QLineEdit* box(QWidget* parent, const char* name, bool editable) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    made->setReadOnly(!editable);
    // A read-only box takes focus only by a click, so Tab passes it by.
    if (!editable)
        made->setFocusPolicy(Qt::ClickFocus);
    return made;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    // Not auto-default, so pressing Enter in a box does not press one of these buttons.
    made->setAutoDefault(false);
    return made;
}

// Whether TEXT reads as VALUE, to the cent; an empty or unreadable text never does.
bool readsAs(const QString& text, double value) {
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    return ok && std::llround(typed * 100) == std::llround(value * 100);
}

// An amount as a plain number, without grouping or trailing zeros: 1500 -> "1500".
QString plainNumber(double value) {
    // Up to 15 significant digits with no trailing zeros: -1500 gives "-1500" and -12.5 gives
    // "-12.5". The zero test also turns a negative zero into "0".
    return value == 0 ? QString("0") : QString::number(value, 'g', 15);
}

} // namespace

frmCancellation::frmCancellation(QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmCancellation");
    setWindowTitle("Request Cancellation Entry");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* patient = new QFrame(this);
    patient->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(patient);
    const auto place = [&](const QString& caption, QLineEdit* field, int row, int col,
                           int span = 1) {
        grid->addWidget(new QLabel(caption, patient), row, col);
        grid->addWidget(field, row, col + 1, 1, span);
    };
    txtSname = box(patient, "txtSname", false);
    txtFname = box(patient, "txtFname", false);
    txtMname = box(patient, "txtMname", false);
    txtAdmNo = box(patient, "txtAdmNo", false);
    txtHospNo = box(patient, "txtHospNo", false);
    txtRoomNo = box(patient, "txtRoomNo", false);
    place("Last Name", txtSname, 0, 0);
    place("First Name", txtFname, 0, 2);
    place("Middle Name", txtMname, 0, 4);
    place("Admission No.", txtAdmNo, 1, 0);
    place("Hospital No.", txtHospNo, 1, 2);
    place("Room No.", txtRoomNo, 1, 4);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::StyledPanel);
    auto* lineGrid = new QGridLayout(line);
    const auto placeLine = [&](const QString& caption, QLineEdit* field, int row, int col,
                               int span = 1) {
        lineGrid->addWidget(new QLabel(caption, line), row, col);
        lineGrid->addWidget(field, row, col + 1, 1, span);
    };
    txtRefNum = box(line, "txtRefNum", true);
    txtExam = box(line, "txtExam", true);
    txtQuantity = box(line, "txtQuantity", true);
    txtAmount = box(line, "txtAmount", true);
    placeLine("Charge Slip:", txtRefNum, 0, 0);
    placeLine("Exam:", txtExam, 1, 0, 3);
    placeLine("Quantity:", txtQuantity, 2, 0);
    placeLine("Amount:", txtAmount, 2, 2);
    txtExam->setMinimumWidth(ui::twips(4000));
    for (QLineEdit* number : {txtQuantity, txtAmount})
        number->setAlignment(Qt::AlignRight);

    cmdCancel = button(this, "cmdCancel", "&Cancel Request");
    cmdClose = button(this, "cmdClose", "&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdCancel, cmdClose}) {
        b->setMinimumWidth(ui::twips(1500));
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(patient);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(cmdCancel, &QPushButton::clicked, this, &frmCancellation::cancelRequest);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The window is fixed at the size its layout asks for.
    setFixedSize(sizeHint());
}

void frmCancellation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_loaded keeps later show events from reloading. setRequestNum must therefore come before
    // the first show.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void frmCancellation::load() {
    // The patient is looked up only if reading the request raised no error. A request that was not
    // found raises none, so the lookup still runs, with an empty admission number.
    if (!ui::guard([this] { loadRequest(); }))
        return;
    // The patient type read from the request, together with the admission number, gives the type
    // used for the outpatient lookup below.
    m_patientType = controls::particularsPatientType(m_patientType, txtAdmNo->text());
    ui::guard([this] { loadPatient(); });
}

void frmCancellation::loadRequest() {
    const data::Recordset request = data::currentSession().sessionConnection().open(
        data::StoredProcs::spLoadRequest(m_requestNum));
    // When no request is found, m_charged stays unloaded and cancelRequest() refuses.
    if (request.eof())
        return;
    const auto text = [&request](const char* name) { return request[name].text(); };
    m_patientType = text("PatientType");
    txtAdmNo->setText(text("IdNum"));
    txtHospNo->setText(text("HospNum"));
    txtRefNum->setText(text("RefNum"));
    m_itemId = text("ItemID");
    txtExam->setText(text("Exam"));
    // The loaded request is recorded as it was charged. The boxes below can be edited, so this
    // copy is what they are checked against.
    m_charged = {true, text("RefNum"), request["Quantity"].number(), request["Amount"].number()};
    txtQuantity->setText(money(m_charged.quantity));
    txtAmount->setText(money(m_charged.amount));
}

void frmCancellation::loadPatient() {
    const QString admission = txtAdmNo->text();
    // An admission number is resolved through the patient search component, which also gives the
    // room. Any other number is looked up through spOutMaster and shown with room "OPD".
    if (isAdmissionNumber(admission)) {
        data::IPatientSearch* search = data::currentSession().patientSearch;
        if (!search)
            throw data::DbError("The patient search component is not loaded.");
        // If validation fails, the name and room boxes stay empty.
        if (search->ValidateAdmission(admission, QString())) {
            const data::PatientInfo& patient = search->Admission().Patient;
            txtSname->setText(patient.LastName);
            txtFname->setText(patient.FirstName);
            txtMname->setText(patient.MiddleName);
            txtRoomNo->setText(search->Admission().Room.Room);
        }
        return;
    }
    const data::Recordset patient = data::currentSession().sessionConnection().open(
        data::StoredProcs::spOutMaster(m_patientType, admission));
    if (patient.eof())
        return;
    txtSname->setText(patient["LastName"].text());
    txtFname->setText(patient["FirstName"].text());
    txtMname->setText(patient["MiddleName"].text());
    txtRoomNo->setText("OPD");
}

bool frmCancellation::boxesDifferFromCharge() {
    const auto refuse = [](QLineEdit* field, const QString& what, const QString& charged) {
        ui::MsgBox("The " + what + " must stay " + charged +
                       ", as this exam was charged: a "
                       "cancellation takes back exactly what was charged.",
                   ui::vbExclamation);
        field->setFocus();
        field->selectAll();
        return true;
    };
    if (!m_charged.loaded) {
        ui::MsgBox("There is no request to cancel: the request '" + m_requestNum +
                       "' was not found.",
                   ui::vbExclamation);
        return true;
    }
    // The slip is compared after trimming both sides. Quantity and amount are then compared to the
    // cent, in that order, and the first mismatch is the one reported.
    if (txtRefNum->text().trimmed() != m_charged.slip.trimmed())
        return refuse(txtRefNum, "charge slip", m_charged.slip);
    if (!readsAs(txtQuantity->text(), m_charged.quantity))
        return refuse(txtQuantity, "quantity", money(m_charged.quantity));
    if (!readsAs(txtAmount->text(), m_charged.amount))
        return refuse(txtAmount, "amount", money(m_charged.amount));
    return false;
}

bool frmCancellation::isPaidCashItem() const {
    // A slip that starts with "OR", or patient type "C", counts as a paid cash item.
    return txtRefNum->text().startsWith("OR") || m_patientType == "C";
}

// The paid item is given back to the receipt, or the charge reversed under
// its own slip by the negated charged amount.
void frmCancellation::undoMoneySide() {
    data::Connection& connection = data::currentSession().sessionConnection();
    if (isPaidCashItem()) {
        connection.execute(data::StoredProcs::spCashUpdate(txtRefNum->text(), m_itemId, ""));
        return;
    }
    // The charge is reversed under its own slip, with section "MM" and the quantity box's text as
    // typed. An amount of 1500 is sent as "-1500".
    connection.execute(data::StoredProcs::spSaveCharges(
        m_patientType, txtAdmNo->text(), txtHospNo->text(), txtRefNum->text(), "MM", m_itemId,
        txtQuantity->text(), plainNumber(-m_charged.amount), "", txtRoomNo->text()));
}

// The request is marked cancelled and its money side undone in one
// transaction: a failure leaves both as they were, shows why and keeps the
// window for another try.
void frmCancellation::cancelRequest() {
    if (boxesDifferFromCharge())
        return;
    const bool cancelled = ui::guard([this] {
        ui::WaitCursor busy;
        data::Connection& connection = data::currentSession().sessionConnection();
        data::TransactionGuard transaction(connection);
        connection.execute(data::StoredProcs::spCancelRequest(m_requestNum));
        undoMoneySide();
        transaction.commit();
    });
    // After a failure the window stays open with the boxes as they were, so the user can try
    // again.
    if (!cancelled)
        return;
    ui::MsgBox("Cancellation completed...ChargeSlip No. : " + txtRefNum->text(), ui::vbInformation);
    // Emptying the surname means closeEvent() skips the abandon question.
    txtSname->clear();
    close();
}

void frmCancellation::closeEvent(QCloseEvent* event) {
    // The question is asked only while a surname is shown. Answering No keeps the window open.
    if (!txtSname->text().isEmpty() &&
        ui::MsgBox("Abandon current entry?", ui::vbQuestion | ui::vbYesNo, windowTitle()) ==
            ui::vbNo) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmCancellation::reject() {
    // Escape goes through close(), so the abandon question applies to it as well.
    close();
}

// The window goes to the top left corner of the main window's work area each
// time it is activated.
bool frmCancellation::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_placing) {
        // The flag stops an activation raised while the window is being moved from moving it
        // again.
        m_placing = true;
        ui::moveToWorkAreaCorner(*this);
        m_placing = false;
    }
    return QDialog::event(event);
}

} // namespace charges
