#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/RequestLines.h"
#include "server/procedures/StoredTime.h"

// Discharge notices as the section sees them: the list, one notice, the
// test for work still pending for the admission, and the section's
// clearance of a notice.

namespace server {

namespace {

// How far back the list keeps showing the notices the section cleared.
constexpr int kClearedListDays = 7;
// Rows of each part of the list at most, whatever the history holds.
constexpr int kListLimit = 500;

// Only the mammography section clears notices through these procedures.
void requireSection(const ProcedureContext& ctx, const QString& section) {
    if (section != "MM")
        ctx.raise("The section '" + section + "' does not clear discharge notices here.");
}

// A stored date and time, or null for none.
QVariant timeOrNull(const QVariant& stored) {
    const StoredTime when = StoredTime::of(stored);
    return when.isValid() ? QVariant(when.dateTime()) : QVariant();
}

// The section's work still waiting for an admission: exam lines without
// their result, and requests of the nursing stations not yet taken in.
int pendingRequests(ProcedureContext& ctx, const QString& admission) {
    const QVariantMap key{{"id", admission}};
    const int exams = ctx.scalar("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster WHERE IdNum = :id "
                                 "AND Status = 'N' AND ChargeType = 'D'",
                                 key)
                          .toInt();
    const int nurseRequests =
        ctx.scalar("SELECT COUNT(*) FROM RADIOLOGY.tbNurseRequest WHERE IdNum = :id AND "
                   "RevenueID = 'MM' AND Status = 'P'",
                   key)
            .toInt();
    return exams + nurseRequests;
}

// The notices not cleared yet (oldest first, those without a date before
// any: the ward waits for them), then
// those the section cleared in the last days (newest first). Columns
// PatientName, RoomID, IdNum, DischargeNurse, NoticeDate, ClearDate.
Result spRadio_LoadDischargeNotice(ProcedureContext& ctx, const Arguments& args) {
    requireSection(ctx, args.trimmed(0));
    const QString select =
        "SELECT m.LastName, m.FirstName, m.MiddleName, p.RoomID, d.IdNum, d.DischargeNurse, "
        "d.NoticeDate, d.MMClearDate FROM PATIENT_DATA.tbDischargeNotice d "
        "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = d.HospNum "
        "LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = d.IdNum WHERE ";
    const QString limit = " LIMIT " + QString::number(kListLimit);
    const Result waiting = ctx.query(
        select +
        "d.MMClearDate IS NULL ORDER BY CASE WHEN d.NoticeDate IS NULL THEN 0 ELSE 1 END, "
        "d.NoticeDate, d.IdNum" +
        limit);
    // The cleared part is a closed stretch of the clear date's index.
    const QDate today = QDateTime::currentDateTime().date();
    const Result cleared = ctx.query(
        select + "d.MMClearDate >= :since AND d.MMClearDate < :until ORDER BY d.MMClearDate DESC" +
            limit,
        {{"since", Backend::timestampText(today.addDays(-kClearedListDays).startOfDay())},
         {"until", Backend::timestampText(today.addDays(1).startOfDay())}});
    Result out;
    out.columns =
        QStringList{"PatientName", "RoomID", "IdNum", "DischargeNurse", "NoticeDate", "ClearDate"};
    for (const Result* part : {&waiting, &cleared})
        for (const Row& row : part->rows)
            out.rows << Row{listedPatientName(row, 0), row[3].toString(),  row[4].toString(),
                            row[5].toString(),         timeOrNull(row[6]), timeOrNull(row[7])};
    return out;
}

// One notice with its patient, admission and the section's clearance.
Result spRadio_LoadDischargeNoticePatient(ProcedureContext& ctx, const Arguments& args) {
    requireSection(ctx, args.trimmed(1));
    const Result found = ctx.query(
        "SELECT m.LastName, m.FirstName, m.MiddleName, d.HospNum, d.IdNum, p.AdmissionDate, "
        "p.RoomID, dr.LastName, dr.FirstName, dr.MiddleName, d.NoticeDate, d.OrderedDate, "
        "d.DischargeNurse, d.Remarks, d.MMClearDate, d.MMUserID, d.MMClearRemarks "
        "FROM PATIENT_DATA.tbDischargeNotice d "
        "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = d.HospNum "
        "LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = d.IdNum "
        "LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = p.AttendingDr1 "
        "WHERE d.IdNum = :id",
        {{"id", args.trimmed(0)}});
    Result out;
    out.columns =
        QStringList{"LastName",       "FirstName", "MiddleName", "HospNum",    "IdNum",
                    "AdmDate",        "RoomID",    "Doctor",     "NoticeDate", "OrderedDate",
                    "DischargeNurse", "Remarks",   "ClearDate",  "UserID",     "ClearRemarks"};
    for (const Row& row : found.rows) {
        const QString doctor = row[7].toString().isEmpty() ? QString() : listedPatientName(row, 7);
        out.rows << Row{
            row[0].toString(),   row[1].toString(),   row[2].toString(),  row[3].toString(),
            row[4].toString(),   timeOrNull(row[5]),  row[6].toString(),  doctor,
            timeOrNull(row[10]), timeOrNull(row[11]), row[12].toString(), row[13].toString(),
            timeOrNull(row[14]), row[15].toString(),  row[16].toString()};
    }
    return out;
}

// Admission number, section: Total, the section's requests still pending
// for the admission.
Result Lab_CheckWithPending(ProcedureContext& ctx, const Arguments& args) {
    requireSection(ctx, args.trimmed(1));
    Result out;
    out.columns = QStringList{"Total"};
    out.rows = {Row{pendingRequests(ctx, args.trimmed(0))}};
    return out;
}

// Why a notice could not be cleared: it does not exist, or it has been
// cleared already (by another workstation, say).
[[noreturn]] void refuseClearing(ProcedureContext& ctx, const QString& admission) {
    const Result found = ctx.query("SELECT MMClearDate, MMUserID FROM "
                                   "PATIENT_DATA.tbDischargeNotice WHERE IdNum = :id",
                                   {{"id", admission}});
    if (found.rows.isEmpty())
        ctx.raise("There is no discharge notice for the admission number '" + admission + "'.");
    ctx.raise("The patient of admission number '" + admission +
              "' has already been cleared for discharge on " +
              listedDateTime(StoredTime::of(found.rows[0][0])) + " by " +
              found.rows[0][1].toString() + "; the clearance stands as it was.");
}

// Admission number, section, employee code, remarks. Records the section's
// clearance of the notice, once, and only while nothing of the section is
// pending for the admission. The notice is marked first, so two
// workstations clearing it cannot both pass; the pending test runs in the
// same transaction, and a refusal undoes the mark.
Result spRadio_ClearPatientForDischarge(ProcedureContext& ctx, const Arguments& args) {
    const QString admission = args.trimmed(0);
    requireSection(ctx, args.trimmed(1));
    if (admission.isEmpty())
        ctx.raise("A discharge notice is cleared by its admission number, and none was given.");
    const int marked = ctx.exec("UPDATE PATIENT_DATA.tbDischargeNotice SET MMClearDate = :now, "
                                "MMUserID = :user, MMClearRemarks = :remarks "
                                "WHERE IdNum = :id AND MMClearDate IS NULL",
                                {{"now", ctx.now()},
                                 {"user", args.trimmed(2)},
                                 {"remarks", emptyAsNull(args.text(3))},
                                 {"id", admission}});
    if (marked != 1)
        refuseClearing(ctx, admission);
    if (pendingRequests(ctx, admission) > 0)
        ctx.raise("The patient of admission number '" + admission +
                  "' has pending requests in the section and cannot be cleared for discharge.");
    return {};
}

} // namespace

void addDischargeProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY",
                  "spRadio_LoadDischargeNotice",
                  {1},
                  spRadio_LoadDischargeNotice,
                  Access::ReadsOnly});
    registry.add({"RADIOLOGY",
                  "spRadio_LoadDischargeNoticePatient",
                  {2},
                  spRadio_LoadDischargeNoticePatient,
                  Access::ReadsOnly});
    registry.add(
        {"LABORATORY", "Lab_CheckWithPending", {2}, Lab_CheckWithPending, Access::ReadsOnly});
    registry.add(
        {"RADIOLOGY", "spRadio_ClearPatientForDischarge", {4}, spRadio_ClearPatientForDischarge});
}

} // namespace server
