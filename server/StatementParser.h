#pragma once

#include "server/Lexer.h"
#include "server/Translator.h"

#include <QStringList>

namespace server {

class Backend;

// Reads one plain statement by the grammar of docs/command-grammar.md, a
// recursive descent over the tokens, and writes the backend's SQL as it
// reads: each token is read once and written once, so the work grows with
// the length of the text. Nesting is bounded (server::limits), so no text can
// exhaust the stack. The statements live in StatementParser.cpp, the
// expressions in StatementExpressions.cpp.
class StatementParser {
public:
    StatementParser(const QString& text, const Backend& dialect, QString defaultDatabase);

    // Throws server::Error naming the first thing that is not understood.
    Translation run();

private:
    class Nesting;

    // A part of a dotted name; an empty part stands for an owner left out (A..B).
    struct NamePart {
        QString text;
        bool quoted = false;
        qsizetype position = 0;
    };
    using Name = QList<NamePart>;

    // What decides whether the rows of a select can be updated in place.
    struct SelectShape {
        bool updatable = true; // plain columns of one table, nothing grouped or cut
        bool top = false;
        QString table; // the first table, as the client names it
    };

    // Statements.
    void statement();
    void select();
    void selectCore(SelectShape& shape);
    bool selectItem();
    QString fromClause(bool& single);
    QString tableSource(bool& single);
    QString table();
    bool alias();
    void orderBy();
    void update();
    void deleteFrom();
    void insert();
    void columnName();

    // Expressions.
    void condition();
    void conjunction();
    void negation();
    void predicate();
    void value();
    void product();
    void unary();
    void primary();
    void caseExpression();
    void valueList();
    void nameOrCall();
    void call(const Name& name);
    int arguments(bool aggregate, bool star);
    void serverFunctionCall(const Name& name);
    template <typename Read> QString captured(Read read);

    // Names.
    Name dottedName();
    static NamePart part(const Token& token);
    void checkPart(const NamePart& part) const;
    QString writtenPart(const NamePart& part) const;
    QString shown(const Name& name) const;

    // Reading and writing.
    const Token& peek(int ahead = 0);
    Token take();
    bool takeWord(const char* word);
    bool takeSymbol(const char* symbol);
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    bool atName(int ahead = 0);
    void write(const QString& piece, bool glued = false);
    [[noreturn]] void refuse(const QString& problem) const;
    [[noreturn]] void unexpected(const Token& token, const QString& expected = {}) const;

    const QString& m_text;
    Lexer m_lexer;
    const Backend& m_dialect;
    QString m_default;
    QString m_out;
    qsizetype m_taken = 0; // tokens read so far
    int m_depth = 0;
    QString m_sourceTable;
    QString m_limit;
};

} // namespace server
