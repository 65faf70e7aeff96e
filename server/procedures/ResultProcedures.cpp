#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

// Results: the requests that wait for one, a request loaded for its result,
// the result's save and the versions kept of it.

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

// One request of the section as result entry loads it: patient type,
// admission and hospital numbers, exam code and name, the request's date
// (TransDate), the attending doctor's code and name ("LAST FIRST"), the
// charge slip. No row for a request number the section does not have.
Result spMammo_LoadRequest(ProcedureContext& ctx, const Arguments& args) {
    const Result found = ctx.query(
        "SELECT r.PatientType, r.IdNum, r.HospNum, r.ItemID, COALESCE(o.OtherRevenue, r.ItemID) "
        "AS Exam, r.RequestDate AS TransDate, r.DoctorID, d.LastName AS DoctorLast, d.FirstName "
        "AS DoctorFirst, r.RefNum FROM RADIOLOGY.tbMammoMaster r "
        "LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID "
        "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.DoctorID WHERE r.RequestNum = :r",
        {{"r", args.trimmed(0)}});
    Result out;
    out.columns = QStringList{"PatientType", "IdNum",    "HospNum", "ItemID", "Exam",
                              "TransDate",   "DoctorID", "Doctor",  "RefNum"};
    for (const Row& row : found.rows) {
        const QVariant doctor =
            row[7].isNull() ? nullText()
                            : QVariant((row[7].toString() + " " + row[8].toString()).trimmed());
        out.rows << Row{row[0], row[1], row[2], row[3], row[4], row[5], row[6], doctor, row[9]};
    }
    return out;
}

// The codes of the assessment categories, "B1" (category 0) to "B7".
bool isBirad(const QString& code) {
    return code.size() == 2 && code[0] == u'B' && code[1] >= u'1' && code[1] <= u'7';
}

// Stores the result of a request and marks the request as having one:
// request number, admission and hospital numbers, result date (mm/dd/yyyy
// hh:mm:ss), the request date as shown, exam code, attending doctor,
// radiologist, interpretation, user, radiologist again, co-radiologist,
// section, assessment code. A result row that the films used made before
// the reading keeps its films.
Result spMammo_ResultSave(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(0);
    if (!ctx.query("SELECT 1 FROM RADIOLOGY.tbMammoMaster WHERE RequestNum = :r", {{"r", request}})
             .rows.size())
        ctx.raise("The request '" + request + "' does not exist.");
    const QString birad = args.trimmed(13);
    if (!isBirad(birad))
        ctx.raise("The assessment code '" + birad + "' is not one of B1 to B7.");
    const QVariantMap values{{"r", request},
                             {"id", emptyAsNull(args.trimmed(1))},
                             {"hosp", emptyAsNull(args.trimmed(2))},
                             {"item", emptyAsNull(args.trimmed(5))},
                             {"when", clientDateTime(ctx, args.text(3), "result date")},
                             {"doctor", emptyAsNull(args.trimmed(6))},
                             {"radiologist", emptyAsNull(args.trimmed(10))},
                             {"co", emptyAsNull(args.trimmed(11))},
                             {"text", args.text(8)},
                             {"birad", birad},
                             {"user", emptyAsNull(args.trimmed(9))}};
    const int updated = ctx.exec(
        "UPDATE RADIOLOGY.tbMammoResult SET IdNum = :id, HospNum = :hosp, ItemID = :item, "
        "ResultDate = :when, DoctorID = :doctor, RadiologistID = :radiologist, CoRadiologistID "
        "= :co, Interpretation = :text, birad = :birad, UserID = :user WHERE RequestNum = :r",
        values);
    if (updated == 0)
        ctx.exec("INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, "
                 "ResultDate, DoctorID, RadiologistID, CoRadiologistID, Interpretation, birad, "
                 "UserID) VALUES (:r, :id, :hosp, :item, :when, :doctor, :radiologist, :co, "
                 ":text, :birad, :user)",
                 values);
    ctx.exec("UPDATE RADIOLOGY.tbMammoMaster SET Status = 'Z' WHERE RequestNum = :r",
             {{"r", request}});
    return {};
}

// The stored result of a request, when it has one: request, hospital and
// admission numbers, interpretation and assessment code (never null),
// result date, density and findings codes.
Result sp_Viewing(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query("SELECT RequestNum, HospNum, IdNum, COALESCE(Interpretation, '') AS "
                     "Interpretation, COALESCE(birad, '') AS birad, ResultDate, "
                     "COALESCE(DensityCode, '') AS DensityCode, COALESCE(FindingsCode, '') AS "
                     "FindingsCode FROM RADIOLOGY.tbMammoResult WHERE RequestNum = :r",
                     {{"r", args.trimmed(0)}});
}

// Adds the next version of a result to its history: hospital and admission
// numbers, request number, patient's name, interpretation, exam, findings
// code, assessment code, result date (mm/dd/yyyy hh:mm:ss), user. The first
// call for a request writes version 1.
Result sp_Rad_UpdateHistory(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(2);
    if (!ctx.query("SELECT 1 FROM RADIOLOGY.tbMammoMaster WHERE RequestNum = :r", {{"r", request}})
             .rows.size())
        ctx.raise("The request '" + request + "' does not exist.");
    const QVariant last =
        ctx.query("SELECT MAX(Version) FROM RADIOLOGY.tbMammoResultHistory WHERE RequestNum = :r",
                  {{"r", request}})
            .rows.value(0)
            .value(0);
    ctx.exec("INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, HospNum, IdNum, "
             "PatientName, Interpretation, Exam, FindingsCode, birad, ResultDate, UserID, "
             "RecordedAt) VALUES (:r, :version, :hosp, :id, :name, :text, :exam, :findings, "
             ":birad, :when, :user, :now)",
             {{"r", request},
              {"version", last.isNull() ? 1 : last.toInt() + 1},
              {"hosp", emptyAsNull(args.trimmed(0))},
              {"id", emptyAsNull(args.trimmed(1))},
              {"name", emptyAsNull(args.trimmed(3))},
              {"text", args.text(4)},
              {"exam", emptyAsNull(args.trimmed(5))},
              {"findings", args.isNull(6) ? nullText() : emptyAsNull(args.trimmed(6))},
              {"birad", emptyAsNull(args.trimmed(7))},
              {"when", clientDateTime(ctx, args.text(8), "result date")},
              {"user", emptyAsNull(args.trimmed(9))},
              {"now", ctx.now()}});
    return {};
}

} // namespace

void addResultProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spMammo_LoadRequest", {1}, spMammo_LoadRequest, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spMammo_ResultSave", {14}, spMammo_ResultSave});
    registry.add({"RADIOLOGY", "sp_Viewing", {1}, sp_Viewing, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "sp_Rad_UpdateHistory", {10}, sp_Rad_UpdateHistory});
    registry.add({"RADIOLOGY", "spMammo_RequestList", {1}, spMammo_RequestList, Access::ReadsOnly});
}

} // namespace server
