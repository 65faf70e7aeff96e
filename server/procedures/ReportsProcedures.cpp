#include "server/Decimal.h"
#include "server/ProcedureRegistry.h"
#include "server/StoredValues.h"

namespace server {

namespace {

// A quantity or money value of a slip line as the windows send it: as typed
// in the grid, possibly with grouping commas; empty counts as 0.
double slipNumber(ProcedureContext& ctx, const Arguments& args, int i, const char* what) {
    if (args.trimmed(i).isEmpty())
        return 0;
    const std::optional<double> value = parseDecimal(args.text(i), DigitGrouping::Thousands);
    if (!value)
        ctx.raise(QString("The %1 %2 of the charge slip line %3 is not a number: %4.")
                      .arg(what, quotedExcerpt(args.text(i)), quotedExcerpt(args.trimmed(0)),
                           kDecimalForm));
    return *value;
}

// One line of the acting user's charge slip: code, description, quantity,
// price, amount, user, and for an assessment a remark (sent empty). The lines
// keep the order they were dumped in.
Result spGlobal_DumpChargeSlip(ProcedureContext& ctx, const Arguments& args) {
    const QString user = args.trimmed(5);
    if (user.isEmpty())
        ctx.raise("A charge slip line needs the user it is dumped for.");
    // The assessment's remark is kept as the empty text it is sent as.
    QVariant remarks;
    if (args.size() > 6)
        remarks = args.text(6).isNull() ? QString("") : args.text(6);
    // The line's number follows the user's last one: a step down the index
    // on (UserID, LineNo), taken by the insert itself.
    ctx.exec("INSERT INTO REPORTS.tbChargeSlip "
             "(UserID, ItemID, Description, Quantity, Price, Amount, Remarks, LineNo) "
             "VALUES (:user, :item, :description, :quantity, :price, :amount, :remarks, "
             "(SELECT COALESCE(MAX(LineNo), 0) + 1 FROM REPORTS.tbChargeSlip "
             "WHERE UserID = :user))",
             {{"user", user},
              {"item", args.trimmed(0)},
              {"description", args.text(1)},
              {"quantity", slipNumber(ctx, args, 2, "quantity")},
              {"price", slipNumber(ctx, args, 3, "price")},
              {"amount", slipNumber(ctx, args, 4, "amount")},
              {"remarks", remarks}});
    return {};
}

} // namespace

void addReportsProcedures(ProcedureRegistry& registry) {
    registry.add({"REPORTS", "spGlobal_DumpChargeSlip", {6, 7}, spGlobal_DumpChargeSlip});
}

} // namespace server
