#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/RequestLines.h"
#include "server/procedures/TextSearch.h"

// The request lines the outpatient department sends the section
// (PATIENT_DATA.tbOPDCommunicationFile), as the request form printing lists
// them.

namespace server {

namespace {

// The printed lines the full list carries, newest first: enough to print a
// form again without searching; older ones are found by a search.
constexpr int kPrintedListed = 200;

// A line's own columns, in the order the lists below select them: HospNum,
// IdNum, RevenueID, ItemID, Quantity, Amount, Printed, RequestNum,
// RequestDate.
const char* const kLineColumns =
    "l.HospNum, l.IdNum, l.RevenueID, l.ItemID, l.Quantity, l.Amount, l.Printed, "
    "l.RequestNum, l.RequestDate";
const char* const kOpdLines = "PATIENT_DATA.tbOPDCommunicationFile";
const char* const kLines = " FROM PATIENT_DATA.tbOPDCommunicationFile l WHERE ";

// The patient of each line listed (x.HospNum) in PATIENTS, aliased P, looked
// up line by line by its key.
QString patientOfEachLine(const QString& backendKind, const QString& patients, const QString& p) {
    return lookedUpForEachRow(backendKind, patients, p,
                              p + ".LastName, " + p + ".FirstName, " + p + ".MiddleName",
                              p + ".HospNum = x.HospNum");
}

// The lines of the subquery X (kLineColumns) with their patient, of the
// master file or the walk-ins, and their exam's name, in ORDER (over "x").
// The patients and the catalogue are looked up for the lines listed only.
QString withPatients(const QString& backendKind, const QString& x, const QString& order) {
    return "SELECT x.HospNum, x.IdNum, COALESCE(m.LastName, w.LastName, ''), "
           "COALESCE(m.FirstName, w.FirstName, ''), COALESCE(m.MiddleName, w.MiddleName, ''), "
           "x.RevenueID, x.ItemID, COALESCE(e.OtherRevenue, x.ItemID), x.Quantity, x.Amount, "
           "x.Printed, x.RequestNum FROM (" +
           x + ") x" + patientOfEachLine(backendKind, "PATIENT_DATA.tbMaster", "m") +
           patientOfEachLine(backendKind, "PATIENT_DATA.tbCashPatient", "w") +
           " LEFT JOIN BUILD_FILE.tbCoOtherRevenue e ON e.OtherRevenueID = x.ItemID ORDER BY " +
           order;
}

// The department of a line, written so that no index serves it.
const char* const kOfSectionOnly = "l.RevenueID || '' = :section";

// KEYS (", " between them) each over ALIAS: an ORDER BY of its columns.
QString over(const QString& alias, const QString& keys) {
    QStringList qualified;
    for (const QString& key : keys.split(", "))
        qualified << alias + "." + key;
    return qualified.join(", ");
}

// Newest line first; the key decides between lines of one moment.
const char* const kNewestFirst = "RequestDate DESC, IdNum, RequestNum, ItemID";

QString newestFirst(const QString& alias) {
    return over(alias, kNewestFirst);
}

// Every line of the section not yet printed, and the printed ones last
// requested, newest first. Each part reads its stretch of the index on
// (RevenueID, Printed, RequestDate) from the newest line and stops at its
// limit.
Result everyLine(ProcedureContext& ctx, const QString& section) {
    const QString lines = "SELECT " + QString(kLineColumns) + kLines + "l.RevenueID = :section";
    const QString waiting = "SELECT * FROM (" + lines + " AND l.Printed IS NULL ORDER BY " +
                            newestFirst("l") + " LIMIT " + QString::number(kSearchLimit) + ") a";
    const QString printed = "SELECT * FROM (" + lines + " AND l.Printed = 'Y' ORDER BY " +
                            newestFirst("l") + " LIMIT " + QString::number(kPrintedListed) + ") b";
    return ctx.query(
        withPatients(ctx.backend().kind(), waiting + " UNION ALL " + printed, newestFirst("x")),
        {{"section", section}});
}

// The lines of the section whose NUMBER column (IdNum or HospNum) begins with
// TEXT's capitals, in the order of that column's index, at most kSearchLimit.
// The department only filters what the number's range found: an index by
// department would have the engine read every line of the section instead.
Result linesByNumber(ProcedureContext& ctx, const QString& section, const QString& number,
                     const QString& text) {
    QVariantMap params{{"section", section}};
    const QString begins = keyBeginsWith("l." + number, "number", text, params);
    // In the order of the index the range reads (its first key at least), so
    // that the read stops at the limit.
    const QString order = number == "IdNum" ? QString("IdNum, RequestNum, ItemID")
                                            : QString("HospNum, ") + kNewestFirst;
    return ctx.query(withPatients(ctx.backend().kind(),
                                  "SELECT " + QString(kLineColumns) + kLines + begins + " AND " +
                                      kOfSectionOnly + " ORDER BY " + over("l", order) + " LIMIT " +
                                      QString::number(kSearchLimit),
                                  over("x", order)),
                     params);
}

// The section's lines of each patient of PATIENTS (aliased P), as the FROM
// clause of a walk in the patients' order, each patient's lines found by the
// index by patient and department. The embedded engine is held to that order
// (CROSS JOIN): it would rather start from the index of the section's lines
// and read every one of them. The shared server is given a look-up per
// patient (patientsWithTheirRows).
QString linesOfEachPatient(const QString& backendKind, const QString& patients, const QString& p) {
    const QString ofSection = "l.RevenueID = :section";
    if (backendKind == "postgresql")
        return patientsWithTheirRows(backendKind, patients, p, kOpdLines, "l", ofSection);
    return patients + " " + p + " CROSS JOIN " + kOpdLines + " l ON l.HospNum = " + p +
           ".HospNum AND " + ofSection;
}

// The lines of the section of the patients of PATIENTS (the master file or
// the walk-ins, under the name P) whose last name begins with the text bound
// in PARAMS, in name order, newest line first: the patients' name index is
// walked and each one's lines are looked up by hospital number, until
// kSearchLimit lines are found.
QString linesOfPatients(const QString& backendKind, const QString& patients, const QString& p,
                        const QString& nameBegins) {
    const QString name = "COALESCE(" + p + ".LastName, '')";
    return "SELECT * FROM (SELECT " + QString(kLineColumns) + ", " + name + " AS LastName, " +
           "COALESCE(" + p + ".FirstName, '') AS FirstName, COALESCE(" + p +
           ".MiddleName, '') AS MiddleName, " + p + ".LastNameKey AS NameKey FROM " +
           linesOfEachPatient(backendKind, patients, p) + " WHERE " +
           QString(nameBegins).replace("{P}", p) + " ORDER BY " + p + ".LastNameKey, " + name +
           ", COALESCE(" + p + ".FirstName, ''), COALESCE(" + p + ".MiddleName, ''), " +
           newestFirst("l") + " LIMIT " + QString::number(kSearchLimit) + ") " + p + "Lines";
}

Result linesByLastName(ProcedureContext& ctx, const QString& section, const QString& text) {
    QVariantMap params{{"section", section}};
    const QString nameBegins = keyBeginsWith("{P}.LastNameKey", "name", text, params);
    const QString kind = ctx.backend().kind();
    // Each file's walk stops at the limit; the two are merged, and the lines
    // listed get their exam's name.
    return ctx.query(
        "SELECT x.HospNum, x.IdNum, x.LastName, x.FirstName, x.MiddleName, x.RevenueID, "
        "x.ItemID, COALESCE(e.OtherRevenue, x.ItemID), x.Quantity, x.Amount, x.Printed, "
        "x.RequestNum FROM (" +
            linesOfPatients(kind, "PATIENT_DATA.tbMaster", "m", nameBegins) + " UNION ALL " +
            linesOfPatients(kind, "PATIENT_DATA.tbCashPatient", "w", nameBegins) +
            " ORDER BY 13, 10, 11, 12, 9 DESC, 2, 8, 4 LIMIT " + QString::number(kSearchLimit) +
            ") x LEFT JOIN BUILD_FILE.tbCoOtherRevenue e ON e.OtherRevenueID = x.ItemID "
            "ORDER BY x.NameKey, x.LastName, x.FirstName, x.MiddleName, " +
            newestFirst("x"),
        params);
}

// A quantity as the list shows it: its digits without trailing zeros.
QString quantityText(const QVariant& value) {
    if (value.isNull())
        return {};
    QString text = QString::number(value.toDouble(), 'f', 2);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QString amountText(const QVariant& value) {
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'f', 2);
}

// The request lines of the outpatient department for a section: category,
// section (the lines' revenue code) and search text. Category "0" lists every
// line not yet printed and the printed ones last requested, newest first (the
// text is not used); "1" the lines of the patients whose last name begins with
// the text, "2" those whose admission number begins with it, "3" those whose
// hospital number begins with it, printed or not. At most kSearchLimit lines
// (and kPrintedListed printed ones in the full list). Every value is text,
// never null, under the names the window reads.
Result spRadio_OPDRequestPrinting(ProcedureContext& ctx, const Arguments& args) {
    const QString category = args.trimmed(0);
    const QString section = args.trimmed(1);
    const QString text = args.trimmed(2);
    Result found;
    if (category == "0")
        found = everyLine(ctx, section);
    else if (category == "1")
        found = linesByLastName(ctx, section, text);
    else if (category == "2")
        found = linesByNumber(ctx, section, "IdNum", text);
    else if (category == "3")
        found = linesByNumber(ctx, section, "HospNum", text);
    else
        ctx.raise("The search category '" + args.text(0) +
                  "' is not known; it is 0 (every line), 1 (last name), 2 (admission number) or "
                  "3 (hospital number).");

    Result out;
    out.columns =
        QStringList{"Hosp. No.",   "Adm. No.", "Patient Name", "RevenueID", "Item Code",
                    "Description", "Quantity", "Amount",       "Printed",   "Request Num"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows)
        out.rows << Row{row[0].toString(),    row[1].toString(),  listedPatientName(row, 2),
                        row[5].toString(),    row[6].toString(),  row[7].toString(),
                        quantityText(row[8]), amountText(row[9]), row[10].toString().trimmed(),
                        row[11].toString()};
    return out;
}

} // namespace

void addOpdRequestProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY",
                  "spRadio_OPDRequestPrinting",
                  {3},
                  spRadio_OPDRequestPrinting,
                  Access::ReadsOnly});
}

} // namespace server
