#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace server {

// A procedure call as the client writes it: [database..]name [value {, value}].
struct ProcedureCall {
    QString database; // empty: the session's default database
    QString name;
    QList<std::optional<QString>> values; // nullopt is an unquoted NULL
};

class CommandParser {
public:
    enum class Kind { Empty, PlainStatement, ProcedureCall };

    // The most values a call may carry; no procedure takes nearly as many.
    static constexpr int kMaxValues = 256;

    // Plain statements begin with SELECT, UPDATE, DELETE or INSERT; anything
    // else is taken as a procedure call. Throws server::Error when the text
    // is too long or its first token cannot be read.
    static Kind classify(const QString& text);

    // Throws server::Error naming the problem and the procedure.
    static ProcedureCall parseCall(const QString& text);

    // A procedure's name as far as it can be read from malformed text, for error messages.
    static QString guessName(const QString& text);
};

// Refuses command text longer than the server reads (server::limits).
void checkCommandLength(const QString& text);

} // namespace server
