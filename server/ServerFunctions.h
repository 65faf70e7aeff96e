#pragma once

#include <QString>
#include <QStringList>

namespace server {

class Backend;

// The database functions the client calls inside plain statements, defined by
// the section's server as portable SQL expressions over its own tables.
struct ServerFunction {
    QString database; // as in logicalDatabases()
    QString name;
    int arity;
    QString (*expand)(const QStringList& args, const Backend& dialect);

    // The function DATABASE.name (name without regard to case), or null.
    static const ServerFunction* find(const QString& database, const QString& name);
};

} // namespace server
