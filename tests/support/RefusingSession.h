#pragma once

#include "server/Error.h"
#include "server/Session.h"

#include <functional>
#include <memory>

namespace testsupport {

// A session that refuses, as a server would, the commands a test picks and
// hands every other command on. It lets a test fail a save midway with a
// command the window had no way to check beforehand.
class RefusingSession final : public server::Session {
public:
    using Picker = std::function<bool(const QString& text)>;

    RefusingSession(std::unique_ptr<server::Session> inner, Picker refused)
        : m_inner(std::move(inner))
        , m_refused(std::move(refused)) {}

    server::Result run(const QString& text) override {
        if (m_refused && m_refused(text))
            throw server::Error("The server refused the command.", text);
        return m_inner->run(text);
    }
    void begin() override { m_inner->begin(); }
    void commit() override { m_inner->commit(); }
    void rollback() override { m_inner->rollback(); }
    int transactionDepth() const override { return m_inner->transactionDepth(); }
    QString defaultDatabase() const override { return m_inner->defaultDatabase(); }
    void setDefaultDatabase(const QString& name) override { m_inner->setDefaultDatabase(name); }

    void setRefused(Picker refused) { m_refused = std::move(refused); }

private:
    std::unique_ptr<server::Session> m_inner;
    Picker m_refused;
};

} // namespace testsupport
