/*
 * Checks the scale-data generator, which fills a new database with a chosen number of patients
 * over a number of years from a seed. initTestCase fills one database once with seed 7 and keeps a
 * backend on it. Most tests only read that shared database, while the determinism, counter and
 * tool tests fill their own. The checks cover that the same options reproduce the same digest,
 * that table sizes and shares follow the patient count, that surnames are skewed, that every
 * catalogued table has rows, that today has open work, that rows agree with one another, and that
 * procedures and counters work on the data. The command-line tool is also run, to see it refuses
 * both a second fill and bad options.
 */
#include "bench/scale/ScaleData.h"
#include "bench/scale/ScaleNames.h"
#include "server/Backend.h"
#include "server/ColumnCatalogue.h"
#include "server/Error.h"
#include "src/charges/WalkInNumber.h"
#include "src/data/Connection.h"
#include "src/data/StoredProcs.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/ToolRun.h"

#include <QCryptographicHash>
#include <QtTest>

#include <memory>

using testsupport::TestDatabase;

namespace {

// Small enough to fill in a moment, big enough for every kind of row.
constexpr qint64 kPatients = 2000;
const QDate kLastDay(2026, 3, 2);
// The data stands at eight in the morning of its last day.
const QString kDataNow = "2026-03-02 08:00:00";

// Every fill uses kPatients over two years. Only the seed and the last day vary, which is what
// sameOptionsSameData compares.
scale::ScaleOptions optionsOf(quint64 seed, const QDate& today = kLastDay) {
    scale::ScaleOptions options;
    options.patients = kPatients;
    options.years = 2;
    options.seed = seed;
    options.today = today;
    return options;
}

std::unique_ptr<server::Backend> openBackend(const TestDatabase& db) {
    return server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
}

// The backend lives only for the fill and is destroyed at the end of the statement, so callers
// open their own to read.
scale::ScaleSummary fill(const TestDatabase& db, const scale::ScaleOptions& options) {
    return scale::fillScaleData(*openBackend(db), options);
}

// Reads the first cell of the answer as a 64-bit number.
qint64 count(server::Backend& backend, const QString& sql) {
    return backend.scalar(sql).toLongLong();
}

// A digest of tables that hang on every family: the same rows in the same
// order give the same digest.
QByteArray digest(server::Backend& backend) {
    // Each probe orders by a key, so the row order, and with it the digest, does not depend on the
    // engine's scan order.
    const QStringList probes{
        "SELECT * FROM PATIENT_DATA.tbMaster ORDER BY HospNum",
        "SELECT * FROM PATIENT_DATA.tbPatient ORDER BY IDNum",
        "SELECT * FROM PATIENT_DATA.tbOutPatient ORDER BY IDNum",
        "SELECT * FROM RADIOLOGY.tbMammoMaster ORDER BY RequestNum",
        "SELECT * FROM RADIOLOGY.tbMammoResult ORDER BY RequestNum",
        "SELECT * FROM BILLING.tbPatientCharge ORDER BY id",
        "SELECT * FROM BILLING.tbCashAssessment ORDER BY RefNum, RevenueID, ItemID",
        "SELECT * FROM RADIOLOGY.tbNurseRequest ORDER BY IdNum, ItemID, RequestDate",
    };
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each probe's rows are joined with line breaks and fed in turn, so a change in any probed
    // table changes the result.
    for (const QString& probe : probes)
        hash.addData(testsupport::rowTexts(backend.query(probe)).join('\n').toUtf8());
    return hash.result();
}

} // namespace

class tst_ScaleData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOptionsSameData_data();
    void sameOptionsSameData();
    void sizesFollowThePatients();
    void surnamesAreSkewed();
    void everyTableHoldsRows();
    void todayHasWork_data();
    void todayHasWork();
    void rowsHangTogether_data();
    void rowsHangTogether();
    void proceduresAnswerOnTheData();
    void countersContinueAfterTheData();
    void toolFillsANewDatabaseOnly();
    void toolRefusesBadOptions_data();
    void toolRefusesBadOptions();

