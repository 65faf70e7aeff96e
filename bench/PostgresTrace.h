#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace bench {

// The texts of the queries a client sent, read from libpq's trace of its
// connection (PQtrace without timestamps). A statement sent by the extended
// protocol reads as "PREPARE "name" AS text" (its Parse) and
// "EXECUTE "name" (values)" (its Bind, each value a literal). Throws
// std::runtime_error on a message it cannot read.
QStringList sentQueries(const QByteArray& trace);

// The round trips to the server in the trace: each simple query, and each
// exchange of the extended protocol (ended by its Sync).
int roundTrips(const QByteArray& trace);

// The statements the server ran for those queries. The driver's
// PREPARE/EXECUTE/DEALLOCATE of a statement with bound values becomes the
// statement with its values in place; a statement prepared before the trace
// began is looked up by its name in PREPARED_BEFORE, which returns its
// "PREPARE name AS …" text or, for one the protocol prepared, its bare text.
QStringList executedStatements(const QStringList& queries,
                               const std::function<QString(const QString&)>& preparedBefore);

} // namespace bench
