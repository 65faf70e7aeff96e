/*
 * Splits SQL text into a flat list of tokens, each a kind plus an offset and length into the
 * original string, and builds small readers for INSERT, UPDATE and FROM lists on top of that list.
 * The helpers in the anonymous namespace compare tokens with text, copy out the source between two
 * tokens, and count bracket depth, so that commas, AND and WHERE are only acted on at the top
 * level. Each public function tokenises its own input, so the offsets it uses always belong to the
 * string it was given, and every piece it returns is a substring of that string as written. The
 * readers return nullopt as soon as the text does not have the shape they expect.
 */
#include "bench/SqlText.h"

#include <algorithm>

namespace bench {

namespace {

// Digits cannot start a word, so "1a" becomes a Number token followed by a Word token.
bool isWordStart(QChar c) {
    return c.isLetter() || c == '_';
}

// A '$' inside a word keeps it whole, as in "name$1"; a '$' at the start followed by digits is
// read as a parameter instead.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// The end of a quoted run that starts at `start` and doubles its quote to hold it.
qsizetype endOfQuoted(const QString& sql, qsizetype start, QChar quote) {
    // Scanning starts just after the opening quote, and a doubled quote is stepped over as
    // content. For 'a''b' at 0, the quotes at 2 and 3 are skipped and the one at 5 closes, giving
    // 6. Without a closing quote the run extends to the end of the text.
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// Takes any run of digits and dots, so "1.2.3" is one token. An exponent is taken only when a
// digit follows the 'e' and its optional sign: "2e+5" is one number, while in "1e" the number ends
// before the 'e', which then starts a word.
qsizetype endOfNumber(const QString& sql, qsizetype i) {
    while (i < sql.size() && (sql[i].isDigit() || sql[i] == '.'))
        ++i;
    if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < sql.size() && (sql[j] == '+' || sql[j] == '-'))
            ++j;
        if (j < sql.size() && sql[j].isDigit()) {
            while (j < sql.size() && sql[j].isDigit())
                ++j;
            return j;
        }
    }
    return i;
}

bool isSymbol(const QString& sql, const SqlToken& t, const char* text) {
    return t.kind == SqlToken::Symbol &&
           QStringView(sql).mid(t.start, t.length) == QLatin1String(text);
}

// The match ignores case but only accepts Word tokens, so a quoted "FROM" never counts as the
// keyword.
bool isWord(const QString& sql, const SqlToken& t, const char* word) {
    return t.kind == SqlToken::Word &&
           QStringView(sql)
                   .mid(t.start, t.length)
                   .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString textOf(const QString& sql, const SqlToken& t) {
    return sql.mid(t.start, t.length);
}

// The text from token `first` up to (not including) token `end`.
QString span(const QString& sql, const QList<SqlToken>& tokens, qsizetype first, qsizetype end) {
    // The result runs from the first character of the first token to the last character of the
    // last one. Leading and trailing blanks are therefore dropped, while blanks and comments
    // between the tokens stay as written: the tokens of "a ,  b" give back "a ,  b".
    if (first >= end)
        return {};
    const qsizetype from = tokens[first].start;
    const qsizetype to = tokens[end - 1].start + tokens[end - 1].length;
    return sql.mid(from, to - from);
}

// The index of the bracket that closes the one at `open`, or -1.
qsizetype closingBracket(const QString& sql, const QList<SqlToken>& tokens, qsizetype open) {
    // The token at `open` counts as depth 1, and nested pairs are matched inside it. If the
    // brackets never balance, the result is -1.
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (isSymbol(sql, tokens[i], "("))
            ++depth;
        else if (isSymbol(sql, tokens[i], ")") && --depth == 0)
            return i;
    }
    return -1;
}

// A name such as RADIOLOGY.tbMammoMaster from token `i`; `i` ends after it.
QString readName(const QString& sql, const QList<SqlToken>& tokens, qsizetype& i) {
    // Each name part is taken, and the loop continues only while a dot follows it. For "db.table
    // alias", the result is "db.table" and `i` is left on "alias". When token `i` is not a name,
    // the result is empty and `i` does not move.
    const qsizetype first = i;
    while (i < tokens.size() &&
           (tokens[i].kind == SqlToken::Word || tokens[i].kind == SqlToken::QuotedName)) {
        ++i;
        if (i < tokens.size() && isSymbol(sql, tokens[i], "."))
            ++i;
        else
            break;
    }
    return span(sql, tokens, first, i);
}

// The top-level pieces of the token range [first, end) between the given words.
QStringList splitAtWord(const QString& sql, const QList<SqlToken>& tokens, qsizetype first,
                        qsizetype end, const char* word, bool* sawOtherJoin) {
    // Brackets hide both the separator word and OR, so in "a AND (b OR c)" nothing is flagged. In
    // "a AND b OR c" the parts are "a" and "b OR c", and the flag is set. A separator at either
    // end, or two separators in a row, yields an empty part.
    QStringList parts;
    int depth = 0;
    qsizetype from = first;
    for (qsizetype i = first; i < end; ++i) {
        if (isSymbol(sql, tokens[i], "("))
            ++depth;
        else if (isSymbol(sql, tokens[i], ")"))
            --depth;
        else if (depth == 0 && isWord(sql, tokens[i], word)) {
            parts << span(sql, tokens, from, i);
            from = i + 1;
        } else if (depth == 0 && sawOtherJoin && isWord(sql, tokens[i], "OR"))
            *sawOtherJoin = true;
    }
    // The last piece is always added, so a range without the word gives one part, and an empty
    // range gives one empty string.
    parts << span(sql, tokens, from, end);
    return parts;
}

} // namespace

