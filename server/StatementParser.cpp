/*
 * Reads the four statement forms, table and dotted names, and the token helpers, writing the
 * backend's SQL into m_out as each token is read. run calls statement(), accepts trailing
 * semicolons and turns lexer failures into Error. Every reader works through peek and take over
 * m_lexer and emits through write; refuse and unexpected always throw. A select also works out
 * whether its rows are updatable and records the client's table name in m_sourceTable. TOP is kept
 * in m_limit and written as LIMIT only after ORDER BY.
 */
#include "server/StatementParser.h"

#include "server/Backend.h"
#include "server/Error.h"
#include "server/SqlNames.h"

namespace server {

namespace {

// A token as an error message shows it: long texts cut short.
QString shownToken(const Token& token) {
    // Texts longer than 40 characters are cut: a 45-character identifier shows its first 40 and an
    // ellipsis.
    QString text = token.text.left(40);
    if (token.text.size() > 40)
        text += "…";
    return "'" + text + "'";
}

} // namespace

// m_text is held by reference, so the caller's text must outlive the parser and the Error it
// throws.
StatementParser::StatementParser(const QString& text, const Backend& dialect,
                                 QString defaultDatabase)
    : m_text(text)
    , m_lexer(text)
    , m_dialect(dialect)
    , m_default(std::move(defaultDatabase)) {}

Translation StatementParser::run() {
    try {
        // Checked before statement() so that an empty text gets its own message instead of the one
        // for a wrong first word.
        if (peek().kind == Token::Kind::End)
            throw Error("The command text is empty.", m_text);
        statement();
        // Any number of trailing semicolons is accepted; a token after one means a second
        // statement, which gets its own refusal instead of the plain unexpected-token message.
        bool separated = false;
        while (takeSymbol(";"))
            separated = true;
        if (peek().kind != Token::Kind::End) {
            if (separated)
                refuse("only one statement can be sent at a time");
            unexpected(peek());
        }
    } catch (const Lexer::Failure& f) {
        // Lexer positions count from 0 and messages count from 1, so a failure at position 9 is
        // reported at character 10.
        throw Error(
            QString("%1 at character %2 of the statement.").arg(f.problem).arg(f.position + 1),
            m_text);
    }
    // m_sourceTable stays empty unless select() found a single updatable core.
    return {m_out, m_sourceTable};
}

// statement ::= select | update | delete | insert
void StatementParser::statement() {
    if (peek().isWord("SELECT"))
        select();
    else if (peek().isWord("UPDATE"))
        update();
    else if (peek().isWord("DELETE"))
        deleteFrom();
    else if (peek().isWord("INSERT"))
        insert();
    else
        refuse("a statement begins with SELECT, UPDATE, DELETE or INSERT");
}

// select ::= select-core { UNION [ALL] select-core } [ORDER BY …]
void StatementParser::select() {
    SelectShape first;
    selectCore(first);
    bool united = false;
    while (peek().isWord("UNION")) {
        // TOP is refused on either side of a UNION, because the single m_limit would cut the whole
        // union.
        if (first.top)
            refuse("TOP cannot be used with UNION");
        take();
        write("UNION");
        if (takeWord("ALL"))
            write("ALL");
        SelectShape next;
        selectCore(next);
        if (next.top)
            refuse("TOP cannot be used with UNION");
        united = true;
    }
    // TOP is not written in place; it becomes a LIMIT after ORDER BY, so "SELECT TOP 5 a FROM t
    // ORDER BY a" with default database D becomes "SELECT a FROM D.t ORDER BY a LIMIT 5".
    orderBy();
    if (first.top) {
        write("LIMIT");
        write(m_limit);
    }
    // A union never names a source table, even when each of its cores would be updatable.
    if (!united && first.updatable)
        m_sourceTable = first.table;
}

// select-core ::= SELECT [DISTINCT] [TOP n] item {, item} [FROM …] [WHERE …]
//                 [GROUP BY …] [HAVING …]
void StatementParser::selectCore(SelectShape& shape) {
    expectWord("SELECT");
    write("SELECT");
    if (takeWord("DISTINCT")) {
        write("DISTINCT");
        shape.updatable = false;
    }
    if (takeWord("TOP")) {
        const bool parenthesised = takeSymbol("(");
        const Token count = take();
        // Only a whole number is accepted: "TOP (10)" passes, while "TOP 2.5" and "TOP n" are
        // refused.
        if (count.kind != Token::Kind::Number || count.text.contains('.'))
            refuse("TOP must be followed by a number");
        if (parenthesised)
            expectSymbol(")");
        m_limit = count.text;
        shape.top = true;
        shape.updatable = false;
    }
    for (;;) {
        if (!selectItem())
            shape.updatable = false;
        if (!takeSymbol(","))
            break;
        write(",");
    }
    // INTO is caught here, after the items, because alias() would not take a reserved word.
    if (peek().isWord("INTO"))
        refuse("SELECT … INTO is not understood; rows are written only by INSERT … VALUES");
    if (takeWord("FROM")) {
        write("FROM");
        // fromClause and tableSource only ever clear this, on a comma or a join.
        bool single = true;
        shape.table = fromClause(single);
        if (!single)
            shape.updatable = false;
    } else {
        // Without FROM there is no table whose rows could be updated.
        shape.updatable = false;
    }
    if (takeWord("WHERE")) {
        write("WHERE");
        condition();
    }
    if (takeWord("GROUP")) {
        expectWord("BY");
        write("GROUP BY");
        valueList();
        shape.updatable = false;
    }
    if (takeWord("HAVING")) {
        write("HAVING");
        condition();
        shape.updatable = false;
    }
}

// item ::= "*" | name "." "*" | value [[AS] alias]
// True for a plain column of the source: "*" or a lone column name without alias.
bool StatementParser::selectItem() {
    if (takeSymbol("*")) {
        write("*");
        return true;
    }
    if (atName() && peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
        // The qualifier goes through part() and checkPart like any name, so a bare reserved word
        // here is refused.
        const Name qualifier{part(take())};
        checkPart(qualifier.first());
        take();
        take();
        write(writtenPart(qualifier.first()) + ".*");
        return false;
    }
    // Decided before value() consumes anything; a name followed by "." or "(" is a qualified
    // column or a call, not a lone column.
    const bool loneName = atName() && !peek(1).isSymbol(".") && !peek(1).isSymbol("(");
    const qsizetype before = m_taken;
    value();
    // value() must take exactly one token: "a + 1" takes three, so it is not plain. An alias makes
    // even a lone name not plain.
    const bool plain = loneName && m_taken == before + 1;
    return alias() ? false : plain;
}

// from ::= source {"," source}; the first table, as the client names it.
QString StatementParser::fromClause(bool& single) {
    const QString first = tableSource(single);
    while (takeSymbol(",")) {
        write(",");
        // Tables after a comma are read for their output only; the first one is returned.
        tableSource(single);
        single = false;
    }
    return first;
}

// source ::= table [alias] { [INNER | LEFT [OUTER] | RIGHT [OUTER]] JOIN table [alias] ON condition
// }
QString StatementParser::tableSource(bool& single) {
    const QString first = table();
    alias();
    for (;;) {
        if (takeWord("INNER")) {
            write("INNER");
        } else if (peek().isWord("LEFT") || peek().isWord("RIGHT")) {
            // LEFT and RIGHT are written in upper case whatever the client's case; an INNER, LEFT
            // or RIGHT without JOIN after it fails at expectWord.
            write(take().text.toUpper());
            if (takeWord("OUTER"))
                write("OUTER");
        } else if (!peek().isWord("JOIN")) {
            return first;
        }
        expectWord("JOIN");
        write("JOIN");
        table();
        alias();
        expectWord("ON");
        write("ON");
        condition();
        // Any join makes the select not updatable.
        single = false;
    }
}

// table ::= name | database ".." name | database "." owner "." name | database "." name
// Writes DATABASE.name; returns the client's form DATABASE..name.
QString StatementParser::table() {
    if (!atName())
        unexpected(peek());
    const Name name = dottedName();
    if (name.size() > 3)
        refuse("the table name '" + shown(name) + "' has too many parts");
    // A one-part name uses the default database; longer names map their first part through
    // sql::logicalDatabase.
    QString database = m_default;
    if (name.size() > 1) {
        checkPart(name.first());
        database = sql::logicalDatabase(name.first().text);
        if (database.isEmpty())
            refuse("the database '" + name.first().text + "' does not exist");
    }
    // An owner left out (DB..T) is the unquoted empty part from dottedName; a quoted empty owner
    // goes on to checkPart, which refuses it.
    if (name.size() == 3 && !(name[1].text.isEmpty() && !name[1].quoted)) {
        checkPart(name[1]);
        if (name[1].text.compare("dbo", Qt::CaseInsensitive) != 0)
            refuse("the owner '" + name[1].text + "' is not known");
    }
    const NamePart& tablePart = name.last();
    checkPart(tablePart);
    if (sql::isEngineTable(tablePart.text))
        refuse("the table '" + tablePart.text + "' belongs to the database engine");
    // For DB..T whose logical database is L, this writes L.T and returns L..T, the client's form
    // kept for m_sourceTable.
    write(database + "." + writtenPart(tablePart));
    return database + ".." + writtenPart(tablePart);
}

// alias ::= [AS] name, a name that is no reserved word unless it is quoted.
bool StatementParser::alias() {
    // An alias is optional and needs no AS; without AS and without a name nothing is taken.
    const bool as = takeWord("AS");
    if (!atName()) {
        // After AS, a bare reserved word goes through checkPart for its clearer message; any other
        // token is unexpected.
        if (as && peek().kind == Token::Kind::Identifier)
            checkPart(part(peek())); // a reserved word: say so
        if (as)
            unexpected(peek());
        return false;
    }
    const NamePart name = part(take());
    checkPart(name);
    // Aliases are always written with AS, whether or not the client wrote it.
    write("AS");
    write(writtenPart(name));
    return true;
}

// ORDER BY value [ASC | DESC] {, …}
void StatementParser::orderBy() {
    if (!takeWord("ORDER"))
        return;
    expectWord("BY");
    write("ORDER BY");
    for (;;) {
        value();
        if (takeWord("ASC"))
            write("ASC");
        else if (takeWord("DESC"))
            write("DESC");
        if (!takeSymbol(","))
            return;
        write(",");
    }
}

// update ::= UPDATE table SET column = value {, column = value} [WHERE condition]
void StatementParser::update() {
    // statement() has already seen UPDATE; take() only consumes it. deleteFrom and insert do the
    // same.
    take();
    write("UPDATE");
    table();
    expectWord("SET");
    write("SET");
    for (;;) {
        columnName();
        expectSymbol("=");
        write("=");
        value();
        if (!takeSymbol(","))
            break;
        write(",");
    }
    if (takeWord("WHERE")) {
        write("WHERE");
        condition();
    }
}

// delete ::= DELETE [FROM] table [WHERE condition]
void StatementParser::deleteFrom() {
    take();
    takeWord("FROM");
    // FROM is optional in the client's text but always written.
    write("DELETE FROM");
    table();
    if (takeWord("WHERE")) {
        write("WHERE");
        condition();
    }
}

// insert ::= INSERT [INTO] table ["(" column {, column} ")"]
//            VALUES "(" value {, value} ")" {, "(" … ")"}
void StatementParser::insert() {
    take();
    takeWord("INTO");
    write("INSERT INTO");
    table();
    if (takeSymbol("(")) {
        write("(");
        for (;;) {
            columnName();
            if (!takeSymbol(","))
                break;
            write(",");
        }
        expectSymbol(")");
        write(")");
    }
    // INSERT … SELECT and DEFAULT VALUES are refused here.
    if (!takeWord("VALUES"))
        refuse("INSERT is understood only with VALUES");
    write("VALUES");
    for (;;) {
        expectSymbol("(");
        write("(");
        valueList();
        expectSymbol(")");
        write(")");
        if (!takeSymbol(","))
            return;
        write(",");
    }
}

// A column of the table a statement writes: one name, without table.
void StatementParser::columnName() {
    if (!atName())
        unexpected(peek());
    const NamePart name = part(take());
    checkPart(name);
    write(writtenPart(name));
}

// name ::= part { "." [part] }, at most four parts; an empty part stands for
// an owner left out (RADIOLOGY..tbMammoSlip).
StatementParser::Name StatementParser::dottedName() {
    // dottedName takes its first token without checking it, so callers check atName or the token
    // kind first.
    Name name{part(take())};
    while (peek().isSymbol(".")) {
        take();
        // Four parts are the most: at the fifth part, for example "a.b.c.d.e", the name is refused
        // with a trailing ellipsis.
        if (name.size() == 4)
            refuse("the name '" + shown(name) + "…' has too many parts");
        if (peek().isSymbol(".")) {
            // Two dots in a row add an empty unquoted part and leave the second dot for the next
            // round, so "A..B" reads as A, empty, B.
            name << NamePart{{}, false, peek().position};
            continue;
        }
        const Token& next = peek();
        if (next.kind != Token::Kind::Identifier && next.kind != Token::Kind::QuotedIdentifier)
            refuse(QString("a name was expected after the dot at character %1")
                       .arg(next.position + 1));
        name << part(take());
    }
    return name;
}

StatementParser::NamePart StatementParser::part(const Token& token) {
    return {token.text, token.kind == Token::Kind::QuotedIdentifier, token.position};
}

// A bare name must read the same on every backend; a quoted one must not be empty.
void StatementParser::checkPart(const NamePart& part) const {
    // A quoted name may be anything but empty; only bare names must be plain words that are not
    // reserved.
    if (part.quoted) {
        if (part.text.isEmpty())
            refuse(QString("an empty name at character %1").arg(part.position + 1));
        return;
    }
    if (part.text.isEmpty())
        refuse(QString("a name is missing between the dots at character %1").arg(part.position));
    if (sql::isReserved(part.text))
        refuse(QString("'%1' is a reserved word; write [%1] to use it as a name").arg(part.text));
    if (!sql::isPlainName(part.text))
        refuse(QString("'%1' is not a name the server reads; write it in brackets").arg(part.text));
}

QString StatementParser::writtenPart(const NamePart& part) const {
    // Bare names are written as read; quoted ones are requoted for the backend through
    // sql::quotedName.
    return part.quoted ? sql::quotedName(part.text) : part.text;
}

QString StatementParser::shown(const Name& name) const {
    QStringList parts;
    for (const NamePart& p : name)
        parts << (p.quoted ? "[" + p.text + "]" : p.text);
    return parts.join('.');
}

const Token& StatementParser::peek(int ahead) {
    return m_lexer.peek(ahead);
}

Token StatementParser::take() {
    // m_taken lets selectItem count how many tokens an expression used.
    ++m_taken;
    return m_lexer.take();
}

bool StatementParser::takeWord(const char* word) {
    if (!peek().isWord(word))
        return false;
    take();
    return true;
}

bool StatementParser::takeSymbol(const char* symbol) {
    if (!peek().isSymbol(symbol))
        return false;
    take();
    return true;
}

void StatementParser::expectWord(const char* word) {
    if (!takeWord(word))
        unexpected(peek(), QString("%1 was expected").arg(word));
}

void StatementParser::expectSymbol(const char* symbol) {
    if (takeSymbol(symbol))
        return;
    // An unclosed parenthesis gets its own message instead of "')' was expected".
    if (QLatin1String(symbol) == QLatin1String(")"))
        unexpected(peek(), "a parenthesis is not closed");
    unexpected(peek(), QString("'%1' was expected").arg(symbol));
}

// A name that is not a reserved word, or any quoted name.
bool StatementParser::atName(int ahead) {
    const Token& token = peek(ahead);
    // A quoted identifier counts as a name even when its text is a reserved word.
    return token.kind == Token::Kind::QuotedIdentifier ||
           (token.kind == Token::Kind::Identifier && !sql::isReserved(token.text));
}

// Pieces are separated by one blank, except inside parentheses, before a
// comma and where the caller glues them (a function's parenthesis). A dotted
// name is written as one piece.
void StatementParser::write(const QString& piece, bool glued) {
    // "COUNT", then "(" glued, "*" and ")" give "COUNT(*)": no blank after "(", none before ")" or
    // ",", and none before a glued piece.
    if (!m_out.isEmpty() && !piece.isEmpty() && !glued) {
        const QChar first = piece.front();
        if (m_out.back() != '(' && first != ')' && first != ',')
            m_out += ' ';
    }
    m_out += piece;
}

void StatementParser::refuse(const QString& problem) const {
    // Every refusal carries the whole command text along with the problem.
    throw Error("The statement cannot be run by the section's server: " + problem + ".", m_text);
}

void StatementParser::unexpected(const Token& token, const QString& expected) const {
    // At the end token there is no token to show, so the message says the statement ends too early
    // instead.
    QString problem = token.kind == Token::Kind::End
                          ? QString("the statement ends too early")
                          : QString("%1 at character %2 is not understood here")
                                .arg(shownToken(token))
                                .arg(token.position + 1);
    // An expectation such as "WHEN was expected" comes before the description of the token that
    // was found.
    if (!expected.isEmpty())
        problem = expected + ": " + problem;
    refuse(problem);
}

} // namespace server
