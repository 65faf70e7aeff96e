#pragma once

#include "src/charges/AssessRules.h"
#include "src/charges/ChargeSlipLine.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class ctlGrid;
}

namespace charges {

// "Cash Basis Request Entry": what a patient is to pay at the cashier before
// the exam. The clerk picks the kind of patient, finds the patient, lists the
// exams at their cash prices and saves the lines under a new assessment
// number ("Save/&Print" prints the assessment too); the window then empties
// for the next patient.
class frmAssess final : public QDialog {
    Q_OBJECT

public:
    explicit frmAssess(QWidget* parent = nullptr);
    ~frmAssess() override;

    enum Column { Code = 1, Particular = 2, Price = 3, Quantity = 4, Amount = 5 };

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPatient();
    void setUpGrid();
    AssessedPatient patientType() const;
    void searchPatient();
    void pickDoctor();
    void doctorCodeChanged(const QString& code);

    // The grid's events.
    void enteringCell(bool& cancel);
    void browsing();
    void validatingEntry(bool& cancel);
    void afterValidate();
    void recomputeTotal();

    // Saving (AssessSaving.cpp).
    QString patientName() const;
    bool nameGiven();
    bool quantitiesGiven(bool quantityToo);
    QList<ChargeSlipLine> filledLines() const;
    QString saveLines(bool quantityAsMoney);
    void saveClicked();
    void saveAndPrintClicked();
    void ignoreClicked();
    void clear();

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    std::array<QRadioButton*, 3> optPatientType{};
    QLineEdit* txtSname;
    QLineEdit* txtFname;
    QLineEdit* txtMname;
    QLineEdit* txtDoctorID;
    QLineEdit* txtDoctor;
    QPushButton* cmdDoctor;
    QLineEdit* txtHospNum;
    QLineEdit* txtIDNum;
    QLineEdit* txtRoomClassID;
    controls::ctlGrid* grdTable;
    QLineEdit* txtGross;
    QString m_searchedName; // the last name the patient was found by
};

} // namespace charges
