/*
 * A form that finds a patient from a typed number, as an inpatient admission or an outpatient
 * visit depending on the patient code list. Enter in the number box runs lookUp, which sends the
 * number to the patient search component or to an outpatient search. A match fills the read-only
 * boxes and emits the signal for its kind, carrying what was found. The event filter gives the
 * code list its I, O and Enter shortcuts.
 */
#include "src/reports/PatientLookup.h"

#include "src/controls/clsOutpatientSearch.h"
#include "src/data/DbError.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/ui/Guard.h"
#include "src/ui/KeyHelpers.h"
#include "src/ui/Units.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace reports {

namespace {

// These values must match the order of the items added to cmbPatientCode.
enum CodeIndex { Inpatient = 0, Outpatient = 1 };

// Read-only and unfocusable, so only fillBoxes writes them and Tab skips over them.
QLineEdit* readOnlyBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

PatientLookup::PatientLookup(QWidget* parent)
    : QWidget(parent)
    , cmbPatientCode(new QComboBox(this))
    , txtAdmNo(new QLineEdit(this))
    , txtHospNo(readOnlyBox(this, "txtHospNo"))
    , txtSname(readOnlyBox(this, "txtSname"))
    , txtFname(readOnlyBox(this, "txtFname"))
    , txtMname(readOnlyBox(this, "txtMname")) {
    setObjectName("PatientLookup");
    cmbPatientCode->setObjectName("cmbPatientCode");
    cmbPatientCode->addItems({"Inpatient", "Outpatient"});
    // Every look-up starts as an inpatient.
    cmbPatientCode->setCurrentIndex(Inpatient);
    cmbPatientCode->installEventFilter(this);
    txtAdmNo->setObjectName("txtAdmNo");
    ui::upperCaseInput(txtAdmNo);

    // Room for a long name, a visit number or a hospital number shown whole.
    for (QWidget* field : {static_cast<QWidget*>(cmbPatientCode), static_cast<QWidget*>(txtAdmNo)})
        field->setMinimumWidth(ui::twips(2400));
    for (QLineEdit* box : {txtHospNo, txtSname, txtFname, txtMname})
        box->setMinimumWidth(ui::twips(3600));

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    // Fields keep their size hints, so they stay at the minimum widths set above.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow("Patient Code:", cmbPatientCode);
    form->addRow("Admission No.:", txtAdmNo);
    form->addRow("Hospital No.:", txtHospNo);
    form->addRow("Last Name:", txtSname);
    form->addRow("First Name:", txtFname);
    form->addRow("Middle Name:", txtMname);

    // Enter in the number box is the only thing that starts a look-up.
    connect(txtAdmNo, &QLineEdit::returnPressed, this, [this] { lookUp(); });
}

// Any index other than Outpatient counts as "I".
QString PatientLookup::patientCode() const {
    return cmbPatientCode->currentIndex() == Outpatient ? "O" : "I";
}

// I and O choose the patient code and go on to the number; Enter only goes
// on. Other keys work the list as usual.
bool PatientLookup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != cmbPatientCode || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key combinations with Ctrl or Alt go back unhandled, without reaching QWidget's filter.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_I:
        cmbPatientCode->setCurrentIndex(Inpatient);
        break;
    case Qt::Key_O:
        cmbPatientCode->setCurrentIndex(Outpatient);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        return false;
    }
    // Each handled key ends by moving to the number box, so a code key plus Enter means no mouse
    // is needed.
    txtAdmNo->setFocus(Qt::TabFocusReason);
    return true;
}

// The number is read once, before the search, which may open its own windows. Errors are caught by
// ui::guard.
void PatientLookup::lookUp() {
    const QString typed = txtAdmNo->text();
    ui::guard([&] {
        if (cmbPatientCode->currentIndex() == Outpatient)
            lookUpVisit(typed);
        else
            lookUpAdmission(typed);
    });
}

void PatientLookup::lookUpAdmission(const QString& typed) {
    data::IPatientSearch* search = data::currentSession().patientSearch;
    // Thrown inside lookUp's guard, which handles it, so nothing is filled or announced.
    if (!search)
        throw data::DbError("The patient search component is not loaded.");
    // An admission not found leaves the boxes as they were and emits inpatientNotFound.
    if (!search->ValidateAdmission(typed)) {
        emit inpatientNotFound();
        return;
    }
    // A reference to the search component's own data, passed on as it stands.
    const data::AdmissionInfo& admission = search->Admission();
    fillBoxes(admission.Idnumber, admission.HospitalNumber, admission.Patient.LastName,
              admission.Patient.FirstName, admission.Patient.MiddleName);
    emit inpatientFound(admission);
}

void PatientLookup::lookUpVisit(const QString& typed) {
    // The search is parented to the top-level window and lives only until this method returns, so
    // receivers of outpatientFound must use the visit while the signal is handled.
    controls::clsOutpatientSearch search(window());
    if (!search.ValidatePatient(typed, true))
        return;
    fillBoxes(search.Idnumber(), search.HospitalNumber(), search.LastName(), search.FirstName(),
              search.MiddleName());
    emit outpatientFound(search);
}

void PatientLookup::fillBoxes(const QString& idNum, const QString& hospNum, const QString& lastName,
                              const QString& firstName, const QString& middleName) {
    // Replaces the typed number with the ID the search found.
    txtAdmNo->setText(idNum);
    txtHospNo->setText(hospNum);
    txtSname->setText(lastName);
    txtFname->setText(firstName);
    txtMname->setText(middleName);
}

} // namespace reports
