#pragma once

#include <QList>
#include <QString>

namespace server {

// One token of the command text the client sends (T-SQL as the hospital
// system writes it, or a procedure call).
struct Token {
    enum class Kind { End, Identifier, QuotedIdentifier, String, Number, Symbol };
    Kind kind = Kind::End;
    QString text;           // identifiers as written; strings and quoted names without their quotes
    qsizetype position = 0; // offset in the command text

    bool isSymbol(const char* s) const { return kind == Kind::Symbol && text == QLatin1String(s); }
    bool isWord(const char* w) const {
        return kind == Kind::Identifier && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
};

// Reads command text token by token, as the parser asks for them, so a
// hostile text is refused at its first fault without being split whole.
// A string runs from a quote to the next quote that is not doubled; "''"
// inside it stands for one quote. Comments ("--" to the end of the line,
// "/* */") are dropped.
class Lexer {
public:
    struct Failure {
        QString problem;
        qsizetype position;
    };

    explicit Lexer(QString text);

    // The token `ahead` places after the next one; Kind::End past the end.
    // Both throw Failure on an unclosed string, bracket or comment, or a stray character.
    const Token& peek(int ahead = 0);
    Token take();

private:
    Token read();
    QString readString(qsizetype& i) const;

    QString m_text;
    qsizetype m_pos = 0;
    QList<Token> m_ahead;
};

} // namespace server
