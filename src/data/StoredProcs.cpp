/*
 * Builds the text of procedure calls by joining values, each passed through DoubleQuotes, between
 * a fixed opening and a closing quote. Some builders append the section code "MM" or the logged-in
 * user's code, which they take from the session. The caller sends each text itself.
 * NextChargeSlipNo reads and advances a counter row inside drawFromCounter, relying on the
 * optimistic update of Recordset to notice a number taken meanwhile. ClearChargeSlipDump and
 * CheckSectionID run their statements on the session connection directly.
 */
#include "src/data/StoredProcs.h"

#include "src/data/Connection.h"
#include "src/data/CounterRetry.h"
#include "src/data/SessionValues.h"

namespace data::StoredProcs {

namespace {

const char* const kSection = "MM";
const char* const kDoctorsFee = "MD";

// The fixed opening, the values joined by the separator, and the closing quote.
QString call(const QString& opening, const QStringList& values, const QString& separator = "','") {
    QStringList doubled;
    doubled.reserve(values.size());
    for (const QString& v : values)
        doubled << DoubleQuotes(v);
    return opening + doubled.join(separator) + "'";
}

QString search(const QString& procedure, int kind, const QString& text) {
    // With kind 2 and text " Cruz ", this gives spMammo_CancelList '2', 'Cruz'. This separator has
    // a blank after the comma.
    return call(procedure + " '", {QString::number(kind), text.trimmed()}, "', '");
}

QString employeeCode() {
    return currentSession().employeeCode();
}

} // namespace

QString chargeLineKind(const QString& department) {
    // This is an exact, case-sensitive match, so "md" gives "D".
    return department == kDoctorsFee ? "P" : "D";
}

QString spLoadRequest(const QString& requestNum) {
    return call("spMammo_LoadRequest '", {requestNum});
}

QString spCancelRequest(const QString& requestNum) {
    return call("spMammo_CancelRequest '", {requestNum});
}

QString spRequestList(const QString& searchText) {
    return call("spMammo_RequestList '", {searchText});
}

QString spOutMaster(const QString& patientType, const QString& hospNum) {
    return call("spGlobal_OutMaster '", {patientType, hospNum});
}

QString spCashExams(const QString& receiptNum) {
    return call("spGlobal_CashExams '", {receiptNum, kSection});
}

QString spCashUpdate(const QString& receiptNum, const QString& itemCode, const QString& flag) {
    return call("spGlobal_CashUpdate '", {receiptNum, kSection, itemCode, flag});
}

QString spCancelList(int kind, const QString& searchText) {
    return search("spMammo_CancelList", kind, searchText);
}

QString spCommunication(int kind, const QString& searchText) {
    return search("spMammo_Communication", kind, searchText);
}

QString spWalkIn(int kind, const QString& searchText) {
    return search("spGlobal_WalkIn", kind, searchText);
}

QString spOutpatientSearch(int kind, const QString& searchText) {
    return search("spGlobal_Outpatient", kind, searchText);
}

QString spSaveRequest(const QString& hospNum, const QString& idNum, const QString& slipNum,
                      const QString& itemCode, const QString& /*quantity: not sent*/,
                      const QString& amount, const QString& patientType, const QString& doctorCode,
                      const QString& room, const QString& department) {
    // The values go out in the procedure's order, not the parameter order: idNum comes before
    // hospNum, and the quantity is dropped.
    return call("spMammo_SaveRequest '",
                {idNum, hospNum, slipNum, itemCode, amount, doctorCode, patientType, room,
                 chargeLineKind(department), employeeCode()});
}

QString spSaveCharges(const QString& patientType, const QString& idNum, const QString& hospNum,
                      const QString& slipNum, const QString& department, const QString& itemCode,
                      const QString& quantity, const QString& amount, const QString& doctorCode,
                      const QString& room) {
    // The thirteenth value is "MM" only on a doctor's-fee line and an empty string otherwise.
    return call("spGlobal_SaveCharges '",
                {patientType, idNum, hospNum, slipNum, department, itemCode, quantity, amount,
                 doctorCode, employeeCode(), room, chargeLineKind(department),
                 department == kDoctorsFee ? QString(kSection) : QString()});
}

QString spAssess(const QString& assessmentNum, const QString& itemName, const QString& itemCode,
                 const QString& sectionCode, const QString& quantity, const QString& amount,
                 const QString& patientId, const QString& hospNum, const QString& doctorCode,
                 const QString& doctorName) {
    // The seventh value is "MM" when the item's section is another one, and empty when it is
    // already "MM".
    return call("spGlobal_Assess '",
                {assessmentNum, itemName, itemCode, sectionCode, quantity, amount,
                 sectionCode != kSection ? QString(kSection) : QString(), employeeCode(), patientId,
                 hospNum, doctorCode, doctorName});
}

QString spCheckPending() {
    return "RADIOLOGY..spRadio_CheckPending 'MM'";
}

QString NextChargeSlipNo() {
    return NextChargeSlipNo(currentSession().sessionConnection());
}

QString NextChargeSlipNo(Connection& connection) {
    // The lambda draws one number. A DbError it throws goes to drawFromCounter.
    return drawFromCounter(connection, "The charge slip number", [&connection] {
        Recordset rs =
            connection.open("select RefNum from tbMammoSlip", adOpenDynamic, adLockOptimistic);
        if (rs.eof()) {
            // A new section starts its slips at 1. Two workstations may both
            // find the row missing; the second one's insert fails on the
            // row's key (and is undone alone), and it draws from the row the
            // first one made.
            try {
                TransactionGuard insert(connection);
                // This call hands out 1 itself, so the row starts at 2 for the next draw.
                connection.execute("INSERT INTO tbMammoSlip (RefNum) VALUES ('2')");
                insert.commit();
            } catch (const DbError&) {
                // If the row is still missing, the insert failed for another reason, so the
                // original error goes on. Otherwise another workstation made the row, and this is
                // reported with the same code a lost update raises.
                if (connection.open("select RefNum from tbMammoSlip").eof())
                    throw;
                throw DbError("The charge slip counter was started meanwhile.", {},
                              DbError::RowNotLocated);
            }
            return QString("C1E");
        }
        const Field current = rs.field("RefNum");
        // A null counter counts as 1. If RefNum reads 41, the row becomes 42 and this returns
        // "C41E".
        const qint64 n = current.isNull() ? 1 : qint64(current.number());
        rs.setField("RefNum", n + 1);
        rs.update(); // fails when another workstation took this number meanwhile
        rs.close();
        return "C" + QString::number(n) + "E";
    });
}

void ClearChargeSlipDump() {
    // Only the rows stamped with the logged-in user's code are deleted.
    currentSession().sessionConnection().execute("DELETE REPORTS..tbChargeSlip WHERE UserID = " +
                                                 quoted(employeeCode()));
}

bool CheckSectionID(const QString& itemCode) {
    Recordset rs = currentSession().sessionConnection().open(
        "Radiology..spRadio_CheckSectionID " + quoted(itemCode), adOpenDynamic, adLockOptimistic,
        adUseClient);
    // No row from the procedure means false.
    const bool sectionH = !rs.eof() && rs.field("SectionID").text() == "H";
    rs.close();
    return sectionH;
}

} // namespace data::StoredProcs
