/*
 * Splits command text into tokens only as the parser asks for them. peek fills a look-ahead queue
 * by calling read, and take pops the queue's front. read advances the shared position m_pos over
 * blanks and comments, then returns one string, quoted name, number, identifier or symbol token.
 * At the end of the text it returns End every time it is called. Faults are thrown as Failure with
 * a 0-based offset into the text.
 */
#include "server/Lexer.h"

namespace server {

namespace {

// Only the digits 0 to 9 make a number: the engines read no other script's.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isIdentifierStart(QChar c) {
    // '$' may appear inside a name but cannot start one.
    return c.isLetter() || c == '_' || c == '@' || c == '#';
}

bool isIdentifierPart(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$';
}

// No backend takes a NUL inside a statement the same way; none is ever needed.
void refuseNul(QStringView part, qsizetype offset) {
    // offset turns a position inside the slice into a position in the whole text.
    const qsizetype at = part.indexOf(QChar(0));
    if (at >= 0)
        throw Lexer::Failure{"The character U+0000 is not allowed", offset + at};
}

} // namespace

Lexer::Lexer(QString text)
    : m_text(std::move(text)) {}

const Token& Lexer::peek(int ahead) {
    // read is called until the queue holds ahead + 1 tokens; past the end it keeps adding End
    // tokens. The returned reference lasts only until the queue changes.
    while (m_ahead.size() <= ahead)
        m_ahead << read();
    return m_ahead[ahead];
}

Token Lexer::take() {
    peek();
    return m_ahead.takeFirst();
}

QString Lexer::readString(qsizetype& i) const {
    const qsizetype start = i;
    QString value;
    ++i;
    for (;;) {
        // A doubled quote stays inside the string: "'it''s'" reads as it's.
        const qsizetype quote = m_text.indexOf('\'', i);
        if (quote < 0)
            throw Failure{"Unclosed quotation mark", start};
        const QStringView part = QStringView(m_text).sliced(i, quote - i);
        // Each slice between quotes is checked for NUL before it is kept.
        refuseNul(part, i);
        value += part;
        i = quote + 1;
        if (i < m_text.size() && m_text[i] == '\'') {
            value += '\'';
            ++i;
            continue;
        }
        return value;
    }
}

Token Lexer::read() {
    const qsizetype n = m_text.size();
    qsizetype& i = m_pos;
    while (i < n) {
        const QChar c = m_text[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // The newline that ends a comment is left for the blank branch; a comment with no newline
        // after it runs to the end.
        if (c == '-' && i + 1 < n && m_text[i + 1] == '-') {
            const qsizetype end = m_text.indexOf('\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == '/' && i + 1 < n && m_text[i + 1] == '*') {
            const qsizetype end = m_text.indexOf("*/", i + 2);
            if (end < 0)
                throw Failure{"Unclosed comment", start};
            i = end + 2;
            continue;
        }
        if (c == '\'')
            return Token{Token::Kind::String, readString(i), start};
        // Bracketed and double-quoted names have no escape: the first closing character ends them.
        if (c == '[' || c == '"') {
            const QChar close = c == '[' ? ']' : '"';
            const qsizetype end = m_text.indexOf(close, i + 1);
            if (end < 0)
                throw Failure{c == '[' ? "Unclosed bracket" : "Unclosed quoted name", start};
            const QString name = m_text.mid(i + 1, end - i - 1);
            refuseNul(name, i + 1);
            i = end + 1;
            return Token{Token::Kind::QuotedIdentifier, name, start};
        }
        // ".5" is a number and "5." is too, but a "." with no digit after it is a symbol.
        if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(m_text[i + 1]))) {
            // Digits with at most one decimal point; "1e5" or "12abc" is no number of ours.
            while (i < n && isDigit(m_text[i]))
                ++i;
            if (i < n && m_text[i] == '.') {
                ++i;
                while (i < n && isDigit(m_text[i]))
                    ++i;
            }
            // "12abc" is refused rather than read as a number followed by a name.
            if (i < n && isIdentifierPart(m_text[i]))
                throw Failure{"A number is directly followed by a letter", i};
            return Token{Token::Kind::Number, m_text.mid(start, i - start), start};
        }
        if (isIdentifierStart(c)) {
            while (i < n && isIdentifierPart(m_text[i]))
                ++i;
            return Token{Token::Kind::Identifier, m_text.mid(start, i - start), start};
        }
        static const QStringList twoCharSymbols{"<>", "!=", "<=", ">=", "||"};
        // Near the end mid returns one character, which matches no two-character symbol.
        const QString two = m_text.mid(i, 2);
        if (twoCharSymbols.contains(two)) {
            i += 2;
            return Token{Token::Kind::Symbol, two, start};
        }
        static const QString oneCharSymbols = "(),.*=<>+-/%;";
        if (oneCharSymbols.contains(c)) {
            ++i;
            return Token{Token::Kind::Symbol, QString(c), start};
        }
        throw Failure{QString("Unexpected character '%1'").arg(c), start};
    }
    // End sits at the text's length, just after its last character.
    return Token{Token::Kind::End, QString(), n};
}

} // namespace server
