#include "server/Backend.h"
#include "server/ProcedureRegistry.h"
#include "server/procedures/RequestLines.h"
#include "server/procedures/SectionCharges.h"
#include "server/procedures/StoredTime.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

// The rows of the section's period reports (the "Reports" menu). Each report
// definition calls one of these with the dates it was given, which arrive as
// the range window writes them (mm/dd/yyyy) or as the report engine writes a
// date field (yyyy-mm-dd); the period runs from the start of the first day to
// the end of the last. Every procedure reads its table through the index on
// the date it lists by and looks each line's patient, exam and people up by
// their keys. Counts and sums are made by the database; the report lays them
// out.

namespace server {

namespace {

// Lines of a listing report at most: a year of a busy hospital's audit fits;
// a longer period is refused rather than filling the workstation's memory.
constexpr int kLineLimit = 500000;

// The patient kinds the reports count apart: admitted patients ("I"),
// outpatients charged on their visit ("O"), and patients who paid at the
// cashier ("C": the receipt "OR…" stands for the charge slip). Over the
// request lines as "r".
const char* const kPatientKind = "CASE WHEN r.PatientType = 'I' THEN 'I' "
                                 "WHEN r.RefNum LIKE 'OR%' THEN 'C' ELSE 'O' END";

// The patient of a line, of the master file or a walk-in, by hospital number.
QString patientJoins(const QString& hospNum) {
    return " LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = " + hospNum +
           " LEFT JOIN PATIENT_DATA.tbCashPatient w ON w.HospNum = " + hospNum;
}
const char* const kPatientNames = "COALESCE(m.LastName, w.LastName), COALESCE(m.FirstName, "
                                  "w.FirstName), COALESCE(m.MiddleName, w.MiddleName)";

QDate periodDay(const ProcedureContext& ctx, const QString& text, const QString& what) {
    const QString written = text.trimmed();
    QDate day = QDate::fromString(written, "M/d/yyyy");
    if (!day.isValid())
        day = QDate::fromString(written, "yyyy-MM-dd");
    if (!day.isValid())
        ctx.raise("The " + what + " '" + written +
                  "' of the report is not a date written mm/dd/yyyy.");
    return day;
}

// The period of the two dates at FIRST, as the bound values :from and :until.
struct Period {
    QVariantMap params;
    bool empty = false; // the end before the start
};

Period periodOf(const ProcedureContext& ctx, const Arguments& args, int first) {
    const QDate start = periodDay(ctx, args.text(first), "start date");
    const QDate end = periodDay(ctx, args.text(first + 1), "end date");
    return {{{"from", Backend::timestampText(start.startOfDay())},
             {"until", Backend::timestampText(end.addDays(1).startOfDay())}},
            start > end};
}

QString limited(const QString& sql) {
    return sql + " LIMIT " + QString::number(kLineLimit + 1);
}

void refuseBeyondLimit(const ProcedureContext& ctx, qsizetype lines, const QString& report) {
    if (lines > kLineLimit)
        ctx.raise(QString("The %1 of this period holds more than %2 lines; choose a shorter "
                          "period.")
                      .arg(report)
                      .arg(kLineLimit));
}

// An amount a line has none of (a charge's reversal, a cancelled line's
// amount): printed as nothing, added as nothing.
const QVariant kNone = QVariant(QMetaType::fromType<double>());

// Money as the reports add it: the stored amount to the cent.
double money(const QVariant& amount) {
    return double(centsOf(amount)) / 100.0;
}

QVariant dateTimeOf(const QVariant& stored) {
    const StoredTime t = StoredTime::of(stored);
    return t.isValid() ? QVariant(t.dateTime()) : QVariant();
}

// "LAST, FIRST" of a user or a doctor.
QString personName(const QVariant& last, const QVariant& first) {
    const QString l = last.toString().trimmed();
    const QString f = first.toString().trimmed();
    return f.isEmpty() ? l : l + ", " + f;
}

QString kindName(const QString& kind) {
    return kind == "I" ? QString("IN") : kind == "C" ? QString("CASH") : QString("OUT");
}

// Counts and amounts of the three patient kinds, and their total.
struct KindFigures {
    std::array<qint64, 3> count{};
    std::array<double, 3> amount{};

