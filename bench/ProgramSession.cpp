/*
 * Opens the program's own session over the embedded server and finds which Qt database connection
 * that opening added, by comparing connection names before and after. It wraps that connection's
 * native driver handle in a SQLite or PostgreSQL raw engine, so the benchmarks drive the very
 * connection the program uses. makeCurrent installs the object as the running session's
 * connection, user and session component. The destructor clears that slot only while it still
 * points at this session's connection.
 */
#include "bench/ProgramSession.h"

#include "bench/PostgresEngine.h"
#include "bench/SqliteEngine.h"
#include "server/EmbeddedSession.h"
#include "src/data/Connection.h"
#include "src/data/SessionValues.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <stdexcept>

namespace bench {

namespace {

QSet<QString> connectionNames() {
    const QStringList names = QSqlDatabase::connectionNames();
    return {names.cbegin(), names.cend()};
}

// The engine behind the one database connection the session opened.
std::unique_ptr<RawEngine> engineOf(const QString& connectionName) {
    // database(name, false) looks the connection up without opening it, and the driver's handle is
    // a QVariant whose type name tells which C interface lies under it.
    const QVariant handle = QSqlDatabase::database(connectionName, false).driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return std::make_unique<SqliteEngine>(*static_cast<sqlite3* const*>(handle.data()));
    // A PostgreSQL handle may report either spelling of the type name, and both are read as a
    // pg_conn pointer.
    if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)
        return std::make_unique<PostgresEngine>(*static_cast<pg_conn* const*>(handle.data()));
    throw std::runtime_error(std::string("The session's driver handle is a ") + handle.typeName() +
                             ", which the benchmarks cannot drive.");
}

} // namespace

ProgramSession::ProgramSession(const QString& target)
    : m_target(target) {
    const QSet<QString> before = connectionNames();
    m_connection = std::make_unique<data::Connection>(server::EmbeddedSession::open(target));
    const QSet<QString> opened = connectionNames() - before;
    // If no name is new, or more than one is (another connection opened meanwhile), there is no
    // single engine to pick, so this throws.
    if (opened.size() != 1)
        throw std::runtime_error("The session's database connection could not be told apart.");
    m_engine = engineOf(*opened.cbegin());
}

ProgramSession::~ProgramSession() {
    // This resets only when this session is still the current one, so destroying an older session
    // does not wipe one made current after it.
    data::SessionValues& values = data::currentSession();
    if (values.connection == m_connection.get())
        values = {};
}

void ProgramSession::makeCurrent() {
    data::SessionValues& values = data::currentSession();
    values.connection = m_connection.get();
    values.user = this;
    values.sessionComponent = this;
}

} // namespace bench
