#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace reports {

// A charge slip printed again from one of a patient's charges: the slip's
// lines are prepared for the acting user by the database, then ChargeSlip.rpt
// prints them under the patient's and the charge's header.

// Who the slip is for, as the look-up found them.
struct ReprintPatient {
    QString patient; // "LAST, FIRST MIDDLE" (an outpatient without the middle name)
    QString company;
    QString admission;
};

// The charge chosen in the list.
struct ReprintCharge {
    QString refNum;
    QString chargeDate; // as listed: "mm/dd/yyyy hh:mm"
    QString encoder;    // the employee who entered it
};

// "spMammo_ChargesbyPatient '1001'".
QString chargesByPatientCommand(const QString& admission);
// "spMammo_ChargesbySlip 'C1234E','10031'".
QString chargesBySlipCommand(const QString& refNum, const QString& employeeCode);
// The encoder's row of the user table, by employee ID.
QString encoderCommand(const QString& encoder);

// "MAMMOGRAM CC NO. C1234E".
QString reprintTitle(const QString& refNum);
// A listed charge date written "mm/dd/yyyy"; "" when it is no date.
QString reprintChargeDate(const QString& listed);

// The slip's parameter values by name.
QHash<QString, QVariant> reprintParameters(const ReprintPatient& patient,
                                           const ReprintCharge& charge, const QString& issuer,
                                           const QString& employeeCode);

// The encoder's name, "LAST, FIRST", from the user table; "" when the
// employee is not on record.
QString encoderName(const QString& encoder);

// Prepares the charge's slip for the acting user and shows it in the modal
// viewer "Charge Slip Printing". Errors are the caller's to show.
void ReprintChargeSlip(const ReprintPatient& patient, const ReprintCharge& charge);

} // namespace reports
