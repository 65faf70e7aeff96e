/*
 * Outpatient charge entry window built on ChargeEntryWindow: it prices lines at outpatient prices
 * and, for a cash patient, uses the OR number as the slip and marks each requested line paid
 * instead of using the base handling. The first showing runs load() once, guarded by m_loaded. A
 * handed-over nurse request skips loading. Otherwise load() fills the header from the outpatient
 * record or, for type "I", from the admission search, sets up the grid and, for a cash patient,
 * lists the items already paid and locks the grid.
 */
#include "src/charges/frmOutpatient.h"

#include "src/controls/FlexGrid.h"
#include "src/controls/PatientParticulars.h"
#include "src/data/Connection.h"
#include "src/data/StoredProcs.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace charges {

frmOutpatient::frmOutpatient(QWidget* parent)
    : ChargeEntryWindow({"Oupatient Request Entry", false, true, true}, parent) {
    setObjectName("frmOutpatient");
}

double frmOutpatient::price(const data::OtherRevenueInfo& item) const {
    return outpatientPrice(item);
}

// A cash patient's slip number is the OR number shown in txtORNum; any other patient gets the base
// class's number.
QString frmOutpatient::slipNumber() {
    return m_cashPatient ? txtORNum->text() : ChargeEntryWindow::slipNumber();
}

void frmOutpatient::afterRequest(int line, const QString& slip) {
    if (!m_cashPatient) {
        ChargeEntryWindow::afterRequest(line, slip);
        return;
    }
    // For a cash patient, the line's code is marked "Y" for this slip through spCashUpdate, in
    // place of the base class's handling.
    connection().execute(data::StoredProcs::spCashUpdate(slip, cell(line, Code), "Y"));
}

void frmOutpatient::placeOnActivation() {
    ui::moveToWorkAreaCorner(*this);
}

void frmOutpatient::showEvent(QShowEvent* event) {
    ChargeEntryWindow::showEvent(event);
    if (!m_loaded)
        load();
}

void frmOutpatient::load() {
    // Set before anything else, so a later showEvent never loads again, also when a nurse request
    // returns early below.
    m_loaded = true;
    // A nurse request handed over has filled in the patient and its line.
    if (m_nursingRequest)
        return;
    // A cash patient sees the OR number, and printing is disabled.
    if (m_cashPatient) {
        lblORNum->show();
        txtORNum->show();
        txtORNum->setText(m_orNumber);
        cmdPrint->setEnabled(false);
    }
    ui::guard([this] {
        // Type "I" goes through the admission search; any other type reads spOutMaster. A lookup
        // that finds nothing leaves the header untouched.
        if (m_patientType != "I") {
            loadOutpatientRecord();
        } else if (patientSearch().ValidateAdmission(m_idnumber, QString())) {
            fillFromAdmission(patientSearch().Admission());
        }
    });
    // The grid is set up after the header, whether or not a patient was found.
    setUpGrid();
    if (m_cashPatient)
        ui::guard([this] { loadPaidItems(); });
}

void frmOutpatient::loadOutpatientRecord() {
    const data::Recordset r =
        connection().open(data::StoredProcs::spOutMaster(m_patientType, m_idnumber));
    if (r.eof())
        return;
    const auto text = [&r](const char* name) { return r[name].text(); };
    patientBoxes().show(controls::outpatientParticulars(r));
    txtDoctorID->setText(text("DoctorID"));
    txtDoctor->setText(text("DRFirstName") + " " + text("DRLastName"));
    m_account = text("AccountNum");
}

void frmOutpatient::loadPaidItems() {
    data::Recordset items = connection().open(data::StoredProcs::spCashExams(m_orNumber));
    if (items.eof())
        return;
    int line = 1;
    for (; !items.eof(); items.moveNext(), ++line) {
        // A null or zero quantity counts as one, so the unit price never divides by zero; e.g.
        // amount 300 with a null quantity shows price 300.00 and quantity 1.00.
        double quantity = items["Quantity"].isNull() ? 1 : items["Quantity"].number();
        if (quantity == 0)
            quantity = 1;
        const double amount = items["Amount"].number();
        const QString department = items["RevenueID"].text();
        setCell(line, Department, department);
        setCell(line, Code, items["Code"].text());
        setCell(line, Exam, items["Exam"].text());
        // Lines of department "MD" show only their amount, with price and quantity left blank.
        const bool fee = department == "MD";
        setCell(line, Price, fee ? QString() : money(amount / quantity));
        setCell(line, Quantity, fee ? QString() : money(quantity));
        setCell(line, Amount, money(amount));
        // Once the last line is filled, one more is appended so the next record has a line to go
        // into.
        if (line == lineCount())
            appendLine();
    }
    // The paid items cannot be changed, removed or added to.
    grdTable->setEnabled(false);
}

} // namespace charges
