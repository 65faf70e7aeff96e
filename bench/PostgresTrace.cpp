#include "bench/PostgresTrace.h"

#include "bench/SqlText.h"

#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace bench {

namespace {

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

// Reads the fields of one traced message: ` "text"`, ` 12`, ` 'bytes'`.
class MessageFields {
public:
    MessageFields(const QByteArray& trace, qsizetype at)
        : m_trace(trace)
        , m_at(at) {}

    qsizetype position() const { return m_at; }

    // A quoted name (which holds no quote).
    QByteArray name() {
        expect(" \"");
        const qsizetype end = m_trace.indexOf('"', m_at);
        if (end < 0)
            fail();
        const QByteArray text = m_trace.mid(m_at, end - m_at);
        m_at = end + 1;
        return text;
    }

    // A quoted text of LENGTH bytes, printed as it stands.
    QByteArray text(qsizetype length) {
        expect(" \"");
        const QByteArray text = m_trace.mid(m_at, length);
        m_at += length;
        expect("\"");
        return text;
    }

    qint64 number() {
        expect(" ");
        qsizetype end = m_at;
        if (end < m_trace.size() && m_trace[end] == '-')
            ++end;
        while (end < m_trace.size() && m_trace[end] >= '0' && m_trace[end] <= '9')
            ++end;
        bool ok = false;
        const qint64 n = m_trace.mid(m_at, end - m_at).toLongLong(&ok);
        if (!ok)
            fail();
        m_at = end;
        return n;
    }

    // LENGTH bytes in single quotes; a byte that is not printable is
    // written as \xNN (or \xffffffNN, a negative char widened).
    QByteArray bytes(qsizetype length) {
        expect(" '");
        QByteArray out;
        while (out.size() < length) {
            if (m_at + 1 < m_trace.size() && m_trace[m_at] == '\\' && m_trace[m_at + 1] == 'x') {
                const bool widened = m_trace.mid(m_at + 2, 6) == "ffffff";
                const qsizetype digits = widened ? 8 : 2;
                out += char(m_trace.mid(m_at + 2 + digits - 2, 2).toInt(nullptr, 16));
                m_at += 2 + digits;
            } else if (m_at < m_trace.size()) {
                out += m_trace[m_at++];
            } else {
                fail();
            }
        }
        expect("'");
        return out;
    }

private:
    void expect(const char* what) {
        const QByteArray expected(what);
        if (m_trace.mid(m_at, expected.size()) != expected)
            fail();
        m_at += expected.size();
    }
    [[noreturn]] void fail() const {
        throw std::runtime_error("Unreadable message in the trace near: " +
                                 m_trace.mid(m_at, 80).toStdString());
    }

    const QByteArray& m_trace;
    qsizetype m_at;
};

// The name a statement goes by in the PREPARE and EXECUTE texts below; the
// unnamed statement included.
QString statementName(const QByteArray& name) {
    return "\"" + QString::fromUtf8(name) + "\"";
}

// "Parse": the statement's name and text, as "PREPARE name AS text". The
// length counts itself, the name and text with their ending NULs, and the
// number of parameter types (none given).
QString readParse(const QByteArray& trace, qsizetype at, qint64 length) {
    MessageFields fields(trace, at);
    const QByteArray name = fields.name();
    const QByteArray text = fields.text(length - 4 - (name.size() + 1) - 1 - 2);
    if (fields.number() != 0)
        throw std::runtime_error("A traced Parse gives parameter types; it cannot be read.");
    return "PREPARE " + statementName(name) + " AS " + QString::fromUtf8(text);
}

// "Bind": the statement's name and its values, as "EXECUTE name (values)"
// with every value a literal.
QString readBind(const QByteArray& trace, qsizetype at) {
    MessageFields fields(trace, at);
    fields.name(); // the portal
    const QByteArray name = fields.name();
    for (qint64 formats = fields.number(); formats > 0; --formats)
        fields.number();
    QStringList values;
    for (qint64 count = fields.number(); count > 0; --count) {
        const qint64 length = fields.number();
        if (length < 0) {
            values << "NULL";
            continue;
        }
        QString value = QString::fromUtf8(fields.bytes(length));
        values << "'" + value.replace("'", "''") + "'";
    }
    return "EXECUTE " + statementName(name) +
           (values.isEmpty() ? QString() : " (" + values.join(", ") + ")");
}

} // namespace

int roundTrips(const QByteArray& trace) {
    static const QRegularExpression sent(R"(^F\t\d+\t(Query|Sync)\b)",
                                         QRegularExpression::MultilineOption);
    int count = 0;
    for (auto it = sent.globalMatch(QString::fromLatin1(trace)); it.hasNext(); it.next())
        ++count;
    return count;
}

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
        const qsizetype fieldsAt = at + m.capturedLength(); // at the blank before them
        if (fromClient && message == "Parse") {
            queries << readParse(trace, fieldsAt, m.captured(2).toLongLong());
        } else if (fromClient && message == "Bind") {
            queries << readBind(trace, fieldsAt);
        } else if (fromClient && message == "Query") {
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
            if (!prepared.contains(name)) {
                // The catalogue gives a statement prepared by the protocol
                // as its bare text, one prepared by PREPARE as that command.
                QString bare = name;
                if (bare.startsWith('"'))
                    bare = bare.mid(1, bare.size() - 2);
                const QString text = preparedBefore(bare);
                prepared.insert(name,
                                leadingKeyword(text) == "PREPARE" ? parsePrepare(text).sql : text);
            }
            statements << withParameterValues(prepared.value(name), values);
        } else if (keyword != "DEALLOCATE") {
            statements << query;
        }
    }
    return statements;
}

} // namespace bench
