#include "server/SqliteBackend.h"

#include "server/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
void refuseQuotedStrings(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Error("The embedded database's driver is not the expected one.");
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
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

    const QString preparing = "The embedded database could not be prepared";
    refuseQuotedStrings(db);
    run("PRAGMA foreign_keys = ON", preparing);
    run("PRAGMA main.journal_mode = DELETE", preparing);
    run("PRAGMA main.synchronous = FULL", preparing);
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
        run("PRAGMA " + name + ".journal_mode = DELETE", preparing);
        run("PRAGMA " + name + ".synchronous = FULL", preparing);
    }
    if (!inMemory)
        removeStaleMasterJournals(folder);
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
    return out;
}

} // namespace server
