#include "server/SqliteBackend.h"

#include "server/Migrations.h"

#include "server/Backoff.h"
#include "server/SqliteStatement.h"

#include "server/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>

namespace server {

namespace {

const char* const kMainFile = "section.db";

// SQLite's result codes for a database or table another connection holds.
const char* const kSqliteBusy = "5";
const char* const kSqliteLocked = "6";

QString newConnectionName() {
    return "mammo-sqlite-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The journals a master journal lists: each one's path, ended by a NUL.
QStringList listedJournals(const QString& masterJournal) {
    QFile file(masterJournal);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList journals;
    for (const QByteArray& name : file.readAll().split('\0'))
        if (!name.isEmpty())
            journals << QString::fromUtf8(name);
    return journals;
}

// Whether JOURNAL is hot (SQLite would roll it back: its first byte is not
// zero) and names MASTER in the record that closes it, read as SQLite reads
// it: the name, its length and checksum, and the journal's magic number.
bool hotJournalNames(const QString& journal, const QString& master) {
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QFile file(journal);
    char first = 0;
    if (!file.open(QIODevice::ReadOnly) || !file.getChar(&first) || first == 0)
        return false;
    const qint64 size = file.size();
    if (size < 17 || !file.seek(size - 16))
        return false;
    const QByteArray tail = file.read(16);
    if (tail.size() != 16 || tail.mid(8) != magic)
        return false;
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    quint32 checksum = qFromBigEndian<quint32>(tail.constData() + 4);
    if (length == 0 || length > size - 17 || !file.seek(size - 16 - length))
        return false;
    const QByteArray name = file.read(length);
    for (const char c : name)
        checksum -= quint32(qint32(static_cast<signed char>(c)));
    return checksum == 0 && name.size() == qsizetype(length) &&
           QFileInfo(QString::fromUtf8(name)).canonicalFilePath() ==
               QFileInfo(master).canonicalFilePath();
}

// SQLite takes a double-quoted name that names no column for a string, so a
// mistyped [Column] would read as its own text instead of failing as it does
// on PostgreSQL. Names in double quotes are names only.
void refuseQuotedStrings(sqlite3* connection) {
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

// The SQLite connection under the driver's.
sqlite3* connectionOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Error("The embedded database's driver is not the expected one.");
    return *static_cast<sqlite3* const*>(handle.data());
}

} // namespace

bool SqliteBackend::folderHoldsDatabase(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(kMainFile));
}

SqliteBackend::SqliteBackend(const QString& target, Mode mode)
    : Backend(target, newConnectionName()) {
    const bool inMemory = target == ":memory:";
    QDir folder(target);
    if (!inMemory) {
        if (mode == Mode::OpenExisting && !folderHoldsDatabase(target))
            throw Error("No section database was found in " + QDir::toNativeSeparators(target) +
                        ".");
        if (!folder.exists() && !QDir().mkpath(target))
            throw Error("The database folder " + QDir::toNativeSeparators(target) +
                        " could not be created.");
    }

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_connectionName);
    db.setDatabaseName(inMemory ? QString(":memory:") : folder.filePath(kMainFile));
    db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout.count()));
    if (!db.open())
        fail("The embedded database could not be opened", db.lastError().text(), target);

    m_connection = connectionOf(db);
    refuseQuotedStrings(m_connection);
    run("PRAGMA foreign_keys = ON", "The embedded database could not be prepared");
    prepareFile("main");
    for (const QString& name : logicalDatabases()) {
        const QString file = inMemory ? QString(":memory:") : folder.filePath(name + ".db");
        QSqlQuery q(db);
        const bool attached = attemptWhileBusy(q, true, [&] {
            if (!q.prepare("ATTACH DATABASE :file AS " + name))
                return false;
            q.bindValue(":file", file);
            return q.exec();
        });
        if (!attached)
            fail("The database " + name + " could not be attached", q.lastError().text(), file);
        prepareFile(name);
    }
    if (!inMemory)
        removeStaleMasterJournals(folder);
}

SqliteBackend::~SqliteBackend() {
    optimizeBeforeClosing();
}

