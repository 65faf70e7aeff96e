/*
 * Writes the lines of a charge or assessment slip into a report dump through stored-procedure
 * commands, then prints the slip report. DumpChargeEntryLines and DumpAssessmentLines clear the
 * dump and write each line that has a code inside one transaction. The first uses the session's
 * connection and the second the component connection. DumpAssessmentReprintLine adds a single line
 * without clearing. PrintChargeSlip opens ChargeSlip.rpt from the application folder, fills its
 * parameters from chargeSlipParameters and sends it to the chosen output. All of these take the
 * user code and connections from the current session.
 */
#include "src/charges/ChargeSlip.h"

#include "src/data/Connection.h"
#include "src/data/Quoting.h"
#include "src/data/ReportPrinting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/data/StoredProcs.h"

#include <QDir>

namespace charges {

namespace {

// Each value goes through data::DoubleQuotes and is enclosed in single quotes; joining them with
// "','" yields one procedure argument per value.
QString dumpCommand(const QStringList& values) {
    QStringList quoted;
    for (const QString& v : values)
        quoted << data::DoubleQuotes(v);
    return "REPORTS..spGlobal_DumpChargeSlip '" + quoted.join("','") + "'";
}

// A code that is empty or only blanks makes the dump functions skip the line.
bool hasCode(const ChargeSlipLine& line) {
    return !line.code.trimmed().isEmpty();
}

// Assessment lines go through the session component's connection.
data::Connection& assessmentConnection() {
    return data::currentSession().componentConnection();
}

QString employeeName() {
    const data::CurrentUser* user = data::currentSession().user;
    return user ? user->EmployeeName() : QString();
}

} // namespace

QString dumpChargeSlipCommand(const ChargeSlipLine& line, const QString& employeeCode) {
    return dumpCommand(
        {line.code, line.description, line.quantity, line.price, line.amount, employeeCode});
}

// Same arguments as the charge-entry command plus one empty trailing argument, seven in all
// instead of six.
QString dumpAssessmentSlipCommand(const ChargeSlipLine& line, const QString& employeeCode) {
    return dumpCommand({line.code, line.description, line.quantity, line.price, line.amount,
                        employeeCode, QString()});
}

// Commas are removed before parsing, so "1,650.5" becomes "1650.50"; text that does not parse,
// such as "abc", becomes "0.00".
QString slipMoney(const QString& cell) {
    QString text = cell.trimmed();
    text.remove(',');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return QString::number(ok ? value : 0.0, 'f', 2);
}

void DumpChargeEntryLines(const QList<ChargeSlipLine>& lines) {
    const QString user = data::currentSession().employeeCode();
    data::Connection& connection = data::currentSession().sessionConnection();
    // The slip's lines replace the user's earlier ones all at once: one
    // transaction for the whole slip, not one per line.
    data::TransactionGuard transaction(connection);
    // The dump is cleared before any line is written, and commit is reached only after every line
    // has been executed.
    data::StoredProcs::ClearChargeSlipDump();
    for (const ChargeSlipLine& line : lines)
        if (hasCode(line))
            connection.execute(dumpChargeSlipCommand(line, user));
    transaction.commit();
}

void DumpAssessmentLines(const QList<ChargeSlipLine>& lines) {
    const QString user = data::currentSession().employeeCode();
    data::Connection& connection = assessmentConnection();
    data::TransactionGuard transaction(connection);
    data::StoredProcs::ClearChargeSlipDump();
    for (const ChargeSlipLine& line : lines) {
        if (!hasCode(line))
            continue;
        // Price and amount pass through slipMoney here, so the assessment dump gets two-decimal
        // text, whereas charge-entry lines are sent as the cells hold them.
        connection.execute(
            dumpAssessmentSlipCommand({line.code, line.description, line.quantity,
                                       slipMoney(line.price), slipMoney(line.amount)},
                                      user));
    }
    transaction.commit();
}

void DumpAssessmentReprintLine(const QString& code, const QString& description,
                               const QString& amount) {
    // A blank code writes nothing.
    if (code.trimmed().isEmpty())
        return;
    const QString money = slipMoney(amount);
    // A reprint line has quantity "1" and uses the amount as both price and amount. It runs with
    // no transaction and no clearing of the dump.
    assessmentConnection().execute(dumpAssessmentSlipCommand(
        {code, description, "1", money, money}, data::currentSession().employeeCode()));
}

QString chargeSlipTitle(SlipKind kind, const QString& number) {
    // Example: ChargeEntry with number "123" gives "MAMMOGRAM CC. NO. 123"; any other kind gives
    // "MAMMOGRAM ASSESSMENT NO. 123".
    return QString("Mammogram").toUpper() +
           (kind == SlipKind::ChargeEntry ? " CC. NO. " : " ASSESSMENT NO. ") + number;
}

QHash<QString, QVariant> chargeSlipParameters(SlipKind kind, const QString& number,
                                              const QString& patient, const QString& company,
                                              const QString& admissionNumber,
                                              const QDate& chargeDate) {
    return {
        {"TITLE", chargeSlipTitle(kind, number)},
        {"PATIENT", patient},
        {"COMPANY", company},
        {"ADMNO", kind == SlipKind::ChargeEntry ? "ADM. NO. #" + admissionNumber : QString()},
        {"ISSUER", employeeName()},
        {"REMARKS", QString()},
        {"USERID", data::currentSession().employeeCode()},
        {"CHARGEDATE", chargeDate.toString("MM/dd/yyyy")},
    };
}

QString chargeSlipPath() {
    return QDir(data::ApplicationFolder()).filePath("ChargeSlip.rpt");
}

data::frmReport* PrintChargeSlip(SlipKind kind, const QString& number, const QString& patient,
                                 const QString& company, const QString& admissionNumber,
                                 SlipOutput output) {
    // If logging on or setting parameters throws, the report is released before the exception goes
    // on, so no opened report is left behind.
    reportengine::Report& report = data::OpenReport(chargeSlipPath());
    try {
        data::LogOnTables(report, "REPORTS");
        data::SetParametersByName(
            report, chargeSlipParameters(kind, number, patient, company, admissionNumber));
    } catch (...) {
        data::ReleaseReport();
        throw;
    }
    // The printer outputs and the modal viewer return nullptr; only the modeless viewer returns
    // the window that ShowReportWithoutWaiting gives.
    switch (output) {
    case SlipOutput::PrinterWithDialog:
        data::PrintCurrentReport(true);
        return nullptr;
    case SlipOutput::PrinterWithoutDialog:
        data::PrintCurrentReport(false);
        return nullptr;
    case SlipOutput::ModalViewer:
        data::ShowReport("Charge Slip Printing");
        return nullptr;
    case SlipOutput::ModelessViewer:
        return data::ShowReportWithoutWaiting("AUDIT REPORT");
    }
    return nullptr;
}

} // namespace charges
