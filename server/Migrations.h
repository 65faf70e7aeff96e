#pragma once

#include <QString>
#include <QStringList>

namespace server {

class Backend;

// A trigger that keeps columns of one table derived from the rows of
// another table of the same database, whoever writes those rows. ACTION is
// one statement, its tables addressed as DATABASE.table, over the columns of
// a row of TABLE written "{ROW}.Column": it runs for the row that came (an
// insert), the row that went (a delete), and for both the old and the new
// row of an update of one of the UPDATE_OF columns.
struct RowTrigger {
    QString name;
    QString table; // DATABASE.table
    QStringList updateOf;
    QString action;

    QString database() const { return table.section('.', 0, 0); }
    QString tableName() const { return table.section('.', 1); }
    // The action for ROW ("NEW" or "OLD").
    QString actionOn(const QString& row) const;
};

// One numbered schema change. Statements are portable DDL/DML addressed as
// DATABASE.table; the backend adapts the few spots that differ (index names,
// foreign key targets, {SERIAL} keys). Columns that triggers keep are
// computed from scratch by DERIVE (after the statements, and again after a
// bulk load, which sets the triggers aside), then the triggers are made.
struct Migration {
    int version;
    QString description;
    QStringList statements;
    QStringList derive = {};
    QList<RowTrigger> triggers = {};
};

// Every migration of the section's databases, in order.
const QList<Migration>& allMigrations();

// Applies the migrations the database has not seen yet, each in its own
// transaction, and records them in the version table. Returns how many ran.
int migrate(Backend& backend);
int schemaVersion(Backend& backend);

} // namespace server