private:
    std::unique_ptr<TestDatabase> m_db; // filled once with seed 7, read by most tests
    std::unique_ptr<server::Backend> m_backend;
    // The summary of that fill, giving the most common surname and a name no patient's surname
    // begins with.
    scale::ScaleSummary m_summary;
};

void tst_ScaleData::initTestCase() {
    MAMMO_REQUIRE_TEST_BACKEND();
    m_db = std::make_unique<TestDatabase>();
    // The backend is opened after the fill, which opens and closes its own.
    m_summary = fill(*m_db, optionsOf(7));
    m_backend = openBackend(*m_db);
}

// Only the same seed and last day reproduce the digest; changing either must change it.
void tst_ScaleData::sameOptionsSameData_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same seed and sizes") << quint64(7) << kLastDay << true;
    QTest::newRow("another seed") << quint64(8) << kLastDay << false;
    QTest::newRow("another last day") << quint64(7) << kLastDay.addDays(1) << false;
}

void tst_ScaleData::sameOptionsSameData() {
    QFETCH(quint64, seed);
    QFETCH(QDate, lastDay);
    QFETCH(bool, same);
    TestDatabase other;
    fill(other, optionsOf(seed, lastDay));
    // Comparing the equality against the expected flag fails both when different options give
    // equal data and when equal options give different data.
    QCOMPARE(digest(*openBackend(other)) == digest(*m_backend), same);
}

void tst_ScaleData::sizesFollowThePatients() {
    server::Backend& db = *m_backend;
    QCOMPARE(count(db, "SELECT COUNT(*) FROM PATIENT_DATA.tbMaster"), kPatients);
    // With 2000 patients this means 300 admissions, 300 outpatient visits, 100 walk-ins, and 4000
    // requests, two per patient.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM PATIENT_DATA.tbPatient"), kPatients * 15 / 100);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient"), kPatients * 15 / 100);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM PATIENT_DATA.tbCashPatient"), kPatients * 5 / 100);
    const qint64 requests = count(db, "SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster");
    QCOMPARE(requests, kPatients * 2);

    // Admitted patients, outpatient visits and cash patients share the
    // requests 30 : 30 : 40.
    const auto share = [&](const QString& where) {
        return 100.0 *
               double(count(db, "SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster WHERE " + where)) /
               double(requests);
    };
    // Each share is rounded to a whole percent, so it must fall within half a point of 30, 30 and
    // 40. The kinds are told apart by PatientType I, an IdNum beginning OP, and a RefNum beginning
    // OR.
    QCOMPARE(qRound(share("PatientType = 'I'")), 30);
    QCOMPARE(qRound(share("IdNum LIKE 'OP%'")), 30);
    QCOMPARE(qRound(share("RefNum LIKE 'OR%'")), 40);
    // Most older requests are read; a few are cancelled.
    QVERIFY(share("Status = 'Z'") > 70);
    // The shares of cancelled requests and of ChargeType P are checked within bands rather than
    // exactly.
    QVERIFY(share("Status = 'R'") > 1 && share("Status = 'R'") < 8);
    QVERIFY(share("ChargeType = 'P'") > 2 && share("ChargeType = 'P'") < 10);
}

