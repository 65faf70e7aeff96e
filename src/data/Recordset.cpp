/*
 * Holds one server result with a current row index and a map of pending edits keyed by column
 * index. Reads by name return a pending value if one exists, else the cached row's value. update()
 * turns the pending edits into one UPDATE on the result's source table and sends it through the
 * connection. Its WHERE part matches every column of the row as it was read, so the row is found
 * only if nobody changed it since. Only after the server reports a changed row are the edits
 * copied into the cached row and cleared. close() drops the result and, for long results, returns
 * freed memory.
 */
#include "src/data/Recordset.h"

#include "src/data/Connection.h"
#include "src/data/FreedMemory.h"

#include <QMetaType>

namespace data {

namespace {

// A value written into the update text the way the client writes values.
QString literal(const QVariant& value) {
    // Null and invalid values become the bare NULL keyword; every other value is passed through
    // valueText and then quoted.
    if (value.isNull() || !value.isValid())
        return "NULL";
    return quoted(valueText(value));
}

QString bracketed(const QString& column) {
    return '[' + column + ']';
}

} // namespace

Recordset::Recordset(Connection* connection, server::Result result, CursorType cursor,
                     LockType lock)
    : m_connection(connection)
    , m_result(std::move(result))
    , m_cursor(cursor)
    , m_lock(lock)
    , m_open(true) {}

void Recordset::moveNext() {
    if (eof())
        throw DbError("Either BOF or EOF is True, or the current record has been deleted. "
                      "Requested operation requires a current record.",
                      {}, DbError::NoCurrentRecord);
    ++m_current;
}

int Recordset::indexOf(const QString& name) const {
    const int i = m_result.columnIndex(name);
    if (i < 0)
        throw DbError("Item cannot be found in the collection corresponding to the requested "
                      "name or ordinal: " +
                          name,
                      {}, DbError::ItemNotFound);
    return i;
}

void Recordset::requireCurrentRow() const {
    // This also rejects a negative index, the position before the first row, which eof() alone
    // does not cover.
    if (eof() || m_current < 0)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted. "
                      "Requested operation requires a current record.",
                      {}, DbError::NoCurrentRecord);
}

Field Recordset::field(const QString& name) const {
    const int i = indexOf(name);
    requireCurrentRow();
    // A value set by setField is seen here before update() sends it, so a caller can read back
    // what it just wrote.
    const auto pending = m_pending.constFind(i);
    return Field(m_result.columns[i],
                 pending != m_pending.cend() ? *pending : m_result.rows[m_current][i]);
}

Field Recordset::field(int index) const {
    if (index < 0 || index >= m_result.columns.size())
        throw DbError(QString("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal: %1")
                          .arg(index),
                      {}, DbError::ItemNotFound);
    requireCurrentRow();
    return Field(m_result.columns[index], m_result.rows[m_current][index]);
}

void Recordset::setField(const QString& name, const QVariant& value) {
    const int i = indexOf(name);
    requireCurrentRow();
    // The UPDATE needs a table to name, and a read-only lock forbids edits, so either case refuses
    // at once rather than failing later in update().
    if (m_lock == adLockReadOnly || m_result.sourceTable.isEmpty())
        throw DbError("Current Recordset does not support updating. This may be a limitation "
                      "of the provider, or of the selected locktype.");
    // Setting the same column twice replaces the earlier value, so only the last one is sent.
    m_pending.insert(i, value);
}

void Recordset::update() {
    // With nothing pending there is no round trip and no current-row check.
    if (m_pending.isEmpty())
        return;
    requireCurrentRow();
    if (!m_connection)
        throw DbError("Operation is not allowed when the object is closed.");

    QStringList assignments;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        assignments << bracketed(m_result.columns[it.key()]) + " = " + literal(it.value());
    // For columns RefNum = 5 and Note = NULL, the condition reads [RefNum] = (quoted 5) AND [Note]
    // IS NULL. SQL's = never matches NULL, so NULL columns need IS NULL.
    QStringList conditions;
    const server::Row& row = m_result.rows[m_current];
    for (int i = 0; i < m_result.columns.size(); ++i) {
        const QString column = bracketed(m_result.columns[i]);
        conditions << (row[i].isNull() ? column + " IS NULL" : column + " = " + literal(row[i]));
    }
    const QString text = "UPDATE " + m_result.sourceTable + " SET " + assignments.join(", ") +
                         " WHERE " + conditions.join(" AND ");
    const server::Result r = m_connection->run(text);
    // No row matched, so some column differs from what was read. The pending edits are left in
    // place and the error carries the text that was sent.
    if (r.rowsAffected < 1)
        throw DbError("Row cannot be located for updating. Some values may have been changed "
                      "since it was last read.",
                      text, DbError::RowNotLocated);

    // The cached row changes only after the server accepted the update, so it keeps matching the
    // table.
    server::Row& updated = m_result.rows[m_current];
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        updated[it.key()] = it.value();
    m_pending.clear();
}

void Recordset::close() {
    // The size is taken before m_result is emptied on the next lines.
    const bool longList = m_result.rows.size() >= kLongResultRows;
    m_open = false;
    m_pending.clear();
    m_result = {};
    if (longList)
        returnFreedMemory();
}

} // namespace data
