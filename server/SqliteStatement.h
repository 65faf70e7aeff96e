#pragma once

#include "server/Result.h"

#include <QString>
#include <QVariantMap>

#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// Why a statement of the embedded database failed: SQLite's result code and
// its message.
struct SqliteFailure {
    int code = 0;
    QString message;

    // Another connection holds the database; the same statement may succeed
    // a moment later.
    bool busy() const;
};

// One compiled statement of the embedded database, run through SQLite's own
// interface: the rows of a search are read straight into the result, without
// the copies and conversions of a generic driver. Values are bound and read
// as Qt's SQLite driver binds and reads them, so the two ways give the same
// values. Finalized with its holder.
class SqliteStatement {
public:
    // The statement of SQL, or null with FAILURE set. KEEP: it will run
    // again and again. A text of more than one statement is refused.
    static std::unique_ptr<SqliteStatement> compile(sqlite3* connection, const QString& sql,
                                                    bool keep, SqliteFailure& failure);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds PARAMS by the names of the placeholders (":name"), runs the
    // statement and reads every row into RESULT (or the rows it changed);
    // false with FAILURE set when it fails. Afterwards the statement holds no
    // lock and no values, ready to run again.
    bool run(const QVariantMap& params, Result& result, SqliteFailure& failure);

private:
    SqliteStatement(sqlite3* connection, sqlite3_stmt* statement);
    bool bind(const QVariantMap& params, SqliteFailure& failure);
    Row row() const;
    SqliteFailure failure() const;
    // The names of the columns, read again only when SQLite has compiled the
    // statement anew (its names are then other texts).
    const QStringList& columnNames(int columns);

    sqlite3* m_connection;
    sqlite3_stmt* m_statement;
    // The names of the placeholders without their colon, by position from
    // 1 (at 0); empty for one without a name. The text never changes.
    QStringList m_placeholders;
    QStringList m_columnNames;
    std::vector<const char*> m_namesRead;
};

} // namespace server
