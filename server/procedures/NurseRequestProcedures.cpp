#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/StoredTime.h"

// Requests from the nursing stations: the pending list, its revocation, the
// mark that a saved request served one, and the exam catalogue look-up the
// hand-over uses.

namespace server {

namespace {

QVariant asDateTime(const QVariant& stored) {
    const StoredTime time = StoredTime::of(stored);
    return time.isValid() ? QVariant(time.dateTime()) : QVariant();
}

// "FIRST LAST", the attending doctor as the entry windows show one.
QString doctorName(const QVariant& first, const QVariant& last) {
    if (first.isNull() && last.isNull())
        return {};
    return (first.toString() + " " + last.toString()).trimmed();
}

// The section's pending nurse requests, oldest first, in the 29 columns the
// list reads by position. The pending index gives the rows; each row's
// patient, admission or visit, exam, doctor and town are looked up by key.
Result spMammo_NurseRequest(ProcedureContext& ctx, const Arguments&) {
    const Result found = ctx.query(
        "SELECT n.HospNum, n.IdNum, m.LastName, m.FirstName, m.MiddleName, n.ItemID, "
        "e.OtherRevenue, n.Amount, n.RequestDate, m.HouseStreet, m.Barangay, t.Town, m.Sex, "
        "m.CivilStatus, m.BirthDate, m.Age, COALESCE(p.AdmissionDate, o.AdmDate), p.RoomID, "
        "d.DoctorID, d.FirstName, d.LastName, n.Quantity, n.Remarks, n.PatientType, "
        "n.RevenueID, n.RequestingNurse, n.Status, r.Description, n.Station, n.Stat "
        "FROM RADIOLOGY.tbNurseRequest n "
        "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = n.HospNum "
        "LEFT JOIN BUILD_FILE.tbCoAddress t ON t.ZipCode = m.ZipCode "
        "LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = n.IdNum "
        "LEFT JOIN PATIENT_DATA.tbOutPatient o ON o.IDNum = n.IdNum "
        "LEFT JOIN BUILD_FILE.tbcoroom r ON r.RoomID = p.RoomID "
        "LEFT JOIN BUILD_FILE.tbCoOtherRevenue e ON e.OtherRevenueID = n.ItemID "
        "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = COALESCE(p.AttendingDr1, o.DoctorID1) "
        "WHERE n.RevenueID = 'MM' AND n.Status = 'P' ORDER BY n.RequestDate, n.IdNum, n.ItemID");
    Result out;
    out.columns = {"HospNum",  "IdNum",   "LastName",    "FirstName",   "MiddleName",
                   "ItemID",   "Exam",    "Amount",      "RequestDate", "HouseStreet",
                   "Barangay", "Town",    "Sex",         "CivilStatus", "BirthDate",
                   "Age",      "AdmDate", "RoomID",      "DoctorID",    "DoctorName",
                   "Quantity", "Remarks", "PatientType", "RevenueID",   "RequestingNurse",
                   "Status",   "Room",    "Station",     "Stat"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows) {
        Row shown = row.mid(0, 18);
        shown[8] = asDateTime(row[8]);
        shown[14] = asDateTime(row[14]);
        shown[16] = asDateTime(row[16]);
        shown << row[18] << doctorName(row[19], row[20]);
        shown << row.mid(21);
        out.rows << shown;
    }
    return out;
}

// Revokes the pending request of an admission or visit for an exam: admission
// or visit number, exam code, the user who revokes it.
Result spRadio_MammoRevokeNurseRequest(ProcedureContext& ctx, const Arguments& args) {
    ctx.exec("UPDATE RADIOLOGY.tbNurseRequest SET Status = 'R', RevokedBy = :user, "
             "RevokedDate = :now WHERE IdNum = :id AND ItemID = :item AND RevenueID = 'MM' "
             "AND Status = 'P'",
             {{"id", args.trimmed(0)},
              {"item", args.trimmed(1)},
              {"user", emptyAsNull(args.trimmed(2))},
              {"now", ctx.now()}});
    return {};
}

// A saved request served a nurse request: admission or visit number, exam
// code and the charge slip the request was saved under. The oldest pending
// request for that exam is taken in (status "D") and the request line records
// its date, so the line names the nurse request it served. A request revoked
// or taken in at another workstation meanwhile is refused, so the save that
// runs this is undone instead of charging the patient twice.
Result spMammo_ServeNurseRequest(ProcedureContext& ctx, const Arguments& args) {
    QVariantMap key{{"id", args.trimmed(0)}, {"item", args.trimmed(1)}};
    const Result pending =
        ctx.query("SELECT RequestDate FROM RADIOLOGY.tbNurseRequest WHERE IdNum = :id AND "
                  "ItemID = :item AND Status = 'P' ORDER BY RequestDate LIMIT 1",
                  key);
    if (pending.rows.isEmpty())
        ctx.raise("The nurse request for this exam is no longer pending: it has been revoked or "
                  "taken in at another workstation.");
    key.insert("requested", pending.rows[0][0]);
    ctx.exec("UPDATE RADIOLOGY.tbNurseRequest SET Status = 'D' WHERE IdNum = :id AND "
             "ItemID = :item AND RequestDate = :requested",
             key);
    key.insert("slip", args.trimmed(2));
    if (ctx.exec("UPDATE RADIOLOGY.tbMammoMaster SET NurseRequestDate = :requested "
                 "WHERE RefNum = :slip AND ItemID = :item AND IdNum = :id",
                 key) == 0)
        ctx.raise("No request for this exam was saved under the charge slip '" + args.trimmed(2) +
                  "'.");
    return {};
}

// One exam of the catalogue by its code.
Result spMRI_LoadExamEntry(ProcedureContext& ctx, const Arguments& args) {
    return ctx.query("SELECT OtherRevenueID AS ExamID, OtherRevenue AS Exam, RateA, RateB, "
                     "RateC, RateD, RateE, CAST(NULL AS VARCHAR(1)) AS Status "
                     "FROM BUILD_FILE.tbCoOtherRevenue WHERE OtherRevenueID = :exam",
                     {{"exam", args.trimmed(0)}});
}

} // namespace

void addNurseRequestProcedures(ProcedureRegistry& registry) {
    registry.add(
        {"RADIOLOGY", "spMammo_NurseRequest", {0}, spMammo_NurseRequest, Access::ReadsOnly});
    registry.add(
        {"RADIOLOGY", "spRadio_MammoRevokeNurseRequest", {3}, spRadio_MammoRevokeNurseRequest});
    registry.add({"RADIOLOGY", "spMammo_ServeNurseRequest", {3}, spMammo_ServeNurseRequest});
    registry.add({"RADIOLOGY", "spMRI_LoadExamEntry", {1}, spMRI_LoadExamEntry, Access::ReadsOnly});
}

} // namespace server
