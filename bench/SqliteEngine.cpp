/*
 * Runs SQL on SQLite through its C interface, on a database handle it is given and never closes.
 * Statement wraps one prepared statement: it steps to the end, fetches every column value, and
 * resets so it can run again. SqliteScript holds a list of these to replay. capture uses the trace
 * hook to record each statement the program sends, with its bound values expanded into the text.
 * That recorded text is what the later calls take: prepare replays it, plan and fullScans explain
 * it, and fullScans turns SCAN lines into table names through tablesByName, counting each table's
 * rows once and caching the count.
 */
#include "bench/SqliteEngine.h"

#include "bench/SqlText.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// The message is SQLite's most recent error on this handle, followed by the statement text.
[[noreturn]] void fail(sqlite3* db, const QString& sql) {
    throw std::runtime_error(
        QString("SQLite: %1 in: %2").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql).toStdString());
}

// A statement prepared once and reset after each run.
class Statement {
public:
    // SQLite compiles only the first statement in the text, since the tail pointer is not asked
    // for. A failed prepare throws, so an object is never left holding an unprepared statement.
    Statement(sqlite3* db, const QString& sql, unsigned flags = 0)
        : m_db(db)
        , m_sql(sql) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), flags, &m_stmt, nullptr) !=
            SQLITE_OK)
            fail(db, sql);
    }
    // Finalizing ends the prepared statement's life. That is why copying is deleted: two copies
    // would finalize it twice.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Steps through every row, reading each value by its type; calls ROW
    // (when given) on each row.
    int run(const std::function<void(sqlite3_stmt*)>& row = {}) {
        // The reset comes before the error check, so the statement can run again even after a
        // failing step. Any result other than SQLITE_DONE throws. The callback sees each row only
        // after its values have been fetched.
        int rows = 0;
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            ++rows;
            readValues();
            if (row)
                row(m_stmt);
        }
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE)
            fail(m_db, m_sql);
        return rows;
    }

private:
    // Each column is fetched according to its storage type and folded into m_sink, so a run pays
    // for reading the values as a caller would. For text and blobs, the data is fetched and then
    // its length is added. NULL columns fetch nothing.
    void readValues() {
        const int columns = sqlite3_column_count(m_stmt);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(m_stmt, c)) {
            case SQLITE_INTEGER:
                m_sink += sqlite3_column_int64(m_stmt, c);
                break;
            case SQLITE_FLOAT:
                m_sink += qint64(sqlite3_column_double(m_stmt, c));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                sqlite3_column_blob(m_stmt, c);
                m_sink += sqlite3_column_bytes(m_stmt, c);
                break;
            default:
                break;
            }
        }
    }

    sqlite3* m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    qint64 m_sink = 0;
};

// Every statement is prepared in the constructor with SQLITE_PREPARE_PERSISTENT, because it will
// be run many times. A statement that does not prepare therefore fails here rather than during a
// timed run.
class SqliteScript final : public RawScript {
public:
    SqliteScript(sqlite3* db, const QStringList& statements)
        : m_db(db) {
        for (const QString& sql : statements)
            m_statements.push_back(std::make_unique<Statement>(db, sql, SQLITE_PREPARE_PERSISTENT));
    }

    // If a statement fails while a transaction is open, the transaction is rolled back before the
    // error is rethrown, so the next run does not start inside it. The result is the total number
    // of rows across all statements.
    int run() override {
        int rows = 0;
        try {
            for (auto& statement : m_statements)
                rows += statement->run();
        } catch (...) {
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return rows;
    }

private:
    sqlite3* m_db;
    std::vector<std::unique_ptr<Statement>> m_statements;
};

int traceStatement(unsigned, void* context, void* prepared, void* text) {
    // A trigger's statements are shown as comments; they run again with the
    // statement that fires them.
    if (qstrncmp(static_cast<const char*>(text), "--", 2) == 0)
        return 0;
    // sqlite3_expanded_sql gives the text with the current bound values written in as literals.
    // This is the form SqlText reads back.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(prepared));
    static_cast<QStringList*>(context)->append(QString::fromUtf8(expanded));
    sqlite3_free(expanded);
    return 0;
}

} // namespace

// Tracing is switched off on both the normal path and the error path, so the hook never keeps a
// pointer to the local list after the call returns. The request count is the number of statements
// traced.
RawEngine::Capture SqliteEngine::capture(const std::function<void()>& call) {
    QStringList statements;
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, traceStatement, &statements);
    try {
        call();
    } catch (...) {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    return {statements, int(statements.size())};
}

std::unique_ptr<RawScript> SqliteEngine::prepare(const QStringList& statements) {
    return std::make_unique<SqliteScript>(m_db, statements);
}

// Each column is read as text. The temporary Statement is finalized at the end of the full
// expression.
QList<QStringList> SqliteEngine::rows(const QString& sql) {
    QList<QStringList> found;
    Statement(m_db, sql).run([&](sqlite3_stmt* row) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(row); ++c)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, c)));
        found << values;
    });
    return found;
}

QStringList SqliteEngine::keyColumns(const QString& table) {
    const QString database = table.section('.', 0, -2);
    const QString name = table.section('.', -1);
    QList<std::pair<int, QString>> key;
    for (const QStringList& column :
         rows("PRAGMA " + (database.isEmpty() ? QString() : database + ".") + "table_info(" + name +
              ")"))
        if (column[5].toInt() > 0)
            key << std::pair{column[5].toInt(), column[1]};
    std::sort(key.begin(), key.end());
    QStringList columns;
    for (const auto& [position, column] : key)
        columns << column;
    return columns;
}

QStringList SqliteEngine::plan(const QString& sql) {
    QStringList lines;
    for (const QStringList& step : rows("EXPLAIN QUERY PLAN " + sql))
        lines << step[3];
    return lines;
}

// "SCAN m", "SCAN tbMaster USING COVERING INDEX …": the table is read whole,
// or a whole index of it is walked.
QStringList SqliteEngine::fullScans(const QString& sql) {
    const QHash<QString, QString> tables = tablesByName(sql);
    QStringList scans;
    for (const QString& line : plan(sql)) {
        if (!line.startsWith("SCAN "))
            continue;
        // The second word is either a dotted name, used as it stands, or a name or alias looked up
        // in lower case. Names the FROM list does not give, such as a subquery's, find nothing and
        // are skipped. A table is listed once, and only if it has at least kBigTableRows rows.
        const QString name = line.section(' ', 1, 1);
        const QString table = name.contains('.') ? name : tables.value(name.toLower());
        if (!table.isEmpty() && rowCount(table) >= kBigTableRows && !scans.contains(table))
            scans << table;
    }
    return scans;
}

// The count is keyed by the table text as written, so "db.T" and "db.t" are counted separately. It
// is taken once per engine, and later changes to the table do not update it.
qint64 SqliteEngine::rowCount(const QString& table) {
    if (!m_rowCounts.contains(table))
        m_rowCounts.insert(table, scalar("SELECT COUNT(*) FROM " + table).toLongLong());
    return m_rowCounts.value(table);
}

} // namespace bench
