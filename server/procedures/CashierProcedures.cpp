#include "server/Backend.h"
#include "server/Decimal.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/AssessedItems.h"
#include "server/procedures/ProcedureValues.h"
#include "server/procedures/StoredTime.h"
#include "server/procedures/TextSearch.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

// The cashier's side: walk-in registration, communications, billed patients.

namespace server {

namespace {

QVariant nullNumber() {
    return QVariant(QMetaType::fromType<int>());
}

// A text value as typed, blanks around it dropped; its length is checked
// against its column when it is stored.
QVariant typedText(const Arguments& args, int i, bool emptyIsNull = false) {
    const QString value = args.trimmed(i);
    if (value.isEmpty() && emptyIsNull)
        return nullText();
    return value;
}

// A birth date as the walk-in window sends it: month/day/year with a
// four-digit year ("12/31/2000", "1/2/2000").
QDate birthDate(const QString& text) {
    static const QRegularExpression form(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)");
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

// Registers a walk-in patient: number, last, first and middle name, house or
// street, barangay, town code, birth date (mm/dd/yyyy), civil status code,
// age, sex. A number that is already registered is refused, never overwritten.
Result spRadio_AddCashPatient(ProcedureContext& ctx, const Arguments& args) {
    const QString number = args.trimmed(0);
    if (number.isEmpty())
        ctx.raise("A walk-in patient cannot be registered without a walk-in number.");

    QVariant birth = nullText();
    if (!args.trimmed(7).isEmpty()) {
        const QDate date = birthDate(args.trimmed(7));
        if (!date.isValid())
            ctx.raise("The birth date '" + args.trimmed(7) + "' is not a date written mm/dd/yyyy.");
        // A birth date to come would be registered with a negative age.
        if (date > QDate::fromString(ctx.now().left(10), "yyyy-MM-dd"))
            ctx.raise("The birth date '" + args.trimmed(7) + "' is later than today.");
        birth = Backend::timestampText(QDateTime(date, QTime(0, 0)));
    }

    QVariant age = nullNumber();
    if (!args.trimmed(9).isEmpty()) {
        const std::optional<double> years = parseDecimal(args.trimmed(9));
        if (!years || *years != std::floor(*years) || *years < 0)
            ctx.raise("The age '" + args.trimmed(9) + "' is not a whole number of years.");
        age = *years; // its range is checked against the column
    }

    const QVariantMap values{
        {"hosp", number},
        {"last", typedText(args, 1)},
        {"first", typedText(args, 2)},
        {"middle", typedText(args, 3)},
        {"house", typedText(args, 4)},
        {"barangay", typedText(args, 5)},
        // No town picked: no address to look up.
        {"zip", typedText(args, 6, true)},
        {"birth", birth},
        {"civil", typedText(args, 8)},
        {"age", age},
        {"sex", typedText(args, 10)},
        {"now", ctx.now()},
    };

    const QVariant taken =
        ctx.scalar("SELECT COUNT(*) FROM PATIENT_DATA.tbCashPatient WHERE HospNum = :hosp",
                   {{"hosp", number}});
    if (taken.toInt() > 0)
        ctx.raise("The walk-in number '" + number + "' is already registered.");

    ctx.exec("INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
             "HouseStreet, Barangay, ZipCode, BirthDate, CivilStatus, Age, Sex, RegisterDate) "
             "VALUES (:hosp, :last, :first, :middle, :house, :barangay, :zip, :birth, :civil, "
             ":age, :sex, :now)",
             values);
    return {};
}

// The lines still waiting for the section: paid (a receipt number) and their
// item not used yet. Partial indexes hold exactly these lines, one by
// department and one by requesting section, so the list never reads the
// history of used items.
const char* const kWaitingLine =
    "a.ORNumber IS NOT NULL AND a.ORNumber <> '' AND COALESCE(a.ItemUsed, '') <> 'Y'";

// The cashier's communications to the section: the paid lines of the
// section's assessments whose item the section has not used yet. The
// section's lines are its exams (department "MM") and the items it assessed
// for another department, its doctors' fees above all (requesting section
// "MM"). Kind "0" finds patients whose name begins with the text, kind "1"
// receipts whose number begins with it; an empty text lists them all. Newest
// payment first, at most kSearchLimit lines. Every value is text, never null.
Result spMammo_Communication(ProcedureContext& ctx, const Arguments& args) {
    const QString kind = args.trimmed(0);
    const QString text = args.trimmed(1);
    QString match;
    if (kind == "0")
        match = "UPPER(COALESCE(a.PatientName, '')) LIKE :text ESCAPE '\\'";
    else if (kind == "1")
        match = "UPPER(a.ORNumber) LIKE :text ESCAPE '\\'";
    else
        ctx.raise("The search kind '" + kind + "' is not known; it is 0 (patient) or 1 (OR #).");

    // One branch per partial index; a line of the section's own department
    // is listed by the first only.
    const QString lines =
        "SELECT a.ORNumber, COALESCE(a.PatientName, '') AS PatientName, " +
        QString(kAssessedItemName) +
        " AS Exam, a.PaidDate, COALESCE(a.PaidDate, a.AssessDate) AS ListedDate, a.ItemID "
        "FROM BILLING.tbCashAssessment a " +
        kAssessedItemCatalogue + " WHERE " + QString(kWaitingLine) + " AND " + match + " AND ";
    const Result found = ctx.query(lines + "a.RevenueID = 'MM' UNION ALL " + lines +
                                       "a.RequestingSection = 'MM' AND a.RevenueID <> 'MM' "
                                       "ORDER BY 5 DESC, 1 DESC, 6 LIMIT " +
                                       QString::number(kSearchLimit),
                                   {{"text", likeStartOf(text)}});

    Result out;
    out.columns = QStringList{"OR #", "Patient", "Exam", "Date"};
    out.rows.reserve(found.rows.size());
    for (const Row& row : found.rows) {
        out.rows << Row{row[0].toString(), row[1].toString(), row[2].toString(),
                        listedDate(StoredTime::of(row[3]).date)};
    }
    return out;
}

// Where the billed-patient search finds accounts: admissions and visits,
// each under an alias of its own and with its own names for the columns
// listed, and the flag of a patient who has billed accounts there.
struct BilledAccounts {
    QString table;
    QString alias;
    QString room;
    QString admitted;
    QString released;
    QString patientType;
    QString roomClass;
    QString joins;
    QString flag;
};

const BilledAccounts kAdmissions{"PATIENT_DATA.tbPatient",
                                 "p",
                                 "p.RoomID",
                                 "p.AdmissionDate",
                                 "p.DischargeDate",
                                 "I",
                                 "r.RoomClassID",
                                 "LEFT JOIN BUILD_FILE.tbcoroom r ON r.RoomID = p.RoomID ",
                                 "m.HasBilledAdmission"};
const BilledAccounts kVisits{
    "PATIENT_DATA.tbOutPatient", "o", "'OPD'", "o.AdmDate", "o.DcrDate", "O", "''", "",
    "m.HasBilledVisit"};

// The columns of the billed-patient list that an account gives, as
// expressions: over the account's own row, or over the row of a subquery
// that has already named them.
struct AccountColumns {
    QString hospNum, idNum, room, admitted, released, age, patientType, roomClass, billed,
        accountNum, company, medicare;
};

AccountColumns columnsOf(const BilledAccounts& accounts) {
    const QString v = accounts.alias + ".";
    return {v + "HospNum",
            v + "IDNum",
            "COALESCE(" + accounts.room + ", '')",
            accounts.admitted,
            accounts.released,
            v + "Age",
            "'" + accounts.patientType + "'",
            accounts.roomClass,
            v + "BillingDate",
            v + "AccountNum",
            v + "Company",
            v + "MedicareType"};
}

AccountColumns namedColumnsOf(const QString& alias) {
    const QString a = alias + ".";
    return {a + "HospNum",     a + "IdNum",      a + "RoomID",      a + "AdmDate",
            a + "DcrDate",     a + "Age",        a + "PatientType", a + "RoomClassID",
            a + "BillingDate", a + "AccountNum", a + "Company",     a + "MedicareType"};
}

// An account's columns under the names the list gives them.
QString accountSelect(const AccountColumns& c) {
    return QString("%1 AS HospNum, %2 AS IdNum, %3 AS RoomID, %4 AS AdmDate, %5 AS DcrDate, "
                   "%6 AS Age, %7 AS PatientType, %8 AS RoomClassID, %9 AS BillingDate, ")
               .arg(c.hospNum, c.idNum, c.room, c.admitted, c.released, c.age, c.patientType,
                    c.roomClass, c.billed) +
           QString("%1 AS AccountNum, %2 AS Company, %3 AS MedicareType")
               .arg(c.accountNum, c.company, c.medicare);
}

// The names of the list's columns, in order. They end with the search key of
// the last name, which orders the list and is not shown.
const QStringList kListed{"HospNum",    "IdNum",       "LastName",     "FirstName",   "MiddleName",
                          "RoomID",     "AdmDate",     "DcrDate",      "Sex",         "Age",
                          "BirthDate",  "CivilStatus", "HouseStreet",  "Barangay",    "ZipCode",
                          "Town",       "Province",    "PatientType",  "RoomClassID", "BillingDate",
                          "AccountNum", "Company",     "MedicareType", "NameKey"};

// EXPRESSIONS, one for each column of kListed, under the list's names.
QString listSelect(const QStringList& expressions) {
    QStringList named;
    for (qsizetype i = 0; i < kListed.size(); ++i)
        named << expressions.at(i) + " AS " + kListed[i];
    return named.join(", ");
}

// The list's columns over an account, its patient m and the patient's town t.
QString listColumns(const AccountColumns& c) {
    return listSelect({c.hospNum,
                       c.idNum,
                       "COALESCE(m.LastName, '')",
                       "COALESCE(m.FirstName, '')",
                       "COALESCE(m.MiddleName, '')",
                       c.room,
                       c.admitted,
                       c.released,
                       "m.Sex",
                       "COALESCE(" + c.age + ", m.Age)",
                       "m.BirthDate",
                       "m.CivilStatus",
                       "m.HouseStreet",
                       "m.Barangay",
                       "m.ZipCode",
                       "t.Town",
                       "t.Province",
                       c.patientType,
                       c.roomClass,
                       c.billed,
                       c.accountNum,
                       c.company,
                       c.medicare,
                       "m.LastNameKey"});
}

const char* const kPatientTown = "LEFT JOIN BUILD_FILE.tbCoAddress t ON t.ZipCode = m.ZipCode ";

// One branch of the billed-patient search: the billed accounts whose patient
// or number matches CONDITION.
QString billedBranch(const BilledAccounts& accounts, const QString& condition) {
    const QString v = accounts.alias;
    return "SELECT " + listColumns(columnsOf(accounts)) + " FROM " + accounts.table + " " + v +
           " JOIN PATIENT_DATA.tbMaster m ON m.HospNum = " + v + ".HospNum " + accounts.joins +
           kPatientTown + "WHERE " + v + ".BillingDate IS NOT NULL AND " + condition;
}

// The billed accounts of the patients whose name matches CONDITION, as the
// shared server reads them fastest: down the name index of the patients
// flagged as having billed accounts, in list order, each patient's
// admissions and visits found by their patient index where the patient's
// flag says there are some, stopping at the limit. Its planner would
// otherwise join every patient of a common surname with every billed account
// first. The room's class is looked up for the rows listed only, in one
// hash of the rooms.
QString billedByNameInOrder(const QString& condition, const QString& order) {
    const auto accountsOfPatient = [](BilledAccounts accounts) {
        const QString v = accounts.alias;
        if (!accounts.joins.isEmpty())
            accounts.roomClass = "NULL";
        return "SELECT " + accountSelect(columnsOf(accounts)) + " FROM " + accounts.table + " " +
               v + " WHERE " + accounts.flag + " = 1 AND " + v + ".HospNum = m.HospNum AND " + v +
               ".BillingDate IS NOT NULL";
    };
    QStringList listed;
    for (const QString& name : kListed)
        listed << (name == "RoomClassID" ? "COALESCE(x.RoomClassID, r.RoomClassID)" : "x." + name);
    return "SELECT " + listSelect(listed) + " FROM (SELECT " + listColumns(namedColumnsOf("a")) +
           " FROM PATIENT_DATA.tbMaster m CROSS JOIN LATERAL (" + accountsOfPatient(kAdmissions) +
           " UNION ALL " + accountsOfPatient(kVisits) + ") a " + kPatientTown + "WHERE " +
           condition + " AND (" + kAdmissions.flag + " = 1 OR " + kVisits.flag + " = 1)" + order +
           ") x LEFT JOIN BUILD_FILE.tbcoroom r ON r.RoomID = x.RoomID AND x.PatientType = 'I'";
}

// Patients whose hospital account is billed (a billing date is set), over
// admissions and outpatient visits: those whose last name begins with the
// text, and the admission or visit of exactly that number; at most
// kSearchLimit of them, in name order. The first eight columns are what the
// list shows; the rest describe the patient further.
Result spGlobal_BilledPatients(ProcedureContext& ctx, const Arguments& args) {
    const QString text = args.trimmed(0);
    QVariantMap params{{"id", text}};
    const QString nameBegins = keyBeginsWith("m.LastNameKey", "last", text, params);
    // The patients with billed admissions, or visits, are flagged, and the
    // name index of the flagged patients walks only them.
    const auto byName = [&nameBegins](const BilledAccounts& accounts) {
        return nameBegins + " AND " + accounts.flag + " = 1";
    };
    // Each branch is served by an index: the name's by the patients' name
    // index, the number's by the key of the admission or visit. A number
    // that is also the start of the patient's name is listed once.
    const auto byNumber = [&byName](const BilledAccounts& accounts) {
        return accounts.alias + ".IDNum = :id AND NOT (" + byName(accounts) + ")";
    };
    const QString order = " ORDER BY 24, 3, 4, 5, 7 DESC, 2 LIMIT " + QString::number(kSearchLimit);
    const QString byNumbers = billedBranch(kAdmissions, byNumber(kAdmissions)) + " UNION ALL " +
                              billedBranch(kVisits, byNumber(kVisits));
    // The embedded engine walks the name index in order by itself and has no
    // LATERAL.
    const QString byNames = ctx.backend().kind() == "postgresql"
                                ? billedByNameInOrder(nameBegins, order)
                                : billedBranch(kAdmissions, byName(kAdmissions)) + " UNION ALL " +
                                      billedBranch(kVisits, byName(kVisits));
    Result found = ctx.query(byNames + " UNION ALL " + byNumbers + order, params);

    // Dates as the list shows them, the same on both backends; the search
    // key is left out.
    const int birthDate = found.columnIndex("BirthDate");
    const QList<int> times{found.columnIndex("AdmDate"), found.columnIndex("DcrDate"),
                           found.columnIndex("BillingDate")};
    Result out = std::move(found);
    out.columns.removeLast();
    for (Row& row : out.rows) {
        row.removeLast();
        row[birthDate] = listedDate(StoredTime::of(row[birthDate]).date);
        for (int i : times)
            row[i] = listedDateTime(StoredTime::of(row[i]));
    }
    return out;
}

} // namespace

void addCashierProcedures(ProcedureRegistry& registry) {
    registry.add({"RADIOLOGY", "spRadio_AddCashPatient", {11}, spRadio_AddCashPatient});
    registry.add(
        {"RADIOLOGY", "spMammo_Communication", {2}, spMammo_Communication, Access::ReadsOnly});
    registry.add(
        {"LABORATORY", "spGlobal_BilledPatients", {1}, spGlobal_BilledPatients, Access::ReadsOnly});
}

} // namespace server
