/*
 * Helpers for writing SQL text. They decide whether a word can stand bare as a name, map a name to
 * its logical database without regard to case, spot the engines' own catalog tables, and quote
 * names and string literals by doubling the quote character. The functions share no state except
 * the reserved-word set, which is built on the first call.
 */
#include "server/SqlNames.h"

#include "server/Backend.h"

#include <QSet>

namespace server::sql {

bool isReserved(const QString& word) {
    // The set is a function-local static, so it is built once on the first call. Every entry is
    // uppercase, which is why the lookup below uppercases the word.
    static const QSet<QString> words{
        // The grammar's own words.
        "ALL", "AND", "AS", "ASC", "BETWEEN", "BY", "CASE", "CROSS", "DELETE", "DESC", "DISTINCT",
        "ELSE", "END", "EXISTS", "FROM", "FULL", "GROUP", "HAVING", "IN", "INNER", "INSERT", "INTO",
        "IS", "JOIN", "LEFT", "LIKE", "NOT", "NULL", "ON", "OR", "ORDER", "OUTER", "RIGHT",
        "SELECT", "SET", "THEN", "TOP", "UNION", "UPDATE", "VALUES", "WHEN", "WHERE",
        // Words the backends read as clauses, operators or literals.
        "ANALYSE", "ANALYZE", "ANY", "ARRAY", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH",
        "CAST", "CHECK", "COLLATE", "COLLATION", "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE",
        "DEFAULT", "DEFERRABLE", "DO", "ESCAPE", "EXCEPT", "FALSE", "FETCH", "FILTER", "FOR",
        "FOREIGN", "FREEZE", "GLOB", "GRANT", "ILIKE", "INITIALLY", "INTERSECT", "INTERVAL",
        "ISNULL", "LATERAL", "LEADING", "LIMIT", "MATCH", "NATURAL", "NOTNULL", "OFFSET", "ONLY",
        "OVER", "OVERLAPS", "PLACING", "PRIMARY", "RAISE", "REFERENCES", "REGEXP", "RETURNING",
        "ROW", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE", "TO", "TRAILING", "TRUE",
        "UNIQUE", "USING", "VARIADIC", "VERBOSE", "WINDOW", "WITH",
        // Words SQLite never takes as a name.
        "ADD", "ALTER", "AUTOINCREMENT", "COMMIT", "DROP", "INDEX", "NOTHING", "TRANSACTION",
        // Functions called without parentheses: who the server runs as, its clock.
        "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME",
        "CURRENT_TIMESTAMP", "CURRENT_USER", "LOCALTIME", "LOCALTIMESTAMP", "SESSION_USER",
        "SYSTEM_USER", "USER"};
    // Uppercasing makes the check ignore case: "select", "Select" and "SELECT" all match "SELECT".
    // An empty word matches nothing and returns false.
    return words.contains(word.toUpper());
}

bool isPlainName(const QString& word) {
    if (word.isEmpty())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit is refused only at position 0: "a1" and "_9" pass, while "1a" fails at i = 0.
        // Any non-ASCII character, such as "é", fails because only ASCII ranges are accepted.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString logicalDatabase(const QString& name) {
    // The spelling from logicalDatabases() is returned rather than the argument, so callers always
    // get the canonical form. The first case-insensitive match wins.
    for (const QString& db : logicalDatabases())
        if (db.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return {};
}

bool isEngineTable(const QString& name) {
    // The prefix test ignores case, so "SQLITE_master" and "Pg_Class" count, and so would any user
    // table whose name starts with "pg_".
    return name.startsWith("sqlite_", Qt::CaseInsensitive) ||
           name.startsWith("pg_", Qt::CaseInsensitive);
}

QString quotedName(const QString& name) {
    QString escaped = name;
    // Only the quote character is touched: a"b becomes "a""b".
    escaped.replace('"', "\"\"");
    return '"' + escaped + '"';
}

QString quotedString(const QString& value) {
    QString escaped = value;
    // O'Neil becomes 'O''Neil'.
    escaped.replace('\'', "''");
    return '\'' + escaped + '\'';
}

} // namespace server::sql
