/*
 * Fills the charge entry window from a request handed over by a nursing station. It does so only
 * after the user agrees to drop any entry in progress. The patient boxes are filled and disabled.
 * The grid is set up afresh, and its first line takes the exam under department "MM".
 */
#include "src/charges/ChargeEntryWindow.h"

#include "src/controls/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace charges {

bool ChargeEntryWindow::takeHandOver(const HandOver& request) {
    if (!mayAbandonEntry())
        return false;
    const auto fillAndLock = [](QLineEdit* box, const QString& text) {
        box->setText(text);
        box->setEnabled(false);
    };
    fillAndLock(txtHospNo, request.hospNum);
    fillAndLock(txtAdmNo, request.idNum);
    fillAndLock(txtSname, request.lastName);
    fillAndLock(txtFname, request.firstName);
    fillAndLock(txtMname, request.middleName);
    fillAndLock(txtRoomNo, request.room);
    if (!request.admissionDate.isEmpty())
        fillAndLock(txtAdmDate, request.admissionDate);
    fillAndLock(txtBirth, request.birthDate);
    fillAndLock(txtAge, request.age);
    txtAddress->setText(request.address);
    if (request.civilStatus >= 0)
        setCivilStatus(request.civilStatus);
    setSex(request.sex);
    txtDoctorID->setText(request.doctorId);
    txtDoctor->setText(request.doctorName);
    if (chkHoliday && request.holiday)
        chkHoliday->setChecked(*request.holiday);

    setUpGrid();
    setCell(1, Department, "MM");
    setCell(1, Code, request.code);
    setCell(1, Exam, request.exam);
    setCell(1, Price, request.price);
    setCell(1, Quantity, request.quantity);
    setCell(1, Amount, request.amount);
    grdTable->setEnabled(true);
    // Stored trimmed because save compares it with each line's trimmed code. Save clears it only
    // after a line with this code has served the nurse request.
    m_nurseExam = request.code.trimmed();
    return true;
}

} // namespace charges
