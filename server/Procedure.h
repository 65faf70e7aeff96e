#pragma once

#include "server/Result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace server {

class Backend;

// The values of one procedure call, in order. NULL arrives as nullopt.
class Arguments {
public:
    explicit Arguments(QList<std::optional<QString>> values)
        : m_values(std::move(values)) {}

    int size() const { return int(m_values.size()); }
    bool isNull(int i) const { return !m_values.at(i).has_value(); }
    // The value as text; NULL gives "".
    QString text(int i) const { return m_values.at(i).value_or(QString()); }
    QString trimmed(int i) const { return text(i).trimmed(); }
    // The value for binding: NULL stays a null.
    QVariant value(int i) const { return m_values.at(i) ? QVariant(*m_values.at(i)) : QVariant(); }
    // The value as a number (see parseDecimal); NULL and "" give 0, anything
    // else that is no number is an error naming the value.
    double number(int i) const;

private:
    QList<std::optional<QString>> m_values;
};

// How a procedure uses the database. One that only reads (a search, a count)
// runs without a transaction of its own: each of its statements reads a
// consistent state by itself, and a clerk's search then costs no lock of the
// embedded files and no BEGIN and COMMIT round trips to the shared server.
// Everything else runs in one transaction that commits or rolls back whole.
enum class Access { Writes, ReadsOnly };

// What a procedure body sees: the backend to run portable SQL on, the
// session's default database and the server's clock. The values an INSERT
// or UPDATE stores are checked against their columns first (checkedValues),
// so every procedure refuses a text too long or a number out of range with
// the same message on both backends.
class ProcedureContext {
public:
    ProcedureContext(Backend& backend, QString procedure, Access access = Access::Writes)
        : m_backend(backend)
        , m_procedure(std::move(procedure))
        , m_access(access) {}

    Backend& backend() { return m_backend; }
    const QString& procedure() const { return m_procedure; }

    Result query(const QString& sql, const QVariantMap& params = {});
    int exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});

    // The server's local time as stored in timestamp columns.
    QString now() const;

    // Raises an error of this procedure that the client shows as it stands.
    [[noreturn]] void raise(const QString& message) const;

private:
    Backend& m_backend;
    QString m_procedure;
    Access m_access;
};

using ProcedureBody = std::function<Result(ProcedureContext&, const Arguments&)>;

struct ProcedureSpec {
    QString database;
    QString name;
    QList<int> arities; // the numbers of values the procedure takes
    ProcedureBody body;
    Access access = Access::Writes;
};

} // namespace server