    static int index(const QString& kind) { return kind == "I" ? 0 : kind == "O" ? 1 : 2; }
    void add(const QString& kind, const QVariant& n, const QVariant& sum) {
        count[size_t(index(kind))] += n.toLongLong();
        amount[size_t(index(kind))] += money(sum);
    }
    // In, out, cash and total: count and amount each.
    Row row() const {
        Row r;
        for (size_t i = 0; i < 3; ++i)
            r << count[i] << money(amount[i]);
        r << count[0] + count[1] + count[2] << money(amount[0] + amount[1] + amount[2]);
        return r;
    }
};
const QStringList kKindFigureColumns{"InCount",   "InAmount",   "OutCount",   "OutAmount",
                                     "CashCount", "CashAmount", "TotalCount", "TotalAmount"};

// ---- Audit -------------------------------------------------------------

struct AuditLine {
    QDateTime at;
    Row row;
};

// Every charge the section posted on an account (its exams, and the doctors'
// fees it charged), every reversal of one (a negative amount), and every item
// of the section paid at the cashier, from the start date to the end date,
// in the order they happened: section, start, end. Fourteen columns:
// TransDate, Kind ("CHARGE", "REVERSAL", "PAID"), RefNum (the slip, or the
// receipt of a paid item), PatientName, HospNum, IdNum, PatientType (I, O; C
// for a paid item), ItemID, Exam, Charge, Reversal (as a positive amount),
// Paid (each empty where the line has none), UserID, UserName. Charges are read through their
// date's index, paid items through the day they were paid.
Result spMammo_AuditReport(ProcedureContext& ctx, const Arguments& args) {
    Period period = periodOf(ctx, args, 1);
    Result out;
    out.columns = {"TransDate", "Kind", "RefNum", "PatientName", "HospNum", "IdNum",  "PatientType",
                   "ItemID",    "Exam", "Charge", "Reversal",    "Paid",    "UserID", "UserName"};
    if (period.empty)
        return out;
    period.params.insert("section", args.trimmed(0));
    const ItemDescription charged = itemDescription("c.ItemID", "c.RevenueID = 'MD'");
    const Result charges =
        ctx.query(limited("SELECT c.ChargeDate, c.RefNum, " + QString(kPatientNames) +
                          ", c.HospNum, c.IdNum, c.PatientType, c.ItemID, " + charged.expression +
                          ", c.Amount, c.UserID, u.LastName, u.FirstName "
                          "FROM BILLING.tbPatientCharge c" +
                          patientJoins("c.HospNum") + " " + charged.joins +
                          " LEFT JOIN PASSWORD.tbPasswordMain u ON u.EmployeeID = c.UserID "
                          "WHERE c.ChargeDate >= :from AND c.ChargeDate < :until "
                          "AND (c.RevenueID = :section OR c.RequestingSection = :section) "
                          "ORDER BY c.ChargeDate, c.id"),
                  period.params);
    refuseBeyondLimit(ctx, charges.rows.size(), "audit");
    const ItemDescription paidItem = itemDescription("a.ItemID", "a.RevenueID = 'MD'");
    const Result paid = ctx.query(
        limited("SELECT a.PaidDate, a.ORNumber, a.PatientName, a.HospNum, a.IdNum, a.ItemID, " +
                paidItem.expression +
                ", a.Amount, a.UserID, u.LastName, u.FirstName "
                "FROM BILLING.tbCashAssessment a" +
                " " + paidItem.joins +
                " LEFT JOIN PASSWORD.tbPasswordMain u ON u.EmployeeID = a.UserID "
                // The day paid leads to the lines; the section's own items
                // and the fees it assessed are picked from the index's
                // entries, never looked up by section over every date.
                "WHERE a.PaidDate >= :from AND a.PaidDate < :until "
                "AND (COALESCE(a.RevenueID, '') = :section "
                "OR COALESCE(a.RequestingSection, '') = :section) "
                "AND COALESCE(a.ORNumber, '') <> '' "
                "ORDER BY a.PaidDate, a.ORNumber, a.RefNum, a.ItemID"),
        period.params);
    refuseBeyondLimit(ctx, charges.rows.size() + paid.rows.size(), "audit");

    std::vector<AuditLine> lines;
    lines.reserve(size_t(charges.rows.size() + paid.rows.size()));
    for (const Row& r : charges.rows) {
        const double amount = money(r[10]);
        const bool reversal = amount < 0;
        const QVariant at = dateTimeOf(r[0]);
        lines.push_back(
            {at.toDateTime(),
             {at, reversal ? "REVERSAL" : "CHARGE", r[1].toString(), listedPatientName(r, 2),
              r[5].toString(), r[6].toString(), r[7].toString(), r[8].toString(), r[9].toString(),
              reversal ? kNone : QVariant(amount), reversal ? QVariant(-amount) : kNone, kNone,
              r[11].toString(), personName(r[12], r[13])}});
    }
    for (const Row& r : paid.rows) {
        const QVariant at = dateTimeOf(r[0]);
        lines.push_back({at.toDateTime(),
                         {at, "PAID", r[1].toString(), r[2].toString().trimmed(), r[3].toString(),
                          r[4].toString(), "C", r[5].toString(), r[6].toString(), kNone, kNone,
                          money(r[7]), r[8].toString(), personName(r[9], r[10])}});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const AuditLine& a, const AuditLine& b) { return a.at < b.at; });
    out.rows.reserve(qsizetype(lines.size()));
    for (AuditLine& line : lines)
        out.rows << std::move(line.row);
    return out;
}

// ---- Transactions per patient --------------------------------------------

struct PatientLine {
    QString name;
    QString hospNum;
    QDateTime at;
    QString requestNum;
    Row row;
};

// The section's request lines from the start date to the end date, patient
// by patient (in name order, each patient's lines in the order requested):
// start, end. Columns: PatientName, HospNum, IdNum, PatientType (IN, OUT,
// CASH), RequestDate, RequestNum, RefNum, Exam, Amount (empty for a cancelled
// line), Cancelled (a cancelled line's amount, else empty), Status ("CANCELLED",
// "WITH RESULT" or ""), FirstOfPatient (1 on a patient's first line, else 0,
// so that a sum of it counts the patients).
Result spMammo_TransactionReport(ProcedureContext& ctx, const Arguments& args) {
    const Period period = periodOf(ctx, args, 0);
    Result out;
    out.columns = {"PatientName", "HospNum",    "IdNum",  "PatientType",
                   "RequestDate", "RequestNum", "RefNum", "Exam",
                   "Amount",      "Cancelled",  "Status", "FirstOfPatient"};
    if (period.empty)
        return out;
    const ItemDescription exam = itemDescription("r.ItemID", "r.ChargeType = 'P'");
    const Result found =
        ctx.query(limited("SELECT " + QString(kPatientNames) + ", r.HospNum, r.IdNum, " +
                          kPatientKind + ", r.RequestDate, r.RequestNum, r.RefNum, " +
                          exam.expression + ", r.Amount, r.Status FROM RADIOLOGY.tbMammoMaster r" +
                          patientJoins("r.HospNum") + " " + exam.joins +
                          " WHERE r.RequestDate >= :from AND r.RequestDate < :until "
                          "ORDER BY r.RequestDate, r.RequestNum"),
                  period.params);
    refuseBeyondLimit(ctx, found.rows.size(), "transactions report");
    std::vector<PatientLine> lines;
    lines.reserve(size_t(found.rows.size()));
    for (const Row& r : found.rows) {
        const QString status = r[11].toString().trimmed();
        const bool cancelled = status == "R";
        const double amount = money(r[10]);
        const QVariant at = dateTimeOf(r[6]);
        const QString name = listedPatientName(r, 0);
        lines.push_back(
            {name,
             r[3].toString(),
             at.toDateTime(),
             r[7].toString(),
             {name, r[3].toString(), r[4].toString(), kindName(r[5].toString()), at,
              r[7].toString(), r[8].toString(), r[9].toString(),
              cancelled ? kNone : QVariant(amount), cancelled ? QVariant(amount) : kNone,
              cancelled       ? "CANCELLED"
              : status == "Z" ? "WITH RESULT"
                              : "",
              0}});
    }
    // Sorted here, by code point, so that both backends list the same order
    // whatever their collation.
    std::stable_sort(lines.begin(), lines.end(), [](const PatientLine& a, const PatientLine& b) {
        if (const int c = a.name.compare(b.name); c != 0)
            return c < 0;
        if (const int c = a.hospNum.compare(b.hospNum); c != 0)
            return c < 0;
        return a.at < b.at;
    });
    out.rows.reserve(qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        Row& row = lines[i].row;
        row.last() = i == 0 || lines[i - 1].hospNum != lines[i].hospNum ? 1 : 0;
        out.rows << std::move(row);
    }
    return out;
}

// ---- Statistics per exam ---------------------------------------------------

// The section's exams from the start date to the end date, one row per exam
// in name order, with how many were requested and their amount for admitted
// patients, outpatients and cash patients, and in all: start, end. Cancelled
// requests and doctors' fees are not counted. Columns: ItemID, Exam and the
// kind figures (InCount, InAmount, … TotalAmount).
Result spMammo_StatisticalReport(ProcedureContext& ctx, const Arguments& args) {
    const Period period = periodOf(ctx, args, 0);
    Result out;
    out.columns = QStringList{"ItemID", "Exam"} + kKindFigureColumns;
    if (period.empty)
        return out;
    const Result found =
        ctx.query("SELECT r.ItemID, MAX(o.OtherRevenue), " + QString(kPatientKind) +
                      ", COUNT(*), SUM(r.Amount) FROM RADIOLOGY.tbMammoMaster r "
                      "LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID "
                      "WHERE r.RequestDate >= :from AND r.RequestDate < :until "
                      "AND r.ChargeType = 'D' AND r.Status <> 'R' GROUP BY r.ItemID, " +
                      kPatientKind,
                  period.params);
    std::map<QString, QPair<QString, KindFigures>> exams; // by code
    for (const Row& r : found.rows) {
        auto& exam = exams[r[0].toString()];
        exam.first = r[1].isNull() ? r[0].toString() : r[1].toString();
        exam.second.add(r[2].toString(), r[3], r[4]);
    }
    std::vector<std::pair<QString, QPair<QString, KindFigures>>> sorted(exams.begin(), exams.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    for (const auto& [code, exam] : sorted)
        out.rows << Row{code, exam.first} + exam.second.row();
    return out;
}

// ---- Logbook -----------------------------------------------------------

// The exams of admitted patients (type "I") or of outpatients ("O", cash
// patients among them) from the start date to the end date, in the order
// requested, with their result: type, start, end. Cancelled requests and
// doctors' fees are not listed. Columns: RequestDate, RequestNum,
// PatientName, HospNum, IdNum, RoomID, Exam, RefNum, ResultDate (empty while
// not read), Radiologist ("LAST, FIRST"), Revised ("Y" when the result has
// a second version).
Result spMammo_LogBook(ProcedureContext& ctx, const Arguments& args) {
    const QString type = args.trimmed(0);
    if (type != "I" && type != "O")
        ctx.raise("The logbook is of inpatients (I) or outpatients (O), not '" + type + "'.");
    Period period = periodOf(ctx, args, 1);
    Result out;
    out.columns = {"RequestDate", "RequestNum", "PatientName", "HospNum",     "IdNum",  "RoomID",
                   "Exam",        "RefNum",     "ResultDate",  "Radiologist", "Revised"};
    if (period.empty)
        return out;
    period.params.insert("type", type);
    const Result found = ctx.query(
        limited("SELECT r.RequestDate, r.RequestNum, " + QString(kPatientNames) +
                ", r.HospNum, r.IdNum, r.RoomID, COALESCE(o.OtherRevenue, r.ItemID), r.RefNum, "
                "s.ResultDate, g.LastName, g.FirstName, "
                // Looked up line by line through its key: a join would let
                // the planner read every second version.
                "CASE WHEN r.Status = 'Z' THEN (SELECT h.Version FROM "
                "RADIOLOGY.tbMammoResultHistory h WHERE h.RequestNum = r.RequestNum AND "
                "h.Version = 2) END "
                "FROM RADIOLOGY.tbMammoMaster r" +
                patientJoins("r.HospNum") +
                " LEFT JOIN BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID "
                "LEFT JOIN RADIOLOGY.tbMammoResult s ON s.RequestNum = r.RequestNum "
                "LEFT JOIN BUILD_FILE.tbCoDoctor g ON g.DoctorID = s.RadiologistID "
                "WHERE r.RequestDate >= :from AND r.RequestDate < :until "
                "AND r.PatientType = :type AND r.ChargeType = 'D' AND r.Status <> 'R' "
                "ORDER BY r.RequestDate, r.RequestNum"),
        period.params);
    refuseBeyondLimit(ctx, found.rows.size(), "logbook");
    out.rows.reserve(found.rows.size());
    for (const Row& r : found.rows)
        out.rows << Row{dateTimeOf(r[0]),         r[1].toString(),          listedPatientName(r, 2),
                        r[5].toString(),          r[6].toString(),          r[7].toString(),
                        r[8].toString(),          r[9].toString(),          dateTimeOf(r[10]),
                        personName(r[11], r[12]), r[13].isNull() ? "" : "Y"};
    return out;
}

// ---- Monthly report ----------------------------------------------------

// The section's exams day by day from the start date to the end date, one
// row per day that has any: start, end. Columns: Day, the kind figures of
// the exams that stand (InCount, InAmount, … TotalAmount), and
// CancelledCount, CancelledAmount of those cancelled. Doctors' fees are not
// counted.
Result spMammo_MonthlyReport(ProcedureContext& ctx, const Arguments& args) {
    const Period period = periodOf(ctx, args, 0);
    Result out;
    out.columns =
        QStringList{"Day"} + kKindFigureColumns + QStringList{"CancelledCount", "CancelledAmount"};
    if (period.empty)
        return out;
    const QString day = ctx.backend().dateOf("r.RequestDate");
    const QString cancelled = "CASE WHEN r.Status = 'R' THEN 1 ELSE 0 END";
    const Result found = ctx.query(
        "SELECT " + day + ", " + kPatientKind + ", " + cancelled +
            ", COUNT(*), SUM(r.Amount) FROM RADIOLOGY.tbMammoMaster r "
            "WHERE r.RequestDate >= :from AND r.RequestDate < :until AND r.ChargeType = 'D' "
            "GROUP BY " +
            day + ", " + kPatientKind + ", " + cancelled,
        period.params);
    struct Day {
        KindFigures standing;
        qint64 cancelledCount = 0;
        double cancelledAmount = 0;
    };
    std::map<QDate, Day> days;
    for (const Row& r : found.rows) {
        Day& d = days[StoredTime::of(r[0]).date];
        if (r[2].toInt() == 1) {
            d.cancelledCount += r[3].toLongLong();
            d.cancelledAmount += money(r[4]);
        } else {
            d.standing.add(r[1].toString(), r[3], r[4]);
        }
    }
    for (const auto& [date, d] : days)
        out.rows << Row{date} + d.standing.row() + Row{d.cancelledCount, money(d.cancelledAmount)};
    return out;
}

// ---- Films -------------------------------------------------------------

// The films used from the start date to the end date (by the day the exam
// was requested), per film size, day and technologist: start, end. A
// request's counts Film1 … Film7 are of the film sizes in code order.
// Columns: SizeCode, Size (its description), Day, TechCode, Technologist
// ("LAST, FIRST"; "(not recorded)" when the request has none), Exams (the
// requests that used the size), Films; in size, day and technologist order.
Result spMammo_FilmConsumption(ProcedureContext& ctx, const Arguments& args) {
    const Period period = periodOf(ctx, args, 0);
    Result out;
    out.columns = {"SizeCode", "Size", "Day", "TechCode", "Technologist", "Exams", "Films"};
    if (period.empty)
        return out;
    const Result sizes =
        ctx.query("SELECT code, description FROM RADIOLOGY.tbmammofilm ORDER BY code LIMIT 7");
    const QString day = ctx.backend().dateOf("q.RequestDate");
    QStringList sums;
    for (int i = 1; i <= 7; ++i)
        sums << QString("SUM(CASE WHEN r.Film%1 > 0 THEN 1 ELSE 0 END), SUM(COALESCE(r.Film%1, "
                        "0))")
                    .arg(i);
    const Result found = ctx.query(
        "SELECT " + day + ", COALESCE(q.RadTech, ''), MAX(u.LastName), MAX(u.FirstName), " +
            sums.join(", ") +
            " FROM RADIOLOGY.tbMammoMaster q "
            "JOIN RADIOLOGY.tbMammoResult r ON r.RequestNum = q.RequestNum "
            "LEFT JOIN PASSWORD.tbPasswordMain u ON u.EmployeeID = q.RadTech "
            "WHERE q.RequestDate >= :from AND q.RequestDate < :until "
            "GROUP BY " +
            day + ", COALESCE(q.RadTech, '')",
        period.params);
    struct Use {
        QDate day;
        QString tech;
        QString name;
        qint64 exams;
        qint64 films;
    };
    for (int size = 0; size < sizes.rows.size(); ++size) {
        std::vector<Use> uses;
        for (const Row& r : found.rows) {
            const qint64 films = r[5 + 2 * size].toLongLong();
            if (films <= 0)
                continue;
            const QString tech = r[1].toString().trimmed();
            const QString name = personName(r[2], r[3]);
            uses.push_back({StoredTime::of(r[0]).date, tech,
                            tech.isEmpty()   ? QString("(not recorded)")
                            : name.isEmpty() ? tech
                                             : name,
                            r[4 + 2 * size].toLongLong(), films});
        }
        std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
            return a.day != b.day ? a.day < b.day : a.name < b.name;
        });
        for (const Use& u : uses)
            out.rows << Row{sizes.rows[size][0].toString(),
                            sizes.rows[size][1].toString(),
                            u.day,
                            u.tech,
                            u.name,
                            u.exams,
                            u.films};
    }
    return out;
}

