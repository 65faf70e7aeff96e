#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/RequestLines.h"
#include "server/procedures/RowWriting.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

// The section's request status board: every exam line of a range of days
// with its state, and the time each exam was performed.

namespace server {

namespace {

// Lines of a board at most: more than a busy month holds, so that a range
// of years cannot fill the workstation's memory. The window says when the
// list stopped there.
constexpr int kBoardLimit = 100000;

// The mammography section's number among the department's sections that
// record when an exam was performed ("1" CT scan, "2" X-ray, "3" ultrasound).
const char* const kMammographyDepartment = "4";

QDate boardDate(const ProcedureContext& ctx, const QString& text, const QString& what) {
    const QDate date = QDate::fromString(text.trimmed(), "M/d/yyyy");
    if (!date.isValid())
        ctx.raise("The " + what + " '" + text.trimmed() + "' is not a date written mm/dd/yyyy.");
    return date;
}

// Whole years from BIRTH to ON.
int ageOn(const QDate& birth, const QDate& on) {
    int years = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    return std::max(years, 0);
}

// The patient of each line (r.HospNum) in PATIENTS, aliased P, looked up
// only when ALSO holds: what the board shows of them and the key its search
// matches.
QString patientOfEachLine(ProcedureContext& ctx, const QString& patients, const QString& p,
                          const QString& also = {}) {
    QStringList columns;
    for (const char* column : {"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "Age",
                               "Sex", "LastNameKey"})
        columns << p + "." + column;
    return lookedUpForEachRow(ctx.backend().kind(), patients, p, columns.join(", "),
                              p + ".HospNum = r.HospNum" + (also.isEmpty() ? "" : " AND " + also));
}

// The status letter the board colours a line by: the stored one, except
// that a result revised since it was entered (it has a second version) is
// "V".
QString boardStatus(const QVariant& stored, const QVariant& revised) {
    const QString status = stored.toString().trimmed();
    return status == "Z" && revised.toInt() == 1 ? QString("V") : status;
}

// The section's exam lines requested from the first date to the last, both
// whole days, in the order they were requested; with a search text, only
// those whose patient's last name, hospital number, admission number or
// slip reference begins with it. Fourteen columns: hospital number,
// admission number, patient ("LAST, FIRST MIDDLE"), exam code and name,
// request date and time ("MM/dd/yyyy hh:mm"), status letter (N processed,
// Z with result, V result revised, R cancelled), room, requesting doctor,
// birth date ("MM/dd/yyyy"), age on the request's day, sex, slip reference
// and request number. The lines are read through the request date's index;
// the search filters them.
Result spMammo_RequestStatus(ProcedureContext& ctx, const Arguments& args) {
    const QDate first = boardDate(ctx, args.text(0), "start date");
    const QDate last = boardDate(ctx, args.text(1), "end date");
    const QString search = args.trimmed(2);
    Result out;
    out.columns = QStringList{"HospNum",   "IdNum",  "PatientName", "ItemID",    "Description",
                              "TransDate", "Status", "RoomID",      "DoctorID",  "BirthDate",
                              "Age",       "Sex",    "RefNum",      "RequestNum"};
    if (first > last)
        return out;
    QVariantMap params{{"from", Backend::timestampText(first.startOfDay())},
                       {"until", Backend::timestampText(last.addDays(1).startOfDay())}};
    QString matching;
    if (!search.isEmpty()) {
        params.insert("text", likeStartOf(search));
        matching = " AND (COALESCE(m.LastNameKey, c.LastNameKey) LIKE :text ESCAPE '\\' "
                   "OR UPPER(r.HospNum) LIKE :text ESCAPE '\\' "
                   "OR UPPER(r.IdNum) LIKE :text ESCAPE '\\' "
                   "OR UPPER(COALESCE(r.RefNum, '')) LIKE :text ESCAPE '\\')";
    }
    const Result found = ctx.query(
        // The dates come back as text, read without a time zone: a month's
        // lines are 66 000 of them.
        "SELECT r.HospNum, r.IdNum, COALESCE(m.LastName, c.LastName), "
        "COALESCE(m.FirstName, c.FirstName), COALESCE(m.MiddleName, c.MiddleName), r.ItemID, "
        "COALESCE(o.OtherRevenue, r.ItemID), CAST(r.RequestDate AS TEXT), r.Status, "
        "r.HasRevisedResult, r.RoomID, "
        "r.DoctorID, CAST(COALESCE(m.BirthDate, c.BirthDate) AS TEXT), COALESCE(m.Age, c.Age), "
        "COALESCE(m.Sex, c.Sex), r.RefNum, r.RequestNum "
        "FROM RADIOLOGY.tbMammoMaster r" +
            patientOfEachLine(ctx, "PATIENT_DATA.tbMaster", "m") +
            // A walk-in is looked for only where the master file has no
            // patient of that number.
            patientOfEachLine(ctx, "PATIENT_DATA.tbCashPatient", "c", "m.HospNum IS NULL") +
            " LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID "
            "WHERE r.RequestDate >= :from AND r.RequestDate < :until" +
            matching + " ORDER BY r.RequestDate, r.RequestNum LIMIT " +
            QString::number(kBoardLimit),
        params);
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows) {
        const StoredTime requested = StoredTime::of(row[7]);
        const QDate birth = StoredTime::of(row[12]).date;
        const QVariant age = birth.isValid() ? QVariant(ageOn(birth, requested.date)) : row[13];
        out.rows << Row{row[0].toString(),
                        row[1].toString(),
                        listedPatientName(row, 2),
                        row[5].toString(),
                        row[6].toString(),
                        listedDateTime(requested),
                        boardStatus(row[8], row[9]),
                        row[10].toString(),
                        row[11].toString(),
                        listedDate(birth),
                        age.isNull() ? QString() : age.toString(),
                        row[14].toString(),
                        row[15].toString(),
                        row[16].toString()};
    }
    return out;
}

// Records when a requested exam of the section was performed: request
// number, department number, hospital number, date and time (mm/dd/yyyy
// hh:mm AM/PM). A later save of the same request replaces the time. The
// time may be neither later than now nor earlier than the request.
Result sp_saveDateandtimeofProcedure(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(0);
    const QString department = args.trimmed(1);
    if (department != kMammographyDepartment)
        ctx.raise("The department number '" + department +
                  "' is not the mammography section's; its exams are not kept here.");
    const Result found = ctx.query("SELECT RequestDate, Status, HospNum FROM "
                                   "RADIOLOGY.tbMammoMaster WHERE RequestNum = :r",
                                   {{"r", request}});
    if (found.rows.isEmpty())
        ctx.raise("The request '" + request + "' does not exist.");
    if (found.rows[0][1].toString().trimmed() == "R")
        ctx.raise("The request '" + request + "' was cancelled; it was not performed.");
    const QString performed = workstationDateTime(ctx, args.text(3), "date and time performed");
    const QDateTime when = QDateTime::fromString(performed, "yyyy-MM-dd hh:mm:ss");
    const QDateTime now = QDateTime::fromString(ctx.now(), "yyyy-MM-dd hh:mm:ss");
    if (when > now)
        ctx.raise("The date and time performed (" + listedDateTime({when.date(), when.time()}) +
                  ") is later than now.");
    // The request's time to the minute, as the panel shows and takes it.
    const StoredTime requested = StoredTime::of(found.rows[0][0]);
    const QTime requestedMinute(requested.time.hour(), requested.time.minute());
    if (when < QDateTime(requested.date, requestedMinute))
        ctx.raise("The date and time performed (" + listedDateTime({when.date(), when.time()}) +
                  ") is earlier than the request (" + listedDateTime(requested) + ").");
    const QString hospNum = found.rows[0][2].toString();
    if (!args.trimmed(2).isEmpty() && args.trimmed(2) != hospNum)
        ctx.raise("The hospital number '" + args.trimmed(2) + "' is not that of request '" +
                  request + "'.");
    writeRow(ctx, "RADIOLOGY.tbRadioDateofProcedureDone",
             {{"RequestNum", request}, {"deptid", department}},
             {{"HospNum", hospNum}, {"DateandTime", performed}, {"RecordedAt", ctx.now()}});
    return {};
}

} // namespace

void addRequestStatusProcedures(ProcedureRegistry& registry) {
    registry.add(
        {"RADIOLOGY", "spMammo_RequestStatus", {3}, spMammo_RequestStatus, Access::ReadsOnly});
    registry.add(
        {"RADIOLOGY", "sp_saveDateandtimeofProcedure", {4}, sp_saveDateandtimeofProcedure});
}

} // namespace server
