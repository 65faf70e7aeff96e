/*
 * Decides what kind of command a client text is and reads procedure calls. classify looks only at
 * the first token: End is Empty, SELECT, UPDATE, DELETE or INSERT is a plain statement, and
 * anything else is a procedure call. parseCall hands the text to CallReader, which takes tokens
 * from a Lexer: first a dotted name, then comma-separated values. Lexer failures and syntax
 * problems become server::Error, with the procedure name guessed from the raw text. Both entry
 * points refuse text over the length limit before reading it.
 */
#include "server/CommandParser.h"

#include "server/Backend.h"
#include "server/Error.h"
#include "server/InputLimits.h"
#include "server/Lexer.h"
#include "server/SqlNames.h"

namespace server {

namespace {

class CallReader {
public:
    // m_text is a reference, so the reader must not outlive the caller's text; parseCall uses it
    // as a temporary.
    explicit CallReader(const QString& text)
        : m_text(text)
        , m_lexer(text) {}

    ProcedureCall read() {
        try {
            ProcedureCall call = name();
            readValues(call);
            return call;
        } catch (const Lexer::Failure& f) {
            // Lexer positions are 0-based; messages count characters from 1.
            throw Error(QString("%1 at character %2 in the call of procedure '%3'.")
                            .arg(f.problem)
                            .arg(f.position + 1)
                            .arg(CommandParser::guessName(m_text)),
                        m_text);
        }
    }

private:
    [[noreturn]] void malformed(const QString& problem) const {
        throw Error(QString("Incorrect syntax in the call of procedure '%1': %2.")
                        .arg(CommandParser::guessName(m_text), problem),
                    m_text);
    }

    // The name: parts separated by dots, an empty part standing for the owner.
    ProcedureCall name() {
        QStringList parts;
        // Only a plain identifier may begin the name; a quoted or bracketed name is refused.
        if (m_lexer.peek().kind != Token::Kind::Identifier)
            malformed("a procedure name was expected");
        parts << m_lexer.take().text;
        while (m_lexer.peek().isSymbol(".")) {
            m_lexer.take();
            // The check follows the dot, so "a.b.c.d" is refused at its third dot.
            if (parts.size() == 3)
                malformed("the name has too many parts");
            // Consecutive dots leave an empty part: "RADIOLOGY..proc" gives ["RADIOLOGY", "",
            // "proc"].
            if (m_lexer.peek().isSymbol(".")) {
                parts << QString();
                continue;
            }
            if (m_lexer.peek().kind != Token::Kind::Identifier)
                malformed("a name was expected after the dot");
            parts << m_lexer.take().text;
        }

        ProcedureCall call;
        // The last part names the procedure and the first the database; a middle part is not used.
        call.name = parts.last();
        if (parts.size() > 1) {
            // An empty result means the first part names no known database.
            call.database = sql::logicalDatabase(parts.first());
            if (call.database.isEmpty())
                malformed("the database '" + parts.first() + "' does not exist");
        }
        if (call.name.isEmpty())
            malformed("a procedure name was expected");
        return call;
    }

    // The values: a quoted string, NULL or a number, separated by commas.
    void readValues(ProcedureCall& call) {
        // A bare name with nothing after it is a call with no values.
        if (m_lexer.peek().kind == Token::Kind::End)
            return;
        for (;;) {
            // The check comes before each value, so 256 values pass and a 257th is refused.
            if (call.values.size() == CommandParser::kMaxValues)
                malformed(QString("more than %1 values").arg(CommandParser::kMaxValues));
            const Token t = m_lexer.take();
            if (t.kind == Token::Kind::End)
                malformed("a value was expected after the last comma");
            // Numbers stay text as written, and strings have no quotes.
            if (t.kind == Token::Kind::String || t.kind == Token::Kind::Number)
                call.values << t.text;
            else if (t.isWord("NULL"))
                call.values << std::nullopt;
            else if (t.isSymbol("-") && m_lexer.peek().kind == Token::Kind::Number)
                call.values << "-" + m_lexer.take().text;
            else
                malformed(
                    QString("unexpected '%1' at character %2").arg(t.text).arg(t.position + 1));
            // After each value only the end or a comma may follow; a comma followed by nothing is
            // refused by the End check on the next pass.
            const Token separator = m_lexer.take();
            if (separator.kind == Token::Kind::End)
                return;
            if (!separator.isSymbol(","))
                malformed(
                    QString("a comma was expected at character %1").arg(separator.position + 1));
        }
    }

    // The name a message shows is guessed from the text only when a message
    // is written.
    const QString& m_text;
    Lexer m_lexer;
};

} // namespace

void checkCommandLength(const QString& text) {
    // Size counts UTF-16 code units; the error keeps only the first 200 of them as the command
    // text.
    if (text.size() > limits::kMaxInputLength)
        throw Error("The command text " + limits::tooLong(text.size(), "characters") + ".",
                    text.left(200));
}

CommandParser::Kind CommandParser::classify(const QString& text) {
    checkCommandLength(text);
    Lexer lexer(text);
    try {
        const Token& first = lexer.peek();
        if (first.kind == Token::Kind::End)
            return Kind::Empty;
        // isWord ignores case, and a quoted or bracketed word never counts as a keyword.
        for (const char* word : {"SELECT", "UPDATE", "DELETE", "INSERT"})
            if (first.isWord(word))
                return Kind::PlainStatement;
        return Kind::ProcedureCall;
    } catch (const Lexer::Failure& f) {
        throw Error(
            QString("%1 at character %2 of the statement.").arg(f.problem).arg(f.position + 1),
            text);
    }
}

QString CommandParser::guessName(const QString& text) {
    QString name;
    // Leading and trailing blanks are trimmed, and reading stops at a blank, quote or comma, or
    // after 128 characters: "RADIOLOGY..proc 'x', 1" gives "RADIOLOGY..proc".
    for (const QChar c : QStringView(text).trimmed()) {
        if (c.isSpace() || c == '\'' || c == ',' || name.size() == 128)
            break;
        name += c;
    }
    return name;
}

ProcedureCall CommandParser::parseCall(const QString& text) {
    checkCommandLength(text);
    return CallReader(text).read();
}

} // namespace server
