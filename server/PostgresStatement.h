#pragma once

#include "server/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

typedef struct pg_conn PGconn;

namespace server {

// A statement's text with its named values (":name") turned into the
// server's numbered ones ("$1"), each place a number of its own, and the name
// of each number in order. Quoted texts and names, and "::" casts, are left
// as they are.
struct NumberedStatement {
    QString sql;
    QStringList names;
};
NumberedStatement numberedParameters(const QString& sql);

// Why a statement on the shared server failed: its message and SQLSTATE.
struct PostgresFailure {
    QString message;
    QByteArray sqlState;

    // The statement was prepared before a table it reads changed shape
    // (another workstation upgraded the database): prepared again, it runs.
    bool preparedBeforeAChange() const;
};

// One statement prepared on the shared server and run through libpq, its
// rows read straight into the result. Values are sent and read as Qt's
// PostgreSQL driver sends and reads them, so both ways give the same
// values. Deallocated with its holder.
class PostgresStatement {
public:
    // The statement of SQL prepared on CONNECTION; null with FAILURE set
    // when the server refuses it. While *CONNECTION_KEPT holds, the
    // statement is let go on the server when it goes; a connection about to
    // close lets all its statements go at once.
    static std::unique_ptr<PostgresStatement> prepare(PGconn* connection,
                                                      std::shared_ptr<const bool> connectionKept,
                                                      const QString& sql, PostgresFailure& failure);
    ~PostgresStatement();
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    // Runs the statement with PARAMS and reads every row into RESULT (or the
    // rows it changed); false with FAILURE set when it fails.
    bool run(const QVariantMap& params, Result& result, PostgresFailure& failure);

    // Runs SQL, which carries its values as literals, in one round trip
    // without preparing it; a text of more than one statement is refused.
    static bool runOnce(PGconn* connection, const QString& sql, Result& result,
                        PostgresFailure& failure);

private:
    PostgresStatement(PGconn* connection, std::shared_ptr<const bool> connectionKept,
                      QByteArray name, QStringList names)
        : m_connection(connection)
        , m_connectionKept(std::move(connectionKept))
        , m_name(std::move(name))
        , m_names(std::move(names)) {}

    PGconn* m_connection;
    std::shared_ptr<const bool> m_connectionKept;
    QByteArray m_name;
    QStringList m_names;
};

} // namespace server
