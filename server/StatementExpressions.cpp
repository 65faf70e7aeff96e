// The expressions of a plain statement: conditions, values, calls of the
// functions the server knows. Part of StatementParser.

#include "server/StatementParser.h"

#include "server/Backend.h"
#include "server/Error.h"
#include "server/InputLimits.h"
#include "server/ServerFunctions.h"
#include "server/SqlNames.h"

namespace server {

namespace {

// A function that means the same on every backend and passes through.
struct PortableFunction {
    const char* name;
    int minValues;
    int maxValues;  // -1: no upper bound
    bool aggregate; // takes DISTINCT
};

constexpr PortableFunction kPortable[] = {
    {"COUNT", 1, 1, true},  {"SUM", 1, 1, true},    {"MIN", 1, 1, true},
    {"MAX", 1, 1, true},    {"AVG", 1, 1, true},    {"COALESCE", 2, -1, false},
    {"UPPER", 1, 1, false}, {"LOWER", 1, 1, false}, {"LTRIM", 1, 2, false},
    {"RTRIM", 1, 2, false}, {"ABS", 1, 1, false},   {"ROUND", 1, 2, false},
};

const PortableFunction* portableFunction(const QString& upperName) {
    for (const PortableFunction& f : kPortable)
        if (upperName == QLatin1String(f.name))
            return &f;
    return nullptr;
}

bool isComparison(const Token& t) {
    if (t.kind != Token::Kind::Symbol)
        return false;
    for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
        if (t.text == QLatin1String(op))
            return true;
    return false;
}

} // namespace

// One level of nesting; the text is refused past the limit, before the
// parser's own recursion could exhaust the stack.
class StatementParser::Nesting {
public:
    Nesting(StatementParser& parser, qsizetype position)
        : m_parser(parser) {
        if (++m_parser.m_depth > limits::kMaxNesting)
            throw Error("The command text " + limits::tooDeep(position) + ".", m_parser.m_text);
    }
    ~Nesting() { --m_parser.m_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    StatementParser& m_parser;
};

// What READ writes, apart from the statement.
template <typename Read> QString StatementParser::captured(Read read) {
    QString saved;
    std::swap(saved, m_out);
    read();
    std::swap(saved, m_out);
    return saved;
}

// condition ::= conjunction { OR conjunction }
void StatementParser::condition() {
    conjunction();
    while (takeWord("OR")) {
        write("OR");
        conjunction();
    }
}

// conjunction ::= negation { AND negation }
void StatementParser::conjunction() {
    negation();
    while (takeWord("AND")) {
        write("AND");
        negation();
    }
}

// negation ::= NOT negation | predicate
void StatementParser::negation() {
    if (!peek().isWord("NOT")) {
        predicate();
        return;
    }
    Nesting nesting(*this, peek().position);
    take();
    write("NOT");
    negation();
}

// predicate ::= value [ comparison value | IS [NOT] NULL | [NOT] IN "(" values ")"
//                     | [NOT] LIKE value | [NOT] BETWEEN value AND value ]
void StatementParser::predicate() {
    value();
    if (isComparison(peek())) {
        const Token op = take();
        write(op.text == QLatin1String("!=") ? QString("<>") : op.text);
        value();
        return;
    }
    if (takeWord("IS")) {
        write("IS");
        if (takeWord("NOT"))
            write("NOT");
        expectWord("NULL");
        write("NULL");
        return;
    }
    if (peek().isWord("NOT") &&
        (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
        take();
        write("NOT");
    }
    if (takeWord("IN")) {
        write("IN");
        expectSymbol("(");
        if (peek().isWord("SELECT"))
            refuse("a select inside a statement is not understood");
        write("(");
        valueList();
        expectSymbol(")");
        write(")");
    } else if (takeWord("LIKE")) {
        write("LIKE");
        value();
    } else if (takeWord("BETWEEN")) {
        write("BETWEEN");
        value();
        expectWord("AND");
        write("AND");
        value();
    }
}

// value ::= product { ("+" | "-" | "||") product }
void StatementParser::value() {
    product();
    while (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
        write(take().text);
        product();
    }
}

// product ::= unary { ("*" | "/" | "%") unary }
void StatementParser::product() {
    unary();
    while (peek().isSymbol("*") || peek().isSymbol("/") || peek().isSymbol("%")) {
        write(take().text);
        unary();
    }
}

// unary ::= ("-" | "+") unary | primary
void StatementParser::unary() {
    if (!peek().isSymbol("-") && !peek().isSymbol("+")) {
        primary();
        return;
    }
    Nesting nesting(*this, peek().position);
    write(take().text);
    unary();
}

// primary ::= string | number | NULL | case | "(" condition ")" | column | call
void StatementParser::primary() {
    const Token& t = peek();
    switch (t.kind) {
    case Token::Kind::String:
        write(sql::quotedString(take().text));
        return;
    case Token::Kind::Number:
        write(take().text);
        return;
    case Token::Kind::Symbol:
        if (t.isSymbol("(")) {
            Nesting nesting(*this, t.position);
            take();
            if (peek().isWord("SELECT"))
                refuse("a select inside a statement is not understood");
            write("(");
            condition();
            expectSymbol(")");
            write(")");
            return;
        }
        unexpected(t);
    case Token::Kind::Identifier:
        if (t.isWord("NULL")) {
            take();
            write("NULL");
            return;
        }
        if (t.isWord("CASE")) {
            caseExpression();
            return;
        }
        if (t.isWord("SELECT"))
            refuse("a select inside a statement is not understood");
        nameOrCall();
        return;
    case Token::Kind::QuotedIdentifier:
        nameOrCall();
        return;
    case Token::Kind::End:
        break;
    }
    unexpected(t);
}

// case ::= CASE [value] WHEN … THEN value {WHEN … THEN value} [ELSE value] END
// After CASE value, each WHEN takes a value; after a bare CASE, a condition.
void StatementParser::caseExpression() {
    Nesting nesting(*this, peek().position);
    take();
    write("CASE");
    const bool simple = !peek().isWord("WHEN");
    if (simple)
        value();
    if (!peek().isWord("WHEN"))
        unexpected(peek(), "WHEN was expected");
    while (takeWord("WHEN")) {
        write("WHEN");
        if (simple)
            value();
        else
            condition();
        expectWord("THEN");
        write("THEN");
        value();
    }
    if (takeWord("ELSE")) {
        write("ELSE");
        value();
    }
    expectWord("END");
    write("END");
}

// values ::= value {"," value}
void StatementParser::valueList() {
    for (;;) {
        value();
        if (!takeSymbol(","))
            return;
        write(",");
    }
}

// A column ([table "."] column) or, before "(", a call.
void StatementParser::nameOrCall() {
    const Name name = dottedName();
    if (peek().isSymbol("(")) {
        call(name);
        return;
    }
    if (name.size() > 2)
        refuse("the column name '" + shown(name) + "' has too many parts");
    QStringList parts;
    for (const NamePart& p : name) {
        checkPart(p);
        parts << writtenPart(p);
    }
    write(parts.join('.'));
}

// A call of a function the server knows, by its name whatever the quoting:
// the portable functions, ISNULL, GETDATE and the database functions.
void StatementParser::call(const Name& name) {
    Nesting nesting(*this, name.first().position);
    if (name.size() > 1) {
        serverFunctionCall(name);
        return;
    }
    const QString function = name.first().text.toUpper();
    if (function == QLatin1String("GETDATE")) {
        expectSymbol("(");
        if (!takeSymbol(")"))
            refuse("GETDATE takes no values");
        write(m_dialect.nowExpression());
        return;
    }
    if (function == QLatin1String("ISNULL")) {
        write("COALESCE");
        if (arguments(false, false) != 2)
            refuse("ISNULL takes two values");
        return;
    }
    const PortableFunction* portable = portableFunction(function);
    if (!portable)
        refuse("the function '" + name.first().text + "' is not known");
    write(function);
    const int count = arguments(portable->aggregate, function == QLatin1String("COUNT"));
    if (count < portable->minValues || (portable->maxValues >= 0 && count > portable->maxValues))
        refuse(QString("the function %1 does not take %2 value(s)").arg(function).arg(count));
}

// "(" [ [DISTINCT] value {"," value} | "*" ] ")", written as read; the number of values.
int StatementParser::arguments(bool aggregate, bool star) {
    expectSymbol("(");
    write("(", true);
    int count = 0;
    if (star && takeSymbol("*")) {
        write("*");
        count = 1;
    } else if (!peek().isSymbol(")")) {
        if (aggregate && takeWord("DISTINCT"))
            write("DISTINCT");
        for (;;) {
            value();
            ++count;
            if (!takeSymbol(","))
                break;
            write(",");
        }
    }
    expectSymbol(")");
    write(")");
    return count;
}

// database [ "." owner ] "." name "(" values ")": a function of the section's
// server, expanded to the expression it stands for.
void StatementParser::serverFunctionCall(const Name& name) {
    if (name.size() > 3)
        refuse("the function name '" + shown(name) + "' has too many parts");
    checkPart(name.first());
    const QString database = sql::logicalDatabase(name.first().text);
    if (database.isEmpty())
        refuse("the database '" + name.first().text + "' does not exist");
    if (name.size() == 3 && !(name[1].text.isEmpty() && !name[1].quoted) &&
        name[1].text.compare("dbo", Qt::CaseInsensitive) != 0)
        refuse("the owner '" + name[1].text + "' is not known");
    const ServerFunction* function = ServerFunction::find(database, name.last().text);
    if (!function)
        refuse("the function '" + shown(name) + "' is not known");

    expectSymbol("(");
    QStringList args;
    if (!takeSymbol(")")) {
        for (;;) {
            args << captured([this] { value(); });
            if (takeSymbol(")"))
                break;
            expectSymbol(",");
        }
    }
    if (args.size() != function->arity)
        refuse(QString("the function %1 takes %2 value(s), %3 were given")
                   .arg(function->name)
                   .arg(function->arity)
                   .arg(args.size()));
    write(function->expand(args, m_dialect));
}

} // namespace server
