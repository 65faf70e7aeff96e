#include "server/ProcedureRegistry.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/SectionCharges.h"

#include <algorithm>

// The patient's ledger of the section: what an admission or outpatient visit
// was charged, what was taken back, and what was paid at the cashier.

namespace server {

namespace {

// A line of the ledger. Lines of one moment keep the order charge, payment,
// reversal, and within a kind the order they were written in.
struct LedgerLine {
    enum Kind { Charge, Payment, Reversal };
    Kind kind = Charge;
    StoredTime when;
    QString refNum;
    QString itemId;
    QString particulars;
    QVariant quantity;
    qint64 cents = 0;
    QString userId;
    int written = 0;
};

const char* const kKindNames[] = {"CHARGE", "PAYMENT", "REVERSAL"};

// Charges and their reversals, as posted on the account.
void addPostedCharges(ProcedureContext& ctx, const QString& idNum, const QString& section,
                      QList<LedgerLine>& lines) {
    for (const SectionCharge& c : sectionChargesOfAccount(ctx, idNum, section)) {
        const bool reversal = c.cents < 0;
        lines << LedgerLine{reversal ? LedgerLine::Reversal : LedgerLine::Charge,
                            c.chargeDate,
                            c.refNum,
                            c.itemId,
                            reversal ? "REVERSAL - " + c.description : c.description,
                            c.quantity,
                            reversal ? -c.cents : c.cents,
                            c.userId,
                            int(lines.size())};
    }
}

// The section's exams and fees of the account that the patient paid at the
// cashier (their slip reference is the official receipt): each is a charge,
// settled by its payment on the day the receipt was paid. A request that
// was cancelled gave its paid item back to the receipt and is neither.
void addPaidRequests(ProcedureContext& ctx, const QString& idNum, QList<LedgerLine>& lines) {
    const ItemDescription described = itemDescription("r.ItemID", "r.ChargeType = 'P'");
    const Result paid = ctx.query(
        "SELECT r.RefNum, r.RequestDate, r.ItemID, " + described.expression +
            ", r.Quantity, r.Amount, r.UserID, (SELECT MAX(a.PaidDate) FROM "
            "BILLING.tbCashAssessment a WHERE a.ORNumber = r.RefNum AND a.ItemID = r.ItemID) "
            "FROM RADIOLOGY.tbMammoMaster r " +
            described.joins +
            " WHERE r.IdNum = :id AND r.RefNum LIKE 'OR%' AND (r.Status IS NULL OR "
            "r.Status <> 'R') ORDER BY r.RequestDate, r.RequestNum",
        {{"id", idNum}});
    for (const Row& row : paid.rows) {
        const StoredTime requested = StoredTime::of(row[1]);
        const StoredTime paidOn = StoredTime::of(row[7]);
        const QString description = row[3].toString();
        const qint64 cents = centsOf(row[5]);
        lines << LedgerLine{LedgerLine::Charge,
                            requested,
                            row[0].toString(),
                            row[2].toString(),
                            description,
                            row[4],
                            cents,
                            row[6].toString(),
                            int(lines.size())};
        lines << LedgerLine{LedgerLine::Payment,
                            paidOn.isValid() ? paidOn : requested,
                            row[0].toString(),
                            row[2].toString(),
                            "PAYMENT - " + description,
                            QVariant(),
                            cents,
                            QString(),
                            int(lines.size())};
    }
}

QVariant moneyOrNull(bool applies, qint64 cents) {
    return applies ? QVariant(moneyText(cents)) : nullText();
}

// The ledger's lines in date order: the date, slip or receipt, code,
// particulars, kind, quantity, and the amount in the column of its kind.
Result ledgerLines(ProcedureContext& ctx, const QString& idNum, const QString& section) {
    if (section.isEmpty())
        ctx.raise("A ledger is made for a section; none was given.");
    QList<LedgerLine> lines;
    addPostedCharges(ctx, idNum, section, lines);
    addPaidRequests(ctx, idNum, lines);
    std::stable_sort(lines.begin(), lines.end(), [](const LedgerLine& x, const LedgerLine& y) {
        const QDateTime a = x.when.dateTime();
        const QDateTime b = y.when.dateTime();
        if (a != b)
            return a < b;
        if (x.kind != y.kind)
            return x.kind < y.kind;
        return x.written < y.written;
    });
    Result result;
    result.columns = {"EntryDate", "RefNum",  "ItemID",    "Particulars", "Kind",  "Quantity",
                      "Charges",   "Credits", "Reversals", "Payments",    "UserID"};
    for (const LedgerLine& line : lines) {
        const bool charge = line.kind == LedgerLine::Charge;
        result.rows << Row{line.when.dateTime(),
                           line.refNum,
                           line.itemId,
                           line.particulars,
                           kKindNames[line.kind],
                           quantityText(line.quantity),
                           moneyOrNull(charge, line.cents),
                           moneyOrNull(!charge, line.cents),
                           moneyOrNull(line.kind == LedgerLine::Reversal, line.cents),
                           moneyOrNull(line.kind == LedgerLine::Payment, line.cents),
                           line.userId};
    }
    return result;
}

// The account the ledger is for must be on record under its patient type.
void checkAccount(ProcedureContext& ctx, const QString& type, const QString& idNum) {
    if (idNum.isEmpty())
        ctx.raise("A ledger needs the admission or visit number of the patient.");
    const bool admission = type == "I";
    if (!admission && type != "O")
        ctx.raise("The patient code '" + type + "' of a ledger is not I or O.");
    const QString table = admission ? "PATIENT_DATA.tbPatient" : "PATIENT_DATA.tbOutPatient";
    if (ctx.query("SELECT 1 FROM " + table + " WHERE IDNum = :id", {{"id", idNum}}).rows.isEmpty())
        ctx.raise(QString(admission ? "There is no admission " : "There is no outpatient visit ") +
                  idNum + " to make a ledger of.");
}

// The window's call: patient code, admission or visit number, section and
// user. It checks the account and answers the lines the ledger lists; the
// report reads the same lines when it renders, so nothing is kept between.
Result spRadio_Ledger(ProcedureContext& ctx, const Arguments& args) {
    if (args.trimmed(3).isEmpty())
        ctx.raise("A ledger is prepared for the user who prints it; none was given.");
    checkAccount(ctx, args.trimmed(0), args.trimmed(1));
    return ledgerLines(ctx, args.trimmed(1), args.trimmed(2));
}

// The report's query: the lines of an admission or visit for a section.
Result spRadio_LedgerLines(ProcedureContext& ctx, const Arguments& args) {
    return ledgerLines(ctx, args.trimmed(0), args.trimmed(1));
}

} // namespace

void addLedgerProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spRadio_Ledger", {4}, spRadio_Ledger, Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spRadio_LedgerLines", {2}, spRadio_LedgerLines, Access::ReadsOnly});
}

} // namespace server
