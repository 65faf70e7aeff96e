#include "server/EmbeddedSession.h"
#include "server/Error.h"
#include "server/SqliteBackend.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtEndian>
#include <QtTest>

#include <sqlite3.h>

#include <latch>
#include <thread>

using namespace std::chrono_literals;
using testsupport::rowTexts;
using testsupport::TestDatabase;

namespace {

// Another connection's hold on one file of the folder, taken through SQLite
// itself, as another workstation holds it.
class Hold {
public:
    Hold(const QString& file, const QString& statements) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(m_db, statements.toUtf8().constData(), nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            qFatal("the hold on %s was not taken: %s", qPrintable(file), sqlite3_errmsg(m_db));
    }
    ~Hold() {
        if (m_releaser.joinable())
            m_releaser.join();
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Lets go after DELAY, while the caller waits for the database.
    void releaseAfter(std::chrono::milliseconds delay) {
        m_releaser = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        });
    }

private:
    sqlite3* m_db = nullptr;
    std::thread m_releaser;
};

// A session whose own SQLite waits for a lock only briefly, so that every
// wait longer than that is the backend's retrying.
std::unique_ptr<server::EmbeddedSession> impatientSession(const QString& folder,
                                                          std::chrono::milliseconds busyTimeout) {
    auto session = server::EmbeddedSession::open(folder);
    dynamic_cast<server::SqliteBackend&>(session->backend()).setBusyTimeout(busyTimeout);
    return session;
}

QString text(server::EmbeddedSession& session, const QString& select) {
    return rowTexts(session.run(select)).join(';');
}

QStringList filesMatching(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

const char* const kMasterJournal = "section.db-mj0A1B2C93";

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("%s could not be written", qPrintable(path));
}

// A hot journal that names MASTER in the record that closes it, as SQLite
// writes one into each file's journal while it commits over several files.
QByteArray hotJournalNaming(const QString& master) {
    const QByteArray name = master.toUtf8();
    quint32 checksum = 0;
    for (const char c : name)
        checksum += quint32(qint32(static_cast<signed char>(c)));
    QByteArray journal(512, '\x5a');
    journal += QByteArray(4, '\0') + name;
    char number[4];
    qToBigEndian<quint32>(quint32(name.size()), number);
    journal += QByteArray(number, 4);
    qToBigEndian<quint32>(checksum, number);
    journal += QByteArray(number, 4);
    return journal + QByteArray::fromHex("d9d505f920a163d7");
}

} // namespace

class tst_SqliteBackend : public QObject {
    Q_OBJECT

private slots:
    void valuesAreBoundAndReadAsTheDriverDoes_data();
    void valuesAreBoundAndReadAsTheDriverDoes();
    void aTextOfTwoStatementsIsRefused();
    void aBusyDatabaseIsWaitedFor_data();
    void aBusyDatabaseIsWaitedFor();
    void concurrentWritersAllGetThrough();
    void staleMasterJournalsAreRemovedOnOpen_data();
    void staleMasterJournalsAreRemovedOnOpen();
    void aMasterJournalStaysWhileAnotherHoldsTheDatabase();
};