// ---- Census ------------------------------------------------------------

// The section's patients day by day from the start date to the end date, one
// row per day that has any: start, end. Columns: Day, the patients (each
// counted once a day) admitted, outpatient, cash and in all (InPatients,
// OutPatients, CashPatients, TotalPatients), and their exams likewise
// (InExams, OutExams, CashExams, TotalExams). Cancelled requests and
// doctors' fees are not counted.
Result spMammo_CensusReport(ProcedureContext& ctx, const Arguments& args) {
    const Period period = periodOf(ctx, args, 0);
    Result out;
    out.columns = {"Day",     "InPatients", "OutPatients", "CashPatients", "TotalPatients",
                   "InExams", "OutExams",   "CashExams",   "TotalExams"};
    if (period.empty)
        return out;
    const QString day = ctx.backend().dateOf("r.RequestDate");
    const QString counted = " FROM RADIOLOGY.tbMammoMaster r "
                            "WHERE r.RequestDate >= :from AND r.RequestDate < :until "
                            "AND r.ChargeType = 'D' AND r.Status <> 'R' GROUP BY " +
                            day;
    const Result byKind =
        ctx.query("SELECT " + day + ", " + kPatientKind + ", COUNT(DISTINCT r.HospNum), COUNT(*)" +
                      counted + ", " + kPatientKind,
                  period.params);
    // A patient who came as two kinds in a day is one patient of the day.
    const Result inAll =
        ctx.query("SELECT " + day + ", COUNT(DISTINCT r.HospNum)" + counted, period.params);
    struct Day {
        std::array<qint64, 4> patients{};
        std::array<qint64, 4> exams{};
    };
    std::map<QDate, Day> days;
    for (const Row& r : byKind.rows) {
        Day& d = days[StoredTime::of(r[0]).date];
        const size_t kind = size_t(KindFigures::index(r[1].toString()));
        d.patients[kind] += r[2].toLongLong();
        d.exams[kind] += r[3].toLongLong();
        d.exams[3] += r[3].toLongLong();
    }
    for (const Row& r : inAll.rows)
        days[StoredTime::of(r[0]).date].patients[3] = r[1].toLongLong();
    for (const auto& [date, d] : days)
        out.rows << Row{date,       d.patients[0], d.patients[1], d.patients[2], d.patients[3],
                        d.exams[0], d.exams[1],    d.exams[2],    d.exams[3]};
    return out;
}