Result SqliteBackend::execute(const QString& sql, const QVariantMap& params) {
    // Statements with values run again with new ones and are kept compiled;
    // a plain statement carries its values as literals and is new each time.
    const bool keep = !params.isEmpty();
    Backoff backoff(kBusyPatience);
    for (;;) {
        SqliteFailure failure;
        Result result;
        const auto compile = [&] {
            return SqliteStatement::compile(m_connection, sql, keep, failure);
        };
        const auto run = [&](SqliteStatement& statement) {
            return statement.run(params, result, failure);
        };
        bool ran = false;
        if (keep) {
            ran = m_compiled.run(sql, compile, run);
        } else {
            const std::unique_ptr<SqliteStatement> once = compile();
            ran = once && run(*once);
        }
        if (ran)
            return result;
        // Inside a transaction a statement that failed may have left it half
        // done, so only a statement on its own is tried again.
        if (!failure.busy() || transactionDepth() > 0 || !backoff.pause())
            fail(failure.busy() ? "The statement failed because another workstation kept the "
                                  "database busy"
                                : "The statement failed",
                 failure.message, sql);
    }
}

void SqliteBackend::prepareFile(const QString& name) {
    const QString preparing = "The embedded database could not be prepared";
    run("PRAGMA " + name + ".journal_mode = DELETE", preparing);
    run("PRAGMA " + name + ".synchronous = FULL", preparing);
    run(QString("PRAGMA %1.cache_size = -%2").arg(name).arg(kPageCacheKiB), preparing);
    run(QString("PRAGMA %1.mmap_size = %2").arg(name).arg(kMemoryMapBytes), preparing);
}

// SQLite gathers the statistics its planner lacks (for the tables this
// connection searched, once they have grown) when asked as the connection
// closes. The work is bounded, and skipped when another connection holds the
// database: closing never waits for it.
void SqliteBackend::optimizeBeforeClosing() {
    m_compiled.clear();
    QSqlQuery q(database());
    q.exec("PRAGMA busy_timeout = 0");
    q.exec("PRAGMA analysis_limit = 1000");
    q.exec("PRAGMA optimize");
}

void SqliteBackend::setBusyTimeout(std::chrono::milliseconds timeout) {
    m_busyTimeout = timeout;
    run(QString("PRAGMA busy_timeout = %1").arg(timeout.count()),
        "The busy timeout could not be set");
}

bool SqliteBackend::isBusy(const QSqlError& error) const {
    const QString code = error.nativeErrorCode();
    return code == kSqliteBusy || code == kSqliteLocked;
}

// A commit over several files writes a master journal (section.db-mj…)
// naming the files' journals, writes the master's name into each of them,
// then deletes the master: that is the moment the commit happens. SQLite
// deletes a master journal itself once no hot journal names it any more; but
// a commit killed before any journal named its master leaves one that
// nothing will ever delete. A master journal is stale when no hot journal it
// lists names it. That can be judged only while no other connection is in
// the middle of a commit, so every file is locked first, which also lets
// SQLite roll back each attached file's hot journal; when another connection
// holds the database, the leftovers wait for a later opening.
void SqliteBackend::removeStaleMasterJournals(const QDir& folder) {
    const QStringList pattern{QString(kMainFile) + "-mj*"};
    if (folder.entryList(pattern, QDir::Files | QDir::Hidden).isEmpty())
        return;
    QSqlQuery q(database());
    q.exec("PRAGMA busy_timeout = 0");
    if (q.exec("BEGIN EXCLUSIVE")) {
        for (const QString& name : folder.entryList(pattern, QDir::Files | QDir::Hidden)) {
            const QString master = folder.filePath(name);
            const QStringList journals = listedJournals(master);
            if (std::none_of(journals.cbegin(), journals.cend(), [&](const QString& journal) {
                    return hotJournalNames(journal, master);
                }))
                QFile::remove(master);
        }
        q.exec("ROLLBACK");
    }
    q.exec(QString("PRAGMA busy_timeout = %1").arg(m_busyTimeout.count()));
}

QString SqliteBackend::nowExpression() const {
    return "datetime('now', 'localtime')";
}

// Timestamps are stored as text "yyyy-MM-dd hh:mm:ss".
QString SqliteBackend::dateOf(const QString& timestamp) const {
    return "substr(" + timestamp + ", 1, 10)";
}

bool SqliteBackend::tableExists(const QString& database, const QString& table) {
    const QVariant n = scalar(QString("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' "
                                      "AND lower(name) = lower(:name)")
                                  .arg(database),
                              {{"name", table}});
    return n.toInt() > 0;
}