void tst_ScaleData::surnamesAreSkewed() {
    const server::Result byName =
        m_backend->query("SELECT LastName, COUNT(*) FROM PATIENT_DATA.tbMaster GROUP BY LastName "
                         "ORDER BY 2 DESC, 1");
    // Rows are sorted by count, highest first, then by name, so the first row is the most common
    // surname, with ties broken alphabetically.
    const QString common = byName.rows.first().at(0).toString();
    QCOMPARE(common, m_summary.commonSurname);
    // The summary, the first surname of the name list and the data all agree.
    QCOMPARE(common, QString::fromStdString(scale::ScaleNames::instance().surname(0)));
    QCOMPARE(common, common.toUpper());
    // The most common surname is borne by 2 % of the patients...
    const qint64 most = byName.rows.first().at(1).toLongLong();
    // 2 % of 2000 is 40, and up to 2 either way is allowed.
    QVERIFY2(qAbs(most - kPatients / 50) <= 2, qPrintable(QString::number(most)));
    // Strictly more than the runner-up, so first place is not shared.
    QVERIFY(byName.rows.at(1).at(1).toLongLong() < most);
    // ...and most surnames by one or two: a long tail of rare ones.
    const qint64 rare = std::count_if(byName.rows.cbegin(), byName.rows.cend(),
                                      [](const server::Row& row) { return row[1].toInt() <= 2; });
    // More than half of the distinct surnames have at most two bearers.
    QVERIFY2(rare * 2 > byName.rows.size(), qPrintable(QString::number(rare)));
    // No name begins with the text of a search that finds nobody.
    QCOMPARE(count(*m_backend, "SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE LastName LIKE '" +
                                   m_summary.noSuchName + "%'"),
             qint64(0));
}

void tst_ScaleData::everyTableHoldsRows() {
    QSet<QString> tables;
    // Each key is cut to its first two dot-separated parts, so each table enters the set once
    // however many columns it has.
    for (const QString& key : server::ColumnCatalogue::standard().columns().keys())
        tables.insert(key.section('.', 0, 1));
    // Guards against an empty catalogue letting the loop pass with nothing checked.
    QVERIFY(tables.size() > 20);
    // LIMIT 1 stops at the first row, which is enough to show the table is not empty.
    for (const QString& table : std::as_const(tables))
        QVERIFY2(!m_backend->query("SELECT 1 FROM " + table + " LIMIT 1").rows.isEmpty(),
                 qPrintable(table + " is empty"));
}

// Each query counts work still open at the data's now, and every count must find at least one row.
void tst_ScaleData::todayHasWork_data() {
    QTest::addColumn<QString>("sql");
    // Midnight of the last day, already quoted for the SQL.
    const QString today = "'2026-03-02 00:00:00'";
    QTest::newRow("today's outpatient visits, still open")
        << "SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient WHERE AdmDate >= " + today +
               " AND DcrDate IS NULL";
    QTest::newRow("patients in the hospital")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbPatient WHERE DischargeDate IS NULL AND "
                   "BillingDate IS NULL");
    QTest::newRow("pending nurse requests")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbNurseRequest WHERE RevenueID = 'MM' AND "
                   "Status = 'P'");
    QTest::newRow("unprinted clinic lines of the section")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbOPDCommunicationFile WHERE RevenueID = "
                   "'MM' AND Printed IS NULL");
    QTest::newRow("receipts waiting for the section")
        << "SELECT COUNT(*) FROM BILLING.tbCashAssessment WHERE PaidDate >= " + today +
               " AND ItemUsed IS NULL";
    QTest::newRow("discharge notices not cleared")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbDischargeNotice WHERE MMClearDate IS NULL");
    QTest::newRow("today's requests")
        << "SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster WHERE RequestDate >= " + today;
}

void tst_ScaleData::todayHasWork() {
    QFETCH(QString, sql);
    QVERIFY(count(*m_backend, sql) > 0);
}

