/*
 * Shared backend code for SQLite and PostgreSQL. open() picks the subclass from the target's
 * scheme, and each statement goes through query(), the observer, execute() and resultOf(), which
 * turns driver failures into Error. Busy failures are retried through Backoff within
 * kBusyPatience, but only outside a transaction, for the outermost begin, and for the outermost
 * commit. Transactions nest by a depth counter: depth 0 issues the subclass's begin statement, and
 * deeper levels use savepoints sp1, sp2 and so on. Transaction commits on normal scope exit and
 * rolls back while unwinding.
 */
#include "server/Backend.h"

#include "server/Backoff.h"
#include "server/Error.h"
#include "server/PostgresBackend.h"
#include "server/SqliteBackend.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace server {

// A function-local static, built once on first call.
const QStringList& logicalDatabases() {
    static const QStringList names{"RADIOLOGY",     "PATIENT_DATA", "BILLING",
                                   "REPORTS",       "BUILD_FILE",   "LABORATORY",
                                   "CLINICAL_AREA", "PASSWORD",     "CARDIO"};
    return names;
}

// The scheme match ignores case; anything else, including a folder or :memory:, goes to SQLite.
bool Backend::isPostgresTarget(const QString& target) {
    return target.startsWith("postgresql://", Qt::CaseInsensitive) ||
           target.startsWith("postgres://", Qt::CaseInsensitive);
}

std::unique_ptr<Backend> Backend::open(const QString& target, Mode mode) {
    if (isPostgresTarget(target))
        return std::make_unique<PostgresBackend>(target, mode);
    return std::make_unique<SqliteBackend>(target, mode);
}

Backend::Backend(QString target, QString connectionName)
    : m_target(std::move(target))
    , m_connectionName(std::move(connectionName)) {}

// The QSqlDatabase copy must be gone before removeDatabase, which is why it sits in an inner
// scope.
Backend::~Backend() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Backend::database() const {
    // Passing false returns the named connection without opening it.
    return QSqlDatabase::database(m_connectionName, false);
}

QVariant Backend::driverHandle() const {
    return database().driver()->handle();
}

// Blank driver text is left out, so the message does not end with ": ".
void Backend::fail(const QString& what, const QString& driverText, const QString& sql) const {
    QString text = what;
    if (!driverText.trimmed().isEmpty())
        text += ": " + driverText.trimmed();
    throw Error(text, sql);
}

// The observer sees each statement before it runs, including ones that then fail; subclasses
// override execute, not query.
Result Backend::query(const QString& sql, const QVariantMap& params) {
    if (m_observer)
        m_observer(sql, params);
    return execute(sql, params);
}

Result Backend::execute(const QString& sql, const QVariantMap& params) {
    QSqlQuery q(database());
    // Forward-only, since resultOf reads the rows once, in order.
    q.setForwardOnly(true);
    const bool ok = attemptWhileBusy(q, m_depth == 0, [&] {
        // Without parameters the text runs directly. With them it is prepared and each key is
        // bound as ":key", so {"id": 7} binds :id.
        if (params.isEmpty())
            return q.exec(sql);
        if (!q.prepare(sql))
            return false;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bindValue(":" + it.key(), it.value());
        return q.exec();
    });
    return resultOf(q, ok, sql);
}

// For a select, the columns come from the record, and an error once next() stops throws away the
// rows read so far. Other statements report numRowsAffected, which the driver may give as -1.
Result Backend::resultOf(QSqlQuery& q, bool ok, const QString& sql) const {
    if (!ok)
        fail(failure("The statement failed", q), q.lastError().text(), sql);

    Result result;
    if (q.isSelect()) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            result.columns << record.fieldName(i);
        while (q.next()) {
            Row row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row << q.value(i);
            result.rows << row;
        }
        if (q.lastError().isValid())
            fail("Reading the rows failed", q.lastError().text(), sql);
    } else {
        result.rowsAffected = q.numRowsAffected();
    }
    return result;
}

int Backend::exec(const QString& sql, const QVariantMap& params) {
    return query(sql, params).rowsAffected;
}

QVariant Backend::scalar(const QString& sql, const QVariantMap& params) {
    const Result r = query(sql, params);
    // No rows or no columns give a null QVariant, the same as a NULL first value.
    if (r.rows.isEmpty() || r.rows.first().isEmpty())
        return {};
    return r.rows.first().first();
}

void Backend::execDdl(const QString& ddl) {
    run(adaptDdl(ddl), "The schema change failed");
}

// Statements run here bypass the observer and execute().
void Backend::run(const QString& sql, const QString& what) {
    QSqlQuery q(database());
    if (!attemptWhileBusy(q, m_depth == 0, [&] { return q.exec(sql); }))
        fail(failure(what, q), q.lastError().text(), sql);
}

