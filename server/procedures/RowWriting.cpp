/*
 * Writes one row as an update that falls back to an insert. Key columns form the WHERE, the
 * changed columns form the SET, and the INSERT lists keys, columns and created columns together.
 * The insert runs only when the update reports that no rows changed.
 */
#include "server/procedures/RowWriting.h"

#include "server/Procedure.h"

#include <QStringList>
#include <QVariantMap>

namespace server {

void writeRow(ProcedureContext& ctx, const QString& table, const ColumnValues& keys,
              const ColumnValues& columns, const ColumnValues& created) {
    QVariantMap values;
    QStringList where, set, names, places;
    for (const ColumnValues* list : {&keys, &columns, &created}) {
        for (const auto& [column, value] : *list) {
            // Placeholders are numbered across all three lists, so keys {id: 5} and columns {name:
            // "x"} give "id = :v0" and "name = :v1", and one bound map serves both statements.
            const QString place = QString("v%1").arg(values.size());
            values.insert(place, value);
            if (list == &keys)
                where << column + " = :" + place;
            else if (list == &columns)
                set << column + " = :" + place;
            names << column;
            places << ":" + place;
        }
    }
    if (ctx.exec("UPDATE " + table + " SET " + set.join(", ") + " WHERE " + where.join(" AND "),
                 values) > 0)
        return;
    ctx.exec("INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" + places.join(", ") +
                 ")",
             values);
}

} // namespace server
