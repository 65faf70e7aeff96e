#include "bench/PostgresEngine.h"

#include "bench/PostgresTrace.h"

#include <libpq-fe.h>

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// A result that is cleared when it goes.
class Result {
public:
    explicit Result(PGresult* result)
        : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return m_result; }

private:
    PGresult* m_result;
};

// Throws the server's error unless the result is one of success. A
// transaction the failure left open is rolled back, so the connection can
// go on.
void check(PGconn* connection, const Result& result, const QString& sql) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
    if (PQtransactionStatus(connection) != PQTRANS_IDLE)
        PQclear(PQexec(connection, "ROLLBACK"));
    throw std::runtime_error(QString("PostgreSQL: %1 in: %2").arg(message, sql).toStdString());
}

// Reads every value, as a client that uses the rows would.
int readRows(const Result& result) {
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    volatile qint64 sink = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sink = sink + PQgetlength(result.get(), r, c) + *PQgetvalue(result.get(), r, c);
    return rows;
}

// Each statement sent as it stands, parsed and planned for its values on
// every run: a search for a text the server has not seen before cannot use
// a plan made for another, so the server's best for it includes planning.
class PostgresScript final : public RawScript {
public:
    PostgresScript(PGconn* connection, const QStringList& statements)
        : m_connection(connection) {
        for (const QString& sql : statements)
            m_statements << std::pair{sql.toUtf8(), sql};
    }

    int run() override {
        int rows = 0;
        for (const auto& [text, sql] : m_statements) {
            const Result result(PQexec(m_connection, text.constData()));
            check(m_connection, result, sql);
            rows += readRows(result);
        }
        return rows;
    }

private:
    PGconn* m_connection;
    QList<std::pair<QByteArray, QString>> m_statements;
};

} // namespace

RawEngine::Capture PostgresEngine::capture(const std::function<void()>& call) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* trace = open_memstream(&buffer, &size);
    if (!trace)
        throw std::runtime_error("No memory for the trace of the connection.");
    PQtrace(m_connection, trace);
    PQsetTraceFlags(m_connection, PQTRACE_SUPPRESS_TIMESTAMPS);
    const auto stop = [&] {
        PQuntrace(m_connection);
        std::fclose(trace);
        const QByteArray text(buffer, qsizetype(size));
        std::free(buffer);
        return text;
    };
    QByteArray text;
    try {
        call();
    } catch (...) {
        stop();
        throw;
    }
    text = stop();
    const QStringList queries = sentQueries(text);
    const QStringList statements = executedStatements(queries, [this](const QString& name) {
        const QList<QStringList> found =
            rows("SELECT statement FROM pg_prepared_statements WHERE name = $1", {name});
        if (found.isEmpty())
            throw std::runtime_error("The statement " + name.toStdString() +
                                     " was prepared before the trace and is gone.");
        return found.first().first();
    });
    return {statements, roundTrips(text)};
}

std::unique_ptr<RawScript> PostgresEngine::prepare(const QStringList& statements) {
    return std::make_unique<PostgresScript>(m_connection, statements);
}

QList<QStringList> PostgresEngine::rows(const QString& sql, const QStringList& values) {
    QList<QByteArray> texts;
    std::vector<const char*> pointers;
    for (const QString& value : values)
        texts << value.toUtf8();
    for (const QByteArray& text : texts)
        pointers.push_back(text.constData());
    const Result result(PQexecParams(m_connection, sql.toUtf8().constData(), int(pointers.size()),
                                     nullptr, pointers.data(), nullptr, nullptr, 0));
    check(m_connection, result, sql);
    QList<QStringList> out;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(result.get()); ++c)
            row << (PQgetisnull(result.get(), r, c)
                        ? QString()
                        : QString::fromUtf8(PQgetvalue(result.get(), r, c)));
        out << row;
    }
    return out;
}

QStringList PostgresEngine::keyColumns(const QString& table) {
    QStringList columns;
    for (const QStringList& row :
         rows("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
              "AND a.attnum = ANY (i.indkey) WHERE i.indrelid = to_regclass($1) AND "
              "i.indisprimary ORDER BY array_position(i.indkey::int2[], a.attnum)",
              {table}))
        columns << row.first();
    return columns;
}

QStringList PostgresEngine::plan(const QString& sql) {
    QStringList lines;
    for (const QStringList& row : rows("EXPLAIN (VERBOSE) " + sql, {}))
        lines << row.first();
    return lines;
}

namespace {

// The total cost the planner gives a plan line, "(cost=START..TOTAL rows=…)";
// -1 when the line has none.
double totalCost(const QString& line) {
    static const QRegularExpression cost(R"(\(cost=[0-9.]+\.\.([0-9.]+) )");
    const QRegularExpressionMatch m = cost.match(line);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Whether the scan on line I stops early: it feeds a Limit straight away
// that the planner expects to be done after a small part of the scan (the
// first matching rows of a value most rows have).
bool stopsEarly(const QStringList& lines, qsizetype i) {
    for (qsizetype j = i - 1; j >= 0; --j) {
        const QString node = lines[j].trimmed();
        if (node.startsWith("Output:") || node.startsWith("Filter:") ||
            node.startsWith("Index Cond:"))
            continue;
        const QString name = node.startsWith("->") ? node.mid(2).trimmed() : node;
        if (!name.startsWith("Limit"))
            return false;
        const double limit = totalCost(name);
        const double scan = totalCost(lines[i]);
        return limit >= 0 && scan > 0 && limit < scan / 100;
    }
    return false;
}

} // namespace

// A sequential scan of a big table, or an index scan of one with no
// condition on the index (a walk through all of it), unless a limit stops it
// after a small part.
QStringList PostgresEngine::fullScans(const QString& sql) {
    static const QRegularExpression scanNode(
        R"(^(Parallel )?(Seq Scan|Index Scan|Index Scan Backward|Index Only Scan)( using \S+)? on (\S+))");
    QStringList scans;
    const QStringList lines = plan(sql);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString node = lines[i].trimmed();
        if (node.startsWith("->"))
            node = node.mid(2).trimmed();
        const QRegularExpressionMatch m = scanNode.match(node);
        if (!m.hasMatch())
            continue;
        bool conditioned = false;
        for (qsizetype j = i + 1; j < lines.size() && !lines[j].contains("->"); ++j)
            conditioned = conditioned || lines[j].trimmed().startsWith("Index Cond:");
        const QString table = m.captured(4);
        const bool whole = (m.captured(2) == "Seq Scan" || !conditioned) && !stopsEarly(lines, i);
        if (whole && rowCount(table) >= kBigTableRows && !scans.contains(table))
            scans << table;
    }
    return scans;
}

qint64 PostgresEngine::rowCount(const QString& table) {
    if (!m_rowCounts.contains(table))
        m_rowCounts.insert(table, scalar("SELECT COUNT(*) FROM " + table).toLongLong());
    return m_rowCounts.value(table);
}

} // namespace bench
