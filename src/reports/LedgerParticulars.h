#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

namespace controls {
class clsOutpatientSearch;
}

namespace data {
struct AdmissionInfo;
struct PatientInfo;
} // namespace data

namespace reports {

// What the patient's ledger prints of the patient, taken from the look-up
// that found them. The patient code goes with them: the ledger is made for
// the account that was found, whatever the list shows by the time it is viewed.
struct LedgerParticulars {
    QString patientCode; // "I" an admission, "O" an outpatient visit
    QString patient;
    QString address1;
    QString address2;
    QString account;
    QString company;
    QString admission;
    QString hospitalNo;
    QString room;
    QString admitted;       // "mm/dd/yyyy"
    QString admittedTime;   // "hh:mmAM/PM"
    QString discharged;     // empty while admitted
    QString dischargedTime; //
    QString membership;
    QString sex;
    QString age;
};

// The age of an admitted patient: as stored when no birth date is on record
// (01/01/1900), otherwise the days from the birth date to the admission over
// 365, the fraction dropped.
QString ledgerAge(const data::PatientInfo& patient, const QDateTime& admitted);

// An admission found by the patient search, with its membership name.
LedgerParticulars inpatientLedger(const data::AdmissionInfo& admission, const QString& membership);
// A registered outpatient visit: room "OP", no membership, sex or age.
LedgerParticulars outpatientLedger(const controls::clsOutpatientSearch& visit);

// "spRadio_Ledger 'I','1001','MM','10031'".
QString ledgerCommand(const LedgerParticulars& particulars, const QString& employeeCode);

// The hospital's lines at the head of the ledger.
struct LedgerHeading {
    QString hospital;
    QString address;
    QString taxNumber; // the hospital's TIN, printed after the letters "TIN"
};

// The report's parameter values by name, for the acting user.
QHash<QString, QVariant> ledgerParameters(const LedgerParticulars& particulars,
                                          const LedgerHeading& heading,
                                          const QString& employeeCode);

// The application folder's RadioLedger.rpt.
QString ledgerReportPath();

} // namespace reports
