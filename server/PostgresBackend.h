#pragma once

#include "server/Backend.h"
#include "server/PostgresStatement.h"
#include "server/PreparedStatements.h"

#include <memory>

namespace server {

// The shared server for a section of several workstations: one PostgreSQL
// database with one schema per logical database.
class PostgresBackend final : public Backend {
public:
    PostgresBackend(const QString& url, Mode mode);
    ~PostgresBackend() override;

    QString kind() const override { return "postgresql"; }
    QString nowExpression() const override;
    QString dateOf(const QString& timestamp) const override;
    bool tableExists(const QString& database, const QString& table) override;
    QList<TableRead> plannedReads(const QString& sql, const QVariantMap& params) override;
    QStringList rowTriggerDdl(const RowTrigger& trigger) const override;

protected:
    QString adaptDdl(const QString& ddl) const override;
    QString beginStatement() const override { return "BEGIN"; }
    Result execute(const QString& sql, const QVariantMap& params) override;

private:
    bool runPrepared(const QString& sql, const QVariantMap& params, Result& result,
                     PostgresFailure& failure);

    PGconn* m_connection = nullptr;
    std::shared_ptr<bool> m_connectionKept = std::make_shared<bool>(true);
    PreparedStatements<PostgresStatement> m_prepared;
};

} // namespace server
