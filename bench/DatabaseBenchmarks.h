#pragma once

#include "bench/Operations.h"

namespace bench {

class BenchmarkSet;
class ProgramSession;

// Two benchmarks per operation: through the program, and the statements the
// engine received from it, captured in the same run and replayed on the raw
// engine. The line also gets the requests the engine received and the plan
// of each statement.
void addDatabaseBenchmarks(BenchmarkSet& set, ProgramSession& session,
                           const QList<Operation>& operations);

} // namespace bench
