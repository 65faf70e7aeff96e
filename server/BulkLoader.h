#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

class Backend;

// One value of a row the bulk loader writes: NULL, a whole number, or text in
// UTF-8. Decimals and timestamps travel as text in the form both backends
// read for their columns ("1500.50", "2026-01-31 14:05:00").
using BulkValue = std::variant<std::monostate, qint64, std::string_view>;
inline constexpr std::monostate kBulkNull{};

// The rows of one table, in the column order the table was opened with.
class BulkTable {
public:
    BulkTable(QString name, QStringList columns);
    virtual ~BulkTable();
    BulkTable(const BulkTable&) = delete;
    BulkTable& operator=(const BulkTable&) = delete;

    // Writes one row; the text values need to live only for the call.
    void add(std::initializer_list<BulkValue> values);

    const QString& name() const { return m_name; }
    const QStringList& columns() const { return m_columns; }
    qint64 rows() const { return m_rows; }

protected:
    virtual void write(std::span<const BulkValue> values) = 0;

private:
    QString m_name;
    QStringList m_columns;
    qint64 m_rows = 0;
};

// Fills a new database with many rows far faster than a statement per row:
// on SQLite one transaction with a statement prepared once per table and the
// journal and syncing off while it runs; on PostgreSQL COPY in large batches,
// in one transaction. It writes through the backend's own connection, into
// the schema the migrations built: keys and checks hold for every row, and
// the other indexes, whatever the migrations made, are set aside while the
// rows go in and built again from their own definitions before the commit,
// which sorts once instead of inserting into them row by row. The triggers
// are set aside too, and the columns they keep are derived once, for every
// row, before the commit.
//
// Open a table before the tables whose rows refer to it: rows reach the
// database in the order they were added within a table, and table by table
// in the order the tables were opened.
class BulkLoader {
public:
    // Starts the fill. Only for a database nobody else uses while it runs.
    static std::unique_ptr<BulkLoader> open(Backend& backend);

    // Without finish(), what was written is rolled back where the backend can
    // do that; an embedded database, written without a journal, may then hold
    // part of the fill and is to be filled anew.
    virtual ~BulkLoader();
    BulkLoader(const BulkLoader&) = delete;
    BulkLoader& operator=(const BulkLoader&) = delete;

    // TABLE is written DATABASE.table; the table stays open until finish().
    BulkTable& table(const QString& table, const QStringList& columns);

    // Writes the rows gathered so far (PostgreSQL gathers them in batches).
    void send();

    // Writes what is pending, builds the indexes set aside and commits; then
    // the database is set back to how it runs and its planner statistics are
    // gathered.
    void finish();

protected:
    explicit BulkLoader(Backend& backend);

    // Starts the fill's one transaction and sets the indexes aside; the
    // subclass calls it once it has prepared the database.
    void begin();

    // What is set aside while the rows go in: an index that no key or
    // constraint stands on, or a trigger. How to drop it and how to make it
    // again, as the database itself defines it; the indexes come first.
    struct SetAside {
        QString drop;
        QString create;
    };
    virtual QList<SetAside> setAsideWhileFilling() = 0;

    virtual std::unique_ptr<BulkTable> openTable(const QString& table,
                                                 const QStringList& columns) = 0;
    // Writes the rows still pending, table by table in the order opened.
    virtual void flush(const std::vector<std::unique_ptr<BulkTable>>& tables) = 0;
    // Sets the database back to how it runs (after the commit, or after an
    // unfinished fill was rolled back).
    virtual void restore() = 0;
    // Gathers the statistics the planner chooses indexes by.
    virtual void analyse() = 0;

    // For the subclass's destructor: closes the tables and, when the fill
    // was not finished, rolls it back. Returns whether it was finished.
    bool closeTables() noexcept;

    Backend& m_backend;
    std::vector<std::unique_ptr<BulkTable>> m_tables;

private:
    QList<SetAside> m_setAside;
    bool m_finished = false;
};

} // namespace server
