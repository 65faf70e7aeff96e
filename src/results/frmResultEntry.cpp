/*
 * Result entry's part of the shared result window. load fills the request, the patient's
 * particulars and the file-number box for the request number. save checks the form, writes the
 * result in one transaction, and then prints or confirms before closing. The request is read first
 * because its patient type and admission number decide how the particulars are fetched, and the
 * request's own numbers are put back afterwards.
 */
#include "src/results/frmResultEntry.h"

#include "src/controls/PatientParticulars.h"
#include "src/controls/PatientProperties.h"
#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/data/StoredProcs.h"
#include "src/results/FileNumberBox.h"
#include "src/results/ResultPrinting.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>

namespace results {

frmResultEntry::frmResultEntry(QWidget* parent)
    : ResultWindow({"Result Entry", "Save/&Print", false}, parent) {
    setObjectName("frmResultEntry");
    // The file-number box is given the x-ray number box with its two buttons, the hospital number
    // and the three name boxes, and the attending doctor's code box.
    m_fileNumber =
        new FileNumberBox(txtXrayNo, cmdNewFileNo, cmdOk, {txtHospNo, txtSname, txtFname, txtMname},
                          m_doctors[Attending].code, this);
}

void frmResultEntry::load() {
    QString patientType;
    // If reading the request fails or finds nothing, the boxes stay as they were, and load goes on
    // with an empty patient type.
    ui::guard([&] {
        const data::Recordset request =
            openClientSide(data::StoredProcs::spLoadRequest(m_requestNum));
        if (request.eof())
            return;
        const auto text = [&request](const char* name) { return request[name].text(); };
        patientType = text("PatientType");
        txtAdmNo->setText(text("IdNum"));
        txtHospNo->setText(text("HospNum"));
        m_itemId = text("ItemID");
        txtExam->setText(text("Exam"));
        showRequestDate(request["TransDate"].dateTime());
        setDoctor(Attending, text("DoctorID"), text("Doctor"));
        m_slip = text("RefNum");
    });
    // The result date starts at the moment of loading; the user can change it before saving.
    dtpResultDate->setDateTime(QDateTime::currentDateTime());
    patientType = controls::particularsPatientType(patientType, txtAdmNo->text());
    // Both numbers are kept before loadParticulars can overwrite the boxes.
    const QString requestIdNum = txtAdmNo->text();
    const QString requestHospNum = txtHospNo->text();
    ui::guard([&] { loadParticulars(patientType); });
    // The request's own admission or visit stays shown: the patient's record
    // may name a later visit.
    if (!requestIdNum.isEmpty())
        txtAdmNo->setText(requestIdNum);
    if (!requestHospNum.isEmpty())
        txtHospNo->setText(requestHospNum);
    // prepare runs with the request's item once the shown numbers are final.
    m_fileNumber->prepare(m_itemId);
    // Records the numbers now shown; the hospital-number and admission properties return these.
    keepShownNumbers();
}

void frmResultEntry::loadParticulars(QString patientType) {
    // Any type other than "I" reads the outpatient master by hospital number; if no record is
    // found, the boxes are left untouched.
    if (patientType != "I") {
        const data::Recordset patient =
            openClientSide(data::StoredProcs::spOutMaster(patientType, txtHospNo->text()));
        if (!patient.eof())
            patientBoxes().show(controls::outpatientParticulars(patient));
        return;
    }
    data::IPatientSearch* search = data::currentSession().patientSearch;
    // An inpatient needs the patient-search component; without it, the throw ends up in load's
    // guard.
    if (!search)
        throw data::DbError("The patient search component is not loaded.");
    // If the admission does not validate, no particulars are shown.
    if (search->ValidateAdmission(txtAdmNo->text(), QString()))
        patientBoxes().show(controls::admissionParticulars(search->Admission()));
}

void frmResultEntry::firstActivation() {
    m_doctors[Attending].code->setFocus();
    sstInterpretation->setCurrentIndex(InterpretationTab);
}

bool frmResultEntry::readyToSave() {
    // The checks stop at the first failure, in order: a ticked category, then the radiologist,
    // then the co-radiologist, so at most one message shows.
    return checkFindings() &&
           checkDoctor(Radiologist, "Cannot Save InComplete Data.Please Fill-Up the Radiologist",
                       ui::vbInformation) &&
           checkDoctor(CoRadiologist,
                       "Cannot Save InComplete Data.Please Fill-Up the Co-Radiologist",
                       ui::vbInformation);
}

void frmResultEntry::save(bool print) {
    if (!readyToSave())
        return;
    // If writing fails, the window stays open and there is neither printing nor a message.
    if (!ui::guard([this] { writeResult(); }))
        return;
    if (print)
        printResult(m_requestNum);
    else
        ui::MsgBox("Result was successfully saved.", ui::vbInformation);
    close();
}

// The result, its first version and the slip item's billing mark are written
// together or not at all; a failure leaves the window open with what was typed.
void frmResultEntry::writeResult() {
    const auto q = [](const QString& value) { return data::quoted(value); };
    const QString interpretation = interpretationText();
    const QString resultDate = resultDateText();
    const QString code = birad();
    const QString employee = data::currentSession().employeeCode();
    const QString radiologist = m_doctors[Radiologist].code->text();

    // Nothing is committed unless all three commands succeed, because an exception skips commit.
    data::TransactionGuard transaction(connection());
    // The radiologist's code is passed twice, as the 8th and 11th arguments, and 'MM' comes 13th,
    // just before the BIRAD code.
    connection().execute("Radiology..spMammo_ResultSave " + q(m_requestNum) + "," +
                         q(txtAdmNo->text()) + "," + q(txtHospNo->text()) + "," + q(resultDate) +
                         "," + q(txtRequestDate->text()) + "," + q(m_itemId) + "," +
                         q(m_doctors[Attending].code->text()) + "," + q(radiologist) + "," +
                         q(interpretation) + "," + q(employee) + "," + q(radiologist) + "," +
                         q(m_doctors[CoRadiologist].code->text()) + ",'MM', " + q(code));
    // The history gets "surname, first name" only when sp_Viewing finds rows for the request;
    // otherwise the name is empty.
    const QString historyName = openClientSide("sp_Viewing " + q(m_requestNum)).eof()
                                    ? QString()
                                    : txtSname->text() + ", " + txtFname->text();
    connection().execute(historyCommand(historyName, interpretation, code, resultDate));
    // The slip item's billing mark is set to "Y" inside the same transaction.
    connection().execute("Billing.." + data::StoredProcs::spCashUpdate(m_slip, m_itemId, "Y"));
    transaction.commit();
}

} // namespace results
