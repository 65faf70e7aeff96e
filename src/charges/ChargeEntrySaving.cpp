#include "src/charges/ChargeEntryWindow.h"

#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace charges {

namespace {

ChargeEntryWindow::Column columnOf(LineField field) {
    switch (field) {
    case LineField::Quantity:
        return ChargeEntryWindow::Quantity;
    case LineField::Amount:
        return ChargeEntryWindow::Amount;
    case LineField::Department:
        break;
    }
    return ChargeEntryWindow::Department;
}

// Takes the nurse request of the admission or visit for the exam in, as
// served by the request line saved under the slip.
QString serveNurseRequest(const QString& idNum, const QString& exam, const QString& slip) {
    return "RADIOLOGY..spMammo_ServeNurseRequest " + data::quoted(idNum) + "," +
           data::quoted(exam) + "," + data::quoted(slip);
}

} // namespace

QString ChargeEntryWindow::slipNumber() {
    return data::StoredProcs::NextChargeSlipNo();
}

void ChargeEntryWindow::afterRequest(int line, const QString& slip) {
    connection().execute(data::StoredProcs::spSaveCharges(
        chargePatientType(), txtAdmNo->text(), txtHospNo->text(), slip, cell(line, Department),
        cell(line, Code), cell(line, Quantity), cell(line, Amount), txtDoctorID->text(),
        txtRoomNo->text()));
}

void ChargeEntryWindow::afterSave(const QString&) {}

// Every check that can refuse the entry runs before the slip number is
// drawn, so that a number is taken only for a save that will be attempted.
bool ChargeEntryWindow::readyToSave() {
    if (txtAdmNo->text().trimmed().isEmpty()) {
        ui::MsgBox("There is no patient to charge: find the patient's admission first.",
                   ui::vbExclamation);
        return false;
    }
    for (int r = 1; r <= lineCount(); ++r) {
        if (cell(r, Code).isEmpty())
            continue;
        if (auto problem = lineSaveProblem(cell(r, Code), cell(r, Quantity), cell(r, Amount))) {
            ui::MsgBox(problem->message);
            goToCell(r, columnOf(problem->field));
            return false;
        }
    }
    return true;
}

// Writes the entry under one slip number: every filled line as a request of
// the section, then its charge (or the use of a paid item). The lines are
// written all together or not at all; the slip number is drawn before, so a
// failed save never hands its number to the next one.
bool ChargeEntryWindow::save() {
    if (!readyToSave())
        return false;
    QString slip;
    bool served = false;
    const bool saved = ui::guard([&] {
        ui::WaitCursor busy;
        slip = slipNumber();
        served = false;
        data::TransactionGuard transaction(connection());
        for (int r = 1; r <= lineCount(); ++r) {
            if (cell(r, Code).trimmed().isEmpty())
                continue;
            connection().execute(data::StoredProcs::spSaveRequest(
                txtHospNo->text(), txtAdmNo->text(), slip, cell(r, Code), cell(r, Quantity),
                cell(r, Amount), requestPatientType(), txtDoctorID->text(), txtRoomNo->text(),
                cell(r, Department)));
            afterRequest(r, slip);
            if (!m_nurseExam.isEmpty() && cell(r, Code).trimmed() == m_nurseExam) {
                connection().execute(serveNurseRequest(txtAdmNo->text(), m_nurseExam, slip));
                served = true;
            }
        }
        transaction.commit();
    });
    if (!saved)
        return false;
    m_savedSlip = slip;
    if (served)
        m_nurseExam.clear();
    afterSave(slip);
    return true;
}

void ChargeEntryWindow::saveClicked() {
    if (!save())
        return;
    txtSname->clear();
    clearAfterSave();
    close();
}

void ChargeEntryWindow::saveAndPrintClicked() {
    if (save()) {
        const QString patient = txtSname->text() + ", " + txtFname->text();
        txtSname->clear();
        printSlip(m_savedSlip, patient);
    }
    close();
}

QList<ChargeSlipLine> ChargeEntryWindow::filledLines() const {
    QList<ChargeSlipLine> lines;
    for (int r = 1; r <= lineCount(); ++r)
        if (!cell(r, Code).isEmpty())
            lines << ChargeSlipLine{cell(r, Code), cell(r, Exam), cell(r, Quantity), cell(r, Price),
                                    cell(r, Amount)};
    return lines;
}

void ChargeEntryWindow::printSlip(const QString& slip, const QString& patient) {
    ui::guard([&] {
        ui::WaitCursor busy;
        DumpChargeEntryLines(filledLines());
        PrintChargeSlip(SlipKind::ChargeEntry, slip, patient, slipCompany(), txtAdmNo->text(),
                        slipOutput());
    });
}

bool ChargeEntryWindow::mayAbandonEntry() {
    return txtSname->text().isEmpty() ||
           ui::MsgBox("Abandon current entry?", ui::vbQuestion | ui::vbYesNo, windowTitle()) !=
               ui::vbNo;
}

void ChargeEntryWindow::closeEvent(QCloseEvent* event) {
    if (!mayAbandonEntry()) {
        event->ignore();
        return;
    }
    hideEditor();
    event->accept();
}

void ChargeEntryWindow::reject() {
    close();
}

} // namespace charges
