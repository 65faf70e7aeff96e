/*
 * Checks and saves the assessment window's exam grid. Both buttons first check the name and the
 * listed lines. saveLines then draws a number and writes each filled row in one transaction.
 * Saving and printing also dumps the lines and prints the slip under that number. Each path clears
 * the window only after the save succeeded.
 */
#include "src/charges/AssessmentNumber.h"
#include "src/charges/ChargeRules.h"
#include "src/charges/ChargeSlip.h"
#include "src/charges/frmAssess.h"
#include "src/controls/CellEditing.h"
#include "src/controls/ctlGrid.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/WaitCursor.h"

#include <QLineEdit>

namespace charges {

QString frmAssess::patientName() const {
    return txtSname->text().trimmed() + ", " + txtFname->text().trimmed() + " " +
           txtMname->text().trimmed();
}

bool frmAssess::nameGiven() {
    // patientName joins the boxes as "last, first middle", so with all three empty it trims to
    // ","; a name in any one box passes.
    if (patientName().trimmed() != ",")
        return true;
    ui::MsgBox("Please enter the patient's lastname.", ui::vbExclamation, "Assessment");
    return false;
}

// Every exam listed needs an amount; for a printed assessment, a quantity too.
bool frmAssess::quantitiesGiven(bool quantityToo) {
    // Rows start at 1, and a row with no code is not a listed exam.
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (cell(r, Code).isEmpty())
            continue;
        // An empty or unreadable cell counts as 0, so it fails the check just as a typed zero
        // would.
        const double amount = controls::readNumber(cell(r, Amount)).value_or(0);
        const double quantity = controls::readNumber(cell(r, Quantity)).value_or(0);
        if (amount == 0 || (quantityToo && quantity == 0)) {
            ui::MsgBox("Please enter the quantity for the exam " + cell(r, Particular) + ".",
                       ui::vbExclamation, "Assessment");
            return false;
        }
    }
    return true;
}

QList<ChargeSlipLine> frmAssess::filledLines() const {
    QList<ChargeSlipLine> lines;
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (!cell(r, Code).isEmpty())
            lines << ChargeSlipLine{cell(r, Code), cell(r, Particular), cell(r, Quantity),
                                    cell(r, Price), cell(r, Amount)};
    return lines;
}

// Draws a new assessment number and writes every listed exam under it, all
// the lines or none. Returns the number; "" when nothing was saved (the
// error has been shown).
QString frmAssess::saveLines(bool quantityAsMoney) {
    QString number;
    // number is set only after commit, so anything thrown before then leaves the returned number
    // empty.
    const bool saved = ui::guard([&] {
        ui::WaitCursor busy;
        data::Connection& connection = data::currentSession().sessionConnection();
        // The number is drawn before the transaction begins, so the counter's step is not part of
        // the lines' all-or-none write.
        const QString drawn = nextAssessmentNumber(connection);
        data::TransactionGuard transaction(connection);
        for (const ChargeSlipLine& line : filledLines()) {
            // For a printed assessment the quantity is rewritten through money; otherwise the
            // cell's text is written as typed.
            const QString quantity = quantityAsMoney
                                         ? money(controls::readNumber(line.quantity).value_or(0))
                                         : line.quantity;
            connection.execute(data::StoredProcs::spAssess(
                drawn, patientName(), line.code, "MM", quantity,
                money(controls::readNumber(line.amount).value_or(0)), txtIDNum->text(),
                txtHospNum->text(), txtDoctorID->text(), txtDoctor->text()));
        }
        transaction.commit();
        number = drawn;
    });
    return saved ? number : QString();
}

void frmAssess::saveClicked() {
    if (!nameGiven() || !quantitiesGiven(false))
        return;
    if (saveLines(false).isEmpty())
        return;
    clear();
}

void frmAssess::saveAndPrintClicked() {
    if (!nameGiven() || !quantitiesGiven(true))
        return;
    // The lines, name and ID are read before saving, so the slip shows the same values that
    // saveLines wrote.
    const QList<ChargeSlipLine> lines = filledLines();
    const QString patient = patientName();
    const QString id = txtIDNum->text();
    const QString number = saveLines(true);
    if (number.isEmpty())
        return;
    // The lines are already committed at this point, so a failed dump or print leaves the
    // assessment saved, and the window is still cleared.
    ui::guard([&] {
        ui::WaitCursor busy;
        DumpAssessmentLines(lines);
        PrintChargeSlip(SlipKind::Assessment, number, patient, QString(), id,
                        SlipOutput::PrinterWithoutDialog);
    });
    clear();
}

} // namespace charges
