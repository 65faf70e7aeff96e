/*
 * Wraps one compiled SQLite statement for the backend. compile() prepares exactly one statement
 * and refuses any trailing second one. The constructor records each parameter's name. run() binds
 * values by name, steps every row into a Result, and resets the statement and clears its bindings
 * on every exit, so the same object can run again with new values. Failures come back as a
 * SqliteFailure holding the extended code and message; busy() judges lock conflicts from the
 * primary code. Column names are cached between runs.
 */
#include "server/SqliteStatement.h"

#include "server/BoundValue.h"

#include <QDateTime>
#include <QScopeGuard>

#include <sqlite3.h>

namespace server {

namespace {

int bindText(sqlite3_stmt* statement, int index, const QString& text) {
    // The length is in bytes, two per QChar, so "abc" passes 6. SQLITE_TRANSIENT makes SQLite copy
    // the text before the temporary QString goes away.
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT);
}

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    // The null test comes before the type switch, so a null value of any type binds SQL NULL.
    if (isNullValue(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    // A bool binds as integer 0 or 1.
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    // UInt binds as a 64-bit integer because its upper range does not fit in int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    // Date-times become ISO text with milliseconds. Times become text such as "09:05:03.007".
    // Every other type falls back to toString().
    case QMetaType::QDateTime:
        return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, index, value.toTime().toString(u"hh:mm:ss.zzz"));
    default:
        return bindText(statement, index, value.toString());
    }
}

QVariant columnValue(sqlite3_stmt* statement, int i) {
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, i));
    case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(statement, i);
        return QVariant(
            QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement, i)));
    }
    // NULL comes back as a null QVariant typed as QString, so the cell reports a string type and
    // isNull() is true.
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    // This branch handles SQLITE_TEXT. sqlite3_column_bytes is called after sqlite3_column_text,
    // so it gives the UTF-8 length.
    default: {
        // The text is moved into the value: no count of its references goes
        // up and down for each cell of a list.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        QVariant value(QMetaType::fromType<QString>());
        *static_cast<QString*>(value.data()) =
            QString::fromUtf8(text, sqlite3_column_bytes(statement, i));
        return value;
    }
    }
}

// The rest of the text counts as blank when it holds only whitespace and semicolons: "SELECT 1; "
// passes, while "SELECT 1; SELECT 2" fails. A null pointer also counts as blank.
bool onlyBlanks(const char* text) {
    for (; text && *text; ++text)
        if (!QChar::isSpace(uchar(*text)) && *text != ';')
            return false;
    return true;
}

} // namespace

bool SqliteFailure::busy() const {
    // An extended code keeps its primary code in the low byte. SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff = 5, which is SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::unique_ptr<SqliteStatement> SqliteStatement::compile(sqlite3* connection, const QString& sql,
                                                          bool keep, SqliteFailure& failure) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    // The length includes the terminating NUL that QByteArray keeps after its data.
    const int code = sqlite3_prepare_v3(connection, text.constData(), int(text.size() + 1),
                                        keep ? SQLITE_PREPARE_PERSISTENT : 0, &statement, &rest);
    if (code != SQLITE_OK) {
        failure = {sqlite3_extended_errcode(connection),
                   QString::fromUtf8(sqlite3_errmsg(connection))};
        sqlite3_finalize(statement);
        return nullptr;
    }
    // The statement is null when the text is empty or holds only whitespace or comments. That case
    // is reported with the same failure as trailing text.
    if (!statement || !onlyBlanks(rest)) {
        sqlite3_finalize(statement);
        failure = {SQLITE_MISUSE, "Unable to execute multiple statements at a time"};
        return nullptr;
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(connection, statement));
}

SqliteStatement::SqliteStatement(sqlite3* connection, sqlite3_stmt* statement)
    : m_connection(connection)
    , m_statement(statement) {
    const int count = sqlite3_bind_parameter_count(m_statement);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(m_statement, i);
        // Parameter names carry their prefix character, and name + 1 drops it, so ":id" matches
        // the key "id". A bare "?" has no name and is stored empty, so it is never bound.
        m_placeholders << (name && *name ? QString::fromUtf8(name + 1) : QString());
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteFailure SqliteStatement::failure() const {
    return {sqlite3_extended_errcode(m_connection),
            QString::fromUtf8(sqlite3_errmsg(m_connection))};
}

bool SqliteStatement::bind(const QVariantMap& params, SqliteFailure& failure) {
    for (int i = 1; i <= int(m_placeholders.size()); ++i) {
        const QString& name = m_placeholders[i - 1];
        if (name.isEmpty())
            continue;
        const auto it = params.constFind(name);
        // A parameter with no key in params stays unbound. Because each run clears its bindings
        // afterwards, it reads as NULL.
        if (it == params.cend())
            continue;
        if (bindValue(m_statement, i, it.value()) != SQLITE_OK) {
            failure = this->failure();
            return false;
        }
    }
    return true;
}

Row SqliteStatement::row() const {
    const int columns = sqlite3_column_count(m_statement);
    Row values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i)
        values << columnValue(m_statement, i);
    return values;
}

const QStringList& SqliteStatement::columnNames(int columns) {
    // The cache compares the pointers SQLite returns, not the text. Equal pointers for every
    // column keep the cached list; any difference rebuilds it.
    bool same = int(m_namesRead.size()) == columns;
    for (int i = 0; same && i < columns; ++i)
        same = sqlite3_column_name(m_statement, i) == m_namesRead[std::size_t(i)];
    if (!same) {
        m_namesRead.clear();
        m_columnNames.clear();
        for (int i = 0; i < columns; ++i) {
            m_namesRead.push_back(sqlite3_column_name(m_statement, i));
            // Double quotes are stripped from each name.
            m_columnNames << QString::fromUtf8(m_namesRead.back()).remove(u'"');
        }
    }
    return m_columnNames;
}

bool SqliteStatement::run(const QVariantMap& params, Result& result, SqliteFailure& failure) {
    // The guard runs on every return, including failures, so the next run steps from the first row
    // with no values left over.
    const auto reset = qScopeGuard([this] {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    });
    if (!bind(params, failure))
        return false;
    result = Result{};
    // The first step compiles the statement anew when a table it reads has
    // changed since (another connection upgraded the database), so its
    // columns are read after it.
    int code = sqlite3_step(m_statement);
    // The column count is read only after the first step, which may have recompiled the statement.
    const int columns = sqlite3_column_count(m_statement);
    result.columns = columnNames(columns);
    for (; code == SQLITE_ROW; code = sqlite3_step(m_statement))
        result.rows << row();
    if (code != SQLITE_DONE) {
        failure = this->failure();
        return false;
    }
    // Only statements without result columns report rowsAffected, taken from sqlite3_changes,
    // which counts the rows changed by the most recent INSERT, UPDATE or DELETE.
    if (columns == 0)
        result.rowsAffected = sqlite3_changes(m_connection);
    return true;
}

} // namespace server
