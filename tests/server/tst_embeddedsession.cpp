/*
 * Tests EmbeddedSession, which runs call text and plain SQL on a Backend with a registry of
 * procedures; the test builds its own registry to watch dispatch, atomicity and transactions. One
 * session on one test database is opened in initTestCase and shared by every test function, and
 * init sets its default database back to RADIOLOGY before each one, since defaultDatabase changes
 * it. Each test writes to REPORTS.tbChargeSlip under its own user ID, so the counts from slipLines
 * in one test are not changed by rows another left behind. Further checks cover schema migrations,
 * an in-memory database and a database newer than the program.
 */
#include "server/Error.h"
#include "server/Migrations.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using testsupport::rowTexts;

namespace {

// Procedures of the test's own, to watch dispatch and atomicity.
server::ProcedureRegistry testRegistry() {
    // Each entry gives the database, the procedure name, the value counts it accepts, the body
    // and, for some, an access mode.
    server::ProcedureRegistry r;
    r.add({"RADIOLOGY",
           "spTest_Echo",
           {0, 1, 3},
           [](server::ProcedureContext&, const server::Arguments& args) {
               server::Result result;
               QStringList values;
               // Null values show as "<NULL>" and all values are joined with "|" into one row, so
               // 'O''Brien', NULL, '' echoes "O'Brien|<NULL>|".
               for (int i = 0; i < args.size(); ++i)
                   values << (args.isNull(i) ? QString("<NULL>") : args.text(i));
               result.columns << "Echo";
               result.rows << server::Row{values.join('|')};
               return result;
           }});
    r.add({"BILLING",
           "spTest_WriteThenFail",
           {1},
           [](server::ProcedureContext& ctx, const server::Arguments& args) -> server::Result {
               // The insert comes before the raise, so procedureIsAtomic can see that the failure
               // undoes work already done.
               ctx.exec("INSERT INTO REPORTS.tbChargeSlip (UserID, ItemID) VALUES (:u, 'X')",
                        {{"u", args.value(0)}});
               ctx.raise("The test procedure failed on purpose.");
           }});
    r.add({"BILLING",
           "spTest_Write",
           {1},
           [](server::ProcedureContext& ctx, const server::Arguments& args) {
               ctx.exec("INSERT INTO REPORTS.tbChargeSlip (UserID, ItemID) VALUES (:u, 'X')",
                        {{"u", args.value(0)}});
               return server::Result{};
           }});
    // A reading procedure that tries to write, and one that reads and tells
    // how deep in transactions it ran.
    r.add({"BILLING",
           "spTest_ReadThenWrite",
           {1},
           [](server::ProcedureContext& ctx, const server::Arguments& args) {
               // This body writes although the procedure is registered as ReadsOnly;
               // readingProcedureHasNoTransaction expects the write to be refused before it
               // reaches the backend.
               ctx.exec("INSERT INTO REPORTS.tbChargeSlip (UserID, ItemID) VALUES (:u, 'X')",
                        {{"u", args.value(0)}});
               return server::Result{};
           },
           server::Access::ReadsOnly});
    r.add({"BILLING",
           "spTest_Read",
           {1},
           [](server::ProcedureContext& ctx, const server::Arguments& args) {
               server::Result r = ctx.query(
                   "SELECT COUNT(*) AS n FROM REPORTS.tbChargeSlip WHERE UserID = :u",
                   {{"u", args.value(0)}});
               r.columns << "Depth";
               // The depth is added to the count's single row, so the result reads "n|Depth":
               // depth 0 outside any transaction and 1 inside the client's.
               r.rows[0] << ctx.backend().transactionDepth();
               return r;
           },
           server::Access::ReadsOnly});
    return r;
}

} // namespace

class tst_EmbeddedSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void dispatch_data();
    void dispatch();
    void dispatchErrors_data();
    void dispatchErrors();
    void procedureIsAtomic();
    void clientTransactionNestsProcedures();
    void readingProcedureHasNoTransaction();
    void defaultDatabase();
    void migrationsAreRecordedOnce();
    void inMemoryDatabase();
    void newerDatabaseIsRefused();

private:
    int slipLines(const QString& user);

    server::ProcedureRegistry m_registry = testRegistry();
    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<server::EmbeddedSession> m_session;
};

