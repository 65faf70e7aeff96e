#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace server {

// What a column's declared type says about the values it keeps, as far as
// both backends must accept and refuse the same values.
struct ColumnType {
    enum class Kind { Text, Numeric, Integer, Other };
    Kind kind = Kind::Other;
    int size = 0;  // Text: the most characters; Numeric: all its digits; 0: no bound
    int scale = 0; // Numeric: the digits after the decimal point

    // The type as a schema declares it: "VARCHAR(50)", "CHAR(1)",
    // "NUMERIC(12,2)", "INTEGER", "TIMESTAMP", "{SERIAL}"; any case.
    static ColumnType declared(const QString& type);

    bool operator==(const ColumnType&) const = default;
};

struct Column {
    QString name; // as the schema spells it
    ColumnType type;
};

// The columns of the section's tables, learnt once from the statements of
// the migrations (CREATE TABLE and ALTER TABLE … ADD COLUMN), so that the
// server knows every column's bounds without asking the backend, and knows
// the same on both backends.
class ColumnCatalogue {
public:
    // The catalogue of every migration the program knows.
    static const ColumnCatalogue& standard();
    static ColumnCatalogue fromStatements(const QStringList& statements);

    // TABLE is written DATABASE.table; names in any case. nullptr for a
    // column the schema does not declare.
    const Column* find(const QString& table, const QString& column) const;

    // Every column, keyed "DATABASE.TABLE.COLUMN" in upper case.
    const QHash<QString, Column>& columns() const { return m_columns; }

private:
    void declareTable(const QString& table, const QString& body);
    void declare(const QString& table, const QString& column, const QString& type);

    QHash<QString, Column> m_columns;
};

} // namespace server
