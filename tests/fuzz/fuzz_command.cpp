// Fuzzes the command text the section's server reads: the lexer, the
// procedure-call parser and the statement translator, through the session as
// the client uses it, over a backend that records what reaches it. For every
// input:
//  - nothing crashes, leaks or misbehaves (the sanitizers watch);
//  - a text the gate refuses never reaches the backend;
//  - an accepted statement reaches it as exactly one statement, with no
//    second statement and no comment outside its quotes;
//  - SQLite, preparing that statement over the section's schema, meets no
//    syntax it cannot read and no action but reading and writing rows of the
//    section's databases and calling the functions of the grammar;
//  - a call runs only the procedure it names, with exactly the values it
//    carries, and a call of no procedure reaches nothing.

#include "server/CommandParser.h"
#include "server/EmbeddedSession.h"
#include "server/Error.h"
#include "server/Migrations.h"
#include "server/Translator.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingBackend.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <optional>

namespace {

using Values = QList<std::optional<QString>>;

// The functions the translated text may call on SQLite: the grammar's own, the
// server's clock and LIKE, which SQLite runs as a function.
const QStringList kAllowedFunctions{"count", "sum",   "min",   "max", "avg",   "coalesce", "upper",
                                    "lower", "ltrim", "rtrim", "abs", "round", "datetime", "like"};

// What SQLite was asked to do beyond reading and writing the section's rows.
int authorize(void* violations, int action, const char* first, const char* second,
              const char* database, const char*) {
    auto& found = *static_cast<QStringList*>(violations);
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        for (const QString& db : server::logicalDatabases())
            if (database && db.compare(QLatin1String(database), Qt::CaseInsensitive) == 0)
                return SQLITE_OK;
        found << QString("action %1 on %2.%3").arg(action).arg(database).arg(first);
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        if (kAllowedFunctions.contains(QString::fromUtf8(second).toLower()))
            return SQLITE_OK;
        found << QString("function %1").arg(second);
        return SQLITE_DENY;
    default:
        found << QString("action %1 (%2, %3)").arg(action).arg(first).arg(second);
        return SQLITE_DENY;
    }
}

// True when the SQL holds one statement: no ";" and no comment outside its
// quotes, and every quote closed.
bool isOneStatement(const QString& sql) {
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (!quote.isNull()) {
            if (c == quote && next == quote)
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == ';' || (c == '-' && next == '-') || (c == '/' && next == '*'))
            return false;
    }
    return quote.isNull();
}

class Harness {
public:
    Harness() {
        m_registry.add({"RADIOLOGY", "spFuzz_Echo", allArities(),
                        [this](server::ProcedureContext&, const server::Arguments& args) {
                            Values values;
                            for (int i = 0; i < args.size(); ++i)
                                values
                                    << (args.isNull(i) ? std::optional<QString>() : args.text(i));
                            m_received = values;
                            return server::Result{};
                        }});
        auto recorder = std::make_unique<testsupport::RecordingBackend>();
        m_recorder = recorder.get();
        m_session = std::make_unique<server::EmbeddedSession>(std::move(recorder), m_registry);
        m_schema = server::Backend::open(":memory:", server::Backend::Mode::CreateIfMissing);
        server::migrate(*m_schema);
        m_sqlite = sqliteHandle();
    }

    void check(const QString& text) {
        m_recorder->clear();
        m_received.reset();
        bool refused = false;
        try {
            m_session->run(text);
        } catch (const server::Error&) {
            refused = true;
        }
        server::CommandParser::Kind kind = server::CommandParser::Kind::Empty;
        try {
            kind = server::CommandParser::classify(text);
        } catch (const server::Error&) {
        }
        if (kind == server::CommandParser::Kind::PlainStatement)
            checkStatement(text, refused);
        else if (kind == server::CommandParser::Kind::ProcedureCall)
            checkCall(text, refused);
        else if (!refused || !m_recorder->statements().isEmpty())
            fuzz::finding("an empty or unreadable text was run", text);
    }

private:
    static QList<int> allArities() {
        QList<int> arities;
        for (int n = 0; n <= server::CommandParser::kMaxValues; ++n)
            arities << n;
        return arities;
    }

