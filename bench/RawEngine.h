#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace bench {

// Statements prepared once on the raw engine, run again and again.
class RawScript {
public:
    virtual ~RawScript() = default;
    // Runs every statement in order and reads every value of every row, as
    // a client that uses the rows would; returns the rows read.
    virtual int run() = 0;
};

// The engine under the program's own connection, driven through its C
// interface (SQLite's, or libpq) on the very connection the program uses, so
// that both sides share its settings, its cache and its server process.
class RawEngine {
public:
    virtual ~RawEngine() = default;

    virtual QString name() const = 0; // "SQLite", "PostgreSQL"

    // What the engine received while CALL ran: the statements with their
    // values in place, in order, and how many requests the client made for
    // them (on PostgreSQL the round trips, a driver's PREPARE, EXECUTE and
    // DEALLOCATE each counted).
    struct Capture {
        QStringList statements;
        int requests = 0;
    };
    virtual Capture capture(const std::function<void()>& call) = 0;

    virtual std::unique_ptr<RawScript> prepare(const QStringList& statements) = 0;
    // Runs one statement and returns its rows as texts (NULL as a null string).
    virtual QList<QStringList> rows(const QString& sql) = 0;
    void execute(const QString& sql) { rows(sql); }
    // The first value of the first row.
    QString scalar(const QString& sql) {
        const QList<QStringList> found = rows(sql);
        return found.isEmpty() || found.first().isEmpty() ? QString() : found.first().first();
    }

    // The primary key's columns of a table named as the statements name it.
    virtual QStringList keyColumns(const QString& table) = 0;

    // The tables of big size (by their row count) that the statement's plan
    // reads whole, named as the plan names them; empty when every read is
    // an index lookup or a read of a small table.
    virtual QStringList fullScans(const QString& sql) = 0;
    // The plan as the engine shows it.
    virtual QStringList plan(const QString& sql) = 0;
};

// A table this big or bigger must never be read whole by an operation of a
// window: it grows with the hospital.
constexpr qint64 kBigTableRows = 10000;

} // namespace bench
