#include "bench/AuditReportBenchmark.h"

#include "bench/BenchmarkSet.h"
#include "bench/ProgramSession.h"
#include "bench/Workload.h"
#include "src/data/ReportPrinting.h"
#include "src/reports/SectionReports.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <stdexcept>

namespace bench {

namespace {

const int kAuditKind = 1;

// The audit as the range window opens it, with the report files of the
// source tree.
void prepareAudit(const QDate& first, const QDate& last) {
    reports::ReportRange range;
    range.start = first;
    range.end = last;
    range.employeeCode = "10031";
    range.employeeName = "BENCH, CLERK";
    data::setApplicationFolder(MAMMO_BENCH_ASSETS);
    const auto restore = qScopeGuard([] { data::setApplicationFolder({}); });
    if (!reports::PrepareSectionReport(*reports::sectionReport(kAuditKind, range)))
        throw std::runtime_error("The audit report's file is missing.");
}

} // namespace

void addAuditReport(BenchmarkSet& set, ProgramSession& session, const Workload& workload) {
    Goal goal;
    goal.sqliteLimit = 3000;
    goal.postgresLimit = 3000;
    Measurement& line = set.table().add(session.backendName(),
                                        "Audit report of a month: rows, layout and PDF", goal);
    const QDate last = workload.boardDay;
    const QDate first = last.addMonths(-1).addDays(1);
    set.add(
        line, BenchmarkSet::Side::Program,
        [&line, &session, first, last](benchmark::State& state) {
            reportingErrors(state, line, [&] {
                session.makeCurrent();
                QTemporaryDir folder;
                const QString pdf = folder.filePath("audit.pdf");
                for (auto _ : state) {
                    prepareAudit(first, last);
                    data::CurrentReport()->exportPdf(pdf);
                    data::ReleaseReport();
                }
                prepareAudit(first, last);
                const auto release = qScopeGuard([] { data::ReleaseReport(); });
                const int linesQuery = 0; // the report's first query: the audit's lines
                line.rows = int(data::sessionQueryRunner()(
                                    data::CurrentReport()->commandText(linesQuery), "RADIOLOGY")
                                    .rows.size());
            });
        },
        BenchmarkSet::Timing::Real, 3);
}

} // namespace bench
