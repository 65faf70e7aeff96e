#include "server/ServerFunctions.h"

#include "server/Backend.h"

#include <array>

namespace server {

namespace {

// "Y" while charges can be posted on the account and taken back from it:
// "N" once the admission or outpatient visit of that number has been billed.
// A walk-in or a patient who paid at the cashier has no account that Billing
// closes, so the answer is "Y" for them.
QString labCanPost(const QStringList& args, const Backend&) {
    return QString("(CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient WHERE IDNum = %1 "
                   "AND BillingDate IS NOT NULL) OR EXISTS (SELECT 1 FROM "
                   "PATIENT_DATA.tbOutPatient WHERE IDNum = %1 AND BillingDate IS NOT NULL) "
                   "THEN 'N' ELSE 'Y' END)")
        .arg(args[0]);
}

// "Y" when Billing has reopened the closed account for cancellations; null
// when the admission is unknown.
QString labCanCancelBilled(const QStringList& args, const Backend&) {
    return QString("(SELECT CASE WHEN CancelBilled = 'Y' THEN 'Y' ELSE 'N' END "
                   "FROM PATIENT_DATA.tbPatient WHERE IDNum = %1)")
        .arg(args[0]);
}

QString employeeName(const QStringList& args, const Backend& dialect) {
    return QString("(SELECT %1 FROM PASSWORD.tbPasswordMain WHERE EmployeeID = %2)")
        .arg(dialect.concat({"COALESCE(LastName, '')", "', '", "COALESCE(FirstName, '')"}),
             args[0]);
}

const std::array<ServerFunction, 3> kFunctions{{
    {"LABORATORY", "fn_LabCanPost", 1, labCanPost},
    {"LABORATORY", "fn_LabCanCancelBilled", 1, labCanCancelBilled},
    {"RADIOLOGY", "fn_GetEmployeeName", 1, employeeName},
}};

} // namespace

const ServerFunction* ServerFunction::find(const QString& database, const QString& name) {
    for (const ServerFunction& f : kFunctions)
        if (f.database == database && f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace server
