#pragma once

#include "bench/RawEngine.h"

#include <QHash>

struct pg_conn;

namespace bench {

// PostgreSQL through libpq, on the program's own connection: each statement
// is prepared once (without parameters, its values in its text) and then
// executed, one round trip each.
class PostgresEngine final : public RawEngine {
public:
    explicit PostgresEngine(pg_conn* connection)
        : m_connection(connection) {}

    QString name() const override { return "PostgreSQL"; }
    Capture capture(const std::function<void()>& call) override;
    std::unique_ptr<RawScript> prepare(const QStringList& statements) override;
    QList<QStringList> rows(const QString& sql) override { return rows(sql, {}); }
    QStringList keyColumns(const QString& table) override;
    QStringList fullScans(const QString& sql) override;
    QStringList plan(const QString& sql) override;

private:
    QList<QStringList> rows(const QString& sql, const QStringList& values);
    qint64 rowCount(const QString& table);

    pg_conn* m_connection;
    QHash<QString, qint64> m_rowCounts;
};

} // namespace bench
