/*
 * Declares the SQLite engine, which holds a handle it is given and a per-table row-count cache
 * that fullScans uses to tell big tables from small ones.
 */
#pragma once

#include "bench/RawEngine.h"

#include <QHash>

// The forward declaration lets this header be used without including sqlite3.h.
struct sqlite3;

namespace bench {

// SQLite through its C interface, on the program's own database handle.
class SqliteEngine final : public RawEngine {
public:
    explicit SqliteEngine(sqlite3* db)
        : m_db(db) {}

    QString name() const override { return "SQLite"; }
    Capture capture(const std::function<void()>& call) override;
    std::unique_ptr<RawScript> prepare(const QStringList& statements) override;
    QList<QStringList> rows(const QString& sql) override;
    QStringList keyColumns(const QString& table) override;
    QStringList fullScans(const QString& sql) override;
    QStringList plan(const QString& sql) override;

private:
    qint64 rowCount(const QString& table);

    sqlite3* m_db;
    QHash<QString, qint64> m_rowCounts;
};

} // namespace bench
