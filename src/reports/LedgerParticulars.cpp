/*
 * Builds the particulars of a mammogram ledger from either an inpatient admission or an outpatient
 * visit, each tagged with its patient code. ledgerCommand turns the particulars into the ledger
 * procedure call. ledgerParameters turns them and the hospital heading into the report's named
 * values. ledgerReportPath locates the report file.
 */
#include "src/reports/LedgerParticulars.h"

#include "src/controls/clsOutpatientSearch.h"
#include "src/data/Quoting.h"
#include "src/data/ReportPrinting.h"
#include "src/data/SharedComponents.h"

#include <QDir>

namespace reports {

namespace {

// A stored birth date equal to this is treated as no birth date at all.
const QDate kNoBirthDate(1900, 1, 1);

// "Last, First Middle", for example "CRUZ, ANA B". An empty middle name leaves a trailing space.
QString fullName(const QString& last, const QString& first, const QString& middle) {
    return last + ", " + first + " " + middle;
}

} // namespace

QString ledgerAge(const data::PatientInfo& patient, const QDateTime& admitted) {
    const QDate born = patient.BirthDate.date();
    if (!born.isValid() || born == kNoBirthDate || !admitted.isValid())
        return patient.Age;
    // Whole years by integer division, ignoring leap days: 3650 days gives 10, and 3649 gives 9.
    return QString::number(born.daysTo(admitted.date()) / 365);
}

LedgerParticulars inpatientLedger(const data::AdmissionInfo& admission, const QString& membership) {
    const data::PatientInfo& p = admission.Patient;
    // Without a discharge date, the discharge date and time stay empty.
    const bool discharged = !data::isUnset(admission.DischargeDate);
    LedgerParticulars l;
    l.patientCode = "I";
    l.patient = fullName(p.LastName, p.FirstName, p.MiddleName);
    l.address1 = p.Address.HouseStreet + ", " + p.Address.Barangay;
    l.address2 = p.Address.Town + ", " + p.Address.Province;
    l.account = admission.Account.Account;
    l.company = admission.Account.Company;
    l.admission = admission.Idnumber;
    l.hospitalNo = admission.HospitalNumber;
    l.room = admission.Room.Room;
    l.admitted = controls::shownDate(admission.AdmissionDate);
    l.admittedTime = controls::shownTime(admission.AdmissionDate);
    l.discharged = discharged ? controls::shownDate(admission.DischargeDate) : QString();
    l.dischargedTime = discharged ? controls::shownTime(admission.DischargeDate) : QString();
    l.membership = membership;
    // Anything other than exactly "M", an empty sex included, prints as FEMALE.
    l.sex = p.Sex == "M" ? "MALE" : "FEMALE";
    // Falls back to the stored age when either date is missing or invalid.
    l.age = ledgerAge(p, admission.AdmissionDate);
    return l;
}

LedgerParticulars outpatientLedger(const controls::clsOutpatientSearch& visit) {
    LedgerParticulars l;
    l.patientCode = "O";
    l.patient = fullName(visit.LastName(), visit.FirstName(), visit.MiddleName());
    l.address1 = visit.HouseStreet() + ", " + visit.Barangay();
    l.address2 = visit.Town() + ", " + visit.Province();
    l.account = visit.AccountNum();
    l.company = visit.Company();
    l.admission = visit.Idnumber();
    l.hospitalNo = visit.HospitalNumber();
    l.room = "OP";
    // The visit's dates and times are taken as the search already formatted them.
    l.admitted = visit.AdmDate();
    l.admittedTime = visit.AdmTime();
    l.discharged = visit.DcrDate();
    l.dischargedTime = visit.DcrTime();
    return l;
}

// The admission number and the employee code go through data::DoubleQuotes before being put
// between single quotes. The patient code goes in as set by the two builders.
QString ledgerCommand(const LedgerParticulars& particulars, const QString& employeeCode) {
    return "spRadio_Ledger '" + particulars.patientCode + "','" +
           data::DoubleQuotes(particulars.admission) + "','MM','" +
           data::DoubleQuotes(employeeCode) + "'";
}

// The keys are the names of the report's parameters. The tax number is printed after "TIN ".
QHash<QString, QVariant> ledgerParameters(const LedgerParticulars& l, const LedgerHeading& heading,
                                          const QString& employeeCode) {
    return {
        {"HOSPITAL", heading.hospital},
        {"ADDRESS", heading.address},
        {"TIN", "TIN " + heading.taxNumber},
        {"TITLE", "PATIENT'S MAMMOGRAM LEDGER"},
        {"USERID", employeeCode},
        {"PATIENT", l.patient},
        {"ADDRESS1", l.address1},
        {"ADDRESS2", l.address2},
        {"ACCTNO", l.account},
        {"COMPANY", l.company},
        {"ADMISSION", l.admission},
        {"HOSPITALNO", l.hospitalNo},
        {"ROOM", l.room},
        {"ADMITTED", l.admitted},
        {"ADMITTEDTIME", l.admittedTime},
        {"DISCHARGED", l.discharged},
        {"DISCHARGEDTIME", l.dischargedTime},
        {"MEMBERSHIP", l.membership},
        {"SEX", l.sex},
        {"AGE", l.age},
    };
}

QString ledgerReportPath() {
    return QDir(data::ApplicationFolder()).filePath("RadioLedger.rpt");
}

} // namespace reports
