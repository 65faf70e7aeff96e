#pragma once

#include "server/ColumnCatalogue.h"

#include <QString>
#include <QVariantMap>

namespace server {

// Checks the values an INSERT or UPDATE binds against the columns they are
// stored in, so that both backends keep and refuse the same values: a text
// no longer than its column, without NUL characters; a number finite and
// within its column's digits, rounded to its scale as PostgreSQL rounds it; a
// whole number within INTEGER. Only a parameter that is a column's whole value
// ("VALUES (:a, …)", "SET c = :a") is checked. Returns PARAMS with numbers as
// their columns keep them; throws Error naming the column of a value refused.
// Any other statement passes unchanged.
QVariantMap checkedValues(const QString& sql, const QVariantMap& params,
                          const ColumnCatalogue& catalogue = ColumnCatalogue::standard());

// A value as a message quotes it, cut short when long.
QString quotedExcerpt(const QString& value);

} // namespace server
