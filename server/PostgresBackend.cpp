#include "server/PostgresBackend.h"

#include "server/Migrations.h"

#include "server/Error.h"
#include "server/PostgresAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <libpq-fe.h>

namespace server {

PostgresBackend::PostgresBackend(const QString& url, Mode mode)
    : Backend(url, "mammo-pg-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    const PostgresAddress address = parsePostgresAddress(url);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", m_connectionName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(address.password);
    db.setConnectOptions("connect_timeout=10;application_name=mammo");
    if (!db.open())
        fail("The database server could not be reached", db.lastError().text(),
             addressWithoutPassword(url));

    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw Error("The database server's driver is not the expected one.");
    m_connection = *static_cast<PGconn* const*>(handle.data());

    QSqlQuery q(db);
    q.exec("SET client_min_messages = WARNING");
    // Statements carry their values as quoted literals: a backslash in a value
    // must stay a backslash whatever the server's configuration says, never
    // end the literal.
    if (!q.exec("SET standard_conforming_strings = on"))
        fail("The database server could not be prepared", q.lastError().text(), "SET");
    // Statements are prepared once and run again with new values. A search's
    // best plan depends on its values (a rare surname or the most common
    // one), so each run is planned for its own values instead of once for
    // any: the server otherwise settles on a generic plan after five runs,
    // which for a name range may read whole tables.
    if (!q.exec("SET plan_cache_mode = force_custom_plan"))
        fail("The database server could not be prepared", q.lastError().text(), "SET");
    // The program's statements read a few rows, or a few thousand through
    // indexes. Compiling one costs more than it saves: a month's status
    // board spent 300 of its 500 ms in the compiler, which the server starts
    // on its cost estimate alone.
    if (!q.exec("SET jit = off"))
        fail("The database server could not be prepared", q.lastError().text(), "SET");
    if (mode == Mode::CreateIfMissing) {
        for (const QString& name : logicalDatabases())
            if (!q.exec("CREATE SCHEMA IF NOT EXISTS " + name))
                fail("The schema " + name + " could not be created", q.lastError().text(), name);
    }
}

PostgresBackend::~PostgresBackend() {
    // The connection closes now and takes its prepared statements with it.
    *m_connectionKept = false;
    m_prepared.clear();
}

Result PostgresBackend::execute(const QString& sql, const QVariantMap& params) {
    Result result;
    PostgresFailure failure;
    if (params.isEmpty()) {
        // Plain statements carry their values as literals: each text is new.
        if (PostgresStatement::runOnce(m_connection, sql, result, failure))
            return result;
        fail("The statement failed", failure.message, sql);
    }
    if (runPrepared(sql, params, result, failure))
        return result;
    // A statement kept from before another workstation changed a table it
    // reads is prepared anew. Inside a transaction the failure has undone
    // the transaction's work, so only a statement on its own runs again.
    if (failure.preparedBeforeAChange() && transactionDepth() == 0) {
        m_prepared.forget(sql);
        if (runPrepared(sql, params, result, failure))
            return result;
    }
    fail("The statement failed", failure.message, sql);
}

bool PostgresBackend::runPrepared(const QString& sql, const QVariantMap& params, Result& result,
                                  PostgresFailure& failure) {
    // Statements with values run again with new ones and are kept prepared.
    return m_prepared.run(
        sql,
        [&] { return PostgresStatement::prepare(m_connection, m_connectionKept, sql, failure); },
        [&](PostgresStatement& statement) { return statement.run(params, result, failure); });
}

QString PostgresBackend::nowExpression() const {
    return "LOCALTIMESTAMP(0)";
}

QString PostgresBackend::dateOf(const QString& timestamp) const {
    return "to_char(" + timestamp + ", 'YYYY-MM-DD')";
}

bool PostgresBackend::tableExists(const QString& database, const QString& table) {
    const QVariant n = scalar("SELECT count(*) FROM information_schema.tables "
                              "WHERE table_schema = lower(:db) AND table_name = lower(:name)",
                              {{"db", database}, {"name", table}});
    return n.toInt() > 0;
}

QString PostgresBackend::adaptDdl(const QString& ddl) const {
    QString out = ddl;
    out.replace("{SERIAL}", "SERIAL PRIMARY KEY");
    // "C" compares the bytes of UTF-8, code point by code point, as SQLite's
    // BINARY does: a prefix is then exactly a range of a plain index, and
    // the key sorts the same on both backends whatever the database's locale.
    return withSearchKeys(out, "COLLATE \"C\"", "STORED");
}

// One function of the trigger's schema runs the action for the rows of
// every kind of change.
QStringList PostgresBackend::rowTriggerDdl(const RowTrigger& trigger) const {
    const QString function = trigger.database() + "." + trigger.name;
    return {"CREATE FUNCTION " + function +
                "() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
                "IF TG_OP <> 'INSERT' THEN " +
                trigger.actionOn("OLD") +
                "; END IF; "
                "IF TG_OP <> 'DELETE' THEN " +
                trigger.actionOn("NEW") + "; END IF; RETURN NULL; END $body$",
            "CREATE TRIGGER " + trigger.name + " AFTER INSERT OR DELETE OR UPDATE OF " +
                trigger.updateOf.join(", ") + " ON " + trigger.table +
                " FOR EACH ROW EXECUTE FUNCTION " + function + "()"};
}

namespace {

// What the planner's reading of an index depends on: the column it is
// ordered by first, and whether it holds only the rows of a condition.
struct IndexShape {
    QString leading;
    bool partial = false;
};

// The parts of an index condition joined by AND, as the planner writes it:
// "((a >= 'x'::text) AND (a < 'y'::text))" or "(a = 'x'::text)".
QStringList conjuncts(const QString& condition) {
    QString c = condition.trimmed();
    if (c.startsWith("((") && c.endsWith("))"))
        c = c.mid(1, c.size() - 2);
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c[i] == u'(')
            ++depth;
        else if (c[i] == u')')
            --depth;
        else if (depth == 0 && c.mid(i, 5) == " AND ") {
            parts << c.mid(start, i - start);
            start = i + 5;
        }
    }
    parts << c.mid(start);
    return parts;
}

