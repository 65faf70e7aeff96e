#pragma once

#include "bench/ResultTable.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace bench {

struct RunSettings {
    double minSeconds = 0.3; // of measuring per repetition
    int repetitions = 3;     // the median is kept
};

// The benchmarks of a run and the table they fill: each benchmark measures
// one side of a line of the table.
class BenchmarkSet {
public:
    using Side = BenchmarkSide;
    // Real: the wall time of each iteration; Manual: the time each iteration
    // sets (State::SetIterationTime).
    enum class Timing { Real, Manual };

    BenchmarkSet(ResultTable& table, RunSettings settings)
        : m_table(table)
        , m_settings(settings) {}

    ResultTable& table() { return m_table; }

    // Registers FUNCTION as the SIDE of LINE. Its time per iteration is kept,
    // or, where it sets the counter "value", that value. It runs for the
    // settings' time, or ITERATIONS times when that is given.
    void add(Measurement& line, Side side, std::function<void(benchmark::State&)> function,
             Timing timing = Timing::Real, int iterations = 0);

    // Runs every registered benchmark that the filter selects, showing
    // progress on standard error, and fills the table.
    void run();

private:
    class Reporter;

    ResultTable& m_table;
    RunSettings m_settings;
    std::map<std::string, std::pair<Measurement*, Side>> m_targets;
};

// Runs BODY, reporting an exception as the benchmark's error.
void reportingErrors(benchmark::State& state, Measurement& line, const std::function<void()>& body);

} // namespace bench
