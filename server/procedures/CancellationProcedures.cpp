#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/RequestLines.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

// Request cancellation: the lines that can still be cancelled, and the mark
// that cancels one.

namespace server {

namespace {

// An exam line of the section that has not been cancelled. A fee line goes
// with its exam and is not listed on its own.
const char* const kCancellable = "r.Status <> 'R' AND r.ChargeType = 'D'";

// The cancellable lines whose charge slip (or receipt) begins with TEXT (not
// empty), in slip order: the columns of requestLinesByPatientName. The slip index gives
// the range and the order; each line's patient is looked up by its key.
Result linesBySlip(ProcedureContext& ctx, const QString& text) {
    // Every slip would be the whole table in slip order: a slip search needs
    // the beginning of a number.
    if (text.isEmpty())
        return {};
    QVariantMap params;
    const QString slipBegins = keyBeginsWith("r.RefNum", "slip", text, params);
    return ctx.query(
        "SELECT r.RequestNum, COALESCE(r.RefNum, ''), COALESCE(m.LastName, w.LastName, ''), "
        "COALESCE(m.FirstName, w.FirstName, ''), COALESCE(m.MiddleName, w.MiddleName, ''), "
        "COALESCE(o.OtherRevenue, r.ItemID), r.RequestDate, r.HospNum "
        "FROM RADIOLOGY.tbMammoMaster r "
        "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum "
        "LEFT JOIN PATIENT_DATA.tbCashPatient w ON w.HospNum = r.HospNum "
        "LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID WHERE " +
            slipBegins + " AND " + kCancellable +
            " ORDER BY r.RefNum, r.ItemID, r.RequestNum LIMIT " + QString::number(kSearchLimit),
        params);
}

// The exam lines that can still be cancelled: kind "0" of the patients whose
// last name begins with the text, kind "1" of the charge slips or receipts
// that begin with it (none for an empty text). Columns RequestNum, RefNum, Patient ("LAST, FIRST
// MIDDLE"), Exam, TransDate (the request's date). A cancelled line is never
// offered again.
Result spMammo_CancelList(ProcedureContext& ctx, const Arguments& args) {
    const QString kind = args.trimmed(0);
    if (kind != "0" && kind != "1")
        ctx.raise("The search kind '" + args.text(0) + "' is not 0 (patient) or 1 (charge slip).");
    const Result found = kind == "0" ? requestLinesByPatientName(ctx, args.trimmed(1), kCancellable)
                                     : linesBySlip(ctx, args.trimmed(1));
    Result out;
    out.columns = QStringList{"RequestNum", "RefNum", "Patient", "Exam", "TransDate"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows)
        out.rows << Row{row[0].toString(), row[1].toString(), listedPatientName(row, 2),
                        row[5].toString(), StoredTime::of(row[6]).dateTime()};
    return out;
}

// Marks a request cancelled, once: a request already cancelled is refused, so
// the money side of a request is never undone twice. The mark and the check
// are one statement, so two workstations cancelling the same request cannot
// both pass.
Result spMammo_CancelRequest(ProcedureContext& ctx, const Arguments& args) {
    const QString request = args.trimmed(0);
    const QVariantMap key{{"r", request}};
    if (ctx.exec("UPDATE RADIOLOGY.tbMammoMaster SET Status = 'R', CancelDate = :now "
                 "WHERE RequestNum = :r AND Status <> 'R'",
                 {{"r", request}, {"now", ctx.now()}}) == 1)
        return {};
    const Result found =
        ctx.query("SELECT CancelDate FROM RADIOLOGY.tbMammoMaster WHERE RequestNum = :r", key);
    if (found.rows.isEmpty())
        ctx.raise("The request '" + request + "' does not exist.");
    const QString when = listedDate(StoredTime::of(found.rows[0][0]).date);
    ctx.raise("The request '" + request + "' has already been cancelled" +
              (when.isEmpty() ? QString() : " on " + when) +
              "; its charge has been undone then and is not undone again.");
}

} // namespace

void addCancellationProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spMammo_CancelList", {2}, spMammo_CancelList, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spMammo_CancelRequest", {1}, spMammo_CancelRequest});
}

} // namespace server