void tst_EmbeddedSession::initTestCase() {
    MAMMO_REQUIRE_TEST_BACKEND();
    m_db = std::make_unique<testsupport::TestDatabase>();
    // The session takes a Backend opened on the test database, which must already exist.
    m_session = std::make_unique<server::EmbeddedSession>(
        server::Backend::open(m_db->target(), server::Backend::Mode::OpenExisting), m_registry);
}

void tst_EmbeddedSession::cleanupTestCase() {
    // The session and its backend are dropped before the test database they use.
    m_session.reset();
    m_db.reset();
}

void tst_EmbeddedSession::init() {
    // m_session is null if initTestCase stopped before creating it.
    if (m_session)
        m_session->setDefaultDatabase("RADIOLOGY");
}

int tst_EmbeddedSession::slipLines(const QString& user) {
    // Runs a plain statement through the session, with the bracketed column name and the two-dot
    // database form, and reads the count from the first cell.
    return m_session
        ->run("select count(*) [n] from REPORTS..tbChargeSlip where UserID = '" + user + "'")
        .rows[0][0]
        .toInt();
}

void tst_EmbeddedSession::dispatch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("echo");
    // With no database named the call goes to RADIOLOGY, the default set in init, and no values
    // give an empty echo.
    QTest::newRow("default database, no values") << "spTest_Echo"
                                                 << "";
    QTest::newRow("any case, database named") << "radiology..SPTEST_ECHO 'a'"
                                              << "a";
    QTest::newRow("null and quotes") << "RAdiology..spTest_Echo'O''Brien', NULL ,''"
                                     << "O'Brien|<NULL>|";
    QTest::newRow("owner form") << "RADIOLOGY.dbo.spTest_Echo '1'"
                                << "1";
}

void tst_EmbeddedSession::dispatch() {
    QFETCH(QString, text);
    QFETCH(QString, echo);
    QCOMPARE(rowTexts(m_session->run(text)), QStringList{echo});
}

void tst_EmbeddedSession::dispatchErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // The message names the default database, showing the lookup took place in RADIOLOGY.
    QTest::newRow("unknown procedure")
        << "spMammo_Nothing '1'"
        << "Could not find stored procedure 'RADIOLOGY..spMammo_Nothing'";
    // spTest_WriteThenFail exists only in BILLING, so it is not found through the default
    // RADIOLOGY.
    QTest::newRow("procedure of another database") << "spTest_WriteThenFail 'a'"
                                                   << "'RADIOLOGY..spTest_WriteThenFail'";
    QTest::newRow("wrong number of values")
        << "spTest_Echo '1','2'"
        << "Procedure 'spTest_Echo' expects 0 or 1 or 3 value(s), but 2";
    // Counting from 1, "spTest_Echo" takes 11 characters and the blank one more, so the unclosed
    // quote is character 13.
    QTest::newRow("unclosed quote names the procedure")
        << "spTest_Echo 'abc"
        << "Unclosed quotation mark at character 13 in the call of "
           "procedure 'spTest_Echo'";
    QTest::newRow("empty") << "  "
                           << "empty";
}

void tst_EmbeddedSession::dispatchErrors() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const auto e = testsupport::caught<server::Error>([&] { m_session->run(text); });
    QVERIFY2(e, "the call was run");
    QVERIFY2(e->description().contains(problem), qPrintable(e->description()));
}

void tst_EmbeddedSession::procedureIsAtomic() {
    // The insert for U1 must be gone after the failure and no transaction left open.
    QVERIFY_THROWS_EXCEPTION(server::Error, m_session->run("BILLING..spTest_WriteThenFail 'U1'"));
    QCOMPARE(slipLines("U1"), 0);
    QCOMPARE(m_session->transactionDepth(), 0);
}

void tst_EmbeddedSession::clientTransactionNestsProcedures() {
    m_session->begin();
    m_session->run("BILLING..spTest_Write 'U2'");
    QVERIFY_THROWS_EXCEPTION(server::Error, m_session->run("BILLING..spTest_WriteThenFail 'U2'"));
    // The failed procedure undid only its own work.
    QCOMPARE(slipLines("U2"), 1);
    // The client's rollback also removes the row of the procedure that succeeded, showing it ran
    // inside the client's transaction.
    m_session->rollback();
    QCOMPARE(slipLines("U2"), 0);

    m_session->begin();
    m_session->run("BILLING..spTest_Write 'U3'");
    m_session->commit();
    QCOMPARE(slipLines("U3"), 1);
    QCOMPARE(m_session->transactionDepth(), 0);
}

