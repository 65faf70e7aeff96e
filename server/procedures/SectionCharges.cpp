/*
 * Reads a section's posted charges by account or by slip, and formats their money and quantities.
 * Both readers share one query that keeps rows whose revenue or requesting section is the given
 * one, labels items through itemDescription's joins, and orders by charge date, then id.
 */
#include "server/procedures/SectionCharges.h"

#include "server/Procedure.h"

#include <cmath>

namespace server {

namespace {

// The posted charges of the section matching CONDITION (over the charges'
// alias "c"), each with the name of its exam or doctor. The condition picks
// the charges by an indexed column (the account or the slip); the section's
// own test runs over the few rows found.
QList<SectionCharge> sectionCharges(ProcedureContext& ctx, const QString& condition,
                                    const QVariantMap& params) {
    // A revenue ID of 'MD' marks a doctor's fee, so fees are named from the doctor table and
    // everything else from the catalogue.
    const ItemDescription described = itemDescription("c.ItemID", "c.RevenueID = 'MD'");
    const Result found =
        ctx.query("SELECT c.RefNum, c.ChargeDate, c.ItemID, " + described.expression +
                      ", c.Quantity, c.Amount, c.UserID FROM BILLING.tbPatientCharge c " +
                      described.joins + " WHERE " + condition +
                      " AND (c.RevenueID = :section OR c.RequestingSection = :section) "
                      "ORDER BY c.ChargeDate, c.id",
                  params);
    QList<SectionCharge> charges;
    charges.reserve(found.rows.size());
    for (const Row& row : found.rows)
        charges << SectionCharge{
            row[0].toString(), StoredTime::of(row[1]), row[2].toString(), row[3].toString(), row[4],
            centsOf(row[5]),   row[6].toString()};
    return charges;
}

} // namespace

ItemDescription itemDescription(const QString& itemColumn, const QString& isFee) {
    // COALESCE prefers the catalogue name; the catalogue join is disabled for fees, so fees fall
    // to the doctor's name, then the bare code.
    return {"COALESCE(o.OtherRevenue, '(PF) DR. ' || d.LastName || ', ' || d.FirstName, " +
                itemColumn + ")",
            "LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = " + itemColumn +
                " AND NOT (" + isFee + ") LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = " +
                itemColumn + " AND " + isFee};
}

QList<SectionCharge> sectionChargesOfAccount(ProcedureContext& ctx, const QString& idNum,
                                             const QString& section) {
    return sectionCharges(ctx, "c.IdNum = :id", {{"id", idNum}, {"section", section}});
}

QList<SectionCharge> sectionChargesOfSlip(ProcedureContext& ctx, const QString& refNum,
                                          const QString& section) {
    return sectionCharges(ctx, "c.RefNum = :ref", {{"ref", refNum}, {"section", section}});
}

QString moneyText(qint64 cents) {
    const QString sign = cents < 0 ? "-" : "";
    // The sign is taken off first so both parts print from the absolute value: -25050 gives "-"
    // plus "250" plus "." plus "50".
    const qint64 whole = std::llabs(cents);
    return sign + QString::number(whole / 100) + "." +
           QString("%1").arg(whole % 100, 2, 10, QChar('0'));
}

qint64 centsOf(const QVariant& amount) {
    // Rounding to the nearest cent keeps a binary fraction just below 19.99 at 1999.
    return std::llround(amount.toDouble() * 100);
}

QString quantityText(const QVariant& quantity) {
    if (quantity.isNull() || !quantity.isValid())
        return {};
    // Twelve significant digits in 'g' form drop trailing zeros: 2.5 prints "2.5" and 1.0 prints
    // "1".
    return QString::number(quantity.toDouble(), 'g', 12);
}

} // namespace server
