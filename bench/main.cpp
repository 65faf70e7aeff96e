// mammo-bench: the program's operations against the raw engines, on the
// databases given, and the table of the goals. See docs/performance.md.

#include "bench/AuditReportBenchmark.h"
#include "bench/BenchmarkSet.h"
#include "bench/DatabaseBenchmarks.h"
#include "bench/MonitorPanel.h"
#include "bench/Operations.h"
#include "bench/ProgramSession.h"
#include "bench/ReportBenchmarks.h"
#include "bench/WindowBenchmarks.h"
#include "bench/Workload.h"
#include "server/LocalTimeZone.h"
#include "server/ProcessHeap.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

// One database and everything its benchmarks use.
struct DatabaseSuite {
    // Members initialize in declaration order, so session exists before readFrom uses its engine,
    // and monitors exists before operations are built in the body; an exception from readFrom
    // leaves the constructor and is caught in main.
    explicit DatabaseSuite(const QString& target)
        : session(target)
        , workload(bench::Workload::readFrom(session.engine())) {
        session.makeCurrent();
        operations = bench::databaseOperations(session, workload, monitors);
    }

    bench::ProgramSession session;
    bench::MonitorPanel monitors;
    bench::Workload workload;
    QList<bench::Operation> operations;
};

// Writes to standard error, leaving standard output to the result table.
void describe(const DatabaseSuite& suite) {
    const bench::Workload& w = suite.workload;
    std::cerr << suite.session.backendName().toStdString() << ": master file searches '"
              << w.masterNames.prefix.toStdString() << "' (prefix), '"
              << w.masterNames.commonSurname.toStdString() << "' (most common surname), '"
              << w.masterNames.noMatch.toStdString() << "' (no match); walk-ins '"
              << w.walkInNames.prefix.toStdString() << "', '"
              << w.walkInNames.commonSurname.toStdString() << "'; charges on admission "
              << w.idNum.toStdString() << "\n";
}

} // namespace

int main(int argc, char* argv[]) {
    server::settleProcessHeap();
    server::settleLocalTimeZone();
    // A platform already set in the environment is kept; otherwise windows are created offscreen,
    // so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Google Benchmark would answer --help with its own options only.
    const bool help = std::any_of(argv + 1, argv + argc, [](const char* a) {
        return qstrcmp(a, "--help") == 0 || qstrcmp(a, "-h") == 0;
    });
    // benchmark::Initialize removes the flags it recognizes from argc and argv, so QApplication
    // and the parser see only the rest. With --help or -h it is skipped, so the parser's help is
    // printed.
    if (!help)
        benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Measures the program's operations against the raw engines and prints the table of "
        "the goals. Google Benchmark's options are taken too, e.g. --benchmark_filter=REGEX "
        "and --benchmark_list_tests=true.");
    parser.addHelpOption();
    const QCommandLineOption sqlite("sqlite", "An embedded database folder.", "folder");
    const QCommandLineOption postgresql("postgresql", "A PostgreSQL database.", "url");
    const QCommandLineOption program("program", "The section program.", "path",
                                     MAMMO_BENCH_PROGRAM);
    const QCommandLineOption probe("probe", "The log-in probe library.", "path", MAMMO_BENCH_PROBE);
    const QCommandLineOption platforms("startup-platforms",
                                       "Qt platforms to start the program on, comma-separated.",
                                       "list", "offscreen");
    const QCommandLineOption minTime("min-time", "Seconds of measuring per repetition.", "seconds",
                                     "0.3");
    const QCommandLineOption repetitions("repetitions", "Repetitions; the median is kept.", "n",
                                         "3");
    const QCommandLineOption markdown("markdown", "Also write the table as Markdown.", "file");
    const QCommandLineOption plans("plans", "Print each operation's statements and plans.");
    const QCommandLineOption listMemory(
        "list-memory", "(internal) The process of the list memory benchmark.", "target");
    parser.addOptions({sqlite, postgresql, program, probe, platforms, minTime, repetitions,
                       markdown, plans, listMemory});
    parser.process(application);

    // The list-memory child process returns here, before any database is opened.
    if (parser.isSet(listMemory))
        return bench::runListMemory(parser.value(listMemory));

    QStringList targets;
    // Both options may be given; targets keep the SQLite target first, and the first target alone
    // is used for the list binding and the list memory.
    for (const QCommandLineOption& option : {sqlite, postgresql})
        if (parser.isSet(option))
            targets << parser.value(option);
    if (targets.isEmpty()) {
        std::cerr << "Give a database: --sqlite FOLDER and/or --postgresql URL.\n";
        // Exit status 2 marks a usage or setup failure, 1 a benchmark error, 0 success.
        return 2;
    }

    bench::ResultTable table;
    bench::BenchmarkSet set(table,
                            {parser.value(minTime).toDouble(), parser.value(repetitions).toInt()});
    std::vector<std::unique_ptr<DatabaseSuite>> suites;
    // One target that fails to set up ends the whole run, including targets already built.
    try {
        for (const QString& target : targets) {
            suites.push_back(std::make_unique<DatabaseSuite>(target));
            describe(*suites.back());
            bench::addDatabaseBenchmarks(set, suites.back()->session, suites.back()->operations);
        }
    } catch (const std::exception& e) {
        std::cerr << "The benchmarks could not be set up: " << e.what() << "\n";
        return 2;
    }
    // At this point suites holds one suite per target, since any failure returned above.
    bench::addListBinding(set, suites.front()->session.connection());
    for (const auto& suite : suites)
        bench::addStatusBoard(set, suite->session, suite->workload);
    for (const auto& suite : suites)
        bench::addAuditReport(set, suite->session, suite->workload);
    // Empty items of the comma-separated list are skipped; each platform adds one start-up
    // benchmark.
    for (const QString& platform : parser.value(platforms).split(',', Qt::SkipEmptyParts))
        bench::addStartUp(set, parser.value(program), parser.value(probe), platform);
    bench::addListMemory(set, targets.front());
    bench::addReportExports(set);

    // Every registered benchmark runs here, and its results go into table.
    set.run();

    QTextStream out(stdout);
    out << '\n';
    table.print(out);
    if (parser.isSet(plans)) {
        out << '\n';
        table.printPlans(out);
    }
    if (parser.isSet(markdown)) {
        QFile file(parser.value(markdown));
        // The table is already printed when the Markdown file fails to open, but the run still
        // exits with 2.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            std::cerr << "Cannot write " << parser.value(markdown).toStdString() << "\n";
            return 2;
        }
        QTextStream md(&file);
        table.writeMarkdown(md);
    }
    return table.hasErrors() ? 1 : 0;
}
