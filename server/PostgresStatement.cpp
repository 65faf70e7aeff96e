/*
 * Runs statements on the shared server through libpq. Named ":name" values become numbered "$n"
 * places, and the text is prepared once under a name unique in the process. Each run sends every
 * value as text and reads each cell back as the Qt type that matches its column's type number.
 * read turns a libpq result into a Result or a PostgresFailure, for prepared runs and one-off runs
 * alike. The destructor lets the statement go on the server only while the shared flag holds and
 * the connection is still open.
 */
#include "server/PostgresStatement.h"

#include "server/BoundValue.h"

#include <QDateTime>
#include <QScopeGuard>

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <vector>

namespace server {

namespace {

// The type numbers (OIDs) of the server's built-in types the program reads.
enum TypeOid : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// The Qt type a column of the server's TYPE is read as.
QMetaType metaTypeOf(Oid type) {
    // Also gives the type of NULL cells, so a null still carries its column's type; any type not
    // listed here, plain text among them, reads as QString.
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kInt2:
    case kInt4:
    case kOid:
        return QMetaType::fromType<int>();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTime:
        return QMetaType::fromType<QTime>();
    case kTimestamp:
    case kTimestampTz:
        return QMetaType::fromType<QDateTime>();
    case kBytea:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// "hh:mm:ss[.ffffff]" at TEXT; an invalid time when it is not one.
QTime timeOf(const QByteArray& text) {
    // Text shorter than "hh:mm:ss" cannot hold all three fields. Only the first three fraction
    // digits count, padded on the right: "12:34:56.5" gives 500 ms, and "12:34:56.123456" gives
    // 123 ms.
    if (text.size() < 8)
        return {};
    int ms = 0;
    if (text.size() > 9 && text[8] == '.')
        ms = text.mid(9, 3).leftJustified(3, '0').toInt();
    return QTime(text.mid(0, 2).toInt(), text.mid(3, 2).toInt(), text.mid(6, 2).toInt(), ms);
}

// "yyyy-MM-dd hh:mm:ss[.ffffff][+zz[:zz]]": a time without a zone is the
// wall time as stored; one with a zone is that moment in local time.
QDateTime dateTimeOf(const QByteArray& text, bool withZone) {
    const QDate date = QDate::fromString(QString::fromLatin1(text.left(10)), Qt::ISODate);
    // The date is the first ten characters; the time starts after the separator at index 10.
    QByteArray time = text.mid(11);
    if (!withZone)
        return QDateTime(date, timeOf(time));
    // The last sign in the time part starts the offset, and the date's hyphens come before index
    // 11, so they are never seen here. For "12:00:00+05:30", sign is 8, zone is "05:30" and offset
    // is 5·3600 + 30·60 = 19800 seconds.
    const qsizetype sign = std::max(time.lastIndexOf('+'), time.lastIndexOf('-'));
    if (sign < 0)
        return QDateTime(date, timeOf(time));
    const QByteArray zone = time.mid(sign + 1);
    time.truncate(sign);
    int offset = zone.left(2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60;
    // SIGN counts from the start of the time part, so 11 is added to find the same character in
    // the whole text.
    if (text[11 + sign] == '-')
        offset = -offset;
    return QDateTime(date, timeOf(time), Qt::OffsetFromUTC, offset).toLocalTime();
}

// One non-null cell in the server's text form, read as the type metaTypeOf gives for TYPE.
QVariant valueOf(const char* text, int length, Oid type) {
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (type) {
    case kBool:
        // The server writes booleans as "t" or "f".
        return QVariant(text[0] == 't');
    case kInt8:
        return QVariant(raw.toLongLong());
    case kInt2:
    case kInt4:
    case kOid:
        return QVariant(raw.toInt());
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (ok)
            return QVariant(number);
        // These are special values that the number parse refuses; the comparisons ignore case. Any
        // other text that cannot be parsed gives a null double.
        if (qstricmp(text, "NaN") == 0)
            return QVariant(qQNaN());
        if (qstricmp(text, "Infinity") == 0)
            return QVariant(qInf());
        if (qstricmp(text, "-Infinity") == 0)
            return QVariant(-qInf());
        return QVariant(QMetaType::fromType<double>());
    }
    case kDate:
        return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case kTime:
        return QVariant(timeOf(raw));
    case kTimestamp:
    case kTimestampTz:
        return QVariant(dateTimeOf(raw, type == kTimestampTz));
    case kBytea: {
        size_t size = 0;
        // libpq decodes the server's escaped text form into a buffer of its own. The bytes are
        // copied into the QByteArray before that buffer is freed.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(value);
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// A value as the text the server reads for a parameter; null for NULL.
std::optional<QByteArray> parameterText(const QVariant& value) {
    if (isNullValue(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QByteArray(value.toBool() ? "true" : "false");
    case QMetaType::Double:
        // 17 significant digits are enough for the text to read back as the same double.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        // Sent without a zone, as wall time, which is how dateTimeOf reads a timestamp without
        // one.
        return value.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toLatin1();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString("hh:mm:ss.zzz").toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

PostgresFailure errorOf(PGconn* connection, const PGresult* result) {
    // With no result (libpq could not build one), the message comes from the connection and the
    // SQLSTATE is empty.
    const char* message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return {QString::fromUtf8(message).trimmed(), QByteArray(state ? state : "")};
}

// Reads RESULT into OUT; false when the server reported an error.
bool read(PGconn* connection, const PGresult* result, Result& out, PostgresFailure& failure) {
    // A null result counts as a fatal error, so errorOf falls back to the connection's message.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        failure = errorOf(connection, result);
        return false;
    }
    out = Result{};
    if (status == PGRES_COMMAND_OK) {
        // PQcmdTuples gives the count as text, empty for commands that report none, and atoi reads
        // that as 0.
        out.rowsAffected = std::atoi(PQcmdTuples(const_cast<PGresult*>(result)));
        return true;
    }
    const int columns = PQnfields(result);
    const int rows = PQntuples(result);
    // Column names and types are read once per column, not once per cell.
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        out.columns << QString::fromUtf8(PQfname(result, c));
        types[size_t(c)] = PQftype(result, c);
    }
    out.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        Row row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const Oid type = types[size_t(c)];
            // A NULL cell becomes a null QVariant of its column's type, not an invalid one.
            if (PQgetisnull(result, r, c))
                row << QVariant(metaTypeOf(type));
            else
                row << valueOf(PQgetvalue(result, r, c), PQgetlength(result, r, c), type);
        }
        out.rows << std::move(row);
    }
    return true;
}

using ResultHolder = std::unique_ptr<PGresult, decltype(&PQclear)>;

} // namespace

bool PostgresFailure::preparedBeforeAChange() const {
    // feature_not_supported, as the server reports a prepared statement
    // whose tables changed the shape of its rows.
    return sqlState == "0A000" && message.contains("cached plan must not change result type");
}

// Walks SQL once, copying it and renumbering the named places. ":a = :a OR :b" gives "$1 = $2 OR
// $3" with names a, a and b, and run then sends the value of a for both $1 and $2.
NumberedStatement numberedParameters(const QString& sql) {
    NumberedStatement out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A quoted text or name, its doubled quotes included.
            qsizetype end = i + 1;
            while (end < n) {
                // A doubled quote is part of the quoted text, so the scan steps over both
                // characters and goes on.
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out.sql += QStringView(sql).mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out.sql += u"::";
            i += 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype end = i + 1;
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
                ++end;
            // Each place gets a number of its own, so that the server works out
            // the type of each from where it stands.
            out.names << sql.mid(i + 1, end - i - 1);
            out.sql += u'$' + QString::number(out.names.size());
            i = end;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

std::unique_ptr<PostgresStatement>
PostgresStatement::prepare(PGconn* connection, std::shared_ptr<const bool> connectionKept,
                           const QString& sql, PostgresFailure& failure) {
    // Unique on every connection; connections live on several threads.
    static std::atomic<quint64> counter = 0;
    // The server keeps prepared statements per session by name; the atomic counter keeps names
    // apart across threads.
    const QByteArray name = "mammo_s" + QByteArray::number(++counter);
    NumberedStatement numbered = numberedParameters(sql);
    // No parameter types are passed, so the server infers the type of each $n from where it
    // stands.
    const ResultHolder result(PQprepare(connection, name.constData(),
                                        numbered.sql.toUtf8().constData(),
                                        int(numbered.names.size()), nullptr),
                              &PQclear);
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        failure = errorOf(connection, result.get());
        return nullptr;
    }
    return std::unique_ptr<PostgresStatement>(new PostgresStatement(
        connection, std::move(connectionKept), name, std::move(numbered.names)));
}

PostgresStatement::~PostgresStatement() {
    // A closing or broken connection takes its statements with it.
    if (*m_connectionKept && PQstatus(m_connection) == CONNECTION_OK)
        PQclear(PQexec(m_connection, ("DEALLOCATE " + m_name).constData()));
}

bool PostgresStatement::run(const QVariantMap& params, Result& result, PostgresFailure& failure) {
    // The texts stay in their own vector, so the pointers in VALUES remain valid until
    // PQexecPrepared returns.
    std::vector<std::optional<QByteArray>> texts;
    texts.reserve(size_t(m_names.size()));
    for (const QString& name : m_names)
        texts.push_back(parameterText(params.value(name)));
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const std::optional<QByteArray>& text : texts)
        values.push_back(text ? text->constData() : nullptr);
    // Null lengths and formats, with result format 0, mean that values go as text and rows come
    // back as text.
    const ResultHolder answer(PQexecPrepared(m_connection, m_name.constData(), int(values.size()),
                                             values.data(), nullptr, nullptr, 0),
                              &PQclear);
    return read(m_connection, answer.get(), result, failure);
}

bool PostgresStatement::runOnce(PGconn* connection, const QString& sql, Result& result,
                                PostgresFailure& failure) {
    // The extended protocol, which runs one statement only.
    const ResultHolder answer(PQexecParams(connection, sql.toUtf8().constData(), 0, nullptr,
                                           nullptr, nullptr, nullptr, 0),
                              &PQclear);
    return read(connection, answer.get(), result, failure);
}

} // namespace server
