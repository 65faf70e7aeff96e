/*
 * Builds a table of column types by reading schema statements with regular expressions.
 * fromStatements sorts each statement into a CREATE TABLE or an ALTER TABLE … ADD COLUMN.
 * declareTable splits a table body at its top-level commas and skips table constraints. declare
 * files each column under an upper-case "table.column" key with the type ColumnType::declared
 * reads, and a later declaration of the same key replaces an earlier one, so statements must come
 * in migration order. standard() builds one catalogue from all migrations on first use and keeps
 * it for the life of the program.
 */
#include "server/ColumnCatalogue.h"

#include "server/Migrations.h"

#include <QRegularExpression>

namespace server {

namespace {

QString key(const QString& table, const QString& column) {
    // Upper-casing makes lookups ignore case: "radiology.Patients" and "name" both give
    // "RADIOLOGY.PATIENTS.NAME".
    return (table + '.' + column).toUpper();
}

// A column type: a word, possibly with its bounds in parentheses.
const char* const kTypePattern = R"((\{SERIAL\}|[A-Za-z]+(?:\s*\(\s*\d+\s*(?:,\s*\d+\s*)?\))?))";

// The pieces of a CREATE TABLE body between the commas that are not inside
// parentheses ("NUMERIC(12,2)", "PRIMARY KEY (a, b)").
QStringList definitions(const QString& body) {
    QStringList parts;
    // A comma splits only at depth 0, so "id INT, amount NUMERIC(12,2)" gives "id INT" and "amount
    // NUMERIC(12,2)".
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            parts << body.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The last piece has no comma after it, so it is added after the loop; an empty body gives one
    // empty piece, which matches no column.
    parts << body.mid(start).trimmed();
    return parts;
}

bool isTableConstraint(const QString& definition) {
    // The \b keeps a column such as "CHECKED" from being taken for a CHECK constraint.
    static const QRegularExpression constraint(R"(^(PRIMARY|UNIQUE|FOREIGN|CHECK|CONSTRAINT)\b)",
                                               QRegularExpression::CaseInsensitiveOption);
    return constraint.match(definition).hasMatch();
}

} // namespace

ColumnType ColumnType::declared(const QString& type) {
    static const QRegularExpression form(
        R"(^\s*(\{SERIAL\}|\w+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)");
    // The pattern is anchored at both ends, so a text that is not exactly one type falls back to
    // Kind::Other with no bounds.
    const QRegularExpressionMatch m = form.match(type);
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(1).toUpper();
    // A missing capture is an empty string and reads as 0, meaning no bound: "NUMERIC" gives
    // {Numeric, 0, 0}, "NUMERIC(12,2)" gives {Numeric, 12, 2}.
    const int size = m.captured(2).toInt();
    const int scale = m.captured(3).toInt();
    // Text types keep only the length: "CHAR(1)" gives {Text, 1, 0}.
    if (name == "VARCHAR" || name == "CHAR" || name == "CHARACTER" || name == "TEXT")
        return {Kind::Text, size, 0};
    if (name == "NUMERIC" || name == "DECIMAL")
        return {Kind::Numeric, size, scale};
    if (name == "INTEGER" || name == "INT" || name == "{SERIAL}")
        return {Kind::Integer, 0, 0};
    return {};
}

const ColumnCatalogue& ColumnCatalogue::standard() {
    // A function-local static is built once, on the first call.
    static const ColumnCatalogue catalogue = [] {
        QStringList statements;
        for (const Migration& m : allMigrations())
            statements << m.statements;
        return fromStatements(statements);
    }();
    return catalogue;
}

ColumnCatalogue ColumnCatalogue::fromStatements(const QStringList& statements) {
    // The body may span lines, and the greedy (.*) runs to the last ')' of the statement, so only
    // the outer parentheses are dropped.
    static const QRegularExpression create(R"(^\s*CREATE\s+TABLE\s+(\w+\.\w+)\s*\((.*)\)\s*$)",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression addColumn(
        QString(R"(^\s*ALTER\s+TABLE\s+(\w+\.\w+)\s+ADD\s+(?:COLUMN\s+)?(\w+)\s+)") + kTypePattern,
        QRegularExpression::CaseInsensitiveOption);
    ColumnCatalogue catalogue;
    for (const QString& statement : statements) {
        // A statement matching neither pattern adds nothing.
        if (const QRegularExpressionMatch m = create.match(statement); m.hasMatch())
            catalogue.declareTable(m.captured(1), m.captured(2));
        else if (const QRegularExpressionMatch a = addColumn.match(statement); a.hasMatch())
            catalogue.declare(a.captured(1), a.captured(2), a.captured(3));
    }
    return catalogue;
}

void ColumnCatalogue::declareTable(const QString& table, const QString& body) {
    // The type pattern is not anchored at its end, so "NOT NULL" or "DEFAULT 0" after the type is
    // ignored.
    static const QRegularExpression column(QString(R"(^(\w+)\s+)") + kTypePattern);
    for (const QString& definition : definitions(body)) {
        if (isTableConstraint(definition))
            continue;
        if (const QRegularExpressionMatch m = column.match(definition); m.hasMatch())
            declare(table, m.captured(1), m.captured(2));
    }
}

void ColumnCatalogue::declare(const QString& table, const QString& column, const QString& type) {
    m_columns.insert(key(table, column), {column, ColumnType::declared(type)});
}

const Column* ColumnCatalogue::find(const QString& table, const QString& column) const {
    const auto it = m_columns.constFind(key(table, column));
    // The pointer points into m_columns and stays valid only while the hash is not changed.
    return it == m_columns.cend() ? nullptr : &it.value();
}

} // namespace server
