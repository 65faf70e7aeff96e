/*
 * Checks the bulk loader that fills backend tables in one pass. Rows are added to a BulkTable
 * obtained per table; finish() completes the fill, and leaving the scope without it abandons the
 * fill. The tests cover values surviving unchanged, indexes and triggers standing again afterwards
 * with trigger-kept columns derived for the filled rows, the embedded engine's file settings and
 * transaction depth returning to what they were, and refused rows naming their table. They run on
 * SQLite or PostgreSQL, as testsupport::testBackend() reports, and skip the checks that only one
 * of the two allows.
 */
#include "server/Backend.h"
#include "server/BulkLoader.h"
#include "server/Error.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using testsupport::TestDatabase;

namespace {

// Opens the test database as it already stands rather than creating one.
std::unique_ptr<server::Backend> openBackend(const TestDatabase& db) {
    return server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
}

bool onSqlite() {
    return testsupport::testBackend() == "sqlite";
}

// Every index of the logical databases, as the database itself lists them.
QStringList indexNames(server::Backend& backend) {
    QStringList names;
    for (const QString& database : server::logicalDatabases()) {
        // SQLite lists each attached database's indexes in that database's sqlite_master, while
        // PostgreSQL lists them in pg_indexes under a lower-cased schema name. Names are
        // lower-cased and sorted so lists taken before and after compare equal.
        const QString sql =
            onSqlite() ? "SELECT name FROM " + database + ".sqlite_master WHERE type = 'index'"
                       : "SELECT indexname FROM pg_indexes WHERE schemaname = '" +
                             database.toLower() + "'";
        for (const server::Row& row : backend.query(sql).rows)
            names << database + "." + row[0].toString().toLower();
    }
    names.sort();
    return names;
}

// The settings the embedded server runs every file with.
QStringList fileSettings(server::Backend& backend) {
    QStringList settings;
    for (const QString& database : QStringList{"main"} + server::logicalDatabases())
        for (const char* pragma : {"journal_mode", "synchronous", "cache_size"})
            settings << database + "." + QString(pragma) + "=" +
                            backend.scalar("PRAGMA " + database + "." + QString(pragma)).toString();
    return settings;
}

// Five columns of REPORTS.tbChargeSlip, the last an integer, for tests that only need some table
// to write to.
const QStringList kDumpColumns{"UserID", "RefNum", "Description", "Remarks", "LineNo"};

} // namespace

class tst_BulkLoader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void valuesArriveAsWritten_data();
    void valuesArriveAsWritten();
    void indexesStandAfterTheFill();
    void triggersStandAndTheirColumnsAreDerived();
    void embeddedFilesRunAsBeforeAfterTheFill_data();
    void embeddedFilesRunAsBeforeAfterTheFill();
    void unfinishedFillIsRolledBack();
    void refusedRowsNameTheirTable();
};

// Each text holds characters that a delimited or escaped row format would have to carry through
// untouched. The last case is the empty string, which must not arrive as null.
void tst_BulkLoader::valuesArriveAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "O'BRIEN";
    QTest::newRow("tab") << "A\tB";
    QTest::newRow("line break") << "FIRST\nSECOND\r\nTHIRD";
    QTest::newRow("backslashes") << "C:\\FILMS\\ \\N \\\\";
    QTest::newRow("letters beyond ASCII") << "PEÑAFLOR Ü €";
    QTest::newRow("empty, not null") << "";
}