// This default never reports busy, so nothing is retried unless a subclass overrides it.
bool Backend::isBusy(const QSqlError&) const {
    return false;
}

QString Backend::failure(const QString& what, const QSqlQuery& q) const {
    return isBusy(q.lastError()) ? what + " because another workstation kept the database busy"
                                 : what;
}

// Two busy failures then a success run as attempt, pause, attempt, pause, attempt, returning true.
// Once the deadline passes, pause() returns false and the last failure stays in q.lastError().
bool Backend::attemptWhileBusy(QSqlQuery& q, bool retry,
                               const std::function<bool()>& attempt) const {
    Backoff backoff(kBusyPatience);
    for (;;) {
        if (attempt())
            return true;
        // Inside a transaction only its start and its commit may be tried
        // again: a statement that failed there may have left it half done.
        if (!retry || !isBusy(q.lastError()) || !backoff.pause())
            return false;
    }
}

void Backend::setStatementObserver(StatementObserver observer) {
    m_observer = std::move(observer);
}

QString Backend::withSearchKeys(const QString& ddl, const QString& collation,
                                const QString& storage) {
    // With collation C and storage STORED, "{SEARCH KEY OF Name}" becomes C GENERATED ALWAYS AS
    // (UPPER(COALESCE(Name, ''))) STORED; \1 is the captured column.
    static const QRegularExpression key(R"(\{SEARCH KEY OF (\w+)\})");
    QString out = ddl;
    const QString collated = collation.isEmpty() ? QString() : collation + " ";
    return out.replace(key, collated + "GENERATED ALWAYS AS (UPPER(COALESCE(\\1, ''))) " + storage);
}

QString Backend::concat(const QStringList& parts) const {
    return "(" + parts.join(" || ") + ")";
}

// Second precision, 24-hour, no zone or milliseconds; the fixed widths make text order follow time
// order.
QString Backend::timestampText(const QDateTime& when) {
    return when.toString("yyyy-MM-dd hh:mm:ss");
}

void Backend::begin() {
    // At depth 1 begin makes sp1, and at depth 2 it makes sp2. The depth rises only after the
    // statement succeeded, so a failed begin leaves it unchanged.
    const QString sql = m_depth == 0 ? beginStatement() : QString("SAVEPOINT sp%1").arg(m_depth);
    run(sql, "The transaction could not be started");
    ++m_depth;
}

void Backend::commit() {
    if (m_depth == 0)
        throw Error("There is no transaction to commit.");
    // Depth 1 commits the real transaction; depth 3 releases sp2, the savepoint made when depth
    // went from 2 to 3.
    const QString sql =
        m_depth == 1 ? QString("COMMIT") : QString("RELEASE SAVEPOINT sp%1").arg(m_depth - 1);
    QSqlQuery q(database());
    // A commit that finds the database busy keeps its transaction and may try again.
    if (!attemptWhileBusy(q, m_depth == 1, [&] { return q.exec(sql); })) {
        const QString what = failure("The transaction could not be committed", q);
        const QString text = q.lastError().text();
        // A failed commit rolls back its level, so depth has already dropped by one when the Error
        // is thrown.
        rollback();
        fail(what, text, sql);
    }
    --m_depth;
}

// Does nothing at depth 0. Statement failures are ignored and depth drops regardless. An inner
// level rolls back to its savepoint and then releases it, so the next begin at that depth can
// reuse the name.
void Backend::rollback() {
    if (m_depth == 0)
        return;
    QSqlQuery q(database());
    if (m_depth == 1) {
        q.exec("ROLLBACK");
    } else {
        const QString name = QString("sp%1").arg(m_depth - 1);
        q.exec("ROLLBACK TO SAVEPOINT " + name);
        q.exec("RELEASE SAVEPOINT " + name);
    }
    --m_depth;
}

// Counting the exceptions already in flight lets the destructor tell its own scope unwinding apart
// from being destroyed inside another handler.
Transaction::Transaction(Backend& backend)
    : m_backend(backend)
    , m_exceptionsAtStart(std::uncaught_exceptions()) {
    m_backend.begin();
}

// m_done is set first, so a throwing commit is not tried again by the destructor; Backend::commit
// has already rolled back by then.
void Transaction::commit() {
    if (!m_done) {
        m_done = true;
        m_backend.commit();
    }
}

Transaction::~Transaction() {
    if (m_done)
        return;
    m_done = true;
    // More exceptions in flight than at construction means one is leaving this scope, so the
    // transaction rolls back.
    if (std::uncaught_exceptions() > m_exceptionsAtStart) {
        m_backend.rollback();
    } else {
        try {
            m_backend.commit();
        } catch (...) {
            // A destructor must not throw; the commit failure already rolled back.
        }
    }
}

} // namespace server
