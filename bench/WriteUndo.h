#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace bench {

// Statements that take back the writes of STATEMENTS that would stop them
// from running again as they ran the first time: a row inserted under a key
// its INSERT names (deleted by that key), and an optimistic UPDATE that sets
// a column it also matched on its old value (set back). Everything else runs
// again as it is: an insert under a key the database draws, a counter's
// `n = n + 1`. KEY_COLUMNS gives the primary key of a table. The statements
// come in reverse order, the last write taken back first.
QStringList undoStatements(const QStringList& statements,
                           const std::function<QStringList(const QString& table)>& keyColumns);

} // namespace bench
