/*
 * Checks that the HasRevisedResult flag of each request in RADIOLOGY.tbMammoMaster agrees with the
 * rows of RADIOLOGY.tbMammoResultHistory. Each row of flagFollowsTheVersions seeds two requests,
 * applies its version changes in order, and only then opens the backend to read both flags.
 * flagsDerivedFromStoredVersions sets the flags wrong on purpose. It then runs the derive
 * statements of every migration whose description mentions a revised result, and expects the flags
 * to be recomputed.
 */
#include "server/Backend.h"
#include "server/Migrations.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// The status board shows a result revised since it was entered ("V") by a
// flag on its request. The flag must follow every change of the versions,
// whoever makes it, and a database upgraded with versions already stored
// must get it right.

namespace {

// flags() orders by RequestNum, so R1's flag always comes first in the pair and R2's second.
const char* const kRequests =
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, "
    "PatientType, ChargeType, RequestDate, Status) VALUES "
    "('R1', 'A1', 'H1', 'MM01', 1500, 'O', 'D', '2026-03-02 09:00:00', 'Z'), "
    "('R2', 'A1', 'H1', 'MM02', 1500, 'O', 'D', '2026-03-02 09:05:00', 'Z')";

// Only RequestNum and Version vary between rows, since every row shares one RecordedAt. For
// example, version("R1", 2) inserts ('R1', 2, ...).
QString version(const QString& request, int number) {
    return QString("INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, RecordedAt) "
                   "VALUES ('%1', %2, '2026-03-02 12:00:00')")
        .arg(request)
        .arg(number);
}

// "R1,R2": the two requests' flags.
QString flags(server::Backend& backend) {
    const server::Result r =
        backend.query("SELECT HasRevisedResult FROM RADIOLOGY.tbMammoMaster ORDER BY RequestNum");
    QStringList out;
    for (const server::Row& row : r.rows)
        out << row.value(0).toString();
    return out.join(',');
}

} // namespace

class tst_RevisedResults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void flagFollowsTheVersions_data() {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no result") << QStringList{} << "0,0";
        QTest::newRow("entered once") << QStringList{version("R1", 1)} << "0,0";
        QTest::newRow("revised") << QStringList{version("R1", 1), version("R1", 2)} << "1,0";
        QTest::newRow("revised twice")
            << QStringList{version("R1", 1), version("R1", 2), version("R1", 3)} << "1,0";
        QTest::newRow("the revision deleted")
            << QStringList{version("R1", 1), version("R1", 2),
                           "DELETE FROM RADIOLOGY.tbMammoResultHistory WHERE Version = 2"}
            << "0,0";
        // After the move, R1 keeps only version 1 while R2 holds versions 1 and 2, so the flags
        // swap to 0,1.
        QTest::newRow("a revision moved to the other request")
            << QStringList{version("R1", 1), version("R1", 2), version("R2", 1),
                           "UPDATE RADIOLOGY.tbMammoResultHistory SET RequestNum = 'R2' "
                           "WHERE RequestNum = 'R1' AND Version = 2"}
            << "0,1";
        // R2 ends with one version, renumbered to 1, and expects 0. A single stored version never
        // sets the flag.
        QTest::newRow("renumbered as the first")
            << QStringList{version("R2", 2),
                           "UPDATE RADIOLOGY.tbMammoResultHistory SET Version = 1"}
            << "0,0";
    }

    void flagFollowsTheVersions() {
        QFETCH(QStringList, changes);
        QFETCH(QString, expected);
        testsupport::TestDatabase db;
        db.load(kRequests);
        for (const QString& change : changes)
            db.load(change);
        auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
        QCOMPARE(flags(*backend), expected);
    }

    // The flags worked out again from the versions, as an upgrade and a
    // bulk load do: wrong ones put right both ways.
    void flagsDerivedFromStoredVersions() {
        testsupport::TestDatabase db;
        db.load(kRequests);
        db.load(version("R1", 1));
        db.load(version("R1", 2));
        auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
        // R1 has two versions and R2 has none, so this sets both flags opposite to the truth, and
        // a correct derivation must change both.
        backend->exec("UPDATE RADIOLOGY.tbMammoMaster SET HasRevisedResult = "
                      "CASE WHEN RequestNum = 'R1' THEN 0 ELSE 1 END");
        QCOMPARE(flags(*backend), QString("0,1"));
        bool derived = false;
        for (const server::Migration& migration : server::allMigrations()) {
            if (!migration.description.contains("revised result"))
                continue;
            for (const QString& statement : migration.derive)
                backend->exec(statement);
            derived = true;
        }
        // Fails when no migration matched, since the last comparison would then test nothing
        // derived.
        QVERIFY(derived);
        QCOMPARE(flags(*backend), QString("1,0"));
    }
};

QTEST_GUILESS_MAIN(tst_RevisedResults)
#include "tst_revisedresults.moc"
