#pragma once

#include "server/Backend.h"

#include <QStringList>

#include <memory>

namespace testsupport {

// A backend that runs nothing: every statement that reaches it is recorded
// and answered with no rows. It speaks SQLite's dialect. With it a test sees
// exactly what the server sends to its storage, and what it never sends.
class RecordingBackend final : public server::Backend {
public:
    RecordingBackend();

    // The statements that reached the backend, in order.
    const QStringList& statements() const { return *m_statements; }
    void clear() { m_statements->clear(); }

    QString kind() const override { return "recording"; }
    QString nowExpression() const override { return "datetime('now', 'localtime')"; }
    QString dateOf(const QString& timestamp) const override {
        return "substr(" + timestamp + ", 1, 10)";
    }
    bool tableExists(const QString&, const QString&) override { return true; }
    QList<TableRead> plannedReads(const QString&, const QVariantMap&) override { return {}; }
    QStringList rowTriggerDdl(const server::RowTrigger&) const override { return {}; }

protected:
    QString adaptDdl(const QString& ddl) const override { return ddl; }
    QString beginStatement() const override { return "BEGIN"; }

private:
    std::shared_ptr<QStringList> m_statements = std::make_shared<QStringList>();
};

} // namespace testsupport