// The embedded server reads its rows through SQLite's own interface; the
// values it binds and reads are those the Qt driver would give, so both
// backends' procedures see the same types.
void tst_SqliteBackend::valuesAreBoundAndReadAsTheDriverDoes_data() {
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<int>("readType");
    QTest::addColumn<QVariant>("read"); // invalid: read as null
    QTest::newRow("text") << QVariant(QString("PEÑA, O'NEIL")) << int(QMetaType::QString)
                          << QVariant(QString("PEÑA, O'NEIL"));
    QTest::newRow("empty text stays a text")
        << QVariant(QString("")) << int(QMetaType::QString) << QVariant(QString(""));
    QTest::newRow("null text is NULL")
        << QVariant(QString()) << int(QMetaType::QString) << QVariant();
    QTest::newRow("null variant is NULL") << QVariant() << int(QMetaType::QString) << QVariant();
    QTest::newRow("int") << QVariant(42) << int(QMetaType::LongLong) << QVariant(qlonglong(42));
    QTest::newRow("bool") << QVariant(true) << int(QMetaType::LongLong) << QVariant(qlonglong(1));
    QTest::newRow("large integer")
        << QVariant(qlonglong(1) << 40) << int(QMetaType::LongLong) << QVariant(qlonglong(1) << 40);
    QTest::newRow("double") << QVariant(1234.5) << int(QMetaType::Double) << QVariant(1234.5);
    QTest::newRow("date and time")
        << QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 30, 5))) << int(QMetaType::QString)
        << QVariant(QString("2026-12-01T08:30:05.000"));
    QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << int(QMetaType::QByteArray)
                           << QVariant(QByteArray("a\0b", 3));
}

void tst_SqliteBackend::valuesAreBoundAndReadAsTheDriverDoes() {
    QFETCH(QVariant, bound);
    QFETCH(int, readType);
    QFETCH(QVariant, read);
    server::SqliteBackend backend(":memory:", server::Backend::Mode::CreateIfMissing);
    const server::Result r = backend.query("SELECT :v AS \"Value\"", {{"v", bound}});
    QCOMPARE(r.columns, QStringList{"Value"});
    QCOMPARE(r.rows.size(), 1);
    const QVariant value = r.rows[0][0];
    QCOMPARE(value.typeId(), readType);
    QCOMPARE(value.isNull(), !read.isValid());
    if (read.isValid())
        QCOMPARE(value, read);
}

