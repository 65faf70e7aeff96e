#pragma once

#include "server/Result.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace server {

struct RowTrigger;

// The logical databases of the section, in the order they are created.
const QStringList& logicalDatabases();

// One open connection to the storage behind the section's databases. Every
// difference between SQLite and PostgreSQL lives in the two subclasses; the
// rest of the server writes portable SQL and asks the backend only for the
// few expressions that differ.
class Backend {
public:
    enum class Mode { OpenExisting, CreateIfMissing };

    // TARGET is a folder (embedded SQLite), ":memory:" (embedded, in memory,
    // for tests) or a postgresql:// URL.
    static std::unique_ptr<Backend> open(const QString& target, Mode mode);
    static bool isPostgresTarget(const QString& target);

    virtual ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    virtual QString kind() const = 0;
    const QString& target() const { return m_target; }

    // Runs one SQL statement with named bound parameters (":name"). A
    // statement with parameters stays prepared on the connection and is only
    // executed when the same text runs again.
    Result query(const QString& sql, const QVariantMap& params = {});
    int exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});

    // Runs schema text of the migrations after adapting it to this backend.
    void execDdl(const QString& ddl);
    // The schema statements that make TRIGGER on this backend.
    virtual QStringList rowTriggerDdl(const RowTrigger& trigger) const = 0;

    // Nesting transactions: the outermost level is a real transaction, inner
    // levels are savepoints. A transaction that cannot start, or commit,
    // because another connection holds the database is tried again (see
    // kBusyPatience), as is a statement outside a transaction.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Dialect: the few expressions that differ between backends.
    virtual QString nowExpression() const = 0;              // local date and time of the server
    virtual QString concat(const QStringList& parts) const; // string concatenation
    // The day of a timestamp as text "yyyy-MM-dd", to group rows by day.
    virtual QString dateOf(const QString& timestamp) const = 0;
    virtual bool tableExists(const QString& database, const QString& table) = 0;

    // The driver's own handle of the connection (sqlite3* or PGconn*), for the
    // one job its SQL interface does too slowly: the bulk loader's inserts.
    QVariant driverHandle() const;

    // Text form of a date and time as both backends store and compare it.
    static QString timestampText(const QDateTime& when);

    // Called with every statement and its bound values before it runs, for
    // tests and diagnostics; an empty function removes it.
    using StatementObserver = std::function<void(const QString& sql, const QVariantMap& params)>;
    void setStatementObserver(StatementObserver observer);

    // How the database would read a table for a statement: through which
    // index, and whether it would read the whole table (a scan, or every
    // entry of an index that holds every row, or a range open at one end).
    struct TableRead {
        QString table; // as the schema names it
        QString index; // "" when no index is used
        bool wholeTable = false;
        QString plan; // the planner's own words, for messages
    };
    // The reads the planner chooses for SQL run with PARAMS, where no index
    // is left out only because a table is still small (docs/decisions.md).
    virtual QList<TableRead> plannedReads(const QString& sql, const QVariantMap& params) = 0;

    // How long a statement waits in all for another connection to let go of
    // the database, in randomised pauses, before its error reaches the user.
    static constexpr std::chrono::milliseconds kBusyPatience{20000};

protected:
    Backend(QString target, QString connectionName);
    QSqlDatabase database() const;
    virtual QString adaptDdl(const QString& ddl) const = 0;
    virtual QString beginStatement() const = 0;
    // Whether the error says another connection holds the database, so that
    // the same statement may succeed a moment later.
    virtual bool isBusy(const QSqlError& error) const;
    [[noreturn]] void fail(const QString& what, const QString& driverText,
                           const QString& sql) const;

    // Schema text declares a search key as "{SEARCH KEY OF Column}": a
    // column the database keeps itself as the capitals of COLUMN ('' for
    // null), compared by code point. Each backend writes it with the
    // collation and the kind of generated column it needs.
    static QString withSearchKeys(const QString& ddl, const QString& collation,
                                  const QString& storage);
    // Runs one statement with its values and reads its rows. The section's
    // backends run it through their engine's own interface, keeping the
    // statements they prepare; this one, through Qt's driver, prepares it
    // anew each time.
    virtual Result execute(const QString& sql, const QVariantMap& params);

    // Runs ATTEMPT on Q; while it fails because the database is busy and
    // RETRY allows it, pauses and runs it again, within kBusyPatience.
    bool attemptWhileBusy(QSqlQuery& q, bool retry, const std::function<bool()>& attempt) const;
    // Runs SQL without parameters, tried again while busy outside a transaction.
    void run(const QString& sql, const QString& what);
    // WHAT failed, and why when the database was busy.
    QString failure(const QString& what, const QSqlQuery& q) const;

    QString m_target;
    QString m_connectionName;

private:
    Result resultOf(QSqlQuery& q, bool ok, const QString& sql) const;

    int m_depth = 0;
    StatementObserver m_observer;
};

// RAII transaction over a backend: commits when it goes out of scope normally
// (or when commit() is called), rolls back when an exception unwinds it.
class Transaction {
public:
    explicit Transaction(Backend& backend);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Backend& m_backend;
    int m_exceptionsAtStart;
    bool m_done = false;
};

} // namespace server
