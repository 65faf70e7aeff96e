#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/RequestLines.h"
#include "server/procedures/RowWriting.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

#include <cmath>
#include <limits>

// Results: the requests that wait for one, a request loaded for its result,
// the result's save and the versions kept of it.

namespace server {

namespace {

// An exam line of the section still waiting for its result; the partial
// index of waiting lines holds exactly these.
const char* const kWaiting = "r.Status = 'N' AND r.ChargeType = 'D'";

// The section's exam lines waiting for a result, of the patients (the master
// file's and the walk-ins) whose last name begins with the text: request
// number, charge slip, patient, exam, request date, hospital number. At most
// kSearchLimit lines, in the patients' name order, newest request first.
Result spMammo_RequestList(ProcedureContext& ctx, const Arguments& args) {
    const Result found = requestLinesByPatientName(ctx, args.trimmed(0), kWaiting);
    Result out;
    out.columns = QStringList{"RequestNum", "Charge Slip", "Patient", "Exam", "Date", "Hospnum"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows)
        out.rows << Row{row[0].toString(),
                        row[1].toString(),
                        listedPatientName(row, 2),
                        row[5].toString(),
                        listedDate(StoredTime::of(row[6]).date),
                        row[7].toString()};
    return out;
}

// One request of the section as result entry and cancellation load it:
// patient type, admission and hospital numbers, exam code and name, the
// request's date (TransDate), the attending doctor's code and name ("LAST
// FIRST"), the charge slip, the quantity and amount charged. No row for a
// request number the section does not have.
Result spMammo_LoadRequest(ProcedureContext& ctx, const Arguments& args) {
    const Result found = ctx.query(
        "SELECT r.PatientType, r.IdNum, r.HospNum, r.ItemID, COALESCE(o.OtherRevenue, r.ItemID) "
        "AS Exam, r.RequestDate AS TransDate, r.DoctorID, d.LastName AS DoctorLast, d.FirstName "
        "AS DoctorFirst, r.RefNum, r.Quantity, r.Amount FROM RADIOLOGY.tbMammoMaster r "
        "LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID "
        "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.DoctorID WHERE r.RequestNum = :r",
        {{"r", args.trimmed(0)}});
    Result out;
    out.columns = QStringList{"PatientType", "IdNum",    "HospNum", "ItemID", "Exam",
                              "TransDate",   "DoctorID", "Doctor",  "RefNum",
                              "Quantity",    "Amount"};
    for (const Row& row : found.rows) {
        const QVariant doctor =
            row[7].isNull() ? nullText()
                            : QVariant((row[7].toString() + " " + row[8].toString()).trimmed());
        out.rows << Row{row[0], row[1], row[2], row[3], row[4], row[5],
                        row[6], doctor, row[9], row[10], row[11]};
    }
    return out;
}

// Refuses a request number the section does not have.
void requireRequest(ProcedureContext& ctx, const QString& request) {
    if (ctx.query("SELECT 1 FROM RADIOLOGY.tbMammoMaster WHERE RequestNum = :r", {{"r", request}})
            .rows.isEmpty())
        ctx.raise("The request '" + request + "' does not exist.");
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
    requireRequest(ctx, request);
    const QString birad = args.trimmed(13);
    if (!isBirad(birad))
        ctx.raise("The assessment code '" + birad + "' is not one of B1 to B7.");
    writeRow(ctx, "RADIOLOGY.tbMammoResult", {{"RequestNum", request}},
             {{"IdNum", emptyAsNull(args.trimmed(1))},
              {"HospNum", emptyAsNull(args.trimmed(2))},
              {"ItemID", emptyAsNull(args.trimmed(5))},
              {"ResultDate", clientDateTime(ctx, args.text(3), "result date")},
              {"DoctorID", emptyAsNull(args.trimmed(6))},
              {"RadiologistID", emptyAsNull(args.trimmed(10))},
              {"CoRadiologistID", emptyAsNull(args.trimmed(11))},
              {"Interpretation", args.text(8)},
              {"birad", birad},
              {"UserID", emptyAsNull(args.trimmed(9))}});
    ctx.exec("UPDATE RADIOLOGY.tbMammoMaster SET Status = 'Z' WHERE RequestNum = :r",
             {{"r", request}});
    return {};
}

// The stored result of a request, when it has one (a row the films used
// made before the reading is none yet): request, hospital and
// admission numbers, interpretation and assessment code (never null),
// result date, density and findings codes.
Result sp_Viewing(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query(
        "SELECT RequestNum AS \"RequestNum\", HospNum AS \"HospNum\", IdNum AS \"IdNum\", "
        "COALESCE(Interpretation, '') AS \"Interpretation\", COALESCE(birad, '') AS "
        "\"birad\", ResultDate AS \"ResultDate\", COALESCE(DensityCode, '') AS "
        "\"DensityCode\", COALESCE(FindingsCode, '') AS \"FindingsCode\" FROM "
        "RADIOLOGY.tbMammoResult WHERE RequestNum = :r AND ResultDate IS NOT NULL",
        {{"r", args.trimmed(0)}});
}

// Adds the next version of a result to its history: hospital and admission
// numbers, request number, patient's name, interpretation, exam, findings
// code, assessment code, result date (mm/dd/yyyy hh:mm:ss), user. The first
// call for a request writes version 1.
Result sp_Rad_UpdateHistory(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(2);
    requireRequest(ctx, request);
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

// A stored value as the result viewing window reads it: text, never null;
// a date and time as both backends store it ("yyyy-MM-dd hh:mm:ss").
QString viewedText(const QVariant& value) {
    if (value.isNull())
        return QString();
    const QMetaType::Type type = QMetaType::Type(value.typeId());
    if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        return Backend::timestampText(StoredTime::of(value).dateTime());
    return value.toString();
}

// The stored result of a request with its patient, admission, request and
// doctors, every field a text and none null (an empty text where nothing is
// on record); no row when the request has no result.
Result spMammo_ResultRetrieve(ProcedureContext& ctx, const Arguments& args) {
    Result found = ctx.query(
        "SELECT COALESCE(m.LastName, w.LastName) AS LastName, COALESCE(m.FirstName, "
        "w.FirstName) AS FirstName, COALESCE(m.MiddleName, w.MiddleName) AS MiddleName, "
        "COALESCE(m.CivilStatus, w.CivilStatus) AS CivilStatus, COALESCE(m.Sex, w.Sex) AS Sex, "
        "COALESCE(m.BirthDate, w.BirthDate) AS BirthDate, COALESCE(m.Age, w.Age) AS Age, "
        "COALESCE(m.HouseStreet, w.HouseStreet) AS HouseStreet, COALESCE(m.Barangay, "
        "w.Barangay) AS Barangay, t.Town, r.IdNum, r.HospNum, q.RoomID, COALESCE(a.AdmissionDate, "
        "v.AdmDate) AS AdmDate, COALESCE(e.OtherRevenue, q.ItemID) AS Exam, q.RequestDate, "
        "r.DoctorID, d.LastName AS DoctorLast, d.FirstName AS DoctorFirst, r.RadiologistID, "
        "g.LastName AS RadiologistLast, g.FirstName AS RadiologistFirst, r.ResultDate, "
        "r.Interpretation, r.DensityCode, r.FindingsCode, q.RefNum, r.birad "
        "FROM RADIOLOGY.tbMammoResult r "
        "JOIN RADIOLOGY.tbMammoMaster q ON q.RequestNum = r.RequestNum "
        "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
        "LEFT JOIN PATIENT_DATA.tbCashPatient w ON w.HospNum = q.HospNum "
        "LEFT JOIN BUILD_FILE.tbCoAddress t ON t.ZipCode = COALESCE(m.ZipCode, w.ZipCode) "
        "LEFT JOIN PATIENT_DATA.tbPatient a ON a.IDNum = q.IdNum "
        "LEFT JOIN PATIENT_DATA.tbOutPatient v ON v.IDNum = q.IdNum "
        "LEFT JOIN BUILD_FILE.tbCoOtherRevenue e ON e.OtherRevenueID = q.ItemID "
        "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.DoctorID "
        "LEFT JOIN BUILD_FILE.tbCoDoctor g ON g.DoctorID = r.RadiologistID "
        "WHERE r.RequestNum = :r AND r.ResultDate IS NOT NULL",
        {{"r", args.trimmed(0)}});
    Result out;
    out.columns = QStringList{"LastName",   "FirstName",      "MiddleName",    "CivilStatus",
                              "Sex",        "BirthDate",      "Age",           "HouseStreet",
                              "Barangay",   "Town",           "IdNum",         "HospNum",
                              "RoomID",     "AdmDate",        "Exam",          "RequestDate",
                              "DoctorID",   "Doctor",         "RadiologistID", "Radiologist",
                              "ResultDate", "Interpretation", "DensityCode",   "FindingsCode",
                              "RefNum",     "birad"};
    const auto name = [](const Row& row, int last) {
        return (viewedText(row[last]) + " " + viewedText(row[last + 1])).trimmed();
    };
    for (const Row& row : found.rows) {
        Row shown;
        for (int i = 0; i < 17; ++i)
            shown << viewedText(row[i]);
        shown << name(row, 17) << viewedText(row[19]) << name(row, 20);
        for (int i = 22; i < row.size(); ++i)
            shown << viewedText(row[i]);
        out.rows << shown;
    }
    return out;
}

// The versions of a result, oldest first: number, interpretation, when the
// version was recorded.
Result ViewingVersions(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query(
        "SELECT Version AS \"Version\", COALESCE(Interpretation, '') AS \"Interpretation\", "
        "RecordedAt AS \"RecordedAt\" FROM RADIOLOGY.tbMammoResultHistory WHERE RequestNum = :r "
        "ORDER BY Version",
        {{"r", args.trimmed(0)}});
}

// A density code: "" (not included) or one digit "1" to "4".
bool isDensityCode(const QString& code) {
    return code.isEmpty() || (code.size() == 1 && code[0] >= u'1' && code[0] <= u'4');
}

// A findings code: "" (not included) or category digits "0" to "6", each at
// most once, in ascending order.
bool isFindingsCode(const QString& code) {
    for (qsizetype i = 0; i < code.size(); ++i)
        if (code[i] < u'0' || code[i] > u'6' || (i > 0 && code[i] <= code[i - 1]))
            return false;
    return true;
}

// Revises a stored result: request number, result date (mm/dd/yyyy
// hh:mm:ss), attending doctor, radiologist, interpretation, density code,
// findings code, assessment code. The history of the revision is written
// before, by sp_Rad_UpdateHistory.
Result spMammo_ResultUpdate(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(0);
    const QString density = args.trimmed(5);
    const QString findings = args.trimmed(6);
    const QString birad = args.trimmed(7);
    if (!isDensityCode(density))
        ctx.raise("The density code '" + density + "' is not one of 1 to 4.");
    if (!isFindingsCode(findings))
        ctx.raise("The findings code '" + findings +
                  "' is not a list of categories 0 to 6 in ascending order.");
    if (!isBirad(birad))
        ctx.raise("The assessment code '" + birad + "' is not one of B1 to B7.");
    const int updated = ctx.exec(
        "UPDATE RADIOLOGY.tbMammoResult SET ResultDate = :when, DoctorID = :doctor, "
        "RadiologistID = :radiologist, Interpretation = :text, DensityCode = :density, "
        "FindingsCode = :findings, birad = :birad WHERE RequestNum = :r AND ResultDate IS NOT "
        "NULL",
        {{"r", request},
         {"when", clientDateTime(ctx, args.text(1), "result date")},
         {"doctor", emptyAsNull(args.trimmed(2))},
         {"radiologist", emptyAsNull(args.trimmed(3))},
         {"text", args.text(4)},
         {"density", emptyAsNull(density)},
         {"findings", emptyAsNull(findings)},
         {"birad", birad}});
    if (updated == 0)
        ctx.raise("The request '" + request + "' has no result to revise.");
    return {};
}

// The interpretation templates whose description or code begins with the
// text (all of them for an empty text), by description: code, description,
// text. A section keeps a few dozen; the list is read whole.
Result Mammo_GetInterpretation(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query("SELECT code AS \"Code\", COALESCE(description, '') AS \"Description\", "
                     "COALESCE(interpretation, '') AS \"Interpretation\" FROM "
                     "RADIOLOGY.tbmminterpretation WHERE UPPER(COALESCE(description, '')) LIKE "
                     ":text ESCAPE '\\' OR UPPER(code) LIKE :text ESCAPE '\\' "
                     "ORDER BY 2, 1",
                     {{"text", likeStartOf(args.text(0))}});
}

// The code a new template gets: "T" and the number after the highest of the
// codes so written, in at least three digits.
QString nextTemplateCode(ProcedureContext& ctx) {
    const Result last = ctx.query("SELECT code FROM RADIOLOGY.tbmminterpretation WHERE code LIKE "
                                  "'T%' ORDER BY LENGTH(code) DESC, code DESC LIMIT 1");
    int number = 0;
    if (!last.rows.isEmpty()) {
        bool ok = false;
        number = last.rows[0][0].toString().mid(1).toInt(&ok);
        if (!ok)
            number = 0;
    }
    return "T" + QString::number(number + 1).rightJustified(3, u'0');
}

// Saves an interpretation template: code, description, text. An empty code
// makes a new template with a code of its own; a code changes that template.
Result Mammo_SaveInterpretation(ProcedureContext& ctx, const Arguments& args) {
    const QString code = args.trimmed(0);
    const QVariantMap values{{"description", emptyAsNull(args.trimmed(1))}, {"text", args.text(2)}};
    if (code.isEmpty()) {
        QVariantMap added = values;
        added.insert("code", nextTemplateCode(ctx));
        ctx.exec("INSERT INTO RADIOLOGY.tbmminterpretation (code, description, interpretation) "
                 "VALUES (:code, :description, :text)",
                 added);
        return {};
    }
    QVariantMap changed = values;
    changed.insert("code", code);
    if (ctx.exec("UPDATE RADIOLOGY.tbmminterpretation SET description = :description, "
                 "interpretation = :text WHERE code = :code",
                 changed) == 0)
        ctx.raise("The interpretation template '" + code + "' does not exist.");
    return {};
}

// The section's radiologic technologists whose code or last name begins with
// the text (all of them for an empty text), by name: code and "LAST, FIRST".
Result spRadio_SelectRadTech(ProcedureContext& ctx, const Arguments& args) {
    const Result found = ctx.query(
        "SELECT EmployeeID, LastName, FirstName FROM PASSWORD.tbPasswordMain WHERE Position = "
        "'RAD TECH' AND Active = 'Y' AND (UPPER(EmployeeID) LIKE :text ESCAPE '\\' OR "
        "UPPER(LastName) LIKE :text ESCAPE '\\') ORDER BY LastName, FirstName, EmployeeID",
        {{"text", likeStartOf(args.trimmed(0))}});
    Result out;
    out.columns = QStringList{"Code", "Name"};
    for (const Row& row : found.rows)
        out.rows << Row{row[0], row[1].toString() + ", " + row[2].toString()};
    return out;
}

// The films a request used: the kind of record ("3", films used), the
// request number and the counts of the seven film sizes, each a whole
// number from 0 to 32767. A request without a result yet gets a result row
// holding only its films; the reading fills the rest.
Result spRadio_UpdateFilmsUsed(ProcedureContext& ctx, const Arguments& args) {
    if (args.trimmed(0) != "3")
        ctx.raise("The record kind '" + args.trimmed(0) + "' is not 3 (films used).");
    const QString request = args.trimmed(1);
    const Result master = ctx.query(
        "SELECT IdNum, HospNum, ItemID FROM RADIOLOGY.tbMammoMaster WHERE RequestNum = :r",
        {{"r", request}});
    if (master.rows.isEmpty())
        ctx.raise("The request '" + request + "' does not exist.");
    ColumnValues films;
    for (int i = 1; i <= 7; ++i) {
        const double count = args.number(i + 1);
        if (count != std::floor(count) || count < 0 || count > 32767)
            ctx.raise(QString("The count of film size %1, '%2', is not a whole number from 0 to "
                              "32767.")
                          .arg(i)
                          .arg(args.trimmed(i + 1)));
        films.append({QString("Film%1").arg(i), int(count)});
    }
    const Row& found = master.rows[0];
    writeRow(ctx, "RADIOLOGY.tbMammoResult", {{"RequestNum", request}}, films,
             {{"IdNum", found[0]}, {"HospNum", found[1]}, {"ItemID", found[2]}});
    return {};
}

// The release of a request's films and result, with the request and its
// patient (master file or walk-in): HospNum, RequestNum, IdNum, the three
// names, RefNum, FilmsReleased, filmsusercode and filmsuser (who released),
// FilmsReceivedBy and the flags FilmOnly, ResultOnly, FilmResult ("1" or
// "0"). The release fields are null while none is recorded; no row for a
// request the section does not have.
Result spRadio_LoadRequest_Waste(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query(
        "SELECT q.HospNum AS \"HospNum\", q.RequestNum AS \"RequestNum\", q.IdNum AS "
        "\"IdNum\", COALESCE(m.LastName, w.LastName) AS \"LastName\", COALESCE(m.FirstName, "
        "w.FirstName) AS \"FirstName\", COALESCE(m.MiddleName, w.MiddleName) AS "
        "\"MiddleName\", q.RefNum AS \"RefNum\", f.FilmsReleased AS \"FilmsReleased\", "
        "f.ReleasedBy AS \"filmsusercode\", " +
            ctx.backend().concat({"e.LastName", "', '", "e.FirstName"}) +
            " AS \"filmsuser\", f.FilmsReceivedBy AS \"FilmsReceivedBy\", f.FilmOnly AS "
            "\"FilmOnly\", f.ResultOnly AS \"ResultOnly\", f.FilmResult AS \"FilmResult\" "
            "FROM RADIOLOGY.tbMammoMaster q "
            "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
            "LEFT JOIN PATIENT_DATA.tbCashPatient w ON w.HospNum = q.HospNum "
            "LEFT JOIN RADIOLOGY.tbMammoFilmRelease f ON f.RequestNum = q.RequestNum "
            "LEFT JOIN PASSWORD.tbPasswordMain e ON e.EmployeeID = f.ReleasedBy "
            "WHERE q.RequestNum = :r",
        {{"r", args.trimmed(1)}});
}

// A flag of the release: "1" or "0".
QString releaseFlag(ProcedureContext& ctx, const Arguments& args, int i, const QString& what) {
    const QString flag = args.trimmed(i);
    if (flag != "1" && flag != "0")
        ctx.raise("The " + what + " flag '" + flag + "' is not 1 or 0.");
    return flag;
}

// Records the release of a request's films and result: section, request
// number, release time (the workstation's form), who released it, who
// received it, and the flags film only, result only, film and result. A
// release recorded again replaces the first.
Result spRadio_UpdateFilmsReleased(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(1);
    requireRequest(ctx, request);
    writeRow(ctx, "RADIOLOGY.tbMammoFilmRelease", {{"RequestNum", request}},
             {{"SectionID", args.trimmed(0)},
              {"FilmsReleased", workstationDateTime(ctx, args.text(2), "release time")},
              {"ReleasedBy", emptyAsNull(args.trimmed(3))},
              {"FilmsReceivedBy", emptyAsNull(args.trimmed(4))},
              {"FilmOnly", releaseFlag(ctx, args, 5, "film only")},
              {"ResultOnly", releaseFlag(ctx, args, 6, "result only")},
              {"FilmResult", releaseFlag(ctx, args, 7, "film and result")},
              {"RecordedAt", ctx.now()}});
    return {};
}

// The patients of PATIENTS (the master file or the walk-ins, under the name
// P) who have a result and whose last name matches NAME_BEGINS (written over
// "{P}"), in name order, at most kSearchLimit of them; a subquery named ALIAS.
QString patientsWithResults(const QString& patients, const QString& p, const QString& nameBegins,
                            const QString& alias) {
    return "SELECT * FROM (SELECT " + p + ".HospNum, COALESCE(" + p +
           ".LastName, '') AS LastName, COALESCE(" + p + ".FirstName, '') AS FirstName, COALESCE(" +
           p + ".MiddleName, '') AS MiddleName, " + p + ".LastNameKey AS NameKey FROM " + patients +
           " " + p +
           " WHERE EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoResult r WHERE r.HospNum = " + p +
           ".HospNum AND r.ResultDate IS NOT NULL) AND " + QString(nameBegins).replace("{P}", p) +
           " ORDER BY " + p + ".LastNameKey, COALESCE(" + p + ".LastName, ''), COALESCE(" + p +
           ".FirstName, ''), COALESCE(" + p + ".MiddleName, ''), " + p + ".HospNum LIMIT " +
           QString::number(kSearchLimit) + ") " + alias;
}

// The patients who have results (the master file's and the walk-ins), by
// kind "0" the admission or visit number exactly, by kind "1" the start of
// the last name: hospital number, last, first and middle name. At most
// kSearchLimit, in name order.
Result spMammo_ResultMaster(ProcedureContext& ctx, const Arguments& args) {
    const QString kind = args.trimmed(0);
    const QString text = args.trimmed(1);
    QVariantMap params;
    QString sql;
    if (kind == "0") {
        params.insert("id", text);
        sql = "SELECT DISTINCT r.HospNum, COALESCE(m.LastName, w.LastName, '') AS LastName, "
              "COALESCE(m.FirstName, w.FirstName, '') AS FirstName, COALESCE(m.MiddleName, "
              "w.MiddleName, '') AS MiddleName, COALESCE(m.LastNameKey, w.LastNameKey) AS "
              "NameKey FROM RADIOLOGY.tbMammoResult r "
              "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum "
              "LEFT JOIN PATIENT_DATA.tbCashPatient w ON w.HospNum = r.HospNum "
              "WHERE r.IdNum = :id AND r.ResultDate IS NOT NULL ORDER BY 5, 2, 3, 4, 1";
    } else if (kind == "1") {
        const QString nameBegins = keyBeginsWith("{P}.LastNameKey", "name", text, params);
        sql = patientsWithResults("PATIENT_DATA.tbMaster", "m", nameBegins, "registered") +
              " UNION ALL " +
              patientsWithResults("PATIENT_DATA.tbCashPatient", "w", nameBegins, "walkIns") +
              " ORDER BY 5, 2, 3, 4, 1 LIMIT " + QString::number(kSearchLimit);
    } else {
        ctx.raise("The search kind '" + kind +
                  "' is not known; it is '0' (admission number) or "
                  "'1' (last name).");
    }
    Result found = ctx.query(sql, params);
    Result out;
    out.columns = QStringList{"HospNum", "LastName", "FirstName", "MiddleName"};
    for (const Row& row : found.rows)
        out.rows << Row{row[0], row[1], row[2], row[3]};
    return out;
}

// The exams of a patient that have a result, newest request first: request
// number, request date, result date, exam.
Result spMammo_ResultFile(ProcedureContext& ctx, const Arguments& args) {
    const Result found = ctx.query(
        "SELECT r.RequestNum, q.RequestDate, r.ResultDate, COALESCE(e.OtherRevenue, q.ItemID) "
        "FROM RADIOLOGY.tbMammoResult r JOIN RADIOLOGY.tbMammoMaster q ON q.RequestNum = "
        "r.RequestNum LEFT JOIN BUILD_FILE.tbCoOtherRevenue e ON e.OtherRevenueID = q.ItemID "
        "WHERE r.HospNum = :h AND r.ResultDate IS NOT NULL ORDER BY q.RequestDate DESC, "
        "r.RequestNum",
        {{"h", args.trimmed(0)}});
    Result out;
    out.columns = QStringList{"RequestNum", "Request Date", "Result Date", "Exam"};
    for (const Row& row : found.rows)
        out.rows << Row{row[0].toString(), listedDateTime(StoredTime::of(row[1])),
                        listedDateTime(StoredTime::of(row[2])), row[3].toString()};
    return out;
}

// A section's file-number settings: with one value, the counter (the last
// number given, FileNumber) and its prefix (FileNoPrefix), no row while the
// section has none; with a second value "1", advances the counter by one.
// The counter is kept as text and read as a whole number of 32 bits.
Result Sp_RadioFileNoSetup(ProcedureContext& ctx, const Arguments& args) {
    const QString section = args.trimmed(0);
    const QString read = "SELECT COALESCE(FileNumber, '') AS \"FileNumber\", "
                         "COALESCE(FileNoPrefix, '') AS \"FileNoPrefix\" FROM "
                         "RADIOLOGY.tbRadioSetup WHERE SectionCode = :s";
    if (args.size() == 1)
        return ctx.query(read, {{"s", section}});
    if (args.trimmed(1) != "1")
        ctx.raise("The second value '" + args.trimmed(1) + "' is not 1 (advance the counter).");
    // Another workstation may advance it at the same moment: the update
    // matches the number read, and reads again when it has changed.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Result found = ctx.query(read, {{"s", section}});
        if (found.rows.isEmpty())
            ctx.raise("The section '" + section +
                      "' has no file-number settings; set them up before numbering files.");
        const QString last = found.rows[0][0].toString().trimmed();
        bool ok = true;
        const qint64 number = last.isEmpty() ? 0 : last.toLongLong(&ok);
        if (!ok || number < 0 || number >= std::numeric_limits<qint32>::max())
            ctx.raise("The file-number counter '" + last + "' of section '" + section +
                      "' is not a whole number that can be advanced.");
        if (ctx.exec("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = :next, UpdatedDate = :now "
                     "WHERE SectionCode = :s AND COALESCE(FileNumber, '') = :last",
                     {{"s", section},
                      {"next", QString::number(number + 1)},
                      {"now", ctx.now()},
                      {"last", found.rows[0][0].toString()}}) > 0)
            return {};
    }
    ctx.raise("The file-number counter of section '" + section +
              "' kept changing; please try again.");
}

// Registers a file number to a patient: section ("MM", or "XM" for the exams
// filed apart), file number, hospital number, last, first and middle name. A
// number registered again takes the new holder's particulars.
Result spRadio_FileNumUpdate(ProcedureContext& ctx, const Arguments& args) {
    const QString number = args.trimmed(1);
    if (number.isEmpty())
        ctx.raise("A file number cannot be registered without a number.");
    const QString hospNum = args.trimmed(2);
    if (hospNum.isEmpty())
        ctx.raise("The file number '" + number + "' cannot be registered without a patient.");
    writeRow(ctx, "RADIOLOGY.tbMammoFileNum", {{"FileNum", number}},
             {{"HospNum", hospNum},
              {"SectionID", emptyAsNull(args.trimmed(0))},
              {"LastName", emptyAsNull(args.trimmed(3))},
              {"FirstName", emptyAsNull(args.trimmed(4))},
              {"MiddleName", emptyAsNull(args.trimmed(5))},
              {"UpdatedDate", ctx.now()}});
    return {};
}

// The file numbers registered to a patient, newest first (MammoNum).
Result spRadio_GetMammoGram(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query("SELECT FileNum AS \"MammoNum\" FROM RADIOLOGY.tbMammoFileNum WHERE "
                     "HospNum = :h ORDER BY UpdatedDate DESC, FileNum DESC",
                     {{"h", args.trimmed(0)}});
}

} // namespace

void addResultProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "Sp_RadioFileNoSetup", {1, 2}, Sp_RadioFileNoSetup});
    registry.add({"RADIOLOGY", "spRadio_FileNumUpdate", {6}, spRadio_FileNumUpdate});
    registry.add(
        {"RADIOLOGY", "spRadio_GetMammoGram", {1}, spRadio_GetMammoGram, Access::ReadsOnly});
    registry.add(
        {"RADIOLOGY", "spMammo_ResultMaster", {2}, spMammo_ResultMaster, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spMammo_ResultFile", {1}, spMammo_ResultFile, Access::ReadsOnly});
    registry.add({"RADIOLOGY",
                  "spRadio_LoadRequest_Waste",
                  {2},
                  spRadio_LoadRequest_Waste,
                  Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spRadio_UpdateFilmsReleased", {8}, spRadio_UpdateFilmsReleased});
    registry.add(
        {"RADIOLOGY", "spRadio_SelectRadTech", {1}, spRadio_SelectRadTech, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spRadio_UpdateFilmsUsed", {9}, spRadio_UpdateFilmsUsed});
    registry.add(
        {"RADIOLOGY", "Mammo_GetInterpretation", {1}, Mammo_GetInterpretation, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "Mammo_SaveInterpretation", {3}, Mammo_SaveInterpretation});
    registry.add(
        {"RADIOLOGY", "spMammo_ResultRetrieve", {1}, spMammo_ResultRetrieve, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "ViewingVersions", {1}, ViewingVersions, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spMammo_ResultUpdate", {8}, spMammo_ResultUpdate});
    registry.add({"RADIOLOGY", "spMammo_LoadRequest", {1}, spMammo_LoadRequest, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spMammo_ResultSave", {14}, spMammo_ResultSave});
    registry.add({"RADIOLOGY", "sp_Viewing", {1}, sp_Viewing, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "sp_Rad_UpdateHistory", {10}, sp_Rad_UpdateHistory});
    registry.add({"RADIOLOGY", "spMammo_RequestList", {1}, spMammo_RequestList, Access::ReadsOnly});
}

} // namespace server
