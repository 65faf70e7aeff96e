#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace bench {

// The texts of the queries a client sent, read from libpq's trace of its
// connection (PQtrace without timestamps). Throws std::runtime_error when the
// client used the extended protocol, whose statements the trace does not
// show whole.
QStringList sentQueries(const QByteArray& trace);

// The statements the server ran for those queries. The driver's
// PREPARE/EXECUTE/DEALLOCATE of a statement with bound values becomes the
// statement with its values in place; a statement prepared before the trace
// began is looked up by its name in PREPARED_BEFORE, which returns its
// "PREPARE name AS …" text.
QStringList executedStatements(const QStringList& queries,
                               const std::function<QString(const QString&)>& preparedBefore);

} // namespace bench
