#include "server/ProcedureRegistry.h"
#include "server/procedures/SectionCharges.h"

#include <cmath>

// Charge slips printed again: a patient's charges, and one slip's lines
// prepared for the user who prints it.

namespace server {

namespace {

const char* const kSection = "MM";

// What the slip shows of a charge: the charges themselves, not the
// reversals posted later under the same slip.
bool isCharge(const SectionCharge& charge) {
    return charge.cents >= 0;
}

// The charges the section posted on an admission or visit, in the order they
// were posted: slip reference, date, code, description, quantity, amount and
// the employee who entered each.
Result spMammo_ChargesbyPatient(ProcedureContext& ctx, const Arguments& args) {
    Result result;
    result.columns = {"RefNum",   "ChargeDate", "ItemID", "Description",
                      "Quantity", "Amount",     "UserID"};
    for (const SectionCharge& c : sectionChargesOfAccount(ctx, args.trimmed(0), kSection)) {
        if (!isCharge(c))
            continue;
        result.rows << Row{c.refNum,      listedDateTime(c.chargeDate), c.itemId,
                           c.description, quantityText(c.quantity),     moneyText(c.cents),
                           c.userId};
    }
    return result;
}

// The unit price a slip line shows: the amount over the quantity charged,
// or the amount itself where no quantity was given.
qint64 unitPriceCents(const SectionCharge& charge) {
    const double quantity = charge.quantity.toDouble();
    if (charge.quantity.isNull() || quantity <= 0)
        return charge.cents;
    return std::llround(double(charge.cents) / quantity);
}

// The lines of one slip, laid out for the user who prints it. The user's
// earlier lines go and the slip's come in this one call, which the server
// runs as one transaction: two users printing at once each get their own
// slip, and a slip that cannot be prepared leaves the user's earlier one.
Result spMammo_ChargesbySlip(ProcedureContext& ctx, const Arguments& args) {
    const QString refNum = args.trimmed(0);
    const QString user = args.trimmed(1);
    if (refNum.isEmpty())
        ctx.raise("A charge slip is printed again by its reference; none was given.");
    if (user.isEmpty())
        ctx.raise("A charge slip is prepared for the user who prints it; none was given.");
    QList<SectionCharge> lines = sectionChargesOfSlip(ctx, refNum, kSection);
    lines.removeIf([](const SectionCharge& c) { return !isCharge(c); });
    if (lines.isEmpty())
        ctx.raise("The charge slip " + refNum + " holds no charge of the section.");
    ctx.exec("DELETE FROM REPORTS.tbChargeSlip WHERE UserID = :user", {{"user", user}});
    int lineNo = 0;
    for (const SectionCharge& c : lines)
        ctx.exec("INSERT INTO REPORTS.tbChargeSlip (UserID, RefNum, ItemID, Description, "
                 "Quantity, Price, Amount, LineNo) VALUES (:user, :ref, :item, :description, "
                 ":quantity, :price, :amount, :line)",
                 {{"user", user},
                  {"ref", refNum},
                  {"item", c.itemId},
                  {"description", c.description},
                  {"quantity", c.quantity.isNull() ? QVariant(QMetaType::fromType<double>())
                                                   : QVariant(c.quantity.toDouble())},
                  {"price", double(unitPriceCents(c)) / 100},
                  {"amount", double(c.cents) / 100},
                  {"line", ++lineNo}});
    return {};
}

} // namespace

void addReprintProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY",
                  "spMammo_ChargesbyPatient",
                  {1},
                  spMammo_ChargesbyPatient,
                  Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spMammo_ChargesbySlip", {2}, spMammo_ChargesbySlip});
}

} // namespace server
