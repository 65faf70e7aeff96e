#include "server/PostgresBulkLoader.h"

#include "server/Backend.h"
#include "server/Error.h"

#include <libpq-fe.h>

#include <charconv>
#include <functional>

namespace server {

namespace {

QString connectionError(PGconn* connection) {
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

// One table's rows in COPY's text form: values split by tabs, rows ended by
// a newline, \N for NULL, and a backslash before the characters that would
// otherwise end a value or a row.
class PostgresBulkTable final : public BulkTable {
public:
    PostgresBulkTable(const QString& table, const QStringList& columns,
                      std::function<void(qsizetype)> grew)
        : BulkTable(table, columns)
        , m_copy(QString("COPY %1 (%2) FROM STDIN").arg(table, columns.join(", ")))
        , m_grew(std::move(grew)) {}

    const QString& copyStatement() const { return m_copy; }
    QByteArray& rowsText() { return m_text; }

protected:
    void write(std::span<const BulkValue> values) override {
        const qsizetype before = m_text.size();
        bool first = true;
        for (const BulkValue& value : values) {
            if (!first)
                m_text += '\t';
            first = false;
            if (const auto* number = std::get_if<qint64>(&value)) {
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
                m_text.append(digits, end - digits);
            } else if (const auto* text = std::get_if<std::string_view>(&value)) {
                appendEscaped(*text);
            } else {
                m_text += "\\N";
            }
        }
        m_text += '\n';
        m_grew(m_text.size() - before);
    }

private:
    void appendEscaped(std::string_view text) {
        for (const char c : text) {
            switch (c) {
            case '\\':
                m_text += "\\\\";
                break;
            case '\t':
                m_text += "\\t";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            default:
                m_text += c;
            }
        }
    }

    QString m_copy;
    QByteArray m_text;
    std::function<void(qsizetype)> m_grew;
};

// Runs one COPY with the gathered rows of TABLE and empties them.
void copyRows(PGconn* connection, PostgresBulkTable& table) {
    QByteArray& rows = table.rowsText();
    if (rows.isEmpty())
        return;
    const QByteArray statement = table.copyStatement().toUtf8();
    PGresult* started = PQexec(connection, statement.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying)
        throw Error("The rows of " + table.name() +
                        " cannot be written: " + connectionError(connection),
                    table.copyStatement());
    const bool sent = PQputCopyData(connection, rows.constData(), int(rows.size())) == 1;
    PQputCopyEnd(connection, sent ? nullptr : "the rows could not be sent");
    rows.clear();
    QString refused;
    while (PGresult* result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && refused.isEmpty())
            refused = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    }
    if (!sent || !refused.isEmpty())
        throw Error("Rows of " + table.name() + " were refused: " +
                        (refused.isEmpty() ? connectionError(connection) : refused),
                    table.copyStatement());
}

} // namespace

PostgresBulkLoader::PostgresBulkLoader(Backend& backend)
    : BulkLoader(backend) {
    // Qt names the handle's type by the struct behind libpq's typedef.
    const QVariant handle = backend.driverHandle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        throw Error("The database server's driver is not the expected one.");
    m_connection = *static_cast<PGconn* const*>(handle.data());
    begin();
    // Room to sort the rows of a large table when its indexes are built.
    backend.exec("SET LOCAL maintenance_work_mem = '256MB'");
}

PostgresBulkLoader::~PostgresBulkLoader() {
    closeTables();
}

std::unique_ptr<BulkTable> PostgresBulkLoader::openTable(const QString& table,
                                                         const QStringList& columns) {
    return std::make_unique<PostgresBulkTable>(table, columns, [this](qsizetype bytes) {
        m_pending += bytes;
        if (m_pending >= kBatchBytes)
            flush(m_tables);
    });
}

void PostgresBulkLoader::flush(const std::vector<std::unique_ptr<BulkTable>>& tables) {
    m_pending = 0;
    for (const auto& table : tables)
        copyRows(m_connection, static_cast<PostgresBulkTable&>(*table));
}

// The indexes of the logical databases' schemas that back no key or
// constraint, with the definitions PostgreSQL gives of them; then the
// triggers of their tables.
QList<BulkLoader::SetAside> PostgresBulkLoader::setAsideWhileFilling() {
    QStringList schemas;
    for (const QString& database : logicalDatabases())
        schemas << "'" + database.toLower() + "'";
    const Result found = m_backend.query(
        "SELECT n.nspname, c.relname, pg_get_indexdef(i.indexrelid) FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname IN (" +
        schemas.join(", ") +
        ") AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid) "
        "ORDER BY n.nspname, c.relname");
    QList<SetAside> setAside;
    for (const Row& row : found.rows)
        setAside << SetAside{"DROP INDEX " + row[0].toString() + ".\"" + row[1].toString() + "\"",
                             row[2].toString()};
    // The triggers are switched off, table by table.
    const Result triggered = m_backend.query(
        "SELECT DISTINCT n.nspname, c.relname FROM pg_trigger t "
        "JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE NOT t.tgisinternal AND n.nspname IN (" +
        schemas.join(", ") + ") ORDER BY 1, 2");
    for (const Row& row : triggered.rows) {
        const QString table = row[0].toString() + ".\"" + row[1].toString() + "\"";
        setAside << SetAside{"ALTER TABLE " + table + " DISABLE TRIGGER USER",
                             "ALTER TABLE " + table + " ENABLE TRIGGER USER"};
    }
    return setAside;
}

void PostgresBulkLoader::analyse() {
    m_backend.exec("ANALYZE");
}

} // namespace server
