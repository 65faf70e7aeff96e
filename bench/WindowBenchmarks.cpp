/*
 * Adds window-level benchmarks to a BenchmarkSet. They cover binding a long list into a FlexGrid,
 * the status board's search over a day and over a month, start-up to the log-in window in a child
 * process, and resident memory with a long list open. The memory figure is measured in a child
 * copy of this binary started with --list-memory, which runs runListMemory. Each benchmark adds a
 * Measurement line to the set's table and registers a lambda that holds that line by reference and
 * reports errors onto it through reportingErrors. Building and destroying windows happens outside
 * the timed part.
 */
#include "bench/WindowBenchmarks.h"

#include "bench/BenchmarkSet.h"
#include "bench/ListRows.h"
#include "bench/ProgramSession.h"
#include "bench/ResidentMemory.h"
#include "bench/StartUp.h"
#include "bench/Workload.h"
#include "server/EmbeddedSession.h"
#include "src/controls/FlexGrid.h"
#include "src/data/Connection.h"
#include "src/shell/ApplicationSetUp.h"
#include "src/shell/frmMain.h"
#include "src/tracking/frmRequestStatus.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace bench {

namespace {

// With a target after it, this option makes the binary run runListMemory; listMemoryArguments
// builds that command line.
const char* const kListMemoryOption = "--list-memory";

// A picker-sized window with the list grid, as the pickers hold it.
class ListWindow final : public QDialog {
public:
    explicit ListWindow(QWidget* parent = nullptr)
        : QDialog(parent)
        , m_grid(new controls::FlexGrid(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_grid);
        resize(900, 600);
    }
    controls::FlexGrid& grid() { return *m_grid; }

private:
    controls::FlexGrid* m_grid;
};

// What a list window does with its rows: bound with redraw off, then drawn.
void bindAndDraw(controls::FlexGrid& grid, const data::Recordset& rows) {
    // Redraw is off while binding, so the grid paints once afterwards. processEvents lets that
    // paint happen inside the timed part.
    grid.setRedraw(false);
    grid.bind(rows);
    grid.setRedraw(true);
    QApplication::processEvents();
}

// A fixed five passes of the event loop let the show, layout and paint events run before anything
// is measured.
void showAndSettle(QWidget& window) {
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Both backends get the same limit.
Goal limitGoal(double limit) {
    Goal goal;
    goal.sqliteLimit = limit;
    goal.postgresLimit = limit;
    return goal;
}

} // namespace

void addListBinding(BenchmarkSet& set, data::Connection& connection) {
    Measurement& line = set.table().add(
        {}, QString("Binding %1 rows into FlexGrid and drawing them").arg(kLongListRows),
        limitGoal(150));
    // The rows are fetched once, before the loop. Each iteration shows a new window and later
    // destroys it while timing is paused, so only binding and drawing are timed.
    set.add(line, BenchmarkSet::Side::Program, [&line, &connection](benchmark::State& state) {
        reportingErrors(state, line, [&] {
            const data::Recordset rows = patientRows(connection, kLongListRows);
            line.rows = rows.recordCount();
            for (auto _ : state) {
                state.PauseTiming();
                auto window = std::make_unique<ListWindow>();
                showAndSettle(*window);
                state.ResumeTiming();
                bindAndDraw(window->grid(), rows);
                state.PauseTiming();
                window.reset();
                state.ResumeTiming();
            }
        });
    });
}

void addStatusBoard(BenchmarkSet& set, ProgramSession& session, const Workload& workload) {
    // Both ranges end on boardDay. The day range starts on that same day. The month range starts
    // one month back plus one day, so it covers one month including both ends.
    const QDate last = workload.boardDay;
    for (const auto& [label, first, limit] :
         {std::tuple{QString("a day"), last, 30.0},
          std::tuple{QString("a month"), last.addMonths(-1).addDays(1), 300.0}}) {
        Measurement& line = set.table().add(
            session.backendName(), "Status board window, " + label + ": load, bind, colour, draw",
            limitGoal(limit));
        set.add(line, BenchmarkSet::Side::Program,
                [&line, &session, first = first, last](benchmark::State& state) {
                    reportingErrors(state, line, [&] {
                        session.makeCurrent();
                        // The board is built and shown once per benchmark; only the search click
                        // and the event pass that follows it are timed.
                        tracking::frmRequestStatus board;
                        showAndSettle(board);
                        board.findChild<QDateEdit*>("dtpFrom")->setDate(first);
                        board.findChild<QDateEdit*>("dtpTo")->setDate(last);
                        auto* search = board.findChild<QPushButton*>("cmdSearch");
                        for (auto _ : state) {
                            search->click();
                            QApplication::processEvents();
                        }
                        // The row count is taken once, after the loop, from the last search's
                        // grid, minus one.
                        line.rows = board.findChild<controls::FlexGrid*>("grdList")->rows() - 1;
                    });
                });
    }
}

// Two lines are added. The time is set by hand for each iteration from the child's own figure, in
// seconds. The memory line takes the last iteration's MiB converted to MB: 100 MiB becomes
// 104.8576 MB.
void addStartUp(BenchmarkSet& set, const QString& program, const QString& probeLibrary,
                const QString& platform) {
    Measurement& time =
        set.table().add({}, "Start-up to the log-in window (" + platform + ")", limitGoal(500));
    Measurement& memory = set.table().add(
        {}, "Resident memory at the log-in window (" + platform + ")", Goal{}, "MB");
    set.add(
        time, BenchmarkSet::Side::Program,
        [&time, &memory, program, probeLibrary, platform](benchmark::State& state) {
            reportingErrors(state, time, [&] {
                for (auto _ : state) {
                    const StartUp started = startUpToLogIn(program, probeLibrary, platform);
                    state.SetIterationTime(started.milliseconds / 1000);
                    memory.program = started.residentMiB * 1.048576;
                }
            });
        },
        BenchmarkSet::Timing::Manual, 5);
}

QStringList listMemoryArguments(const QString& target) {
    return {kListMemoryOption, target};
}

// Each iteration starts this binary with --list-memory, waits up to 120 s, and fails on a timeout
// or a non-zero exit. The child prints two figures in KiB, and only the second is used, converted
// to MB: 150000 KiB gives 153.6 MB.
void addListMemory(BenchmarkSet& set, const QString& target) {
    Measurement& line =
        set.table().add({}, QString("Resident memory with a %1-row list open").arg(kLongListRows),
                        limitGoal(150), "MB");
    set.add(
        line, BenchmarkSet::Side::Program,
        [&line, target](benchmark::State& state) {
            reportingErrors(state, line, [&] {
                for (auto _ : state) {
                    QProcess process;
                    process.start(QApplication::applicationFilePath(), listMemoryArguments(target));
                    if (!process.waitForFinished(120000) || process.exitCode() != 0)
                        throw std::runtime_error(
                            "The list process failed: " +
                            process.readAllStandardError().left(400).toStdString());
                    const QList<QByteArray> kib =
                        process.readAllStandardOutput().trimmed().split(' ');
                    if (kib.size() != 2)
                        throw std::runtime_error("The list process gave no figures.");
                    state.counters["value"] = kib[1].toDouble() * 1024 / 1e6;
                }
            });
            line.rows = kLongListRows;
        },
        BenchmarkSet::Timing::Real, 1);
}

// Runs in the child process. It opens the main window and the connection, then records the
// resident size. It then shows a list window, binds the long list into it, settles, and prints the
// size before and after on one line. Because of the main window, the first figure already includes
// the shell, and the second adds the list.
int runListMemory(const QString& target) {
    shell::setUpApplication();
    shell::frmMain main;
    main.showMaximized();
    data::Connection connection(server::EmbeddedSession::open(target));
    showAndSettle(main);
    const long before = residentKiB();
    ListWindow list(&main);
    showAndSettle(list);
    {
        // The window closes its rows once they are in the grid.
        data::Recordset rows = patientRows(connection, kLongListRows);
        bindAndDraw(list.grid(), rows);
        // The recordset is closed and goes out of scope before the final reading, so only what the
        // grid keeps counts.
        rows.close();
    }
    showAndSettle(list);
    std::printf("%ld %ld\n", before, residentKiB());
    return 0;
}

} // namespace bench
