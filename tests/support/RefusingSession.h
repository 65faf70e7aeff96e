#pragma once

#include "server/Error.h"
#include "server/ForwardingSession.h"

#include <functional>
#include <memory>

namespace testsupport {

// A session that refuses, as a server would, the commands a test picks and
// hands every other command on. It lets a test fail a save midway with a
// command the window had no way to check beforehand.
class RefusingSession final : public server::ForwardingSession {
public:
    using Picker = std::function<bool(const QString& text)>;

    RefusingSession(std::unique_ptr<server::Session> inner, Picker refused)
        : ForwardingSession(std::move(inner))
        , m_refused(std::move(refused)) {}

    server::Result run(const QString& text) override {
        if (m_refused && m_refused(text))
            throw server::Error("The server refused the command.", text);
        return ForwardingSession::run(text);
    }

    void setRefused(Picker refused) { m_refused = std::move(refused); }

private:
    Picker m_refused;
};

} // namespace testsupport