void tst_ScaleData::rowsHangTogether_data() {
    QTest::addColumn<QString>("sql"); // counts the rows that break the rule
    // Count prefixes with a table alias, each completed below by the condition a breaking row
    // meets.
    const QString requests = "SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r WHERE ";
    const QString charges = "SELECT COUNT(*) FROM BILLING.tbPatientCharge c WHERE ";
    const QString receipts = "SELECT COUNT(*) FROM BILLING.tbCashAssessment a WHERE ";
    const QString results = "SELECT COUNT(*) FROM RADIOLOGY.tbMammoResult x WHERE ";
    const QString nurse = "SELECT COUNT(*) FROM RADIOLOGY.tbNurseRequest n WHERE ";
    const QString files = "SELECT COUNT(*) FROM RADIOLOGY.tbMammoFileNum f WHERE ";

    QTest::newRow("admissions of unknown patients")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbPatient p WHERE NOT EXISTS (SELECT 1 "
                   "FROM PATIENT_DATA.tbMaster m WHERE m.HospNum = p.HospNum)");
    QTest::newRow("visits of unknown patients")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient o WHERE NOT EXISTS (SELECT 1 "
                   "FROM PATIENT_DATA.tbMaster m WHERE m.HospNum = o.HospNum)");
    // A request must belong to one of four owners: an admission of type I; a visit of type O; a
    // walk-in whose HospNum equals the request's IdNum and HospNum; or a patient whose IdNum is T,
    // then the HospNum, then C.
    QTest::newRow("requests of no admission, visit, walk-in or patient")
        << requests + "NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient p WHERE p.IDNum = "
                      "r.IdNum AND p.HospNum = r.HospNum AND r.PatientType = 'I') AND NOT EXISTS "
                      "(SELECT 1 FROM PATIENT_DATA.tbOutPatient o WHERE o.IDNum = r.IdNum AND "
                      "o.HospNum = r.HospNum AND r.PatientType = 'O') AND NOT EXISTS (SELECT 1 "
                      "FROM PATIENT_DATA.tbCashPatient w WHERE w.HospNum = r.IdNum AND r.HospNum "
                      "= r.IdNum AND r.PatientType = 'O') AND NOT EXISTS (SELECT 1 FROM "
                      "PATIENT_DATA.tbMaster m WHERE m.HospNum = r.HospNum AND r.IdNum = 'T' || "
                      "r.HospNum || 'C' AND r.PatientType = 'O')";
    // COALESCE with the request's own date means an open stay, with a null discharge or billing
    // date, sets no upper bound.
    QTest::newRow("requests outside their stay")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r JOIN PATIENT_DATA.tbPatient p "
                   "ON p.IDNum = r.IdNum WHERE r.RequestDate < p.AdmissionDate OR r.RequestDate > "
                   "COALESCE(p.DischargeDate, r.RequestDate) OR r.RequestDate > "
                   "COALESCE(p.BillingDate, r.RequestDate)");
    QTest::newRow("requests outside their visit")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r JOIN PATIENT_DATA.tbOutPatient "
                   "o ON o.IDNum = r.IdNum WHERE r.RequestDate < o.AdmDate OR r.RequestDate > "
                   "COALESCE(o.DcrDate, r.RequestDate)");
    QTest::newRow("walk-in requests before the registration")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r JOIN PATIENT_DATA.tbCashPatient "
                   "w ON w.HospNum = r.IdNum WHERE r.RequestDate < w.RegisterDate");
    // Admission type '9' takes RateF, and otherwise the room class picks RateA to RateE. COALESCE
    // to -1 makes a class with no rate count as a break.
    QTest::newRow("inpatient exams not at the room class's rate")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r JOIN PATIENT_DATA.tbPatient p "
                   "ON p.IDNum = r.IdNum LEFT JOIN PATIENT_DATA.tbPatient2 t ON t.IDNum = p.IDNum "
                   "JOIN BUILD_FILE.tbcoroom m ON m.RoomID = p.RoomID JOIN "
                   "BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID WHERE "
                   "r.ChargeType = 'D' AND r.Amount <> COALESCE(CASE WHEN t.AdmissionTypeID = "
                   "'9' THEN o.RateF WHEN m.RoomClassID = 'A' THEN o.RateA WHEN m.RoomClassID = "
                   "'B' THEN o.RateB WHEN m.RoomClassID = 'C' THEN o.RateC WHEN m.RoomClassID = "
                   "'D' THEN o.RateD WHEN m.RoomClassID = 'E' THEN o.RateE END, -1)");
    // Walk-ins, whose IdNum begins W, pay RateG, and other outpatients pay RateA.
    QTest::newRow("outpatient and walk-in exams not at their rates")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r JOIN "
                   "BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID WHERE "
                   "r.PatientType = 'O' AND r.Amount <> CASE WHEN r.IdNum LIKE 'W%' THEN o.RateG "
                   "ELSE o.RateA END");
    // A RefNum matching C%E is a charge slip, and each such line needs a charge with the same
    // item, patient, amount and types.
    QTest::newRow("slip lines without their charge")
        << requests + "r.RefNum LIKE 'C%E' AND NOT EXISTS (SELECT 1 FROM BILLING.tbPatientCharge "
                      "c WHERE c.RefNum = r.RefNum AND c.ItemID = r.ItemID AND c.IdNum = r.IdNum "
                      "AND c.Amount = r.Amount AND c.PatientType = r.PatientType AND "
                      "c.ChargeType = r.ChargeType)";
    // Positive charges need their slip line. Negative ones are reversals, checked by the next two
    // rows.
    QTest::newRow("charges without their slip line")
        << charges + "c.Amount > 0 AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoMaster r WHERE "
                     "r.RefNum = c.RefNum AND r.ItemID = c.ItemID AND r.IdNum = c.IdNum AND "
                     "r.Amount = c.Amount)";
    // A cancelled slip line must have a charge of the negated amount.
    QTest::newRow("cancelled slip lines not reversed")
        << requests + "r.Status = 'R' AND r.RefNum LIKE 'C%E' AND NOT EXISTS (SELECT 1 FROM "
                      "BILLING.tbPatientCharge c WHERE c.RefNum = r.RefNum AND c.ItemID = "
                      "r.ItemID AND c.Amount = -r.Amount)";
    QTest::newRow("reversals of standing lines")
        << charges + "c.Amount < 0 AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoMaster r WHERE "
                     "r.RefNum = c.RefNum AND r.ItemID = c.ItemID AND r.Status = 'R' AND "
                     "r.Amount = -c.Amount)";
    // Every charge belongs to a charge slip, so paid items appear only through receipts.
    QTest::newRow("charges of paid items") << charges + "c.RefNum NOT LIKE 'C%E'";
    // The receipt must come before the request, and ItemUsed is 'Y' for a standing request and
    // empty for a cancelled one.
    QTest::newRow("paid requests without their receipt")
        << requests + "r.RefNum LIKE 'OR%' AND NOT EXISTS (SELECT 1 FROM BILLING.tbCashAssessment "
                      "a WHERE a.ORNumber = r.RefNum AND a.ItemID = r.ItemID AND a.IdNum = "
                      "r.IdNum AND a.HospNum = r.HospNum AND a.Amount = r.Amount AND a.PaidDate "
                      "< r.RequestDate AND a.ItemUsed = CASE WHEN r.Status = 'R' THEN '' ELSE "
                      "'Y' END)";
    QTest::newRow("used items without a standing request")
        << receipts + "a.ItemUsed = 'Y' AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoMaster r "
                      "WHERE r.RefNum = a.ORNumber AND r.ItemID = a.ItemID AND r.Status <> 'R')";
    // Compares two truth values, so a paid date without an OR number, or an OR number without a
    // paid date, counts as a break.
    QTest::newRow("paid items without a receipt")
        << receipts + "(a.PaidDate IS NULL) <> (a.ORNumber IS NULL)";
    // An OR number may cover only one assessment RefNum.
    QTest::newRow("receipts of more than one assessment")
        << QString("SELECT COUNT(*) FROM (SELECT ORNumber FROM BILLING.tbCashAssessment WHERE "
                   "ORNumber IS NOT NULL GROUP BY ORNumber HAVING COUNT(DISTINCT RefNum) > 1) x");
    // A result needs a request with status Z for the same patient and item, and the result must be
    // dated after that request.
    QTest::newRow("results of no read request")
        << results + "NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoMaster r WHERE r.RequestNum = "
                     "x.RequestNum AND r.Status = 'Z' AND r.IdNum = x.IdNum AND r.HospNum = "
                     "x.HospNum AND r.ItemID = x.ItemID AND x.ResultDate > r.RequestDate)";
    QTest::newRow("read requests without a result")
        << requests + "r.Status = 'Z' AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoResult x "
                      "WHERE x.RequestNum = r.RequestNum)";
    // A nurse request with status D needs a later request of the same item for the same patient.
    QTest::newRow("taken nurse requests without their request")
        << nurse + "n.Status = 'D' AND NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoMaster r WHERE "
                   "r.IdNum = n.IdNum AND r.ItemID = n.ItemID AND r.RequestDate > n.RequestDate)";
    QTest::newRow("nurse requests of unknown admissions")
        << nurse + "NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient p WHERE p.IDNum = n.IdNum "
                   "AND p.HospNum = n.HospNum)";
    // A pending request of a discharged or billed patient counts as a break.
    QTest::newRow("pending nurse requests of patients who left")
        << nurse + "n.Status = 'P' AND EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient p WHERE "
                   "p.IDNum = n.IdNum AND (p.DischargeDate IS NOT NULL OR p.BillingDate IS NOT "
                   "NULL))";
    QTest::newRow("discharge notices of unknown admissions")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbDischargeNotice d WHERE NOT EXISTS "
                   "(SELECT 1 FROM PATIENT_DATA.tbPatient p WHERE p.IDNum = d.IdNum AND "
                   "p.HospNum = d.HospNum)");
    QTest::newRow("clinic lines of unknown visits")
        << QString("SELECT COUNT(*) FROM PATIENT_DATA.tbOPDCommunicationFile l WHERE NOT EXISTS "
                   "(SELECT 1 FROM PATIENT_DATA.tbOutPatient o WHERE o.IDNum = l.IdNum AND "
                   "o.HospNum = l.HospNum AND o.AdmDate <= l.RequestDate)");
    // A file number needs a result whose item belongs to section 'H'.
    QTest::newRow("file numbers of holders without a filed result")
        << files + "NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoResult x JOIN "
                   "BUILD_FILE.tbCoOtherRevenue o ON o.OtherRevenueID = x.ItemID WHERE "
                   "x.HospNum = f.HospNum AND o.SectionID = 'H')";
    QTest::newRow("holders with two file numbers")
        << QString("SELECT COUNT(*) FROM (SELECT HospNum FROM RADIOLOGY.tbMammoFileNum GROUP BY "
                   "HospNum HAVING COUNT(*) > 1) x");
    // Nothing may be requested or cancelled at or after the data's now.
    QTest::newRow("requests after the data's now")
        << requests + "r.RequestDate >= '" + kDataNow + "' OR r.CancelDate >= '" + kDataNow + "'";
    QTest::newRow("results after the data's now") << results + "x.ResultDate >= '" + kDataNow + "'";
    // Within one IdNum, a higher request number never carries an earlier date.
    QTest::newRow("request numbers out of date order")
        << QString("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster r JOIN RADIOLOGY.tbMammoMaster "
                   "s ON s.RequestNum > r.RequestNum AND s.RequestDate < r.RequestDate AND "
                   "s.IdNum = r.IdNum");
}

