/*
 * Builds the statements that undo the writes of a recorded list of SQL statements, so the list can
 * run again with the same effect. undoStatements walks the list backwards and sorts each statement
 * by its leading keyword. It hands parsed INSERTs to deletesOfInsert and parsed UPDATEs to
 * undoOfUpdate. A statement that does not parse, or from which nothing can be taken back, adds no
 * undo.
 */
#include "bench/WriteUndo.h"

#include "bench/SqlText.h"

#include <optional>

namespace bench {

namespace {

// Column names match case-insensitively; -1 means the insert does not name the column.
qsizetype indexOfColumn(const QStringList& columns, const QString& column) {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Gives one DELETE per inserted row, matching every key column on the value the row gave it. For
// key {ID}, columns (Name, ID) and row ('A', 5), it gives DELETE FROM t WHERE ID = 5. An empty
// key, or a key value in any row that is not a literal, drops the deletes of the whole statement.
QStringList deletesOfInsert(const InsertStatement& insert, const QStringList& key) {
    if (key.isEmpty())
        return {};
    QList<qsizetype> keyAt;
    for (const QString& column : key) {
        const qsizetype at = indexOfColumn(insert.columns, column);
        if (at < 0)
            return {}; // the database draws the key: running it again adds a row
        keyAt << at;
    }
    QStringList deletes;
    for (const QStringList& row : insert.rows) {
        QStringList match;
        for (qsizetype i = 0; i < key.size(); ++i) {
            if (!isLiteral(row[keyAt[i]]))
                return {};
            match << insert.columns[keyAt[i]] + " = " + row[keyAt[i]];
        }
        deletes << "DELETE FROM " + insert.table + " WHERE " + match.join(" AND ");
    }
    return deletes;
}

// A literal assignment whose column the WHERE also matches on a literal is set back, and that
// condition is rewritten to the new value so the undo finds the row. SET Version = 3 WHERE Id = 7
// AND Version = 2 becomes UPDATE t SET Version = 2 WHERE Id = 7 AND Version = 3. Each assignment
// rewrites only the first matching condition.
std::optional<QString> undoOfUpdate(const UpdateStatement& update) {
    QStringList setBack;
    QStringList conditions = update.conditions;
    for (const Assignment& set : update.assignments) {
        if (!isLiteral(set.value))
            continue;
        for (QString& condition : conditions) {
            const std::optional<Assignment> old = parseEquality(condition);
            if (!old || old->column.compare(set.column, Qt::CaseInsensitive) != 0 ||
                !isLiteral(old->value))
                continue;
            setBack << set.column + " = " + old->value;
            condition = set.column + " = " + set.value;
            break;
        }
    }
    // No assignment could be set back, so the caller adds nothing for this UPDATE.
    if (setBack.isEmpty())
        return std::nullopt;
    return "UPDATE " + update.table + " SET " + setBack.join(", ") + " WHERE " +
           conditions.join(" AND ");
}

} // namespace

QStringList undoStatements(const QStringList& statements,
                           const std::function<QStringList(const QString& table)>& keyColumns) {
    QStringList undo;
    // Statements are taken last to first; an INSERT of several rows gives its DELETEs in row
    // order.
    for (auto it = statements.crbegin(); it != statements.crend(); ++it) {
        const QString keyword = leadingKeyword(*it);
        if (keyword == "INSERT") {
            if (const std::optional<InsertStatement> insert = parseInsert(*it))
                undo << deletesOfInsert(*insert, keyColumns(insert->table));
        } else if (keyword == "UPDATE") {
            if (const std::optional<UpdateStatement> update = parseUpdate(*it))
                if (const std::optional<QString> back = undoOfUpdate(*update))
                    undo << *back;
        }
    }
    return undo;
}

} // namespace bench