// Only one statement runs at a time: the rest of a text is never run quietly.
void tst_SqliteBackend::aTextOfTwoStatementsIsRefused() {
    server::SqliteBackend backend(":memory:", server::Backend::Mode::CreateIfMissing);
    backend.exec("CREATE TABLE t (n INTEGER)");
    for (const QVariantMap& params : {QVariantMap{}, QVariantMap{{"n", 1}}}) {
        const auto e = testsupport::caught<server::Error>(
            [&] { backend.query("INSERT INTO t VALUES (1); DROP TABLE t", params); });
        QVERIFY2(e && e->description().contains("multiple statements"),
                 e ? qPrintable(e->description()) : "the text was run");
    }
    QCOMPARE(backend.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

void tst_SqliteBackend::aBusyDatabaseIsWaitedFor_data() {
    QTest::addColumn<QString>("heldFile");
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a plain write while another writes")
        << "RADIOLOGY.db"
        << "BEGIN IMMEDIATE"
        << "UPDATE RADIOLOGY..tbMammoSlip SET RefNum = 5"
        << "select RefNum from RADIOLOGY..tbMammoSlip"
        << "5";
    QTest::newRow("a procedure while another writes one of its files")
        << "BILLING.db"
        << "BEGIN IMMEDIATE"
        << "REPORTS..spGlobal_DumpChargeSlip 'MM01','SCREENING','1','1','1','E001'"
        << "select ItemID from REPORTS..tbChargeSlip"
        << "MM01";
    QTest::newRow("a read while another commits") << "RADIOLOGY.db"
                                                  << "BEGIN EXCLUSIVE"
                                                  << "select RefNum from tbMammoSlip"
                                                  << "select RefNum from RADIOLOGY..tbMammoSlip"
                                                  << "1";
    QTest::newRow("a commit while another reads")
        << "RADIOLOGY.db"
        << "BEGIN; SELECT RefNum FROM tbMammoSlip"
        << "commit: UPDATE RADIOLOGY..tbMammoSlip SET RefNum = 7"
        << "select RefNum from RADIOLOGY..tbMammoSlip"
        << "7";
}

// A statement that finds the database held by another connection for longer
// than SQLite itself waits is tried again until the other lets go, instead
// of reaching the user as "database is locked": a write outside a
// transaction, a procedure's transaction, a read, and a commit.
void tst_SqliteBackend::aBusyDatabaseIsWaitedFor() {
    QFETCH(QString, heldFile);
    QFETCH(QString, hold);
    QFETCH(QString, action);
    QFETCH(QString, select);
    QFETCH(QString, expected);
    TestDatabase db;
    auto session = impatientSession(db.target(), 20ms);
    const bool inTransaction = action.startsWith("commit: ");
    if (inTransaction) {
        session->begin();
        session->run(action.mid(8)); // the write waits in the cache for the commit
    }
    QElapsedTimer clock;
    {
        Hold other(QDir(db.target()).filePath(heldFile), hold);
        other.releaseAfter(600ms);
        clock.start();
        const auto error = testsupport::caught<server::Error>([&] {
            if (inTransaction)
                session->commit();
            else
                session->run(action);
        });
        QVERIFY2(!error, qPrintable(error ? error->description() : QString()));
    }
    QVERIFY2(clock.elapsed() >= 500, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    QCOMPARE(session->transactionDepth(), 0);
    QCOMPARE(text(*session, select), expected);
}

// Workstations writing to the same folder at once, with SQLite's own waiting
// turned off, all get through: procedures, plain statements, reads and the
// client's own transactions.
void tst_SqliteBackend::concurrentWritersAllGetThrough() {
    constexpr int kWorkstations = 4;
    constexpr int kRounds = 30;
    TestDatabase db;
    QList<QStringList> errors(kWorkstations);
    std::latch ready(kWorkstations);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkstations; ++w)
        threads.emplace_back([&, w] {
            const QString user = QString("U%1").arg(w);
            try {
                auto session = impatientSession(db.target(), 0ms);
                ready.arrive_and_wait();
                for (int i = 0; i < kRounds; ++i) {
                    session->run(QString("REPORTS..spGlobal_DumpChargeSlip 'MM%1','LINE','1','1',"
                                         "'1','%2'")
                                     .arg(i)
                                     .arg(user));
                    session->run("UPDATE RADIOLOGY..tbMammoSlip SET RefNum = RefNum + 1");
                    session->run("select count(*) [n] from REPORTS..tbChargeSlip s, "
                                 "RADIOLOGY..tbMammoSlip c where s.UserID = '" +
                                 user + "'");
                    session->begin();
                    session->run("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = "
                                 "AssessmentNum + 1");
                    session->run("DELETE REPORTS..tbChargeSlip WHERE UserID = 'none'");
                    session->commit();
                }
            } catch (const server::Error& e) {
                errors[w] << e.description();
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const QStringList& e : errors)
        QVERIFY2(e.isEmpty(), qPrintable(e.join('\n')));

    auto session = server::EmbeddedSession::open(db.target());
    QCOMPARE(text(*session, "select count(*) [n] from REPORTS..tbChargeSlip"),
             QString::number(kWorkstations * kRounds));
    QCOMPARE(text(*session, "select RefNum from RADIOLOGY..tbMammoSlip"),
             QString::number(1 + kWorkstations * kRounds));
    QCOMPARE(text(*session, "select AssessmentNum from BILLING..tbAssessmentNum"),
             QString::number(1 + kWorkstations * kRounds));
}

void tst_SqliteBackend::staleMasterJournalsAreRemovedOnOpen_data() {
    QTest::addColumn<QString>("killedAt");   // "" for a leftover written by the test
    QTest::addColumn<QStringList>("listed"); // the journals the leftover lists
    QTest::addColumn<QStringList>("naming"); // of those, the hot ones that name it
    QTest::addColumn<bool>("kept");
    QTest::newRow("an empty leftover") << "" << QStringList{} << QStringList{} << false;
    QTest::newRow("a leftover naming journals that are gone")
        << "" << QStringList{"RADIOLOGY.db-journal", "REPORTS.db-journal"} << QStringList{}
        << false;
    QTest::newRow("a leftover still named by a hot journal of a file not attached")
        << "" << QStringList{"RADIOLOGY.db-journal", "OTHER.db-journal"}
        << QStringList{"OTHER.db-journal"} << true;
    QTest::newRow("a commit killed as its master journal was made")
        << "made" << QStringList{} << QStringList{} << false;
    QTest::newRow("a commit killed as it deleted its master journal")
        << "deleting" << QStringList{} << QStringList{} << false;
}

// A commit over several files killed half way leaves a master journal
// (section.db-mj…). Opening the database again rolls the killed commit back
// as a whole and leaves no stale master journal behind, whether SQLite
// deletes it itself (the files' journals name it) or no journal ever named
// it; one that a hot journal still names stays.
void tst_SqliteBackend::staleMasterJournalsAreRemovedOnOpen() {
    QFETCH(QString, killedAt);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, naming);
    QFETCH(bool, kept);
    TestDatabase db;
    const QDir folder(db.target());
    if (killedAt.isEmpty()) {
        const QString master = folder.filePath(kMasterJournal);
        QByteArray list;
        for (const QString& journal : listed)
            list += folder.filePath(journal).toUtf8() + '\0';
        writeFile(master, list);
        for (const QString& journal : naming)
            writeFile(folder.filePath(journal), hotJournalNaming(master));
    } else {
        QProcess writer;
        writer.start(MAMMO_KILLED_COMMIT, {db.target(), killedAt});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // The files' journals are there: the commit was really cut short.
        QVERIFY2(filesMatching(db.target(), "*.db-journal").size() == 2,
                 qPrintable(folder.entryList().join(' ')));
    }
    QCOMPARE(filesMatching(db.target(), "section.db-mj*").size(), 1);

    auto session = server::EmbeddedSession::open(db.target());
    QCOMPARE(filesMatching(db.target(), "section.db-mj*").size(), kept ? 1 : 0);
    // Nothing of the killed commit is left, in either file, and both are whole.
    QCOMPARE(text(*session, "select RefNum from RADIOLOGY..tbMammoSlip"), QString("1"));
    QCOMPARE(text(*session, "select count(*) [n] from REPORTS..tbChargeSlip"), QString("0"));
    auto& backend = session->backend();
    for (const char* file : {"RADIOLOGY", "REPORTS"})
        QCOMPARE(backend.scalar(QString("PRAGMA %1.integrity_check").arg(file)).toString(),
                 QString("ok"));
    session->run("REPORTS..spGlobal_DumpChargeSlip 'MM01','AFTER','1','1','1','E001'");
    session->run("UPDATE RADIOLOGY..tbMammoSlip SET RefNum = 2");
    QCOMPARE(text(*session, "select RefNum from RADIOLOGY..tbMammoSlip"), QString("2"));
    // A journal SQLite left cold (never synced, so never hot) goes with the
    // next write to its file.
    QCOMPARE(filesMatching(db.target(), "RADIOLOGY.db-journal"), QStringList{});
    QCOMPARE(filesMatching(db.target(), "REPORTS.db-journal"), QStringList{});
}

// Whether a master journal is still wanted can be judged only while no other
// connection is in the middle of a commit: while another holds the database,
// the leftover is left for a later opening.
void tst_SqliteBackend::aMasterJournalStaysWhileAnotherHoldsTheDatabase() {
    TestDatabase db;
    const QString master = QDir(db.target()).filePath(kMasterJournal);
    {
        QFile file(master);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    {
        Hold other(QDir(db.target()).filePath("REPORTS.db"),
                   "BEGIN; SELECT count(*) FROM tbChargeSlip");
        auto session = server::EmbeddedSession::open(db.target());
        QVERIFY(QFileInfo::exists(master));
    }
    auto session = server::EmbeddedSession::open(db.target());
    QVERIFY(!QFileInfo::exists(master));
}

QTEST_GUILESS_MAIN(tst_SqliteBackend)
#include "tst_sqlitebackend.moc"
