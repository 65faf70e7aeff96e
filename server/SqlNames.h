#pragma once

#include <QString>

namespace server::sql {

// A word either backend reads as something other than a name (a keyword, a
// function called without parentheses such as CURRENT_USER, an operator such
// as ISNULL). Written bare it is never taken as a table, column or alias.
bool isReserved(const QString& word);

// A name written without brackets: an ASCII letter or "_", then ASCII
// letters, digits and "_". Anything else reads differently on some backend
// ("@x" is a parameter on one and an operator on the other).
bool isPlainName(const QString& word);

// The logical database NAME stands for, without regard to case ("Radiology"
// → "RADIOLOGY"); empty when there is none.
QString logicalDatabase(const QString& name);

// Tables of the engines themselves (sqlite_master, pg_class, …).
bool isEngineTable(const QString& name);

QString quotedName(const QString& name);    // "name", inner quotes doubled
QString quotedString(const QString& value); // 'value', inner quotes doubled

} // namespace server::sql
