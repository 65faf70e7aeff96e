#include "server/StoredValues.h"

#include "server/Decimal.h"
#include "server/Error.h"

#include <cmath>
#include <limits>
#include <optional>

namespace server {

namespace {

// The pieces of a procedure's SQL, as far as finding where its parameters
// go needs them.
struct Piece {
    enum class Kind { Word, Parameter, Literal, Symbol };
    Kind kind;
    QString text;

    bool isWord(const char* word) const {
        return kind == Kind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QChar c) const { return kind == Kind::Symbol && text == c; }
};

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

QList<Piece> pieces(const QString& sql) {
    QList<Piece> out;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"') {
            // A string or a quoted name; a doubled quote stays inside it.
            qsizetype end = i + 1;
            while (end < sql.size() &&
                   !(sql[end] == c && (end + 1 >= sql.size() || sql[end + 1] != c)))
                end += sql[end] == c ? 2 : 1;
            out << Piece{c == u'"' ? Piece::Kind::Word : Piece::Kind::Literal,
                         sql.mid(i + 1, end - i - 1)};
            i = end + 1;
        } else if (c == u':' && i + 1 < sql.size() &&
                   (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')) {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
                ++end;
            out << Piece{Piece::Kind::Parameter, sql.mid(i + 1, end - i - 1)};
            i = end;
        } else if (isNameChar(c)) {
            qsizetype end = i;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            out << Piece{Piece::Kind::Word, sql.mid(i, end - i)};
            i = end;
        } else {
            out << Piece{Piece::Kind::Symbol, QString(c)};
            ++i;
        }
    }
    return out;
}

// Where the parameters of a write go: its table and, for each parameter
// that is a column's whole value, that column.
struct Destination {
    QString table;
    QHash<QString, QString> columnOf; // parameter → column
};

// The pieces from `from` up to the next comma outside parentheses or the
// closing parenthesis of the list (or, with `stopWord`, that word outside
// parentheses); `from` is left on the piece that ended the item.
QList<Piece> item(const QList<Piece>& p, qsizetype& from, const char* stopWord = nullptr) {
    QList<Piece> out;
    int depth = 0;
    for (; from < p.size(); ++from) {
        if (depth == 0 && (p[from].isSymbol(u',') || p[from].isSymbol(u')') ||
                           (stopWord && p[from].isWord(stopWord))))
            break;
        if (p[from].isSymbol(u'('))
            ++depth;
        else if (p[from].isSymbol(u')'))
            --depth;
        out << p[from];
    }
    return out;
}

void mapWholeValue(Destination& d, const QString& column, const QList<Piece>& value) {
    if (value.size() == 1 && value[0].kind == Piece::Kind::Parameter)
        d.columnOf.insert(value[0].text, column);
}

// INSERT INTO t (c1, c2, …) VALUES (v1, v2, …)
std::optional<Destination> insertDestination(const QList<Piece>& p) {
    if (p.size() < 4 || !p[1].isWord("INTO") || p[2].kind != Piece::Kind::Word ||
        !p[3].isSymbol(u'('))
        return std::nullopt;
    Destination d{p[2].text, {}};
    QStringList columns;
    qsizetype i = 4;
    for (; i < p.size() && !p[i].isSymbol(u')'); ++i)
        if (p[i].kind == Piece::Kind::Word)
            columns << p[i].text;
    if (i + 2 >= p.size() || !p[i + 1].isWord("VALUES") || !p[i + 2].isSymbol(u'('))
        return d; // INSERT … SELECT: no value is a parameter of its own
    i += 3;
    for (const QString& column : columns) {
        mapWholeValue(d, column, item(p, i));
        if (i >= p.size() || !p[i].isSymbol(u','))
            break;
        ++i;
    }
    return d;
}

// UPDATE t SET c1 = v1, c2 = v2 … [WHERE …]
std::optional<Destination> updateDestination(const QList<Piece>& p) {
    if (p.size() < 3 || p[1].kind != Piece::Kind::Word || !p[2].isWord("SET"))
        return std::nullopt;
    Destination d{p[1].text, {}};
    qsizetype i = 3;
    while (i + 1 < p.size() && p[i].kind == Piece::Kind::Word && p[i + 1].isSymbol(u'=')) {
        const QString column = p[i].text;
        i += 2;
        mapWholeValue(d, column, item(p, i, "WHERE"));
        if (i >= p.size() || !p[i].isSymbol(u','))
            break;
        ++i;
    }
    return d;
}

std::optional<Destination> destination(const QString& sql) {
    const QStringView start = QStringView(sql).trimmed().left(6);
    if (start.compare(u"INSERT", Qt::CaseInsensitive) != 0 &&
        start.compare(u"UPDATE", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QList<Piece> p = pieces(sql);
    if (p.isEmpty())
        return std::nullopt;
    if (p[0].isWord("INSERT"))
        return insertDestination(p);
    if (p[0].isWord("UPDATE"))
        return updateDestination(p);
    return std::nullopt;
}

// Characters as PostgreSQL counts them: a pair of UTF-16 surrogates is one.
qsizetype characterCount(const QString& text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    return count;
}

QString checkedText(const Column& column, const QVariant& value) {
    const QString text = value.toString();
    if (text.contains(QChar(0)))
        throw Error(column.name + " contains a NUL character, which no column keeps.");
    const qsizetype length = characterCount(text);
    if (column.type.size > 0 && length > column.type.size)
        throw Error(QString("%1 is longer than %2 characters: %3 has %4.")
                        .arg(column.name)
                        .arg(column.type.size)
                        .arg(quotedExcerpt(text))
                        .arg(length));
    return text;
}

// A value bound for a number column, read as a number: numbers as they are,
// texts by the one reading of numbers.
double numberOf(const Column& column, const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const std::optional<double> n = parseDecimal(value.toString());
        if (!n)
            throw Error(QString("%1 must be a number, not %2: %3.")
                            .arg(column.name, quotedExcerpt(value.toString()), kDecimalForm));
        return *n;
    }
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        throw Error(QString("%1 must be a finite number, not %2.")
                        .arg(column.name, quotedExcerpt(value.toString())));
    return n;
}

// N rounded to SCALE decimals, halves away from zero, as PostgreSQL rounds
// the decimal the user wrote. A double keeps 10.555 a hair below it
// (10.55499…), so a scaled value within its own representation error of a
// half counts as that half.
double roundedToScale(double n, int scale) {
    const double unit = std::pow(10.0, scale);
    const double scaled = n * unit;
    const double whole = std::trunc(scaled);
    const double tolerance = std::fabs(scaled) * 4 * std::numeric_limits<double>::epsilon();
    const double rounded = std::fabs(std::fabs(scaled - whole) - 0.5) <= tolerance
                               ? whole + (scaled < 0 ? -1 : 1)
                               : std::round(scaled);
    return rounded / unit;
}

// A number as a message shows it: with the column's decimals, or in
// scientific notation when it is beyond any column.
QString shownNumber(double n, int decimals) {
    if (std::fabs(n) >= 1e15)
        return QString::number(n, 'g', 6);
    if (decimals == 0 && n != std::floor(n))
        return QString::number(n, 'g', 15);
    return QString::number(n, 'f', decimals);
}

double checkedNumeric(const Column& column, const QVariant& value) {
    const double n = numberOf(column, value);
    const ColumnType& type = column.type;
    if (type.size == 0)
        return n;
    const double rounded = roundedToScale(n, type.scale);
    const int digits = type.size - type.scale;
    if (std::fabs(rounded) >= std::pow(10.0, digits))
        throw Error(
            QString("%1 is out of range: it keeps at most %2 digits before the decimal point, "
                    "and %3 has more.")
                .arg(column.name)
                .arg(digits)
                .arg(shownNumber(rounded, type.scale)));
    return rounded == 0 ? 0.0 : rounded;
}

qlonglong checkedInteger(const Column& column, const QVariant& value) {
    const double n = numberOf(column, value);
    if (n != std::floor(n) || n < std::numeric_limits<qint32>::min() ||
        n > std::numeric_limits<qint32>::max())
        throw Error(QString("%1 must be a whole number from %2 to %3, not %4.")
                        .arg(column.name)
                        .arg(std::numeric_limits<qint32>::min())
                        .arg(std::numeric_limits<qint32>::max())
                        .arg(shownNumber(n, 0)));
    return qlonglong(n);
}

QVariant checkedValue(const Column& column, const QVariant& value) {
    if (value.isNull())
        return value;
    switch (column.type.kind) {
    case ColumnType::Kind::Text:
        return checkedText(column, value);
    case ColumnType::Kind::Numeric:
        return checkedNumeric(column, value);
    case ColumnType::Kind::Integer:
        return checkedInteger(column, value);
    case ColumnType::Kind::Other:
        break;
    }
    return value;
}

} // namespace

QVariantMap checkedValues(const QString& sql, const QVariantMap& params,
                          const ColumnCatalogue& catalogue) {
    if (params.isEmpty())
        return params;
    const std::optional<Destination> d = destination(sql);
    if (!d)
        return params;
    QVariantMap checked = params;
    for (auto it = d->columnOf.cbegin(); it != d->columnOf.cend(); ++it) {
        const auto value = checked.find(it.key());
        const Column* column = catalogue.find(d->table, it.value());
        if (value != checked.end() && column)
            *value = checkedValue(*column, *value);
    }
    return checked;
}

QString quotedExcerpt(const QString& value) {
    constexpr qsizetype kShown = 40;
    if (value.size() <= kShown)
        return '\'' + value + '\'';
    // Never cut a character of two UTF-16 units in half.
    const qsizetype cut = value[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown;
    return '\'' + value.left(cut) + QString::fromUtf8("…'");
}

} // namespace server
