#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

#include <QDateTime>

// The procedures behind the hospital system's shared components: log-in and
// the user log, the code look-ups and the admission look-ups.

namespace server {

namespace {

// Five wrong passwords in a row lock an account for fifteen minutes.
constexpr int kFailuresBeforeLock = 5;
constexpr int kLockMinutes = 15;

QDateTime argumentTime(ProcedureContext& ctx, const Arguments& args, int i) {
    const QDateTime when = QDateTime::fromString(args.trimmed(i), "yyyy-MM-dd hh:mm:ss");
    if (!when.isValid())
        ctx.raise("The time '" + args.trimmed(i) + "' is not written yyyy-MM-dd hh:mm:ss.");
    return when;
}

void writeLog(ProcedureContext& ctx, const QString& employee, const QString& activity,
              const QString& remarks, const QVariant& workstation) {
    ctx.exec("INSERT INTO BUILD_FILE.tbUserLog (LogDate, EmployeeID, Activity, Remarks, "
             "Workstation) VALUES (:when, :employee, :activity, :remarks, :workstation)",
             {{"when", ctx.now()},
              {"employee", employee.left(20)},
              {"activity", activity.left(50)},
              {"remarks", remarks.left(255)},
              {"workstation", workstation}});
}

Result lockState(ProcedureContext& ctx, const QString& employee) {
    return ctx.query("SELECT FailedAttempts, LockedUntil FROM PASSWORD.tbPasswordMain "
                     "WHERE EmployeeID = :id",
                     {{"id", employee}});
}

// Workstations check passwords at the same time, each after reading the lock
// and spending a moment on the hash. So nothing is decided on that reading:
// each outcome is written by one statement that tests the lock again as it
// writes, and the database serialises those statements on the user's row.
const char* const kNoRunningLock = "(LockedUntil IS NULL OR LockedUntil <= :now)";

// Counts a wrong password and sets the lock when it is the fifth in a row; a
// lock that has run out starts the count again. Does nothing while a lock
// runs, so that no failure is counted twice and none is lost.
int recordWrongPassword(ProcedureContext& ctx, const QString& employee, const QDateTime& when) {
    return ctx.exec(
        QString("UPDATE PASSWORD.tbPasswordMain SET "
                "FailedAttempts = CASE WHEN LockedUntil IS NULL THEN FailedAttempts + 1 "
                "ELSE 1 END, "
                "LockedUntil = CASE WHEN LockedUntil IS NOT NULL THEN NULL "
                "WHEN FailedAttempts + 1 >= :limit THEN :until ELSE LockedUntil END "
                "WHERE EmployeeID = :id AND ") +
            kNoRunningLock,
        {{"limit", kFailuresBeforeLock},
         {"until", Backend::timestampText(when.addSecs(kLockMinutes * 60))},
         {"id", employee},
         {"now", Backend::timestampText(when)}});
}

// What the log says of a counted wrong password: "WRONG PASSWORD 3 OF 5",
// with the lock it set.
QString countedRemarks(const Result& state) {
    QString remarks =
        QString("WRONG PASSWORD %1 OF %2").arg(state.rows[0][0].toInt()).arg(kFailuresBeforeLock);
    const QDateTime lockedUntil = StoredTime::of(state.rows[0][1]).dateTime();
    if (lockedUntil.isValid())
        remarks += "; LOCKED UNTIL " + Backend::timestampText(lockedUntil);
    return remarks;
}

// What the log-in needs of one user; no row for an unknown id.
Result spPassword_LogInUser(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query("SELECT EmployeeID, LastName, FirstName, MiddleName, Position, "
                     "PasswordHash, FailedAttempts, LockedUntil, Active "
                     "FROM PASSWORD.tbPasswordMain WHERE EmployeeID = :id",
                     {{"id", args.trimmed(0)}});
}

// A refused log-in: user id as typed, reason, the log-in's time, workstation.
// Only a wrong password counts towards the lock; one that arrives while a
// lock runs is logged without a count. Answers the user's count and lock (no
// row for an unknown id).
Result spPassword_LogInRefused(ProcedureContext& ctx, const Arguments& args) {
    const QString employee = args.trimmed(0);
    const QString reason = args.trimmed(1);
    const QDateTime when = argumentTime(ctx, args, 2);
    const bool counted = reason == "WRONG PASSWORD" && recordWrongPassword(ctx, employee, when) > 0;
    const Result state = lockState(ctx, employee);
    writeLog(ctx, employee, "LOG IN REFUSED", counted ? countedRemarks(state) : reason,
             args.value(3));
    return state;
}

// A log-in whose password was right: user id, the password's new hash when it
// was made again with today's cost ("" otherwise), the log-in's time,
// workstation. The log-in stands only if no lock was set while the password
// was checked; answers Accepted 1 or 0.
Result spPassword_LogInAccepted(ProcedureContext& ctx, const Arguments& args) {
    const QString employee = args.trimmed(0);
    const QString newHash = args.trimmed(1);
    const QDateTime when = argumentTime(ctx, args, 2);
    const int accepted = ctx.exec(
        QString("UPDATE PASSWORD.tbPasswordMain SET FailedAttempts = 0, LockedUntil = NULL, "
                "PasswordHash = COALESCE(:hash, PasswordHash) WHERE EmployeeID = :id AND ") +
            kNoRunningLock,
        {{"hash", newHash.isEmpty() ? nullText() : QVariant(newHash)},
         {"id", employee},
         {"now", Backend::timestampText(when)}});
    if (accepted > 0)
        writeLog(ctx, employee, "LOG IN", newHash.isEmpty() ? QString() : "PASSWORD REHASHED",
                 args.value(3));
    Result answer;
    answer.columns = QStringList{"Accepted"};
    answer.rows = {Row{accepted > 0 ? 1 : 0}};
    return answer;
}

// A user's action the windows log: user, activity, remarks.
Result spBuild_LogUserUpdate(ProcedureContext& ctx, const Arguments& args) {
    writeLog(ctx, args.trimmed(0), args.trimmed(1), args.text(2), nullText());
    return {};
}

// One kind of record of the code search. Codes and names are searched by
// the search keys the catalogue keeps of them (their capitals), each under an
// index; an exam is found by a part of its name among its section's exams.
struct CodeKind {
    QString columns; // the record's columns, the code as ResultCode
    QString table;
    QString code;
    QStringList keys;   // the keys of the code and of the names searched from their start
    QString nameWithin; // a name searched anywhere, over :within
    QString order;
    bool bySection;
};

const CodeKind& codeKind(ProcedureContext& ctx, const QString& kind) {
    static const CodeKind address{"ZipCode AS ResultCode, Town, Province",
                                  "BUILD_FILE.tbCoAddress",
                                  "ZipCode",
                                  {"ZipCodeKey", "TownKey", "ProvinceKey"},
                                  QString(),
                                  "Town, Province",
                                  false};
    static const CodeKind doctor{"DoctorID AS ResultCode, LastName, FirstName, MiddleName, "
                                 "Specialty",
                                 "BUILD_FILE.tbCoDoctor",
                                 "DoctorID",
                                 {"DoctorIDKey", "LastNameKey"},
                                 QString(),
                                 "LastName, FirstName, MiddleName",
                                 false};
    static const CodeKind item{"OtherRevenueID AS ResultCode, OtherRevenue, RateA, RateB, RateC, "
                               "RateD, RateE, RateF, RateG",
                               "BUILD_FILE.tbCoOtherRevenue",
                               "OtherRevenueID",
                               {},
                               "UPPER(OtherRevenue)",
                               "OtherRevenue",
                               true};
    if (kind == "0")
        return address;
    if (kind == "1")
        return doctor;
    if (kind == "21")
        return item;
    ctx.raise("The search kind '" + kind + "' is not known; it is 0, 1 or 21.");
}

// One record by its exact code: kind (0 address, 1 doctor, 21 item), code,
// section of the items.
Result spBuild_CodeLookup(ProcedureContext& ctx, const Arguments& args) {
    const CodeKind& kind = codeKind(ctx, args.trimmed(0));
    QString sql =
        "SELECT " + kind.columns + " FROM " + kind.table + " WHERE " + kind.code + " = :code";
    QVariantMap params{{"code", args.trimmed(1)}};
    if (kind.bySection) {
        sql += " AND RevenueID = :section";
        params.insert("section", args.trimmed(2));
    }
    return ctx.query(sql, params);
}

// The records whose code begins with the text or whose name matches it (a
// person's or town's name from its start, an item's name anywhere); at most
// kSearchLimit of them.
Result spBuild_CodeSearch(ProcedureContext& ctx, const Arguments& args) {
    const CodeKind& kind = codeKind(ctx, args.trimmed(0));
    const QString text = args.trimmed(1);
    QVariantMap params;
    QStringList matches;
    for (const QString& key : kind.keys)
        matches << "(" + keyBeginsWith(key, key, text, params) + ")";
    if (!kind.nameWithin.isEmpty()) {
        matches << "UPPER(" + kind.code + ") LIKE :start ESCAPE '\\'"
                << kind.nameWithin + " LIKE :within ESCAPE '\\'";
        params.insert("start", likeStartOf(text));
        params.insert("within", likeWithin(text));
    }
    QString sql =
        "SELECT " + kind.columns + " FROM " + kind.table + " WHERE (" + matches.join(" OR ") + ")";
    if (kind.bySection) {
        sql += " AND RevenueID = :section";
        params.insert("section", args.trimmed(2));
    }
    sql += " ORDER BY " + kind.order + " LIMIT " + QString::number(kSearchLimit);
    return ctx.query(sql, params);
}

const char* const kAdmissionColumns =
    "SELECT p.IDNum AS Idnumber, p.HospNum AS HospitalNumber, p.AdmissionDate, "
    "p.DischargeDate, p.BillingDate, p.RoomID, r.RoomClassID, p.AccountNum, p.Company, "
    "p.AttendingDr1, d.LastName AS DoctorLastName, d.FirstName AS DoctorFirstName, "
    "d.MiddleName AS DoctorMiddleName, m.LastName, m.FirstName, m.MiddleName, m.Sex, "
    "p.Age AS AdmissionAge, m.Age, m.BirthDate, m.CivilStatus, m.HouseStreet, m.Barangay, "
    "a.Town, a.Province "
    "FROM PATIENT_DATA.tbPatient p "
    "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
    "LEFT JOIN BUILD_FILE.tbcoroom r ON r.RoomID = p.RoomID "
    "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = p.AttendingDr1 "
    "LEFT JOIN BUILD_FILE.tbCoAddress a ON a.ZipCode = m.ZipCode ";

// One admission by its number, admitted or not.
Result spMaster_FindAdmission(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query(QString(kAdmissionColumns) + "WHERE p.IDNum = :id", {{"id", args.trimmed(0)}});
}

// The current admissions (not discharged) whose last name, and first name
// when one is given, begin with the texts; at most kSearchLimit of them, in
// the order of the patients' name index.
Result spMaster_SearchAdmissions(ProcedureContext& ctx, const Arguments& args) {
    QVariantMap params{{"first", likeStartOf(args.trimmed(1))}};
    const QString lastName = keyBeginsWith("m.LastNameKey", "last", args.trimmed(0), params);
    return ctx.query(QString(kAdmissionColumns) + "WHERE p.DischargeDate IS NULL AND " + lastName +
                         " AND UPPER(COALESCE(m.FirstName, '')) LIKE :first ESCAPE '\\' "
                         "ORDER BY m.LastNameKey, COALESCE(m.LastName, ''), "
                         "COALESCE(m.FirstName, ''), COALESCE(m.MiddleName, ''), "
                         "p.AdmissionDate DESC LIMIT " +
                         QString::number(kSearchLimit),
                     params);
}

// One patient of the master file with the town of the address.
Result spMaster_LoadPatient(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.Age, "
                     "m.BirthDate, m.CivilStatus, m.HouseStreet, m.Barangay, a.Town, a.Province "
                     "FROM PATIENT_DATA.tbMaster m "
                     "LEFT JOIN BUILD_FILE.tbCoAddress a ON a.ZipCode = m.ZipCode "
                     "WHERE m.HospNum = :hosp",
                     {{"hosp", args.trimmed(0)}});
}

} // namespace

void addPasswordProcedures(ProcedureRegistry& registry) {
    registry.add({"PASSWORD", "spPassword_LogInUser", {1}, spPassword_LogInUser});
    registry.add({"PASSWORD", "spPassword_LogInRefused", {4}, spPassword_LogInRefused});
    registry.add({"PASSWORD", "spPassword_LogInAccepted", {4}, spPassword_LogInAccepted});
    registry.add({"BUILD_FILE", "spBuild_LogUserUpdate", {3}, spBuild_LogUserUpdate});
    registry.add({"BUILD_FILE", "spBuild_CodeLookup", {3}, spBuild_CodeLookup, Access::ReadsOnly});
    registry.add({"BUILD_FILE", "spBuild_CodeSearch", {3}, spBuild_CodeSearch, Access::ReadsOnly});
    registry.add({"PATIENT_DATA", "spMaster_FindAdmission", {1}, spMaster_FindAdmission, Access::ReadsOnly});
    registry.add({"PATIENT_DATA", "spMaster_SearchAdmissions", {2}, spMaster_SearchAdmissions, Access::ReadsOnly});
    registry.add({"PATIENT_DATA", "spMaster_LoadPatient", {1}, spMaster_LoadPatient, Access::ReadsOnly});
}

} // namespace server
