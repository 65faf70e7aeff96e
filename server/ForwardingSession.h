#pragma once

#include "server/Session.h"

#include <memory>

namespace server {

// A session that hands everything on to another; a decorator overrides what
// it adds to (keeping the text sent, refusing a command, interfering with
// one) and calls this class for the rest.
class ForwardingSession : public Session {
public:
    explicit ForwardingSession(std::unique_ptr<Session> inner)
        : m_inner(std::move(inner)) {}

    Result run(const QString& text) override { return m_inner->run(text); }
    void begin() override { m_inner->begin(); }
    void commit() override { m_inner->commit(); }
    void rollback() override { m_inner->rollback(); }
    int transactionDepth() const override { return m_inner->transactionDepth(); }
    QString defaultDatabase() const override { return m_inner->defaultDatabase(); }
    void setDefaultDatabase(const QString& name) override { m_inner->setDefaultDatabase(name); }

    Session& inner() { return *m_inner; }

private:
    std::unique_ptr<Session> m_inner;
};

} // namespace server
