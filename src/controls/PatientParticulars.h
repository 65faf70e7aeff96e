#pragma once

#include "src/data/SharedComponents.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace data {
class Recordset;
}

namespace controls {

// What a request window shows of its patient, read from an admission the
// patient search found or from a row of the outpatient master.
struct PatientParticulars {
    QString lastName;
    QString firstName;
    QString middleName;
    int civilStatus = -1; // position in civilStatusNames(); -1 shows none
    QString sex;          // "M" shows "Male", anything else "Female"
    QString birthDate;    // "mm/dd/yyyy"
    QString age;
    QString address;
    QString idNum;
    QString hospNum;
    QString room;
    QString admissionDate; // "mm/dd/yyyy"
};

// The patient type a request's particulars are read under: an outpatient
// line ("O") whose visit number begins with "T" is a walk-in's, read as a
// cash patient's ("C"); any other type stays as it is.
QString particularsPatientType(const QString& patientType, const QString& idNum);

// "Child", "Single", "Married", "Widow(er)", "Separated", "Divorced".
const QStringList& civilStatusNames();

// The position a stored civil status gives: its leading whole number; a
// text without one gives 0.
int civilStatusPosition(const QString& stored);

PatientParticulars admissionParticulars(const data::AdmissionInfo& admission);
// A row of the outpatient master (spGlobal_OutMaster); a civil status that
// is null shows "Single".
PatientParticulars outpatientParticulars(const data::Recordset& row);

// The address line of an admitted patient: house and barangay each followed
// by ", " when given, then town, ", " and province.
QString admissionAddress(const data::PatientAddress& address);
// The address line of an outpatient record: house, barangay and town each
// followed by ", " when given, then the province.
QString outpatientAddress(const QString& house, const QString& barangay, const QString& town,
                          const QString& province);

// The boxes a window shows the particulars in.
struct PatientBoxes {
    QLineEdit* lastName;
    QLineEdit* firstName;
    QLineEdit* middleName;
    QComboBox* civilStatus;
    QComboBox* sex;
    QLineEdit* birthDate;
    QLineEdit* age;
    QLineEdit* address;
    QLineEdit* idNum;
    QLineEdit* hospNum;
    QLineEdit* room;
    QLineEdit* admissionDate;

    void show(const PatientParticulars& particulars) const;
    void clear() const;
};

} // namespace controls