// Each pass either skips a blank or comment, or emits exactly one token and jumps to its end.
QList<SqlToken> sqlTokens(const QString& sql) {
    QList<SqlToken> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A line comment runs to the newline; without a newline it runs to the end of the text.
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const qsizetype end = sql.indexOf('\n', i);
            i = end < 0 ? sql.size() : end + 1;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const qsizetype end = sql.indexOf("*/", i + 2);
            i = end < 0 ? sql.size() : end + 2;
            continue;
        }
        // Anything not recognised below stays a one-character Symbol, including a '$' that is not
        // followed by a digit.
        SqlToken t{SqlToken::Symbol, i, 1};
        if (c == '\'') {
            t = {SqlToken::String, i, endOfQuoted(sql, i, '\'') - i};
        } else if (c == '"') {
            t = {SqlToken::QuotedName, i, endOfQuoted(sql, i, '"') - i};
        } else if (c == '$' && i + 1 < sql.size() && sql[i + 1].isDigit()) {
            qsizetype end = i + 1;
            while (end < sql.size() && sql[end].isDigit())
                ++end;
            t = {SqlToken::Parameter, i, end - i};
        } else if (c.isDigit() || (c == '.' && i + 1 < sql.size() && sql[i + 1].isDigit())) {
            t = {SqlToken::Number, i, endOfNumber(sql, i) - i};
        } else if (isWordStart(c)) {
            qsizetype end = i + 1;
            while (end < sql.size() && isWordPart(sql[end]))
                ++end;
            t = {SqlToken::Word, i, end - i};
        } else if (i + 1 < sql.size()) {
            static const QStringList pairs{"<=", ">=", "<>", "!=", "||", "::"};
            if (pairs.contains(sql.mid(i, 2)))
                t.length = 2;
        }
        tokens << t;
        i = t.start + t.length;
    }
    return tokens;
}

// Comments are skipped, so "-- note\nselect 1" gives "SELECT". Text that starts with a bracket or
// a symbol, or is empty, gives an empty string.
QString leadingKeyword(const QString& sql) {
    const QList<SqlToken> tokens = sqlTokens(sql);
    if (tokens.isEmpty() || tokens.first().kind != SqlToken::Word)
        return {};
    return textOf(sql, tokens.first()).toUpper();
}

