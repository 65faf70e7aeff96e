/*
 * Backend-independent part of a bulk fill. open() picks the SQLite or PostgreSQL loader by backend
 * kind, and begin() opens one transaction and drops what is set aside. table() hands out the
 * subclasses' BulkTables. finish() flushes, re-creates what was dropped, runs each migration's
 * derive statements, commits, then restores and analyses; closeTables() serves unfinished fills.
 */
#include "server/BulkLoader.h"

#include "server/Backend.h"
#include "server/Error.h"
#include "server/Migrations.h"
#include "server/PostgresBulkLoader.h"
#include "server/SqliteBulkLoader.h"

namespace server {

BulkTable::BulkTable(QString name, QStringList columns)
    : m_name(std::move(name))
    , m_columns(std::move(columns)) {}

BulkTable::~BulkTable() = default;

void BulkTable::add(std::initializer_list<BulkValue> values) {
    // A row with the wrong count, such as 2 values for 3 columns, is refused before any of its
    // values is written.
    if (qsizetype(values.size()) != m_columns.size())
        throw Error(QString("A row of %1 has %2 values for its %3 columns.")
                        .arg(m_name)
                        .arg(values.size())
                        .arg(m_columns.size()));
    write(std::span<const BulkValue>(values.begin(), values.size()));
    ++m_rows;
}

std::unique_ptr<BulkLoader> BulkLoader::open(Backend& backend) {
    if (backend.transactionDepth() != 0)
        throw Error("The bulk loader needs a connection without an open transaction.");
    // Any kind other than sqlite goes to the PostgreSQL loader.
    if (backend.kind() == "sqlite")
        return std::make_unique<SqliteBulkLoader>(backend);
    return std::make_unique<PostgresBulkLoader>(backend);
}

BulkLoader::BulkLoader(Backend& backend)
    : m_backend(backend) {}

BulkLoader::~BulkLoader() = default;

void BulkLoader::begin() {
    m_backend.begin();
    m_setAside = setAsideWhileFilling();
    for (const SetAside& thing : std::as_const(m_setAside))
        m_backend.exec(thing.drop);
}

BulkTable& BulkLoader::table(const QString& table, const QStringList& columns) {
    if (m_finished)
        throw Error("The bulk load is finished; " + table + " cannot be opened.");
    // Tables are kept in opening order, which flush follows.
    m_tables.push_back(openTable(table, columns));
    return *m_tables.back();
}

void BulkLoader::send() {
    flush(m_tables);
}

void BulkLoader::finish() {
    if (m_finished)
        return;
    flush(m_tables);
    m_tables.clear();
    for (const SetAside& thing : std::as_const(m_setAside))
        m_backend.exec(thing.create);
    // Runs after the indexes and triggers are back, filling once the columns the triggers keep.
    for (const Migration& migration : allMigrations())
        for (const QString& statement : migration.derive)
            m_backend.exec(statement);
    m_backend.commit();
    // Marked finished only after the commit succeeds; a failed commit has already rolled back, and
    // closeTables then reports the fill as unfinished.
    m_finished = true;
    restore();
    analyse();
}

// Tables are released first, then a fill still open is rolled back; at depth 0, as after a failed
// commit, nothing is rolled back.
bool BulkLoader::closeTables() noexcept {
    m_tables.clear();
    if (!m_finished && m_backend.transactionDepth() > 0)
        m_backend.rollback();
    return m_finished;
}

} // namespace server
