#include "bench/DatabaseBenchmarks.h"

#include "bench/BenchmarkSet.h"
#include "bench/ProgramSession.h"
#include "bench/SqlText.h"
#include "bench/WriteUndo.h"

namespace bench {

namespace {

bool isTransactionControl(const QString& statement) {
    static const QStringList keywords{"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"};
    return keywords.contains(leadingKeyword(statement));
}

bool isPlanned(const QString& statement) {
    const QString keyword = leadingKeyword(statement);
    return keyword == "SELECT" || keyword == "UPDATE" || keyword == "DELETE";
}

// The statements, their plans and the big tables they read whole, once per line.
void checkPlans(Measurement& line, RawEngine& engine, const QStringList& statements) {
    if (line.planChecked)
        return;
    line.planChecked = true;
    line.statements = statements;
    for (const QString& statement : statements) {
        if (!isPlanned(statement)) {
            line.plans << statement;
            continue;
        }
        line.plans << statement + "\n    " + engine.plan(statement).join("\n    ");
        for (const QString& table : engine.fullScans(statement))
            if (!line.scans.contains(table))
                line.scans << table;
    }
}

void throughProgram(benchmark::State& state, Measurement& line, ProgramSession& session,
                    const Operation& op) {
    session.makeCurrent();
    reportingErrors(state, line, [&] {
        for (auto _ : state)
            line.rows = op.run();
    });
}

// The raw engine runs what the program made it run. A write that would not
// run again as it ran (a row under the same key, an optimistic update of a
// value that is no longer there) is taken back after each run, untimed; the
// program's own capture run is taken back before the first.
void onRawEngine(benchmark::State& state, Measurement& line, ProgramSession& session,
                 const Operation& op) {
    session.makeCurrent();
    reportingErrors(state, line, [&] {
        RawEngine& engine = session.engine();
        const RawEngine::Capture captured = engine.capture([&] { op.run(); });
        line.requests = captured.requests;
        checkPlans(line, engine, captured.statements);
        const QStringList undo = undoStatements(
            captured.statements, [&](const QString& table) { return engine.keyColumns(table); });
        const std::unique_ptr<RawScript> script = engine.prepare(captured.statements);
        std::unique_ptr<RawScript> takeBack;
        if (!undo.isEmpty()) {
            takeBack = engine.prepare(QStringList{"BEGIN"} + undo + QStringList{"COMMIT"});
            takeBack->run();
        }
        for (auto _ : state) {
            script->run();
            if (takeBack) {
                state.PauseTiming();
                takeBack->run();
                state.ResumeTiming();
            }
        }
    });
}

// A read alone needs no transaction around it: the engine's best is the
// query by itself.
void queryAlone(benchmark::State& state, Measurement& line, ProgramSession& session,
                const Operation& op) {
    session.makeCurrent();
    reportingErrors(state, line, [&] {
        RawEngine& engine = session.engine();
        QStringList reads = engine.capture([&] { op.run(); }).statements;
        reads.removeIf(isTransactionControl);
        const std::unique_ptr<RawScript> script = engine.prepare(reads);
        for (auto _ : state)
            script->run();
    });
}

} // namespace

void addDatabaseBenchmarks(BenchmarkSet& set, ProgramSession& session,
                           const QList<Operation>& operations) {
    for (const Operation& op : operations) {
        Measurement& line = set.table().add(session.backendName(), op.name, op.goal);
        set.add(line, BenchmarkSet::Side::Program, [&line, &session, op](benchmark::State& state) {
            throughProgram(state, line, session, op);
        });
        set.add(line, BenchmarkSet::Side::Raw, [&line, &session, op](benchmark::State& state) {
            onRawEngine(state, line, session, op);
        });
        if (!op.writes)
            set.add(line, BenchmarkSet::Side::Query,
                    [&line, &session, op](benchmark::State& state) {
                        queryAlone(state, line, session, op);
                    });
    }
}

} // namespace bench
