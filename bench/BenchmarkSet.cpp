#include "bench/BenchmarkSet.h"

#include <iostream>

namespace bench {

class BenchmarkSet::Reporter final : public benchmark::ConsoleReporter {
public:
    explicit Reporter(const std::map<std::string, std::pair<Measurement*, Side>>& targets)
        : m_targets(targets) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            keep(run);
    }

private:
    // With repetitions only the median counts; a single run counts as it is.
    void keep(const Run& run) {
        const bool kept = run.repetitions > 1
                              ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                              : run.run_type == Run::RT_Iteration;
        const auto target = m_targets.find(run.run_name.function_name);
        if (!kept || target == m_targets.end())
            return;
        auto [line, side] = target->second;
        if (run.error_occurred) {
            line->error = QString::fromStdString(run.error_message);
            return;
        }
        const auto value = run.counters.find("value");
        const double measured =
            value != run.counters.end() ? double(value->second) : run.GetAdjustedRealTime();
        line->value(side) = measured;
    }

    const std::map<std::string, std::pair<Measurement*, Side>>& m_targets;
};

void BenchmarkSet::add(Measurement& line, Side side,
                       std::function<void(benchmark::State&)> function, Timing timing,
                       int iterations) {
    static const std::map<Side, std::string> sideNames{
        {Side::Program, "program"}, {Side::Raw, "raw"}, {Side::Query, "query"}};
    const std::string name = (line.backend.isEmpty() ? QString("-") : line.backend).toStdString() +
                             "/" + line.operation.toStdString() + "/" + sideNames.at(side);
    m_targets[name] = {&line, side};
    benchmark::internal::Benchmark* b =
        benchmark::RegisterBenchmark(name.c_str(), std::move(function));
    if (timing == Timing::Manual)
        b->UseManualTime();
    else
        b->UseRealTime();
    b->Unit(benchmark::kMillisecond)
        ->Repetitions(m_settings.repetitions)
        ->ReportAggregatesOnly(m_settings.repetitions > 1);
    if (iterations > 0)
        b->Iterations(iterations);
    else
        b->MinTime(m_settings.minSeconds);
}

void BenchmarkSet::run() {
    Reporter reporter(m_targets);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

void reportingErrors(benchmark::State& state, Measurement& line,
                     const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        line.error = QString::fromStdString(e.what());
        state.SkipWithError(e.what());
    }
}

} // namespace bench