void tst_ScaleData::rowsHangTogether() {
    QFETCH(QString, sql);
    // Every rule's count of breaking rows must be zero.
    QCOMPARE(count(*m_backend, sql), qint64(0));
}

void tst_ScaleData::proceduresAnswerOnTheData() {
    // A session on the shared database, for calling procedures as the program does, alongside
    // direct counts on the backend.
    auto session = m_db->open();
    const QString common = m_summary.commonSurname;
    const auto rows = [&](const QString& call) { return qint64(session->run(call).rows.size()); };
    const auto matching = [&](const QString& sql) {
        // %NAME% becomes the common surname followed by %, so the counts use the same prefix match
        // as the search.
        return count(*m_backend, QString(sql).replace("%NAME%", common + "%"));
    };

    // The search by the most common surname finds all who bear it (and
    // those whose surname begins with it), and nobody else.
    const server::Result found =
        session->run("RADIOLOGY..spGlobal_RegularPatients '0','0','" + common + "'");
    // Every LastName returned must begin with the surname.
    for (const QString& last : testsupport::rowTexts(found, {"LastName"}))
        QVERIFY2(last.startsWith(common), qPrintable(last));
    QCOMPARE(qint64(found.rows.size()),
             matching("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE LastName LIKE '%NAME%'"));
    // At least the 2 % who bear the surname exactly are found.
    QVERIFY(found.rows.size() >= kPatients / 50);
    QCOMPARE(rows("RADIOLOGY..spGlobal_RegularPatients '0','0','" + m_summary.noSuchName + "'"),
             qint64(0));

    // The billed-patient search answers with the billed admissions and
    // visits of those patients.
    QCOMPARE(rows("LABORATORY..spGlobal_BilledPatients '" + common + "'"),
             matching("SELECT COUNT(*) FROM PATIENT_DATA.tbPatient v JOIN PATIENT_DATA.tbMaster "
                      "m ON m.HospNum = v.HospNum WHERE v.BillingDate IS NOT NULL AND m.LastName "
                      "LIKE '%NAME%'") +
                 matching("SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient v JOIN "
                          "PATIENT_DATA.tbMaster m ON m.HospNum = v.HospNum WHERE v.BillingDate "
                          "IS NOT NULL AND m.LastName LIKE '%NAME%'"));
    // Must be non-zero, so the equality above cannot pass with both sides empty.
    QVERIFY(rows("LABORATORY..spGlobal_BilledPatients '" + common + "'") > 0);
    QVERIFY(rows("RADIOLOGY..spGlobal_Outpatient '0','" + common + "'") > 0);

    // The start-up checks and the cashier's list see today's work.
    const server::Result pending = session->run("RADIOLOGY..spRadio_CheckPending 'MM'");
    // The first cell of the pending check's answer equals the count of pending nurse requests.
    QCOMPARE(pending.rows.first().first().toLongLong(),
             count(*m_backend, "SELECT COUNT(*) FROM RADIOLOGY.tbNurseRequest WHERE Status = "
                               "'P'"));
    QVERIFY(rows("RADIOLOGY..spMammo_Communication '0',''") > 0);
}