void tst_BulkLoader::valuesArriveAsWritten() {
    QFETCH(QString, text);
    TestDatabase db;
    auto backend = openBackend(db);
    // Kept in a local so the views passed to add point at bytes that are still alive.
    const QByteArray utf8 = text.toUtf8();
    {
        auto loader = server::BulkLoader::open(*backend);
        server::BulkTable& dump = loader->table("REPORTS.tbChargeSlip", kDumpColumns);
        // RefNum and Description both get the text, Remarks gets the null marker, and LineNo gets
        // a negative integer.
        dump.add({std::string_view("10021"), std::string_view(utf8.constData(), utf8.size()),
                  std::string_view(utf8.constData(), utf8.size()), server::kBulkNull, qint64(-7)});
        QCOMPARE(dump.rows(), qint64(1));
        // The loader is dropped at the end of the block, after finish, before anything is read
        // back.
        loader->finish();
    }
    const server::Result read =
        backend->query("SELECT RefNum, Description, Remarks, LineNo FROM REPORTS.tbChargeSlip");
    QCOMPARE(read.rows.size(), 1);
    const server::Row& row = read.rows.first();
    // The empty case passes only if it reads back as an empty string that is not null.
    QCOMPARE(row[0].toString(), text);
    QVERIFY(!row[0].isNull());
    QCOMPARE(row[1].toString(), text);
    // kBulkNull arrives as a real null, not as text.
    QVERIFY(row[2].isNull());
    QCOMPARE(row[3].toLongLong(), qint64(-7));
}

void tst_BulkLoader::indexesStandAfterTheFill() {
    TestDatabase db;
    auto backend = openBackend(db);
    const QStringList before = indexNames(*backend);
    // The index must exist before the fill, so the comparison afterwards shows it survived.
    QVERIFY(before.contains("PATIENT_DATA.ix_tbmaster_name"));
    {
        auto loader = server::BulkLoader::open(*backend);
        server::BulkTable& patients =
            loader->table("PATIENT_DATA.tbMaster", {"HospNum", "LastName", "FirstName"});
        // Fifty patients with HospNum 100 to 149; odd i gives SANTOS and even i gives REYES, 25 of
        // each.
        for (qint64 i = 0; i < 50; ++i)
            patients.add({std::to_string(100 + i), std::string_view(i % 2 ? "SANTOS" : "REYES"),
                          std::string_view("ANA")});
        loader->finish();
    }
    // The same set of index names stands after the fill.
    QCOMPARE(indexNames(*backend), before);
    // The rebuilt index holds the rows written while it was set aside.
    QCOMPARE(backend
                 ->scalar("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE LastName = "
                          "'SANTOS'")
                 .toInt(),
             25);
}

// The triggers are set aside while the rows go in; what they keep is derived
// for the rows of the fill, and they keep it again afterwards.
void tst_BulkLoader::triggersStandAndTheirColumnsAreDerived() {
    TestDatabase db;
    auto backend = openBackend(db);
    // Reads the three derived flags of each patient, ordered by HospNum.
    const auto flags = [&backend] {
        return testsupport::rowTexts(backend->query(
            "SELECT HospNum, HasBilledAdmission, HasBilledVisit, HasOutpatientVisit FROM "
            "PATIENT_DATA.tbMaster ORDER BY HospNum"));
    };
    {
        auto loader = server::BulkLoader::open(*backend);
        server::BulkTable& patients =
            loader->table("PATIENT_DATA.tbMaster", {"HospNum", "LastName"});
        // Three patients: H1 then gets an admission with a billing date, H2 an outpatient visit,
        // and H3 nothing.
        for (const char* hospNum : {"H1", "H2", "H3"})
            patients.add({std::string_view(hospNum), std::string_view("SANTOS")});
        loader
            ->table("PATIENT_DATA.tbPatient", {"IDNum", "HospNum", "AdmissionDate", "BillingDate"})
            .add({std::string_view("A1"), std::string_view("H1"),
                  std::string_view("2026-01-05 08:00:00"),
                  std::string_view("2026-01-09 10:00:00")});
        loader->table("PATIENT_DATA.tbOutPatient", {"IDNum", "HospNum", "AdmDate"})
            .add({std::string_view("V1"), std::string_view("H2"),
                  std::string_view("2026-01-05 08:00:00")});
        loader->finish();
    }
    // H1 is marked as having a billed admission and H2 an outpatient visit. HasBilledVisit stays 0
    // for H2 because the visit was given no billing date.
    QCOMPARE(flags(), QStringList({"H1|1|0|0", "H2|0|0|1", "H3|0|0|0"}));
    // An ordinary insert after the fill goes through the trigger again and turns H3's outpatient
    // flag on.
    backend->exec("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
                  "('V2', 'H3', '2026-01-06 08:00:00')");
    QCOMPARE(flags(), QStringList({"H1|1|0|0", "H2|0|0|1", "H3|0|0|1"}));
}

