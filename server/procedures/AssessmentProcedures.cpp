#include "server/Decimal.h"
#include "server/ProcedureRegistry.h"
#include "server/StoredValues.h"
#include "server/procedures/AssessedItems.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

#include <QLocale>

// Cash-basis assessments: what a patient is to pay at the cashier before an
// exam, one line of BILLING.tbCashAssessment per assessed item under the
// assessment number; the cashier's payment, and the revocation of an
// assessment that was never paid.

namespace server {

namespace {

// What has become of an assessment: its lines, whether one of them was
// revoked, and the receipt it was paid under ("" when unpaid).
struct AssessmentState {
    int lines = 0;
    bool revoked = false;
    QString receipt;
};

// The state of assessment REF, over its lines that CONDITION (with PARAMS)
// picks; its lines are found by the table's key.
AssessmentState stateOf(ProcedureContext& ctx, const QString& ref,
                        const QString& condition = "1 = 1", QVariantMap params = {}) {
    params.insert("ref", ref);
    const Result found =
        ctx.query("SELECT COUNT(*), SUM(CASE WHEN Status = 'R' THEN 1 ELSE 0 END), "
                  "MAX(CASE WHEN ORNumber <> '' THEN ORNumber END) "
                  "FROM BILLING.tbCashAssessment WHERE RefNum = :ref AND " +
                      condition,
                  params);
    const Row& row = found.rows.first();
    return {row[0].toInt(), row[1].toInt() > 0, row[2].toString()};
}

// Refuses to change assessment REF once it is revoked or paid; WHAT says
// what was asked ("revoked", "paid", "added to").
void refuseClosed(ProcedureContext& ctx, const QString& ref, const AssessmentState& state,
                  const QString& what) {
    if (state.revoked)
        ctx.raise("The assessment " + ref + " has been revoked; it cannot be " + what + ".");
    if (!state.receipt.isEmpty())
        ctx.raise("The assessment " + ref + " has been paid under " + state.receipt +
                  "; it cannot be " + what + ".");
}

// A number of an assessed line as the assessment window sends it: as typed,
// possibly with grouping commas. An empty quantity is none given (NULL).
QVariant assessedNumber(ProcedureContext& ctx, const Arguments& args, int i, const QString& what,
                        bool emptyIsNull) {
    if (args.trimmed(i).isEmpty()) {
        if (emptyIsNull)
            return QVariant(QMetaType::fromType<double>());
        ctx.raise("An assessed line needs its " + what + ".");
    }
    const std::optional<double> value = parseDecimal(args.text(i), DigitGrouping::Thousands);
    if (!value)
        ctx.raise("The " + what + " " + quotedExcerpt(args.text(i)) + " of an assessed line is " +
                  "not a number: " + kDecimalForm + ".");
    if (*value < 0)
        ctx.raise("The " + what + " " + quotedExcerpt(args.text(i)) + " of an assessed line is " +
                  "negative.");
    return *value;
}

// One assessed line: assessment number, patient name, item code, department,
// quantity, amount, requesting section ("MM" for another department's item
// the section assessed, else empty), user, patient id, hospital number,
// doctor code and doctor name. An assessment already revoked or paid takes
// no further line, and an item is assessed once per assessment.
Result spGlobal_Assess(ProcedureContext& ctx, const Arguments& args) {
    const QString ref = args.trimmed(0);
    const QString item = args.trimmed(2);
    const QString department = args.trimmed(3);
    if (ref.isEmpty())
        ctx.raise("An assessed line needs its assessment number.");
    if (item.isEmpty() || department.isEmpty())
        ctx.raise("An assessed line needs its item code and department.");
    const QVariant quantity = assessedNumber(ctx, args, 4, "quantity", true);
    const QVariant amount = assessedNumber(ctx, args, 5, "amount", false);

    const AssessmentState state = stateOf(ctx, ref);
    refuseClosed(ctx, ref, state, "added to");
    const AssessmentState same = stateOf(ctx, ref, "RevenueID = :dept AND ItemID = :item",
                                         {{"dept", department}, {"item", item}});
    if (same.lines > 0)
        ctx.raise("The item " + item + " is already on the assessment " + ref + ".");

    ctx.exec("INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
             "Quantity, Amount, RequestingSection, UserID, IdNum, HospNum, DoctorID, DoctorName, "
             "AssessDate) VALUES (:ref, :dept, :item, :patient, :quantity, :amount, :section, "
             ":user, :id, :hosp, :doctor, :doctorName, :now)",
             {{"ref", ref},
              {"dept", department},
              {"item", item},
              {"patient", emptyAsNull(args.trimmed(1))},
              {"quantity", quantity},
              {"amount", amount},
              {"section", emptyAsNull(args.trimmed(6))},
              {"user", emptyAsNull(args.trimmed(7))},
              {"id", emptyAsNull(args.trimmed(8))},
              {"hosp", emptyAsNull(args.trimmed(9))},
              {"doctor", emptyAsNull(args.trimmed(10))},
              {"doctorName", emptyAsNull(args.trimmed(11))},
              {"now", ctx.now()}});
    return {};
}

// The lines of a section's assessments: its own department's, and the items
// it assessed for another department.
const char* const kOfSection = "(RevenueID = :section OR RequestingSection = :section)";
const char* const kOfPatient = "COALESCE(IdNum, '') = :id";

// The section's assessment lines, newest first, at most kSearchLimit of them.
// The columns by position: the patient's id (what the revocation names the
// patient by), the patient, the item code, what the item is, the assessment
// number, the amount, and the date of an assessment that can still be
// revoked (neither paid nor revoked); a paid or revoked line says so there
// instead, which is no date.
Result spMammo_AssessmentStatus(ProcedureContext& ctx, const Arguments&) {
    // One branch per index, each read newest first and cut at the limit; a
    // line of the section's own department is listed by the first only.
    const QString limit = " ORDER BY a.AssessDate DESC, a.RefNum DESC, a.ItemID DESC LIMIT " +
                          QString::number(kSearchLimit);
    const QString lines = "SELECT a.IdNum, a.PatientName, a.ItemID, " + QString(kAssessedItemName) +
                          " AS Exam, a.RefNum, a.Amount, a.AssessDate, a.ORNumber, a.Status "
                          "FROM BILLING.tbCashAssessment a " +
                          kAssessedItemCatalogue + " WHERE ";
    const Result found = ctx.query(
        "SELECT * FROM (" + lines + "a.RevenueID = 'MM'" + limit + ") d UNION ALL SELECT * FROM (" +
        lines + "a.RequestingSection = 'MM' AND a.RevenueID <> 'MM'" + limit +
        ") s ORDER BY 7 DESC, 5 DESC, 3 DESC LIMIT " + QString::number(kSearchLimit));

    const QLocale money(QLocale::English, QLocale::UnitedStates);
    Result out;
    out.columns =
        QStringList{"ID No.", "Patient", "Code", "Exam", "Assessment No.", "Amount", "Open Since"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows) {
        QString open = listedDate(StoredTime::of(row[6]).date);
        if (row[8].toString() == "R")
            open = "Revoked";
        else if (!row[7].toString().isEmpty())
            open = "Paid";
        out.rows << Row{row[0].toString(),
                        row[1].toString(),
                        row[2].toString(),
                        row[3].toString(),
                        row[4].toString(),
                        money.toString(row[5].toDouble(), 'f', 2),
                        open};
    }
    return out;
}

// Revokes an assessment that was never paid: patient id, assessment number,
// section. Every line of the section's assessment for that patient is marked
// revoked. An assessment that is revoked already, or paid, is left as it is
// and the call says why.
Result spAssess_Revoke(ProcedureContext& ctx, const Arguments& args) {
    const QString id = args.trimmed(0);
    const QString ref = args.trimmed(1);
    const QString section = args.trimmed(2);
    if (ref.isEmpty())
        ctx.raise("Choose the assessment to revoke.");
    const QVariantMap params{{"id", id}, {"section", section}};
    const QString lines = QString(kOfSection) + " AND " + kOfPatient;
    const AssessmentState state = stateOf(ctx, ref, lines, params);
    if (state.lines == 0)
        ctx.raise("There is no assessment " + ref + " of the patient " + quotedExcerpt(id) +
                  " in the section " + quotedExcerpt(section) + ".");
    if (state.revoked)
        ctx.raise("The assessment " + ref + " has already been revoked.");
    refuseClosed(ctx, ref, state, "revoked");
    QVariantMap update = params;
    update.insert("ref", ref);
    update.insert("now", ctx.now());
    ctx.exec("UPDATE BILLING.tbCashAssessment SET Status = 'R', RevokedDate = :now "
             "WHERE RefNum = :ref AND " +
                 lines,
             update);
    return {};
}

// The cashier's payment of an assessment: assessment number, receipt
// number. Every line of the assessment is paid under the receipt now, and
// waits there for the section that assessed it. An assessment that was
// revoked or is paid already, and a receipt made out before, are refused.
Result spGlobal_PayAssessment(ProcedureContext& ctx, const Arguments& args) {
    const QString ref = args.trimmed(0);
    const QString receipt = args.trimmed(1);
    if (ref.isEmpty() || receipt.isEmpty())
        ctx.raise("A payment needs the assessment number and the receipt number.");
    const AssessmentState state = stateOf(ctx, ref);
    if (state.lines == 0)
        ctx.raise("There is no assessment " + ref + ".");
    refuseClosed(ctx, ref, state, "paid");
    const QVariant used =
        ctx.scalar("SELECT MAX(RefNum) FROM BILLING.tbCashAssessment WHERE ORNumber = :receipt",
                   {{"receipt", receipt}});
    if (!used.toString().isEmpty())
        ctx.raise("The receipt " + receipt + " is already made out to the assessment " +
                  used.toString() + ".");
    ctx.exec("UPDATE BILLING.tbCashAssessment SET ORNumber = :receipt, PaidDate = :now "
             "WHERE RefNum = :ref",
             {{"receipt", receipt}, {"ref", ref}, {"now", ctx.now()}});
    return {};
}

} // namespace

void addAssessmentProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spGlobal_Assess", {12}, spGlobal_Assess});
    registry.add({"RADIOLOGY",
                  "spMammo_AssessmentStatus",
                  {0},
                  spMammo_AssessmentStatus,
                  Access::ReadsOnly});
    registry.add({"RADIOLOGY", "spAssess_Revoke", {3}, spAssess_Revoke});
    registry.add({"BILLING", "spGlobal_PayAssessment", {2}, spGlobal_PayAssessment});
}

} // namespace server