void tst_ScaleData::countersContinueAfterTheData() {
    TestDatabase db;
    // A fresh fill with seed 11, so the request saved here leaves the shared database untouched.
    fill(db, optionsOf(11));
    auto backend = openBackend(db);
    // The highest of the numbers a query lists.
    const auto highest = [&](const QString& sql) {
        qint64 most = 0;
        // Each value goes through text to an integer, so zero padding or differing lengths do not
        // upset the maximum.
        for (const server::Row& row : backend->query(sql).rows)
            most = std::max(most, row[0].toString().toLongLong());
        return most;
    };
    data::Connection connection(db.open());

    // The next charge slip follows the last slip of the data.
    const qint64 lastSlip = highest(
        "SELECT DISTINCT SUBSTR(RefNum, 2, LENGTH(RefNum) - 2) FROM RADIOLOGY.tbMammoMaster "
        "WHERE RefNum LIKE 'C%E'");
    QVERIFY(lastSlip > 0);
    QCOMPARE(data::StoredProcs::NextChargeSlipNo(connection), QString("C%1E").arg(lastSlip + 1));

    // The next walk-in number is the first after the registered ones: the
    // counter stands at the last of them, so drawing skips none.
    const qint64 walkIns = count(*backend, "SELECT COUNT(*) FROM PATIENT_DATA.tbCashPatient");
    const QString next = QString("W%1").arg(walkIns + 1);
    // following() works from the stored counter and draw() from the database. Both must give W and
    // one more than the walk-in count, W101 for 100 walk-ins.
    QCOMPARE(charges::WalkInNumber::following(
                 backend->scalar("SELECT lastopd FROM PATIENT_DATA.tbLastWalkInNum").toString())
                 .text(),
             next);
    QCOMPARE(charges::WalkInNumber::draw(connection).text(), next);

    // A request saved now is numbered after every request of the data.
    const server::Row admission =
        backend
            ->query("SELECT IDNum, HospNum, RoomID FROM PATIENT_DATA.tbPatient WHERE "
                    "DischargeDate IS NULL ORDER BY IDNum LIMIT 1")
            .rows.first();
    const server::Result saved = connection.run(
        QString("RADIOLOGY..spMammo_SaveRequest '%1','%2','C1E','MM01','2400','','I','%3','D',"
                "'10021'")
            .arg(admission[0].toString(), admission[1].toString(), admission[2].toString()));
    // 4000 requests exist, so the new one is 4001, padded to eight digits as 00004001.
    QCOMPARE(saved.rows.first().first().toString(),
             QString("%1").arg(2 * kPatients + 1, 8, 10, QChar('0')));

    // The assessment and file numbers go on from the last ones given.
    QCOMPARE(backend->scalar("SELECT AssessmentNum FROM BILLING.tbAssessmentNum").toLongLong(),
             highest("SELECT SUBSTR(RefNum, 3) FROM BILLING.tbCashAssessment") + 1);
    // The assessment counter holds the next number to give, one past the highest RefNum from its
    // third character on. The file counter holds the last number given.
    QCOMPARE(backend
                 ->scalar("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE SectionCode = "
                          "'MM'")
                 .toLongLong(),
             highest("SELECT SUBSTR(FileNum, 4) FROM RADIOLOGY.tbMammoFileNum"));
}

