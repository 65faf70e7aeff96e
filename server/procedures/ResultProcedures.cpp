#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

// Results: the requests that wait for one.

namespace server {

namespace {

// An exam line of the section still waiting for its result; the partial
// index of waiting lines holds exactly these.
const char* const kWaiting = "r.Status = 'N' AND r.ChargeType = 'D'";

// The waiting lines of the patients of PATIENTS (the master file or the
// walk-ins, under the name P) whose last name matches NAME_BEGINS (written
// over "{P}"), in name order, newest request first, at most kSearchLimit of
// them; a subquery named ALIAS.
QString waitingLinesOf(const QString& backendKind, const QString& patients, const QString& p,
                       const QString& nameBegins, const QString& alias) {
    return "SELECT * FROM (SELECT r.RequestNum, COALESCE(r.RefNum, '') AS RefNum, COALESCE(" + p +
           ".LastName, '') AS LastName, COALESCE(" + p + ".FirstName, '') AS FirstName, COALESCE(" +
           p +
           ".MiddleName, '') AS MiddleName, COALESCE(o.OtherRevenue, r.ItemID) AS Exam, "
           "r.RequestDate, r.HospNum, " +
           p + ".LastNameKey AS NameKey FROM " +
           patientsWithTheirRows(backendKind, patients, p, "RADIOLOGY.tbMammoMaster", "r",
                                 kWaiting) +
           " LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID WHERE " +
           QString(nameBegins).replace("{P}", p) + " ORDER BY " + p + ".LastNameKey, COALESCE(" +
           p + ".LastName, ''), COALESCE(" + p + ".FirstName, ''), COALESCE(" + p +
           ".MiddleName, ''), r.RequestDate DESC, r.RequestNum LIMIT " +
           QString::number(kSearchLimit) + ") " + alias;
}

// "LAST, FIRST MIDDLE" as the lists show a patient.
QString listedName(const Row& row) {
    const QString first =
        (row[3].toString().trimmed() + " " + row[4].toString().trimmed()).trimmed();
    const QString last = row[2].toString().trimmed();
    return first.isEmpty() ? last : last + ", " + first;
}

// The section's exam lines waiting for a result, of the patients (the master
// file's and the walk-ins) whose last name begins with the text: request
// number, charge slip, patient, exam, request date, hospital number. At most
// kSearchLimit lines, in the patients' name order, newest request first.
Result spMammo_RequestList(ProcedureContext& ctx, const Arguments& args) {
    QVariantMap params;
    const QString nameBegins = keyBeginsWith("{P}.LastNameKey", "name", args.trimmed(0), params);
    const QString kind = ctx.backend().kind();
    // Each file's walk stops at the limit; the two are merged.
    const Result found = ctx.query(
        waitingLinesOf(kind, "PATIENT_DATA.tbMaster", "m", nameBegins, "registered") +
            " UNION ALL " +
            waitingLinesOf(kind, "PATIENT_DATA.tbCashPatient", "w", nameBegins, "walkIns") +
            " ORDER BY 9, 3, 4, 5, 7 DESC, 1 LIMIT " + QString::number(kSearchLimit),
        params);
    Result out;
    out.columns = QStringList{"RequestNum", "Charge Slip", "Patient", "Exam", "Date", "Hospnum"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows)
        out.rows << Row{row[0].toString(),
                        row[1].toString(),
                        listedName(row),
                        row[5].toString(),
                        listedDate(StoredTime::of(row[6]).date),
                        row[7].toString()};
    return out;
}

} // namespace

void addResultProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spMammo_RequestList", {1}, spMammo_RequestList, Access::ReadsOnly});
}

} // namespace server
