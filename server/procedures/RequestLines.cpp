#include "server/procedures/RequestLines.h"

#include "server/Backend.h"
#include "server/Procedure.h"
#include "server/procedures/TextSearch.h"

namespace server {

namespace {

// The lines matching CONDITION of the patients of PATIENTS (the master file
// or the walk-ins, under the name P) whose last name matches NAME_BEGINS
// (written over "{P}"), in name order, newest request first, at most
// kSearchLimit of them; a subquery named ALIAS. The exam's name is not looked
// up here: the look-up of each patient's lines is the walk's whole cost, and
// the catalogue is joined once, to the lines listed.
QString linesOf(const QString& backendKind, const QString& patients, const QString& p,
                const QString& nameBegins, const QString& condition, const QString& alias) {
    return "SELECT * FROM (SELECT r.RequestNum, COALESCE(r.RefNum, '') AS RefNum, COALESCE(" + p +
           ".LastName, '') AS LastName, COALESCE(" + p + ".FirstName, '') AS FirstName, COALESCE(" +
           p + ".MiddleName, '') AS MiddleName, r.ItemID, r.RequestDate, r.HospNum, " + p +
           ".LastNameKey AS NameKey FROM " +
           patientsWithTheirRows(backendKind, patients, p, "RADIOLOGY.tbMammoMaster", "r",
                                 condition) +
           " WHERE " + QString(nameBegins).replace("{P}", p) + " ORDER BY " + p +
           ".LastNameKey, COALESCE(" + p + ".LastName, ''), COALESCE(" + p +
           ".FirstName, ''), COALESCE(" + p +
           ".MiddleName, ''), r.RequestDate DESC, "
           "r.RequestNum LIMIT " +
           QString::number(kSearchLimit) + ") " + alias;
}

} // namespace

Result requestLinesByPatientName(ProcedureContext& ctx, const QString& nameText,
                                 const QString& condition) {
    QVariantMap params;
    const QString nameBegins = keyBeginsWith("{P}.LastNameKey", "name", nameText, params);
    const QString kind = ctx.backend().kind();
    // Each file's walk stops at the limit; the two are merged, and the lines
    // listed get their exam's name.
    return ctx.query(
        "SELECT x.RequestNum, x.RefNum, x.LastName, x.FirstName, x.MiddleName, "
        "COALESCE(o.OtherRevenue, x.ItemID) AS Exam, x.RequestDate, x.HospNum FROM (" +
            linesOf(kind, "PATIENT_DATA.tbMaster", "m", nameBegins, condition, "registered") +
            " UNION ALL " +
            linesOf(kind, "PATIENT_DATA.tbCashPatient", "w", nameBegins, condition, "walkIns") +
            " ORDER BY 9, 3, 4, 5, 7 DESC, 1 LIMIT " + QString::number(kSearchLimit) +
            ") x LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = x.ItemID "
            "ORDER BY x.NameKey, x.LastName, x.FirstName, x.MiddleName, x.RequestDate DESC, "
            "x.RequestNum",
        params);
}

QString listedPatientName(const Row& row, int lastName) {
    const QString first =
        (row[lastName + 1].toString().trimmed() + " " + row[lastName + 2].toString().trimmed())
            .trimmed();
    const QString last = row[lastName].toString().trimmed();
    return first.isEmpty() ? last : last + ", " + first;
}

} // namespace server
