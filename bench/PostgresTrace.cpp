#include "bench/PostgresTrace.h"

#include "bench/SqlText.h"

#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace bench {

namespace {

// Messages of the extended protocol that carry a statement or its values.
bool isExtendedProtocol(const QByteArray& message) {
    return message == "Parse" || message == "Bind" || message == "Execute";
}

// Whether a traced message starts at `at`: "F\t12\tQuery".
bool messageStartsAt(const QByteArray& trace, qsizetype at) {
    if (at + 4 > trace.size() || (trace[at] != 'F' && trace[at] != 'B') || trace[at + 1] != '\t')
        return false;
    qsizetype i = at + 2;
    while (i < trace.size() && trace[i] >= '0' && trace[i] <= '9')
        ++i;
    return i > at + 2 && i + 1 < trace.size() && trace[i] == '\t' &&
           QChar::isLetter(uchar(trace[i + 1]));
}

// The start of the next traced message after `from`.
qsizetype nextMessage(const QByteArray& trace, qsizetype from) {
    for (qsizetype i = trace.indexOf('\n', from); i >= 0; i = trace.indexOf('\n', i + 1))
        if (messageStartsAt(trace, i + 1))
            return i + 1;
    return trace.size();
}

struct Prepared {
    QString name;
    QString sql;
};

// "PREPARE name [(types)] AS sql".
Prepared parsePrepare(const QString& text) {
    const QList<SqlToken> t = sqlTokens(text);
    if (t.size() < 4)
        throw std::runtime_error("Unreadable PREPARE: " + text.toStdString());
    Prepared p{text.mid(t[1].start, t[1].length), QString()};
    int depth = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
        const QString piece = text.mid(t[i].start, t[i].length);
        if (piece == "(")
            ++depth;
        else if (piece == ")")
            --depth;
        else if (depth == 0 && piece.compare("AS", Qt::CaseInsensitive) == 0) {
            p.sql = text.mid(t[i].start + t[i].length).trimmed();
            return p;
        }
    }
    throw std::runtime_error("Unreadable PREPARE: " + text.toStdString());
}

// "EXECUTE name [(values)]": the name and the values as written.
std::pair<QString, QStringList> parseExecute(const QString& text) {
    const QList<SqlToken> t = sqlTokens(text);
    if (t.size() < 2)
        throw std::runtime_error("Unreadable EXECUTE: " + text.toStdString());
    const QString name = text.mid(t[1].start, t[1].length);
    if (t.size() == 2)
        return {name, {}};
    const qsizetype open = t[2].start;
    const qsizetype close = text.lastIndexOf(')');
    if (text[open] != '(' || close < open)
        throw std::runtime_error("Unreadable EXECUTE: " + text.toStdString());
    return {name, topLevelItems(text.mid(open + 1, close - open - 1))};
}

} // namespace

QStringList sentQueries(const QByteArray& trace) {
    static const QRegularExpression header(R"(^([FB])\t(\d+)\t([A-Za-z]+)\t?)");
    QStringList queries;
    qsizetype at = 0;
    while (at < trace.size()) {
        const QRegularExpressionMatch m = header.match(QString::fromLatin1(trace.mid(at, 64)));
        if (!messageStartsAt(trace, at) || !m.hasMatch()) {
            at = nextMessage(trace, at);
            continue;
        }
        const bool fromClient = m.captured(1) == "F";
        const QByteArray message = m.captured(3).toLatin1();
        if (fromClient && isExtendedProtocol(message))
            throw std::runtime_error("The client used the extended protocol (" +
                                     message.toStdString() +
                                     "); its statements cannot be read from the trace.");
        if (fromClient && message == "Query") {
            // The length counts itself (4 bytes), the text and its ending NUL.
            const qsizetype textLength = m.captured(2).toLongLong() - 5;
            const qsizetype textStart = at + m.capturedLength() + 2; // after ` "`
            queries << QString::fromUtf8(trace.mid(textStart, textLength));
            at = textStart + textLength;
        }
        at = nextMessage(trace, at);
    }
    return queries;
}

QStringList executedStatements(const QStringList& queries,
                               const std::function<QString(const QString&)>& preparedBefore) {
    QHash<QString, QString> prepared;
    QStringList statements;
    for (const QString& query : queries) {
        const QString keyword = leadingKeyword(query);
        if (keyword == "PREPARE") {
            const Prepared p = parsePrepare(query);
            prepared.insert(p.name, p.sql);
        } else if (keyword == "EXECUTE") {
            const auto [name, values] = parseExecute(query);
            if (!prepared.contains(name))
                prepared.insert(name, parsePrepare(preparedBefore(name)).sql);
            statements << withParameterValues(prepared.value(name), values);
        } else if (keyword != "DEALLOCATE") {
            statements << query;
        }
    }
    return statements;
}

} // namespace bench
