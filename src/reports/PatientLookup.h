#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace controls {
class clsOutpatientSearch;
}

namespace data {
struct AdmissionInfo;
}

namespace reports {

// The patient look-up the ledger and the slip reprint start with: "Patient
// Code:" (Inpatient or Outpatient; the keys I and O choose one and go on to
// the number, Enter only goes on), "Admission No.:" typed in capitals, and
// the read-only "Hospital No.:", "Last Name:", "First Name:", "Middle Name:".
//
// Enter in the number looks the patient up: an admission through the patient
// search component, a registered outpatient visit through the outpatient
// search (whose picker may open). A patient found fills the boxes and is
// announced with what the search found; the window takes its particulars
// from there. An admission not found is announced too; a visit not found (or
// the picker closed) changes nothing.
class PatientLookup final : public QWidget {
    Q_OBJECT

public:
    explicit PatientLookup(QWidget* parent = nullptr);

    // "I" or "O", as the patient code list stands.
    QString patientCode() const;

    QComboBox* patientCodeList() const { return cmbPatientCode; }
    QLineEdit* admissionBox() const { return txtAdmNo; }

signals:
    void inpatientFound(const data::AdmissionInfo& admission);
    void inpatientNotFound();
    void outpatientFound(const controls::clsOutpatientSearch& visit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookUp();
    void lookUpAdmission(const QString& typed);
    void lookUpVisit(const QString& typed);
    void fillBoxes(const QString& idNum, const QString& hospNum, const QString& lastName,
                   const QString& firstName, const QString& middleName);

    QComboBox* cmbPatientCode;
    QLineEdit* txtAdmNo;
    QLineEdit* txtHospNo;
    QLineEdit* txtSname;
    QLineEdit* txtFname;
    QLineEdit* txtMname;
};

} // namespace reports
