#pragma once

#include "server/ForwardingSession.h"

#include <QStringList>

#include <memory>

namespace data {

// A session that hands every command on to another and keeps its text, so
// that a test can assert exactly what a window sent.
class RecordingSession final : public server::ForwardingSession {
public:
    using ForwardingSession::ForwardingSession;

    server::Result run(const QString& text) override {
        m_commands << text;
        return ForwardingSession::run(text);
    }

    const QStringList& commands() const { return m_commands; }
    void clear() { m_commands.clear(); }

private:
    QStringList m_commands;
};

} // namespace data
