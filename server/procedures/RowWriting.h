#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace server {

class ProcedureContext;

// Columns of a row and their values.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// Writes the row of TABLE that KEYS (its key columns and their values)
// find: changes its COLUMNS when it exists, else makes it with the keys,
// the columns and CREATED (the columns a new row takes besides). Each
// column is named once for both.
void writeRow(ProcedureContext& ctx, const QString& table, const ColumnValues& keys,
              const ColumnValues& columns, const ColumnValues& created = {});

} // namespace server
