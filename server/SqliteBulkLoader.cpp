/*
 * Loads rows into the embedded database as fast as SQLite allows. The constructor takes the raw
 * sqlite3 handle from the backend, records every file's journal_mode, synchronous and cache_size,
 * turns journaling and syncing off, enlarges the cache, and then opens the transaction with
 * begin(). Each table gets a SqliteBulkTable whose single prepared INSERT is bound and stepped
 * once per row. restore() puts the recorded settings back, at most once. The destructor closes the
 * tables before restoring. setAsideWhileFilling() hands the base class drop/re-create pairs for
 * indexes and triggers, and analyse() gathers sampled statistics at the end.
 */
#include "server/SqliteBulkLoader.h"

#include "server/Backend.h"
#include "server/Error.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace server {

namespace {

// Enough page cache per file that the indexes being filled stay in memory.
constexpr int kFillCacheKiB = 256 * 1024;

// It always throws. It reads sqlite3_errmsg from the connection, so it must be called straight
// after the failing SQLite call, before another call replaces the message.
[[noreturn]] void failed(sqlite3* connection, const QString& what, const QString& sql) {
    throw Error(what + ": " + QString::fromUtf8(sqlite3_errmsg(connection)), sql);
}

class SqliteBulkTable final : public BulkTable {
public:
    SqliteBulkTable(sqlite3* connection, const QString& table, const QStringList& columns)
        : BulkTable(table, columns)
        , m_connection(connection)
        , m_sql(QString("INSERT INTO %1 (%2) VALUES (?%3)")
                    .arg(table, columns.join(", "), QString(", ?").repeated(columns.size() - 1))) {
        const QByteArray sql = m_sql.toUtf8();
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused for many rows. A
        // statement that cannot be prepared fails in the constructor, so write() only ever runs on
        // a prepared statement.
        if (sqlite3_prepare_v3(m_connection, sql.constData(), int(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
            failed(m_connection, "The rows of " + table + " cannot be written", m_sql);
    }

    ~SqliteBulkTable() override { sqlite3_finalize(m_statement); }

protected:
    void write(std::span<const BulkValue> values) override {
        // SQLite numbers bound parameters from 1, in the same order as the column list given to
        // the constructor.
        int column = 1;
        for (const BulkValue& value : values) {
            int status = SQLITE_OK;
            // Each alternative maps to one binding: qint64 binds an integer, a string_view binds
            // text, and any other alternative binds NULL. SQLITE_TRANSIENT makes SQLite copy the
            // text, so the view only has to live for the call.
            if (const auto* number = std::get_if<qint64>(&value))
                status = sqlite3_bind_int64(m_statement, column, *number);
            else if (const auto* text = std::get_if<std::string_view>(&value))
                // An empty view may point nowhere, and SQLite binds nowhere as NULL.
                status = sqlite3_bind_text(m_statement, column, text->empty() ? "" : text->data(),
                                           int(text->size()), SQLITE_TRANSIENT);
            else
                status = sqlite3_bind_null(m_statement, column);
            if (status != SQLITE_OK)
                failed(m_connection, "A value for " + name() + " cannot be bound", m_sql);
            ++column;
        }
        const int stepped = sqlite3_step(m_statement);
        // The reset comes before the status check, so the statement is ready for the next row
        // whether or not this step succeeded.
        sqlite3_reset(m_statement);
        if (stepped != SQLITE_DONE)
            failed(m_connection, "A row of " + name() + " was refused", m_sql);
    }

private:
    sqlite3* m_connection;
    QString m_sql;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

SqliteBulkLoader::SqliteBulkLoader(Backend& backend)
    : BulkLoader(backend) {
    // This is the same check the backend makes. It throws unless the Qt driver handle really is a
    // sqlite3 pointer.
    const QVariant handle = backend.driverHandle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Error("The embedded database's driver is not the expected one.");
    m_connection = *static_cast<sqlite3* const*>(handle.data());

    // The settings of every file as the backend opened it, to put back after.
    const QStringList databases = QStringList{"main"} + logicalDatabases();
    for (const QString& database : databases) {
        const QString pragma = "PRAGMA " + database + ".";
        // The values are kept as text so restore() can write them back verbatim.
        m_settings << FileSettings{database, backend.scalar(pragma + "journal_mode").toString(),
                                   backend.scalar(pragma + "synchronous").toString(),
                                   backend.scalar(pragma + "cache_size").toString()};
    }
    for (const FileSettings& file : std::as_const(m_settings)) {
        const QString pragma = "PRAGMA " + file.database + ".";
        backend.scalar(pragma + "journal_mode = OFF");
        backend.exec(pragma + "synchronous = OFF");
        // A negative cache_size is in KiB, so each file gets -262144, which is 256 MiB of page
        // cache.
        backend.exec(pragma + "cache_size = " + QString::number(-kFillCacheKiB));
    }
    // The settings are changed before begin() opens the transaction, so the whole fill runs under
    // them.
    begin();
}

SqliteBulkLoader::~SqliteBulkLoader() {
    // The tables are closed first, finalizing their prepared INSERTs before the settings are put
    // back.
    closeTables();
    // A destructor must not throw, so a failed restore is swallowed here.
    try {
        restore();
    } catch (const Error&) {
        // The next opening of the database sets its journal and syncing again.
    }
}

std::unique_ptr<BulkTable> SqliteBulkLoader::openTable(const QString& table,
                                                       const QStringList& columns) {
    return std::make_unique<SqliteBulkTable>(m_connection, table, columns);
}

void SqliteBulkLoader::restore() {
    // The flag makes a second call a no-op, whether the base class calls restore() first or only
    // the destructor does.
    if (m_restored)
        return;
    m_restored = true;
    for (const FileSettings& file : std::as_const(m_settings)) {
        const QString pragma = "PRAGMA " + file.database + ".";
        m_backend.scalar(pragma + "journal_mode = " + file.journalMode);
        m_backend.exec(pragma + "synchronous = " + file.synchronous);
        m_backend.exec(pragma + "cache_size = " + file.cacheSize);
    }
}

// The indexes a CREATE INDEX made in the logical databases' files, then
// their triggers. SQLite keeps each statement without the database's name,
// which goes back in front of the index's or trigger's name.
QList<BulkLoader::SetAside> SqliteBulkLoader::setAsideWhileFilling() {
    QList<SetAside> found;
    for (const QString type : {"index", "trigger"}) {
        // This matches "CREATE INDEX " or "CREATE UNIQUE INDEX " in any case. For triggers the
        // optional UNIQUE simply never occurs.
        const QRegularExpression head(R"(^\s*CREATE\s+(UNIQUE\s+)?)" + type + R"(\s+)",
                                      QRegularExpression::CaseInsensitiveOption);
        for (const QString& database : logicalDatabases()) {
            // SQLite stores a NULL sql for the indexes it creates itself to back UNIQUE and
            // PRIMARY KEY constraints. Those are excluded because they cannot be dropped. Indexes
            // are collected before triggers, each group ordered by name.
            const Result made = m_backend.query("SELECT name, sql FROM " + database +
                                                ".sqlite_master WHERE type = '" + type +
                                                "' AND sql IS NOT NULL ORDER BY name");
            for (const Row& row : made.rows) {
                QString create = row[1].toString();
                const QRegularExpressionMatch match = head.match(create);
                if (!match.hasMatch())
                    throw Error("The " + type + " " + row[0].toString() + " cannot be set aside.",
                                create);
                // The database name goes right after the matched head: "CREATE INDEX ix ON t (c)"
                // read from DB becomes "CREATE INDEX DB.ix ON t (c)".
                create.insert(match.capturedEnd(), database + ".");
                found << SetAside{"DROP " + type.toUpper() + " " + database + ".\"" +
                                      row[0].toString() + "\"",
                                  create};
            }
        }
    }
    return found;
}

// A sample of each index, as PRAGMA optimize would gather it, rather than a
// read of every row.
void SqliteBulkLoader::analyse() {
    // A limit of 1000 rows per index keeps ANALYZE to a sample. Setting it back to 0 removes the
    // limit for later analyses on this connection.
    m_backend.exec("PRAGMA analysis_limit = 1000");
    m_backend.exec("ANALYZE");
    m_backend.exec("PRAGMA analysis_limit = 0");
}

} // namespace server