    sqlite3* sqliteHandle() const {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            if (!name.startsWith("mammo-sqlite-"))
                continue;
            const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                return *static_cast<sqlite3* const*>(handle.constData());
        }
        qFatal("the section's SQLite schema has no handle");
    }

    void checkStatement(const QString& text, bool refused) {
        std::optional<server::Translation> translation;
        try {
            translation = server::Translator(*m_recorder, "RADIOLOGY").translate(text);
        } catch (const server::Error&) {
        }
        const QStringList& sent = m_recorder->statements();
        if (!translation) {
            if (!refused)
                fuzz::finding("a statement the translator refuses was run", text);
            if (!sent.isEmpty())
                fuzz::finding("a refused statement reached the backend", text, sent.join("\n"));
            return;
        }
        if (refused)
            fuzz::finding("a translated statement was refused by the session", text);
        if (sent != QStringList{translation->sql})
            fuzz::finding("not exactly the translated statement reached the backend", text,
                          sent.join("\n"));
        if (!isOneStatement(translation->sql))
            fuzz::finding("a second statement or a comment reached the backend", text,
                          translation->sql);
        prepareOnSqlite(text, translation->sql);
    }

    void prepareOnSqlite(const QString& text, const QString& sql) {
        QStringList violations;
        sqlite3_set_authorizer(m_sqlite, authorize, &violations);
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const int rc =
            sqlite3_prepare_v2(m_sqlite, utf8.constData(), int(utf8.size()), &statement, &tail);
        const QString error = QString::fromUtf8(sqlite3_errmsg(m_sqlite));
        sqlite3_finalize(statement);
        sqlite3_set_authorizer(m_sqlite, nullptr, nullptr);
        if (!violations.isEmpty())
            fuzz::finding("SQLite was asked for more than rows and the grammar's functions", text,
                          sql + "\n" + violations.join("\n"));
        if (rc == SQLITE_OK && !QByteArray(tail).trimmed().isEmpty())
            fuzz::finding("SQLite found a second statement", text, sql);
        for (const char* unreadable : {"syntax error", "unrecognized token", "no such function",
                                       "wrong number of arguments"})
            if (rc != SQLITE_OK && error.contains(QLatin1String(unreadable)))
                fuzz::finding("the translation is not SQL that SQLite reads", text,
                              sql + "\n" + error);
    }

    void checkCall(const QString& text, bool refused) {
        std::optional<server::ProcedureCall> call;
        try {
            call = server::CommandParser::parseCall(text);
        } catch (const server::Error&) {
        }
        const QStringList& sent = m_recorder->statements();
        const bool echo = call && (call->database.isEmpty() || call->database == "RADIOLOGY") &&
                          call->name.compare("spFuzz_Echo", Qt::CaseInsensitive) == 0;
        if (!echo) {
            if (!refused || !sent.isEmpty() || m_received)
                fuzz::finding("a call of no procedure ran or reached the backend", text,
                              sent.join("\n"));
            return;
        }
        if (refused || !m_received)
            fuzz::finding("a call of the procedure was not run", text);
        if (*m_received != call->values)
            fuzz::finding("the procedure got other values than the call carries", text);
        if (sent != QStringList{"BEGIN", "COMMIT"})
            fuzz::finding("a procedure call sent more than its transaction", text, sent.join("\n"));
    }

    server::ProcedureRegistry m_registry;
    testsupport::RecordingBackend* m_recorder = nullptr;
    std::unique_ptr<server::EmbeddedSession> m_session;
    std::unique_ptr<server::Backend> m_schema;
    sqlite3* m_sqlite = nullptr;
    std::optional<Values> m_received;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    harness.check(fuzz::text(data, size));
    return 0;
}
