#include "server/PostgresBackend.h"

#include "server/Error.h"
#include "server/PostgresAddress.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace server {

PostgresBackend::PostgresBackend(const QString& url, Mode mode)
    : Backend(url, "mammo-pg-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    const PostgresAddress address = parsePostgresAddress(url);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", m_connectionName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(address.password);
    db.setConnectOptions("connect_timeout=10;application_name=mammo");
    if (!db.open())
        fail("The database server could not be reached", db.lastError().text(),
             addressWithoutPassword(url));

    QSqlQuery q(db);
    q.exec("SET client_min_messages = WARNING");
    // Statements carry their values as quoted literals: a backslash in a value
    // must stay a backslash whatever the server's configuration says, never
    // end the literal.
    if (!q.exec("SET standard_conforming_strings = on"))
        fail("The database server could not be prepared", q.lastError().text(), "SET");
    if (mode == Mode::CreateIfMissing) {
        for (const QString& name : logicalDatabases())
            if (!q.exec("CREATE SCHEMA IF NOT EXISTS " + name))
                fail("The schema " + name + " could not be created", q.lastError().text(), name);
    }
}

QString PostgresBackend::nowExpression() const {
    return "LOCALTIMESTAMP(0)";
}

bool PostgresBackend::tableExists(const QString& database, const QString& table) {
    const QVariant n = scalar("SELECT count(*) FROM information_schema.tables "
                              "WHERE table_schema = lower(:db) AND table_name = lower(:name)",
                              {{"db", database}, {"name", table}});
    return n.toInt() > 0;
}

QString PostgresBackend::adaptDdl(const QString& ddl) const {
    QString out = ddl;
    out.replace("{SERIAL}", "SERIAL PRIMARY KEY");
    return out;
}

} // namespace server
