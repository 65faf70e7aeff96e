#pragma once

#include "server/Backend.h"
#include "server/PreparedStatements.h"
#include "server/SqliteStatement.h"

class QDir;
struct sqlite3;

namespace server {

// The embedded server: a folder holding one SQLite file per logical database,
// all ATTACHed to one connection under their names so that "DB.table" works.
// The main file (section.db) keeps the version table; it must be a real file,
// because SQLite makes a transaction over several files atomic only then.
class SqliteBackend final : public Backend {
public:
    SqliteBackend(const QString& target, Mode mode);
    ~SqliteBackend() override;

    QString kind() const override { return "sqlite"; }
    QString nowExpression() const override;
    QString dateOf(const QString& timestamp) const override;
    bool tableExists(const QString& database, const QString& table) override;
    QList<TableRead> plannedReads(const QString& sql, const QVariantMap& params) override;
    QStringList rowTriggerDdl(const RowTrigger& trigger) const override;

    static bool folderHoldsDatabase(const QString& folder);

    // How long SQLite itself waits for a lock before a statement fails as
    // busy and the backend's own randomised retries take over.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};

    // Each database file's page cache, and how much of it is read through
    // memory mapping: room for the working set of a hospital's searches.
    static constexpr int kPageCacheKiB = 64 * 1024;
    static constexpr qint64 kMemoryMapBytes = qint64(1) << 30;

protected:
    QString adaptDdl(const QString& ddl) const override;
    QString beginStatement() const override { return "BEGIN IMMEDIATE"; }
    bool isBusy(const QSqlError& error) const override;
    Result execute(const QString& sql, const QVariantMap& params) override;

private:
    void removeStaleMasterJournals(const QDir& folder);
    void prepareFile(const QString& name);
    void optimizeBeforeClosing();
    QStringList partialIndexes();

    std::chrono::milliseconds m_busyTimeout = kBusyTimeout;
    sqlite3* m_connection = nullptr;
    PreparedStatements<SqliteStatement> m_compiled;
};

} // namespace server
