#pragma once

namespace bench {

class BenchmarkSet;

// The audit of a busy month (kAuditLines charge lines, with day and month
// totals) rendered and written as PDF, and its rows written as an Excel
// workbook and as CSV. The lines are made in memory, as the audit's query
// would return them: no database is read, so the figures are the report
// engine's and the exporters' own.
void addReportExports(BenchmarkSet& set);

constexpr int kAuditLines = 20000;

} // namespace bench
