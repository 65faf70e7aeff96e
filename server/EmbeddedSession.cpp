/*
 * Runs client command text against one backend. open creates the backend and applies all
 * migrations before the session is handed out. run classifies the text, sends plain statements
 * through the Translator to the backend, and sends procedure calls through a registry lookup and
 * an arity check. A procedure body runs inside a transaction unless it only reads. Errors are
 * thrown again carrying the client's text, and procedure errors name the procedure.
 */
#include "server/EmbeddedSession.h"

#include "server/CommandParser.h"
#include "server/Error.h"
#include "server/Migrations.h"
#include "server/Translator.h"

namespace server {

std::unique_ptr<EmbeddedSession> EmbeddedSession::open(const QString& target, Backend::Mode mode) {
    auto backend = Backend::open(target, mode);
    // Migration runs before the session exists, so any session open returns has an up-to-date
    // schema; a failure here throws and no session is made.
    migrate(*backend);
    return std::make_unique<EmbeddedSession>(std::move(backend));
}

EmbeddedSession::EmbeddedSession(std::unique_ptr<Backend> backend,
                                 const ProcedureRegistry& registry)
    : m_backend(std::move(backend))
    , m_registry(registry) {}

void EmbeddedSession::setDefaultDatabase(const QString& name) {
    for (const QString& db : logicalDatabases()) {
        // The stored name is the listed spelling, so " radiology" selects a database listed as
        // "RADIOLOGY" and keeps that spelling.
        if (db.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            m_defaultDatabase = db;
            return;
        }
    }
    throw Error("Database '" + name + "' does not exist.");
}

Result EmbeddedSession::run(const QString& text) {
    // classify() refuses a text longer than the server reads (server::limits).
    switch (CommandParser::classify(text)) {
    case CommandParser::Kind::Empty:
        throw Error("The command text is empty.", text);
    case CommandParser::Kind::PlainStatement:
        return runStatement(text);
    case CommandParser::Kind::ProcedureCall:
        break;
    }
    return runProcedure(text);
}

Result EmbeddedSession::runStatement(const QString& text) {
    // Translator errors are outside the try and pass up unchanged.
    const Translation t = Translator(*m_backend, m_defaultDatabase).translate(text);
    try {
        // Backend errors are rethrown with the client's text in place of the translated SQL.
        Result r = m_backend->query(t.sql);
        r.sourceTable = t.sourceTable;
        return r;
    } catch (const Error& e) {
        throw Error(e.description(), text);
    }
}

Result EmbeddedSession::runProcedure(const QString& text) {
    const ProcedureCall call = CommandParser::parseCall(text);
    // A database written in the call applies to that call only.
    const QString database = call.database.isEmpty() ? m_defaultDatabase : call.database;
    const ProcedureSpec* procedure = m_registry.find(database, call.name);
    if (!procedure)
        throw Error("Could not find stored procedure '" + database + ".." + call.name + "'.", text);
    // arities lists the accepted counts; for {1, 3} and two values the message reads "expects 1 or
    // 3 value(s), but 2 were given".
    if (!procedure->arities.contains(int(call.values.size()))) {
        QStringList counts;
        for (int n : procedure->arities)
            counts << QString::number(n);
        throw Error(QString("Procedure '%1' expects %2 value(s), but %3 were given.")
                        .arg(procedure->name, counts.join(" or "))
                        .arg(call.values.size()),
                    text);
    }
    ProcedureContext context(*m_backend, procedure->name, procedure->access);
    try {
        // Read-only procedures run with no transaction of their own.
        if (procedure->access == Access::ReadsOnly)
            return procedure->body(context, Arguments(call.values));
        Transaction tx(*m_backend);
        Result r = procedure->body(context, Arguments(call.values));
        // Commit happens only after the body returns; an exception skips it.
        tx.commit();
        return r;
    } catch (const Error& e) {
        QString description = e.description();
        // The prefix is added only when the message does not already name the procedure.
        if (!description.contains(procedure->name))
            description = "Procedure '" + procedure->name + "': " + description;
        throw Error(description, text);
    }
}

} // namespace server