// A "$n" inside a quoted string is part of a String token and is left alone. So is a parameter
// numbered 0 or above values.size(). Values go in exactly as given, with no quoting: "a = $2" with
// values {"1", "'x'"} becomes "a = 'x'". `copied` marks where the unchanged text resumes after
// each replacement.
QString withParameterValues(const QString& sql, const QStringList& values) {
    QString out;
    qsizetype copied = 0;
    for (const SqlToken& t : sqlTokens(sql)) {
        if (t.kind != SqlToken::Parameter)
            continue;
        const int n = sql.mid(t.start + 1, t.length - 1).toInt();
        if (n < 1 || n > values.size())
            continue;
        out += sql.mid(copied, t.start - copied) + values[n - 1];
        copied = t.start + t.length;
    }
    return out + sql.mid(copied);
}

// Items are trimmed because each span starts and ends on a token. Empty items remain: "a," gives
// "a" and "".
QStringList topLevelItems(const QString& list) {
    const QList<SqlToken> tokens = sqlTokens(list);
    QStringList items;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (isSymbol(list, tokens[i], "("))
            ++depth;
        else if (isSymbol(list, tokens[i], ")"))
            --depth;
        else if (depth == 0 && isSymbol(list, tokens[i], ",")) {
            items << span(list, tokens, from, i);
            from = i + 1;
        }
    }
    // Without this check, text with no tokens would give one empty item; here it gives an empty
    // list.
    if (!tokens.isEmpty())
        items << span(list, tokens, from, tokens.size());
    return items;
}

// A typed literal is any run of one or more words ending in a string. "E'x'" also matches, because
// it tokenises as the word E followed by a string. A sign is accepted only before a number: "-5"
// is a literal, "- 'x'" is not.
bool isLiteral(const QString& expression) {
    const QList<SqlToken> t = sqlTokens(expression);
    if (t.size() == 1)
        return t[0].kind == SqlToken::String || t[0].kind == SqlToken::Number ||
               isWord(expression, t[0], "NULL");
    if (t.size() == 2 && (isSymbol(expression, t[0], "-") || isSymbol(expression, t[0], "+")))
        return t[1].kind == SqlToken::Number;
    // A typed literal: E'…', TIMESTAMP WITH TIME ZONE '…'.
    if (t.size() < 2 || t.last().kind != SqlToken::String)
        return false;
    return std::all_of(t.cbegin(), t.cend() - 1,
                       [](const SqlToken& token) { return token.kind == SqlToken::Word; });
}

// For each FROM or JOIN followed by a name, the key is the alias when a word follows, with or
// without AS, and that word is not in notAliases. Otherwise the key is the last dotted part. "FROM
// DB.tbA m JOIN tbB ON" gives {"m": "DB.tbA", "tbb": "tbB"}. A subquery after FROM yields no name
// and is skipped, and its inner FROM is read later. When a key repeats, the later table replaces
// the earlier one.
QHash<QString, QString> tablesByName(const QString& sql) {
    static const QStringList notAliases{
        "ON",    "WHERE",   "LEFT",   "RIGHT", "FULL",   "INNER",     "CROSS",     "OUTER",
        "JOIN",  "GROUP",   "ORDER",  "LIMIT", "UNION",  "EXCEPT",    "INTERSECT", "HAVING",
        "USING", "NATURAL", "WINDOW", "SET",   "VALUES", "RETURNING", "OFFSET"};
    const QList<SqlToken> tokens = sqlTokens(sql);
    QHash<QString, QString> tables;
    // The loop stops one token early, so a FROM or JOIN that ends the text is ignored.
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (!isWord(sql, tokens[i], "FROM") && !isWord(sql, tokens[i], "JOIN"))
            continue;
        qsizetype at = i + 1;
        const QString table = readName(sql, tokens, at);
        if (table.isEmpty())
            continue;
        QString name = table.section('.', -1);
        if (at < tokens.size() && isWord(sql, tokens[at], "AS"))
            ++at;
        if (at < tokens.size() && tokens[at].kind == SqlToken::Word &&
            !notAliases.contains(textOf(sql, tokens[at]).toUpper()))
            name = textOf(sql, tokens[at]);
        tables.insert(name.toLower(), table);
    }
    return tables;
}

