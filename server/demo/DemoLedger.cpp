#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"

namespace server {

// The demonstration requests were written before the accounts they are
// charged on: every request under a charge slip gets its charge, posted
// when it was requested by the clerk who entered it (a doctor's fee as the
// section's charge of department "MD"), and every cancelled one its
// reversal, posted when it was cancelled. Ledgers and slip reprints then
// have a history to show. Requests already charged are left as they are.
void loadLedgerDemoData(Backend& backend, quint32, const QDate&) {
    const QString isFee = "r.ChargeType = 'P'";
    const QString charge =
        "INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, "
        "ItemID, Quantity, Amount, DoctorID, UserID, RoomID, ChargeType, RequestingSection, "
        "ChargeDate) SELECT r.PatientType, r.IdNum, r.HospNum, r.RefNum, CASE WHEN " +
        isFee + " THEN 'MD' ELSE 'MM' END, r.ItemID, COALESCE(r.Quantity, 1), {AMOUNT}, " +
        "r.DoctorID, {USER}, r.RoomID, r.ChargeType, CASE WHEN " + isFee +
        " THEN 'MM' ELSE NULL END, {DATE} FROM RADIOLOGY.tbMammoMaster r WHERE r.RefNum LIKE 'C%' "
        "AND r.UserID IS NOT NULL AND r.HospNum IS NOT NULL AND r.Amount IS NOT NULL AND {WHICH} "
        "AND NOT EXISTS (SELECT 1 FROM "
        "BILLING.tbPatientCharge c WHERE c.RefNum = r.RefNum AND c.ItemID = r.ItemID AND "
        "{EXISTING})";
    backend.exec(QString(charge)
                     .replace("{AMOUNT}", "r.Amount")
                     .replace("{USER}", "r.UserID")
                     .replace("{DATE}", "r.RequestDate")
                     .replace("{WHICH}", "r.RequestDate IS NOT NULL")
                     .replace("{EXISTING}", "c.Amount >= 0"));
    backend.exec(QString(charge)
                     .replace("{AMOUNT}", "-r.Amount")
                     .replace("{USER}", "COALESCE(r.CancelledBy, r.UserID)")
                     .replace("{DATE}", "r.CancelDate")
                     .replace("{WHICH}", "r.Status = 'R' AND r.CancelDate IS NOT NULL")
                     .replace("{EXISTING}", "c.Amount < 0"));
}

} // namespace server