void tst_ScaleData::toolFillsANewDatabaseOnly() {
    TestDatabase db;
    const testsupport::ToolRun first =
        testsupport::runTool({"scale", db.target(), "--patients", "300", "--seed", "3"});
    // The run succeeds, printing its summary on standard output and, on standard error, a line per
    // table with its rows and rate.
    QCOMPARE(first.status, 0);
    // Despite another seed and size, the printed surname matches the shared fill's, which the
    // surname test ties to the first surname of the name list.
    QVERIFY2(first.out.contains("Most common surname: " + m_summary.commonSurname),
             qPrintable(first.out));
    // A line per table with its rows and rate.
    QVERIFY2(
        first.err.contains(QRegularExpression(R"(PATIENT_DATA\.tbMaster +300 rows .* rows/s)")),
        qPrintable(first.err));

    const testsupport::ToolRun second =
        testsupport::runTool({"scale", db.target(), "--patients", "300", "--seed", "4"});
    // A second run on the same target fails with status 1 and leaves the 300 rows as they were.
    QCOMPARE(second.status, 1);
    QVERIFY2(second.err.contains("The database already holds patients; scale data goes only "
                                 "into a new database."),
             qPrintable(second.err));
    QCOMPARE(count(*openBackend(db), "SELECT COUNT(*) FROM PATIENT_DATA.tbMaster"), qint64(300));
}