// The column a part of a condition compares: "(revenueid)::text = …" and
// "revenueid = …" both compare revenueid.
QString comparedColumn(const QString& part) {
    static const QRegularExpression column(R"(^[(\s]*(\w+))");
    return column.match(part).captured(1);
}

// Whether an index condition picks a part of the index: it bounds the
// column the index is ordered by first with an equality (also "IS NULL" and
// "= ANY") or with a range closed at both ends. A condition on a later
// column only, a range open at one end, or "IS NOT NULL" reads on through
// the whole index.
bool bounded(const QString& condition, const IndexShape& index) {
    bool equal = false;
    bool lower = false;
    bool upper = false;
    for (const QString& part : conjuncts(condition)) {
        if (comparedColumn(part) != index.leading)
            continue;
        equal = equal || part.contains(" = ") || part.contains(" IS NULL");
        lower = lower || part.contains(" > ") || part.contains(" >= ");
        upper = upper || part.contains(" < ") || part.contains(" <= ");
    }
    return equal || (lower && upper);
}

// The reads of one plan node and of the nodes below it.
void collectReads(const QJsonObject& node, const QHash<QString, IndexShape>& indexes,
                  QList<Backend::TableRead>& reads) {
    const QString type = node["Node Type"].toString();
    const auto wholeIndex = [&](const QJsonObject& scan) {
        const IndexShape index = indexes.value(scan["Index Name"].toString());
        return !index.partial && !bounded(scan["Index Cond"].toString(), index);
    };
    if (node.contains("Relation Name") && type != "ModifyTable") {
        Backend::TableRead read;
        read.table = node["Relation Name"].toString();
        read.plan = type + " on " + read.table;
        if (type == "Seq Scan" || type == "Sample Scan") {
            read.wholeTable = true;
        } else if (type == "Index Scan" || type == "Index Only Scan") {
            read.index = node["Index Name"].toString();
            read.wholeTable = wholeIndex(node);
            read.plan += " using " + read.index + " " + node["Index Cond"].toString();
        } else if (type == "Bitmap Heap Scan") {
            // Its bitmap is made by index scans below it, perhaps under a
            // BitmapOr; each of them reads a part of its index, or all of it.
            QList<QJsonObject> pending{node};
            while (!pending.isEmpty()) {
                const QJsonObject below = pending.takeFirst();
                for (const QJsonValue child : below["Plans"].toArray())
                    pending << child.toObject();
                if (below["Node Type"].toString() != "Bitmap Index Scan")
                    continue;
                read.index += (read.index.isEmpty() ? "" : ",") + below["Index Name"].toString();
                read.wholeTable = read.wholeTable || wholeIndex(below);
                read.plan += " using " + below["Index Name"].toString() + " " +
                             below["Index Cond"].toString();
            }
        }
        reads << read;
    }
    for (const QJsonValue child : node["Plans"].toArray())
        collectReads(child.toObject(), indexes, reads);
}

// Every index of the section's schemas by name (names are unique over all
// of them).
QHash<QString, IndexShape> indexShapes(Backend& backend) {
    QHash<QString, IndexShape> shapes;
    const Result r = backend.query(
        "SELECT c.relname, pg_get_indexdef(i.indexrelid, 1, true), i.indpred IS NOT NULL "
        "FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')");
    for (const Row& row : r.rows)
        shapes.insert(row.value(0).toString(), {row.value(1).toString(), row.value(2).toBool()});
    return shapes;
}

} // namespace

// The plan with the statement's values in place (a custom plan, as for its
// first runs) and sequential scans ruled out, so that a table the planner
// would read whole even then has no index that serves the statement: the
// tables of a test are small, and a scan of them would otherwise be cheaper.
QList<Backend::TableRead> PostgresBackend::plannedReads(const QString& sql,
                                                        const QVariantMap& params) {
    const QHash<QString, IndexShape> indexes = indexShapes(*this);
    begin();
    const auto undo = qScopeGuard([this] { rollback(); });
    run("SET LOCAL enable_seqscan = off", "The planner could not be set");
    const QVariant plan = scalar("EXPLAIN (FORMAT JSON) " + sql, params);
    const QJsonDocument json = QJsonDocument::fromJson(plan.toString().toUtf8());
    QList<TableRead> reads;
    collectReads(json.array().at(0).toObject()["Plan"].toObject(), indexes, reads);
    return reads;
}

} // namespace server
