/*
 * Parses the text of a report expression into a tree of shared Nodes and evaluates that tree
 * against an EvaluationContext. Parser keeps one token of lookahead in m_token, refilled by
 * advance, and descends from sums to products to signs to primaries; a run of operators of one
 * precedence becomes a single Chain node. Parentheses, calls and signs each open a Nesting level,
 * bounded by server::limits, and the deepest level reached becomes the expression's depth. Every
 * reference read is appended to the expression's reference list, and evaluation walks the tree,
 * converting values with plainText and numberOf.
 */
#include "reportengine/Expression.h"

#include "reportengine/ReportError.h"
#include "reportengine/ValueFormat.h"
#include "server/InputLimits.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace reportengine {

// ops holds one operator per operand after the first: "1 + 2*3 - 4" gives a Chain with operands 1,
// a product Chain (2, 3) and 4, and ops "+-". operands also hold a Negate's single operand and a
// Call's arguments.
struct Expression::Node {
    enum Kind { Literal, Ref, Chain, Negate, Call };
    Kind kind = Literal;
    QVariant literal;
    Reference reference;
    QString ops; // a chain's operators: the one before each operand after the first
    QString function;
    QList<std::shared_ptr<const Node>> operands;
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;

// position is the offset in the text where the token starts; the too-deep message reports it.
struct Token {
    enum Kind { End, Number, String, Ref, Name, Symbol };
    Kind kind = End;
    QString text;
    qsizetype position = 0;
};

// The expression as an error message shows it: a long one cut short.
QString shownExpression(const QString& text) {
    const QString trimmed = text.trimmed();
    // Example: an 80-character expression is shown as its first 60 characters and an ellipsis.
    return trimmed.size() > 60 ? trimmed.left(60) + "…" : trimmed;
}

class Parser {
public:
    Parser(const QString& text, QList<Reference>& references)
        : m_text(text)
        , m_references(references) {
        // The length bound comes before any token is read; advance then loads the first token, so
        // m_token always holds the next one not yet used.
        if (text.size() > server::limits::kMaxInputLength)
            exceeds(server::limits::tooLong(text.size(), "characters"));
        advance();
    }

    NodePtr parseAll() {
        NodePtr root = parseSum();
        // Text left after a complete expression is refused: "1 2" reads 1 and then stops at '2'.
        if (m_token.kind != Token::End)
            fail("'" + m_token.text + "' is not expected here");
        return root;
    }