// Each case gives options the tool must refuse, along with the start of its message.
void tst_ScaleData::toolRefusesBadOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    QTest::newRow("a word for a number")
        << QStringList{"--patients", "many"}
        << "The value of --patients, 'many', is not a whole number.";
    // Only the start of each range message is checked, leaving the upper limits open.
    QTest::newRow("too few patients")
        << QStringList{"--patients", "99"} << "The number of patients must lie between 100 and";
    QTest::newRow("no years") << QStringList{"--years", "0"} << "The years must lie between 1 and";
    QTest::newRow("a day that is no date")
        << QStringList{"--today", "2026-02-30"}
        << "The value of --today, '2026-02-30', is not a date yyyy-MM-dd.";
    QTest::newRow("an unknown option")
        << QStringList{"--size", "5"} << "The scale command has no option --size.";
    QTest::newRow("an option without its value")
        << QStringList{"--patients", "500", "--seed"} << "The option --seed needs a value.";
}

void tst_ScaleData::toolRefusesBadOptions() {
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    // The target lies in an empty temporary folder, and the tool must refuse before creating
    // anything there.
    const QTemporaryDir folder;
    const QString target = folder.filePath("never");
    const testsupport::ToolRun run = testsupport::runTool(QStringList{"scale", target} + options);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(target));
}

// QTEST_GUILESS_MAIN uses a QCoreApplication, since no widgets are involved.
QTEST_GUILESS_MAIN(tst_ScaleData)
#include "tst_scaledata.moc"
