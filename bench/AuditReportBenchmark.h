#pragma once

namespace bench {

class BenchmarkSet;
class ProgramSession;
struct Workload;

// The section's audit report of the month that ends with the workload's
// day, as the range window prints it: the rows read through the report's
// procedure, laid out and written to a PDF file, over SESSION.
void addAuditReport(BenchmarkSet& set, ProgramSession& session, const Workload& workload);

} // namespace bench