void tst_BulkLoader::embeddedFilesRunAsBeforeAfterTheFill_data() {
    // 'finished' calls finish(); 'abandoned' lets the loader go out of scope without it. Both must
    // leave the files as they were.
    QTest::addColumn<bool>("finished");
    QTest::newRow("finished") << true;
    QTest::newRow("abandoned") << false;
}

// The fill writes without a journal; left so, a later crash of the program
// would corrupt the section's data.
void tst_BulkLoader::embeddedFilesRunAsBeforeAfterTheFill() {
    if (!onSqlite())
        QSKIP("The embedded server's files only");
    QFETCH(bool, finished);
    TestDatabase db;
    auto backend = openBackend(db);
    const QStringList before = fileSettings(*backend);
    QVERIFY(before.contains("RADIOLOGY.journal_mode=delete"));
    {
        auto loader = server::BulkLoader::open(*backend);
        // While the loader is open, the RADIOLOGY file runs with its journal off.
        QVERIFY(fileSettings(*backend).contains("RADIOLOGY.journal_mode=off"));
        loader->table("REPORTS.tbChargeSlip", kDumpColumns)
            .add({std::string_view("10021"), server::kBulkNull, server::kBulkNull,
                  server::kBulkNull, qint64(1)});
        if (finished)
            loader->finish();
    }
    // Whether finished or abandoned, the settings are back and no transaction is left open.
    QCOMPARE(fileSettings(*backend), before);
    QCOMPARE(backend->transactionDepth(), 0);
}

void tst_BulkLoader::unfinishedFillIsRolledBack() {
    if (onSqlite())
        QSKIP("Written without a journal, an embedded fill cannot be rolled back");
    TestDatabase db;
    auto backend = openBackend(db);
    const QStringList indexes = indexNames(*backend);
    {
        auto loader = server::BulkLoader::open(*backend);
        server::BulkTable& dump = loader->table("REPORTS.tbChargeSlip", kDumpColumns);
        dump.add({std::string_view("10021"), server::kBulkNull, server::kBulkNull,
                  server::kBulkNull, qint64(1)});
        // The rows are sent but finish is never called, so dropping the loader at the end of the
        // block must undo them.
        loader->send();
    }
    // Nothing of the fill remains, and the indexes set aside for it stand again.
    QCOMPARE(backend->scalar("SELECT COUNT(*) FROM REPORTS.tbChargeSlip").toInt(), 0);
    QCOMPARE(indexNames(*backend), indexes);
}

void tst_BulkLoader::refusedRowsNameTheirTable() {
    TestDatabase db;
    auto backend = openBackend(db);
    // One loader serves both checks, so the first refused row must leave the table usable for the
    // second.
    auto loader = server::BulkLoader::open(*backend);
    server::BulkTable& films = loader->table("RADIOLOGY.tbmammofilm", {"code", "description"});

    // One value for two columns is refused by add itself, and the message gives the table and both
    // counts.
    const auto wrongCount =
        testsupport::caught<server::Error>([&] { films.add({std::string_view("01")}); });
    QVERIFY(wrongCount);
    QCOMPARE(wrongCount->description(),
             QString("A row of RADIOLOGY.tbmammofilm has 1 values for its 2 columns."));

    // A second row under the same key is refused, on SQLite at once, on
    // PostgreSQL when its batch is sent.
    const auto twice = testsupport::caught<server::Error>([&] {
        // finish() sits inside the same lambda, so the duplicate is caught whichever backend
        // reports it.
        films.add({std::string_view("01"), std::string_view("18 X 24 CM")});
        films.add({std::string_view("01"), std::string_view("24 X 30 CM")});
        loader->finish();
    });
    QVERIFY(twice);
    QVERIFY2(twice->description().contains("RADIOLOGY.tbmammofilm"),
             qPrintable(twice->description()));
}

// QTEST_GUILESS_MAIN uses a QCoreApplication, since no widgets are involved.
QTEST_GUILESS_MAIN(tst_BulkLoader)
#include "tst_bulkloader.moc"
