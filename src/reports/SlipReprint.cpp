/*
 * Builds the database commands and named parameter values for printing a charge slip again, and
 * runs the reprint. ReprintChargeSlip first has spMammo_ChargesbySlip prepare the slip's rows for
 * the acting user. It then opens the charge slip report, logs its tables on to REPORTS and fills
 * its parameters from reprintParameters, which takes the issuer's name from encoderName. If
 * logging on or filling throws, ReleaseReport is called before the error goes on to the caller,
 * and the modal viewer is shown only after all of that has succeeded.
 */
#include "src/reports/SlipReprint.h"

#include "src/charges/ChargeSlip.h"
#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/ui/WaitCursor.h"

#include <QDateTime>

namespace reports {

QString chargesByPatientCommand(const QString& admission) {
    return "spMammo_ChargesbyPatient '" + data::DoubleQuotes(admission) + "'";
}

QString chargesBySlipCommand(const QString& refNum, const QString& employeeCode) {
    return "spMammo_ChargesbySlip '" + data::DoubleQuotes(refNum) + "','" +
           data::DoubleQuotes(employeeCode) + "'";
}

// Only the name is read: the user table also holds what no slip needs.
QString encoderCommand(const QString& encoder) {
    return "Select LastName, FirstName from PASSWORD..tbPasswordMain where EmployeeID = '" +
           data::DoubleQuotes(encoder) + "'";
}

QString reprintTitle(const QString& refNum) {
    // The reference is appended as given; frmReprint::print trims it before it gets here.
    return QString("Mammogram").toUpper() + " CC NO. " + refNum;
}

QString reprintChargeDate(const QString& listed) {
    const QString text = listed.trimmed();
    // The formats are tried in this order, and each is matched against only as many leading
    // characters as the format string has. "MM/dd/yyyy hh:mm" is 16 characters, so a listed value
    // that also has seconds is cut to its first 16. A date alone, 10 characters, fails the first
    // format and matches the second.
    for (const char* format : {"MM/dd/yyyy hh:mm", "MM/dd/yyyy", "yyyy-MM-dd hh:mm:ss"}) {
        const QDateTime when = QDateTime::fromString(text.left(QString(format).size()), format);
        if (when.isValid())
            return when.toString("MM/dd/yyyy");
    }
    // Nothing parsed, as for a blank cell, so CHARGEDATE goes to the report empty.
    return {};
}

QHash<QString, QVariant> reprintParameters(const ReprintPatient& patient,
                                           const ReprintCharge& charge, const QString& issuer,
                                           const QString& employeeCode) {
    // The keys must match the report's parameter names as written. REMARKS is always "/", and
    // CHARGEDATE is "" when the listed date could not be read.
    return {
        {"TITLE", reprintTitle(charge.refNum)},
        {"PATIENT", patient.patient},
        {"COMPANY", patient.company},
        {"ADMNO", patient.admission},
        {"ISSUER", issuer},
        {"REMARKS", "/"},
        {"USERID", employeeCode},
        {"CHARGEDATE", reprintChargeDate(charge.chargeDate)},
        {"@REFNUM", charge.refNum},
    };
}

QString encoderName(const QString& encoder) {
    // Only the first row is read; when eof() is true there is no user with that ID and the issuer
    // stays "".
    data::Recordset row = data::currentSession().sessionConnection().open(encoderCommand(encoder));
    if (row.eof())
        return {};
    return row.field("LastName").text() + ", " + row.field("FirstName").text();
}

// The slip's lines are where every charge slip reads them, the acting user's
// rows of REPORTS..tbChargeSlip, so its tables are logged on there.
void ReprintChargeSlip(const ReprintPatient& patient, const ReprintCharge& charge) {
    {
        // The inner block ends the wait cursor's lifetime before ShowReport is called, so it does
        // not last while the modal viewer is open.
        ui::WaitCursor wait;
        const QString user = data::currentSession().employeeCode();
        // The procedure must run before the report opens, because the slip reads the rows it
        // prepares for this user.
        data::currentSession().sessionConnection().execute(
            chargesBySlipCommand(charge.refNum, user));
        reportengine::Report& report = data::OpenReport(charges::chargeSlipPath());
        try {
            data::LogOnTables(report, "REPORTS");
            data::SetParametersByName(
                report, reprintParameters(patient, charge, encoderName(charge.encoder), user));
        } catch (...) {
            data::ReleaseReport();
            throw;
        }
    }
    data::ShowReport("Charge Slip Printing");
}

} // namespace reports
