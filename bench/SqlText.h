#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace bench {

// The SQL the engines received, as the benchmarks read it back: values are
// literals in the text (SQLite's expanded statements, PostgreSQL's EXECUTE
// values put in place of their parameters).

struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Parameter, Symbol };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

// The tokens of SQL text; blanks and comments are left out.
QList<SqlToken> sqlTokens(const QString& sql);

// The statement's first word, in capitals ("SELECT", "BEGIN", ...).
QString leadingKeyword(const QString& sql);

// SQL with each $n outside quotes replaced by values[n - 1].
QString withParameterValues(const QString& sql, const QStringList& values);

// "a, 'b, c', f(1, 2)" split at the commas outside quotes and brackets, trimmed.
QStringList topLevelItems(const QString& list);

// Whether the text is one literal: a string, a number (signed or not) or NULL.
bool isLiteral(const QString& expression);

// The tables the statement names after FROM or JOIN, keyed by the name each
// goes by in it (its alias, else its own name without the database), in
// lower case; the values are the tables as written.
QHash<QString, QString> tablesByName(const QString& sql);

// "INSERT INTO db.table (columns) VALUES (values)[, (values)]".
struct InsertStatement {
    QString table; // as written, with its database
    QStringList columns;
    QList<QStringList> rows; // the value expressions of each row, as written
};
std::optional<InsertStatement> parseInsert(const QString& sql);

// `column = value`, as in a SET list or a condition.
struct Assignment {
    QString column;
    QString value;
};
std::optional<Assignment> parseEquality(const QString& term);

// "UPDATE db.table SET column = value, … [WHERE …]".
struct UpdateStatement {
    QString table;
    QList<Assignment> assignments;
    QString where;          // the whole condition, as written; empty without WHERE
    QStringList conditions; // its terms when it joins them only with AND, as written
};
std::optional<UpdateStatement> parseUpdate(const QString& sql);

} // namespace bench