void tst_EmbeddedSession::readingProcedureHasNoTransaction() {
    // Depth 0 shows that no transaction was opened around a ReadsOnly procedure.
    QCOMPARE(rowTexts(m_session->run("BILLING..spTest_Read 'U5'"), {"n", "Depth"}),
             QStringList{"0|0"});
    // Inside the client's transaction it reads within that one.
    m_session->begin();
    QCOMPARE(rowTexts(m_session->run("BILLING..spTest_Read 'U5'"), {"n", "Depth"}),
             QStringList{"0|1"});
    m_session->rollback();

    // Without a transaction to undo it, a write is refused before it runs.
    QStringList statements;
    // Every statement sent to the backend is recorded, so an empty list proves the insert was
    // refused before running, not run and rolled back.
    m_session->backend().setStatementObserver(
        [&statements](const QString& sql, const QVariantMap&) { statements << sql; });
    // The guard removes the observer even when a failed check returns early.
    const auto stopWatching =
        qScopeGuard([this] { m_session->backend().setStatementObserver({}); });
    const auto e = testsupport::caught<server::Error>(
        [&] { m_session->run("BILLING..spTest_ReadThenWrite 'U5'"); });
    QVERIFY2(e && e->description().contains("only reads"),
             e ? qPrintable(e->description()) : "the write was run");
    QVERIFY(statements.isEmpty());
    QCOMPARE(slipLines("U5"), 0);
    QCOMPARE(m_session->transactionDepth(), 0);
}

void tst_EmbeddedSession::defaultDatabase() {
    // The name is given in lower case and stored upper-cased.
    m_session->setDefaultDatabase("billing");
    QCOMPARE(m_session->defaultDatabase(), QString("BILLING"));
    m_session->run("spTest_Write 'U4'"); // found in BILLING now
    QCOMPARE(slipLines("U4"), 1);
    QVERIFY_THROWS_EXCEPTION(server::Error, m_session->setDefaultDatabase("NOWHERE"));
    QCOMPARE(m_session->defaultDatabase(), QString("BILLING"));
}

void tst_EmbeddedSession::migrationsAreRecordedOnce() {
    // A second Backend on the same file must show every migration recorded and migrate must report
    // 0, since there is nothing left to apply.
    auto backend = server::Backend::open(m_db->target(), server::Backend::Mode::OpenExisting);
    QCOMPARE(server::schemaVersion(*backend), int(server::allMigrations().size()));
    QCOMPARE(server::migrate(*backend), 0);
}

void tst_EmbeddedSession::inMemoryDatabase() {
    if (testsupport::testBackend() != "sqlite")
        QSKIP("the in-memory database is an embedded one");
    // CreateIfMissing builds the schema in the new database, so the update finds
    // RADIOLOGY..tbMammoSlip.
    auto memory = server::EmbeddedSession::open(":memory:", server::Backend::Mode::CreateIfMissing);
    memory->run("UPDATE RADIOLOGY..tbMammoSlip SET RefNum = 9");
    QCOMPARE(rowTexts(memory->run("select RefNum from tbMammoSlip")), QStringList{"9"});
    // Each in-memory database is its own: the file database is untouched.
    QCOMPARE(rowTexts(m_session->run("select RefNum from tbMammoSlip")), QStringList{"1"});
}

void tst_EmbeddedSession::newerDatabaseIsRefused() {
    auto backend = server::Backend::open(m_db->target(), server::Backend::Mode::OpenExisting);
    // One past the last known migration stands for a database written by a newer program.
    const int future = int(server::allMigrations().size()) + 1;
    backend->exec("INSERT INTO schema_migrations (version, description, applied_at) "
                  "VALUES (:v, 'from a newer program', '2030-01-01 00:00:00')",
                  {{"v", future}});
    const auto e = testsupport::caught<server::Error>([&] { server::migrate(*backend); });
    QVERIFY2(e, "a newer database was opened");
    QVERIFY(e->description().contains("newer than this program"));
    // The row is removed so the shared database can still be opened by the later tests.
    backend->exec("DELETE FROM schema_migrations WHERE version = :v", {{"v", future}});
}

QTEST_GUILESS_MAIN(tst_EmbeddedSession)
#include "tst_embeddedsession.moc"
