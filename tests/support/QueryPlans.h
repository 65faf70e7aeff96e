#pragma once

#include "server/Backend.h"
#include "server/EmbeddedSession.h"
#include "tests/support/TestDatabase.h"

#include <QScopeGuard>
#include <QStringList>
#include <QVariantMap>

namespace testsupport {

// How the backend's planner reads the statements a command runs: every
// search must find its rows through an index at a hospital's scale.

struct Statement {
    QString sql;
    QVariantMap params;
};

// The statements COMMAND runs on SESSION, with their values.
inline QList<Statement> statementsOf(server::EmbeddedSession& session, const QString& command) {
    QList<Statement> statements;
    session.backend().setStatementObserver(
        [&statements](const QString& sql, const QVariantMap& params) {
            statements << Statement{sql, params};
        });
    const auto stopWatching =
        qScopeGuard([&session] { session.backend().setStatementObserver({}); });
    session.run(command);
    return statements;
}

// The whole-table reads of BIG tables in the plans of the statements that
// COMMAND runs, each described for the failure message; and in SEEN the big
// tables the plans read at all.
inline QStringList wholeReads(server::EmbeddedSession& session, const QString& command,
                              const QStringList& big, QStringList& seen) {
    QStringList found;
    for (const Statement& s : statementsOf(session, command)) {
        for (const server::Backend::TableRead& read :
             session.backend().plannedReads(s.sql, s.params)) {
            if (!big.contains(read.table, Qt::CaseInsensitive))
                continue;
            if (!seen.contains(read.table, Qt::CaseInsensitive))
                seen << read.table;
            if (read.wholeTable)
                found << read.table + " read whole (" + read.plan + ") by " + s.sql;
        }
    }
    return found;
}

// SQLite gathers statistics of the tables a connection searched when it
// closes (a fixture's inserts search the admissions and visits through
// their triggers); the statistics of a table of one row would rule out every
// index. The plans asked for are those of a table of any size.
inline void forgetStatistics(const TestDatabase& db) {
    if (testBackend() != "sqlite")
        return;
    auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
    for (const QString& database : server::logicalDatabases())
        if (backend->tableExists(database, "sqlite_stat1"))
            backend->exec("DELETE FROM " + database + ".sqlite_stat1");
}

} // namespace testsupport