QString SqliteBackend::adaptDdl(const QString& ddl) const {
    QString out = ddl;
    // SQLite names the schema on the index, not on the table it indexes.
    static const QRegularExpression index(
        R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\.(\w+))",
        QRegularExpression::CaseInsensitiveOption);
    out.replace(index, "CREATE \\1INDEX \\3.\\2 ON \\4");
    // A foreign key target lives in the same file and is named without it.
    static const QRegularExpression reference(R"(\bREFERENCES\s+\w+\.(\w+))",
                                              QRegularExpression::CaseInsensitiveOption);
    out.replace(reference, "REFERENCES \\1");
    out.replace("{SERIAL}", "INTEGER PRIMARY KEY AUTOINCREMENT");
    // A stored generated column cannot be added to a table that has rows;
    // a virtual one is computed as it is read, and its index keeps it.
    return withSearchKeys(out, QString(), "VIRTUAL");
}

// A trigger lives in the file of its table and names the tables of its
// actions without the file's name: one for each kind of change.
QStringList SqliteBackend::rowTriggerDdl(const RowTrigger& trigger) const {
    const QString database = trigger.database();
    const auto action = [&](const QString& row) {
        QString statement = trigger.actionOn(row);
        return statement.replace(database + ".", QString(), Qt::CaseInsensitive) + "; ";
    };
    const QString head = "CREATE TRIGGER " + database + "." + trigger.name + "_%1 AFTER %2 ON " +
                         trigger.tableName() + " FOR EACH ROW BEGIN ";
    return {head.arg("insert", "INSERT") + action("NEW") + "END",
            head.arg("update", "UPDATE OF " + trigger.updateOf.join(", ")) + action("OLD") +
                action("NEW") + "END",
            head.arg("delete", "DELETE") + action("OLD") + "END"};
}

QStringList SqliteBackend::partialIndexes() {
    QStringList names;
    for (const QString& name : logicalDatabases()) {
        const Result r = query(QString("SELECT name FROM %1.sqlite_master WHERE type = 'index' "
                                       "AND sql LIKE '%% WHERE %%'")
                                   .arg(name));
        for (const Row& row : r.rows)
            names << row.value(0).toString();
    }
    return names;
}

// The plan is the one SQLite runs: EXPLAIN QUERY PLAN over the statement with
// its values bound. SQLite keeps no statistics of a table until it is
// analysed, so the plan does not depend on how many rows a test has.
QList<Backend::TableRead> SqliteBackend::plannedReads(const QString& sql,
                                                      const QVariantMap& params) {
    QStringList steps;
    for (const Row& row : query("EXPLAIN QUERY PLAN " + sql, params).rows)
        steps << row.value(3).toString();

    // The plan names a table by its alias in the statement, if it has one.
    QHash<QString, QString> tables;
    static const QRegularExpression source(
        R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+\w+\.(\w+)(?:\s+(?:AS\s+)?(\w+))?)",
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = source.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        tables.insert(m.captured(1).toLower(), m.captured(1));
        if (!m.captured(2).isEmpty())
            tables.insert(m.captured(2).toLower(), m.captured(1));
    }

    const QStringList partial = partialIndexes();
    static const QRegularExpression read(R"(^(SCAN|SEARCH) (\S+))");
    static const QRegularExpression index(R"(\bINDEX (\w+))");
    static const QRegularExpression constraints(R"(USING [^(]*\(([^()]*)\))");
    QList<TableRead> reads;
    for (const QString& detail : steps) {
        const QRegularExpressionMatch m = read.match(detail);
        if (!m.hasMatch())
            continue;
        TableRead r;
        // A table without alias is named with its database.
        const QString name = m.captured(2).section('.', -1);
        r.table = tables.value(name.toLower(), name);
        r.plan = detail;
        // An automatic index is built by reading the whole table.
        const bool automatic = detail.contains("AUTOMATIC");
        if (!automatic)
            r.index = index.match(detail).captured(1);
        if (m.captured(1) == "SCAN") {
            r.wholeTable = r.index.isEmpty() || !partial.contains(r.index);
        } else {
            // A search's constraints name the index's columns in order: it
            // picks a part of the index when they bound the first one with
            // an equality or a range closed at both ends ("x>? AND x<?").
            // "x>?" alone reads on to the end of the index, and "ANY(x)" (a
            // skip-scan) reads all of it.
            const QStringList terms =
                constraints.match(detail).captured(1).split(" AND ", Qt::SkipEmptyParts);
            const QString first = terms.value(0);
            const QString column = first.section(QRegularExpression("[=<>]"), 0, 0);
            const bool otherEnd =
                terms.size() > 1 && terms[1].startsWith(column) &&
                (first.contains('>') ? terms[1].contains('<') : terms[1].contains('>'));
            const bool bounded = !first.startsWith("ANY(") && (first.contains('=') || otherEnd);
            r.wholeTable = automatic || !bounded;
        }
        reads << r;
    }
    return reads;
}

} // namespace server