// The column list is required: "INSERT INTO t VALUES (...)" gives nullopt. Rows are read while a
// bracket follows a comma. Anything after the last row, such as RETURNING, is ignored.
std::optional<InsertStatement> parseInsert(const QString& sql) {
    const QList<SqlToken> tokens = sqlTokens(sql);
    if (tokens.size() < 4 || !isWord(sql, tokens[0], "INSERT") || !isWord(sql, tokens[1], "INTO"))
        return std::nullopt;
    qsizetype i = 2;
    InsertStatement insert;
    insert.table = readName(sql, tokens, i);
    if (insert.table.isEmpty() || i >= tokens.size() || !isSymbol(sql, tokens[i], "("))
        return std::nullopt;
    qsizetype close = closingBracket(sql, tokens, i);
    if (close < 0)
        return std::nullopt;
    insert.columns = topLevelItems(span(sql, tokens, i + 1, close));
    i = close + 1;
    if (i >= tokens.size() || !isWord(sql, tokens[i], "VALUES"))
        return std::nullopt;
    ++i;
    while (i < tokens.size() && isSymbol(sql, tokens[i], "(")) {
        close = closingBracket(sql, tokens, i);
        if (close < 0)
            return std::nullopt;
        const QStringList values = topLevelItems(span(sql, tokens, i + 1, close));
        // One row with a different number of values from the columns makes the whole statement
        // fail to parse.
        if (values.size() != insert.columns.size())
            return std::nullopt;
        insert.rows << values;
        i = close + 1;
        if (i < tokens.size() && isSymbol(sql, tokens[i], ","))
            ++i;
        else
            break;
    }
    if (insert.rows.isEmpty())
        return std::nullopt;
    return insert;
}

// The value is everything from the third token to the end of the text, trimmed, so "a = b + 1"
// gives {"a", "b + 1"}. A dotted column such as "t.a = 1" fails, because its second token is a
// dot. A quoted column keeps its quotes.
std::optional<Assignment> parseEquality(const QString& term) {
    const QList<SqlToken> t = sqlTokens(term);
    if (t.size() < 3 || (t[0].kind != SqlToken::Word && t[0].kind != SqlToken::QuotedName) ||
        !isSymbol(term, t[1], "="))
        return std::nullopt;
    return Assignment{textOf(term, t[0]), term.mid(t[2].start).trimmed()};
}

// The top-level WHERE is found first, so the SET list is parsed only up to it. A WHERE inside
// brackets, as in a subquery value, does not end the list. If any SET item is not a `column =
// value`, the whole statement gives nullopt.
std::optional<UpdateStatement> parseUpdate(const QString& sql) {
    const QList<SqlToken> tokens = sqlTokens(sql);
    if (tokens.size() < 4 || !isWord(sql, tokens[0], "UPDATE"))
        return std::nullopt;
    qsizetype i = 1;
    UpdateStatement update;
    update.table = readName(sql, tokens, i);
    if (update.table.isEmpty() || i >= tokens.size() || !isWord(sql, tokens[i], "SET"))
        return std::nullopt;
    const qsizetype setStart = i + 1;
    qsizetype whereAt = tokens.size();
    int depth = 0;
    for (qsizetype j = setStart; j < tokens.size(); ++j) {
        if (isSymbol(sql, tokens[j], "("))
            ++depth;
        else if (isSymbol(sql, tokens[j], ")"))
            --depth;
        else if (depth == 0 && isWord(sql, tokens[j], "WHERE")) {
            whereAt = j;
            break;
        }
    }
    for (const QString& item : topLevelItems(span(sql, tokens, setStart, whereAt))) {
        const std::optional<Assignment> assignment = parseEquality(item);
        if (!assignment)
            return std::nullopt;
        update.assignments << *assignment;
    }
    // `where` is kept whenever a WHERE is present. `conditions` is filled only when no top-level
    // OR appears. "a = 1 AND (b = 2 OR c = 3)" still gives two terms, because that OR is inside
    // brackets.
    if (whereAt < tokens.size()) {
        update.where = span(sql, tokens, whereAt + 1, tokens.size());
        bool sawOr = false;
        const QStringList terms =
            splitAtWord(sql, tokens, whereAt + 1, tokens.size(), "AND", &sawOr);
        if (!sawOr)
            update.conditions = terms;
    }
    return update;
}

} // namespace bench