    int depth() const { return m_deepest; }

private:
    // One level of nesting: a parenthesis, a call or a sign.
    class Nesting {
    public:
        // The level rises before the check, so kMaxNesting levels are allowed and one more is
        // refused. The destructor lowers it again, so siblings such as (a)+(b) are each at level
        // 1, while m_deepest keeps the highest level reached.
        explicit Nesting(Parser& parser)
            : m_parser(parser) {
            if (++m_parser.m_level > server::limits::kMaxNesting)
                m_parser.exceeds(server::limits::tooDeep(m_parser.m_token.position));
            m_parser.m_deepest = qMax(m_parser.m_deepest, m_parser.m_level);
        }
        ~Nesting() { --m_parser.m_level; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    [[noreturn]] void fail(const QString& problem) const { exceeds("cannot be read: " + problem); }

    // "the expression "…" is too long: …", "… nests too deeply …"
    [[noreturn]] void exceeds(const QString& bound) const {
        throw ReportError("the expression \"" + shownExpression(m_text) + "\" " + bound);
    }

    void advance() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_token = {};
        m_token.position = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        const qsizetype start = m_pos;
        if (c == '{') {
            // A reference body is everything up to the first '}', spaces included; braces do not
            // nest.
            const qsizetype close = m_text.indexOf('}', m_pos);
            if (close < 0)
                fail("a '{' is not closed");
            m_token = {Token::Ref, m_text.mid(m_pos + 1, close - m_pos - 1), start};
            m_pos = close + 1;
        } else if (c == '"' || c == '\'') {
            QString value;
            qsizetype i = m_pos + 1;
            for (;;) {
                const qsizetype quote = m_text.indexOf(c, i);
                if (quote < 0)
                    fail("a text is not closed");
                value += QStringView(m_text).sliced(i, quote - i);
                i = quote + 1;
                // A doubled quote of the opening kind stands for one: 'it''s' gives it's, while
                // the other kind of quote needs no doubling inside.
                if (i < m_text.size() && m_text[i] == c) {
                    value += c;
                    ++i;
                    continue;
                }
                break;
            }
            m_token = {Token::String, value, start};
            m_pos = i;
        } else if (c.isDigit() ||
                   (c == '.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            qsizetype i = m_pos;
            // A run of digits and dots is one token; a leading minus is not part of it but is read
            // as a sign by parseUnary.
            while (i < m_text.size() && (m_text[i].isDigit() || m_text[i] == '.'))
                ++i;
            m_token = {Token::Number, m_text.mid(m_pos, i - m_pos), start};
            m_pos = i;
        } else if (c.isLetter() || c == '_') {
            qsizetype i = m_pos;
            while (i < m_text.size() && (m_text[i].isLetterOrNumber() || m_text[i] == '_'))
                ++i;
            m_token = {Token::Name, m_text.mid(m_pos, i - m_pos), start};
            m_pos = i;
        } else if (QString("&+-*/(),").contains(c)) {
            m_token = {Token::Symbol, QString(c), start};
            ++m_pos;
        } else {
            // Any other character, such as '=' or '<', is refused.
            fail("the character '" + QString(c) + "' is not understood");
        }
    }

    bool isSymbol(const char* s) const {
        return m_token.kind == Token::Symbol && m_token.text == QLatin1String(s);
    }

    // A run of operators of one precedence, read in a loop and kept as one
    // node, so a long run neither recurses nor nests.
    template <typename Operand> NodePtr parseChain(const char* operators, Operand operand) {
        NodePtr first = operand();
        std::shared_ptr<Expression::Node> chain;
        // The Chain node is made only once an operator follows, so a lone operand comes back
        // unchanged; operators are applied left to right.
        while (m_token.kind == Token::Symbol && QLatin1String(operators).contains(m_token.text)) {
            if (!chain) {
                chain = std::make_shared<Expression::Node>();
                chain->kind = Expression::Node::Chain;
                chain->operands << first;
            }
            chain->ops += m_token.text;
            advance();
            chain->operands << operand();
        }
        return chain ? NodePtr(chain) : first;
    }

    NodePtr parseSum() {
        // & shares a precedence with + and -, so they run left to right: "1" & 2 + 3 first joins
        // to "12" and then adds 3, giving 15.
        return parseChain("&+-", [this] { return parseProduct(); });
    }

    NodePtr parseProduct() {
        return parseChain("*/", [this] { return parseUnary(); });
    }

    NodePtr parseUnary() {
        // Each leading minus is its own Negate node and its own nesting level, so "--x" counts two
        // levels.
        if (isSymbol("-")) {
            Nesting nesting(*this);
            advance();
            auto node = std::make_shared<Expression::Node>();
            node->kind = Expression::Node::Negate;
            node->operands = {parseUnary()};
            return node;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        auto node = std::make_shared<Expression::Node>();
        switch (m_token.kind) {
        case Token::End:
            fail("it ends too early");
        case Token::Number:
            node->literal = m_token.text.toDouble();
            advance();
            return node;
        case Token::String:
            node->literal = m_token.text;
            advance();
            return node;
        case Token::Ref:
            node->kind = Expression::Node::Ref;
            node->reference = parseReference(m_token.text);
            // The level at which the reference sits, taken from the parser's current nesting.
            node->reference.level = m_level;
            // An empty body or a prefix alone, as in "{ }" or "{?}", leaves the name empty.
            if (node->reference.name.isEmpty())
                fail("{" + m_token.text + "} names nothing");
            // References are collected in reading order, repeats included, into the list the
            // constructor was given.
            m_references << node->reference;
            advance();
            return node;
        case Token::Name:
            return parseCall();
        case Token::Symbol:
            if (isSymbol("(")) {
                Nesting nesting(*this);
                advance();
                NodePtr inner = parseSum();
                if (!isSymbol(")"))
                    fail("a '(' is not closed");
                advance();
                return inner;
            }
            fail("'" + m_token.text + "' is not expected here");
        }
        fail("it cannot be read");
    }

    NodePtr parseCall() {
        // Names match in any case, and the canonical spelling is stored so evaluateNode can
        // compare exactly; a name outside this list is refused.
        static const QStringList known{"Upper", "Trim", "Format", "Coalesce", "IIf", "IsEmpty"};
        QString function;
        for (const QString& k : known)
            if (k.compare(m_token.text, Qt::CaseInsensitive) == 0)
                function = k;
        if (function.isEmpty())
            fail("the function '" + m_token.text + "' is not known");
        Nesting nesting(*this);
        advance();
        if (!isSymbol("("))
            fail(function + " must be followed by '('");
        advance();
        auto node = std::make_shared<Expression::Node>();
        node->kind = Expression::Node::Call;
        node->function = function;
        // An empty argument list gets past the grammar, but the count check below refuses it for
        // every function in the list.
        if (!isSymbol(")")) {
            for (;;) {
                node->operands << parseSum();
                if (isSymbol(")"))
                    break;
                if (!isSymbol(","))
                    fail("a ',' or ')' is missing in " + function);
                advance();
            }
        }
        advance();
        const qsizetype count = node->operands.size();
        if ((function == "Format" && count != 2) || (function == "Coalesce" && count < 1) ||
            (function == "IIf" && count != 3) || (function == "IsEmpty" && count != 1) ||
            ((function == "Upper" || function == "Trim") && count != 1))
            fail(function + " is given the wrong number of values");
        return node;
    }

    const QString& m_text;
    QList<Reference>& m_references;
    qsizetype m_pos = 0;
    Token m_token;
    int m_level = 0;
    int m_deepest = 0;
};

// A condition holds unless it is empty, false or 0.
bool isTrue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = plainText(value).trimmed();
    bool isNumber = false;
    // "0", "0.00" and "false" in any case are false, while text such as "no" is true.
    const double number = text.toDouble(&isNumber);
    return !text.isEmpty() && !(isNumber && number == 0) &&
           text.compare("false", Qt::CaseInsensitive) != 0;
}

// a OP b, for the operators of a chain.
QVariant applyOperator(QChar op, QVariant a, const QVariant& b) {
    if (op == '&') {
        // Joined in place: a long run of & costs its length, not its square.
        QString text = plainText(a);
        // Clearing a releases its share of the text, so the append below need not copy it.
        a.clear();
        text += plainText(b);
        return text;
    }
    bool okA = true;
    bool okB = true;
    const double x = numberOf(a, &okA);
    const double y = numberOf(b, &okB);
    // The message names the operand that failed: b when a was a number, otherwise a.
    if (!okA || !okB)
        throw ReportError("'" + plainText(okA ? b : a) +
                          "' is not a number and cannot be used with '" + op + "'");
    switch (op.unicode()) {
    case '+':
        return x + y;
    case '-':
        return x - y;
    case '*':
        return x * y;
    default:
        // Division by zero gives 0 rather than infinity.
        return y == 0 ? 0.0 : x / y;
    }
}

QVariant evaluateNode(const Expression::Node& node, const EvaluationContext& context) {
    switch (node.kind) {
    case Expression::Node::Literal:
        return node.literal;
    case Expression::Node::Ref:
        return context.value(node.reference);
    case Expression::Node::Negate:
        // Text that is not a number counts as 0 here, as numberOf returns 0 for it.
        return -numberOf(evaluateNode(*node.operands[0], context));
    case Expression::Node::Call: {
        QList<QVariant> values;
        // All arguments are evaluated before the function is chosen, the branch IIf does not pick
        // included.
        for (const auto& operand : node.operands)
            values << evaluateNode(*operand, context);
        if (node.function == "Upper")
            return plainText(values[0]).toUpper();
        if (node.function == "Trim")
            return plainText(values[0]).trimmed();
        if (node.function == "Format")
            return formatValue(values[0], plainText(values[1]));
        if (node.function == "IsEmpty")
            return plainText(values[0]).trimmed().isEmpty();
        if (node.function == "IIf")
            return isTrue(values[0]) ? values[1] : values[2];
        // The only function left is Coalesce: the first value whose text is not empty, else empty
        // text.
        for (const QVariant& v : values)
            if (!plainText(v).isEmpty())
                return v;
        return QString();
    }
    case Expression::Node::Chain: {
        QVariant result = evaluateNode(*node.operands[0], context);
        for (qsizetype i = 1; i < node.operands.size(); ++i)
            result = applyOperator(node.ops[i - 1], std::move(result),
                                   evaluateNode(*node.operands[i], context));
        return result;
    }
    }
    return {};
}

} // namespace

// Prefixes: ? a parameter, @ a formula, # a total, ! a special value; otherwise "Orders.Amount" is
// column Amount of query Orders, and "Amount" a column with no query. Spaces around each part are
// dropped, so "{ @ Net }" names formula Net.
Reference parseReference(const QString& body) {
    const QString text = body.trimmed();
    Reference reference;
    // An empty body gives a Reference with an empty name, which parsePrimary refuses.
    if (text.isEmpty())
        return reference;
    const QChar first = text[0];
    const QString rest = text.mid(1).trimmed();
    if (first == '?') {
        reference.kind = Reference::Parameter;
        reference.name = rest;
    } else if (first == '@') {
        reference.kind = Reference::Formula;
        reference.name = rest;
    } else if (first == '#') {
        reference.kind = Reference::Total;
        reference.name = rest;
    } else if (first == '!') {
        reference.kind = Reference::Special;
        reference.name = rest;
    } else {
        // Only the first dot splits: "A.B.C" is query A and name "B.C".
        const qsizetype dot = text.indexOf('.');
        if (dot >= 0) {
            reference.query = text.left(dot).trimmed();
            reference.name = text.mid(dot + 1).trimmed();
        } else {
            reference.name = text;
        }
    }
    return reference;
}

Expression Expression::parse(const QString& text) {
    Expression expression;
    // Blank text gives an expression with no root and no references; evaluate then returns an
    // invalid QVariant.
    if (text.trimmed().isEmpty())
        return expression;
    Parser parser(text, expression.m_references);
    expression.m_root = parser.parseAll();
    expression.m_depth = parser.depth();
    return expression;
}

QVariant Expression::evaluate(const EvaluationContext& context) const {
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

QString plainText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole number that fits 64 bits as an integer; any other, and
        // inf or nan, as the shortest text that reads back the same.
        const double d = value.toDouble();
        // 9223372036854775808.0 is 2^63, the first magnitude beyond qint64. Example: 3.0 gives
        // "3", 2.5 gives "2.5", and 1e20 gives "100000000000000000000".
        if (std::isfinite(d) && std::abs(d) < 9223372036854775808.0 && d == std::trunc(d))
            return QString::number(qint64(d));
        return QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        // Dates use a fixed month/day/year order, whatever the locale.
        return value.toDate().toString("MM/dd/yyyy");
    case QMetaType::QDateTime:
        return value.toDateTime().toString("MM/dd/yyyy hh:mm:ss");
    case QMetaType::Bool:
        return value.toBool() ? "True" : "False";
    default:
        return value.toString();
    }
}

double numberOf(const QVariant& value, bool* ok) {
    if (ok)
        *ok = true;
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString) {
        // Strings are trimmed and their commas removed: " 1,234.5 " gives 1234.5. Empty text gives
        // 0 with ok true, as an invalid or null value does.
        QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        text.remove(',');
        bool parsed = false;
        const double d = text.toDouble(&parsed);
        if (ok)
            *ok = parsed;
        return parsed ? d : 0;
    }
    bool parsed = false;
    const double d = value.toDouble(&parsed);
    if (ok)
        *ok = parsed;
    return d;
}

} // namespace reportengine