// The census by the part of the hospital the patients came from, day by
// day: admitted patients by their room's nursing station, then the
// outpatient department, then the cash patients: start, end. Columns:
// Section, Day, Patients (each counted once a day), Exams; in that order.
// Cancelled requests and doctors' fees are not counted.
Result spMammo_CensusPerSection(ProcedureContext& ctx, const Arguments& args) {
    const Period period = periodOf(ctx, args, 0);
    Result out;
    out.columns = {"Section", "Day", "Patients", "Exams"};
    if (period.empty)
        return out;
    const QString day = ctx.backend().dateOf("r.RequestDate");
    const QString station =
        "CASE WHEN r.PatientType = 'I' THEN COALESCE(s.Station, '') ELSE '' END";
    const Result found =
        ctx.query("SELECT " + day + ", " + kPatientKind + ", " + station +
                      ", COUNT(DISTINCT r.HospNum), COUNT(*) FROM RADIOLOGY.tbMammoMaster r "
                      "LEFT JOIN BUILD_FILE.tbcoroom s ON s.RoomID = r.RoomID "
                      "WHERE r.RequestDate >= :from AND r.RequestDate < :until "
                      "AND r.ChargeType = 'D' AND r.Status <> 'R' GROUP BY " +
                      day + ", " + kPatientKind + ", " + station,
                  period.params);
    struct Line {
        int order; // stations, then the outpatient department, then cash
        QString section;
        QDate day;
        qint64 patients;
        qint64 exams;
    };
    std::vector<Line> lines;
    for (const Row& r : found.rows) {
        const QString kind = r[1].toString();
        const QString stationName = r[2].toString().trimmed();
        const int order = kind == "I" ? 0 : kind == "O" ? 1 : 2;
        const QString section = kind == "O"             ? QString("OUTPATIENT DEPARTMENT")
                                : kind == "C"           ? QString("CASH PATIENTS")
                                : stationName.isEmpty() ? QString("WARDS (NO STATION)")
                                                        : stationName;
        lines.push_back(
            {order, section, StoredTime::of(r[0]).date, r[3].toLongLong(), r[4].toLongLong()});
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (const int c = a.section.compare(b.section); c != 0)
            return c < 0;
        return a.day < b.day;
    });
    for (const Line& l : lines)
        out.rows << Row{l.section, l.day, l.patients, l.exams};
    return out;
}

} // namespace

void addSectionReportProcedures(ProcedureRegistry& registry) {
    const auto add = [&registry](const char* name, int values, ProcedureBody body) {
        registry.add({"RADIOLOGY", name, {values}, std::move(body), Access::ReadsOnly});
    };
    add("spMammo_AuditReport", 3, spMammo_AuditReport);
    add("spMammo_TransactionReport", 2, spMammo_TransactionReport);
    add("spMammo_StatisticalReport", 2, spMammo_StatisticalReport);
    add("spMammo_LogBook", 3, spMammo_LogBook);
    add("spMammo_MonthlyReport", 2, spMammo_MonthlyReport);
    add("spMammo_FilmConsumption", 2, spMammo_FilmConsumption);
    add("spMammo_CensusReport", 2, spMammo_CensusReport);
    add("spMammo_CensusPerSection", 2, spMammo_CensusPerSection);
}

} // namespace server
