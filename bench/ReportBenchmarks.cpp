/*
 * Writes a fixed audit report definition into a temporary folder, opens it with the report engine,
 * and answers its two queries from lines made in memory. It then registers four program-side
 * benchmarks: laying the report out on pages, writing it as PDF, and exporting the laid-out rows
 * as .xlsx and as CSV. All four benchmarks share one AuditRun and one PageModel through shared
 * pointers. Whichever benchmark runs first builds them, so setup stays out of the timed loops. The
 * render and PDF benchmarks render inside each iteration, while the exports reuse a single render.
 */
#include "bench/ReportBenchmarks.h"

#include "bench/BenchmarkSet.h"
#include "reportengine/PagePainter.h"
#include "reportengine/Report.h"
#include "reportengine/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// A month's audit as a section prints it: every charge, reversal and payment
// with its slip, patient, exam, amount and user; per day the charges, the
// reversals and the net; the same for the month; page N of M.
const char* const kAuditDefinition = R"rpt(<?xml version="1.0" encoding="UTF-8"?>
<report title="Mammogram Audit Report">
  <page size="Letter" orientation="landscape" margin="0.4in"/>
  <font family="Sans Serif" size="8"/>
  <queries>
    <query name="lines" columns="ChargeDate, RefNum, Patient, ItemID, Description, Kind, Amount, Charge, Reversal, UserID">SELECT * FROM RADIOLOGY..tbAudit</query>
    <query name="hospital" columns="Company, Address1">SELECT Company, Address1 FROM PATIENT_DATA..tbHospitalInfo</query>
  </queries>
  <totals>
    <total name="dayCharges" of="{Charge}" reset="day"/>
    <total name="dayReversals" of="{Reversal}" reset="day"/>
    <total name="monthCharges" of="{Charge}"/>
    <total name="monthReversals" of="{Reversal}"/>
    <total name="lines" kind="count"/>
  </totals>
  <reportHeader height="44">
    <field x="0" y="0" w="734" h="16" size="12" bold="true" align="center">{hospital.Company}</field>
    <field x="0" y="16" w="734" h="12" align="center">{hospital.Address1}</field>
    <field x="0" y="30" w="734" h="14" size="10" bold="true" align="center">{!Title} &amp; " - July 2012"</field>
  </reportHeader>
  <pageHeader height="34">
    <field x="534" y="0" w="200" h="12" align="right">"Page " &amp; {!PageNumber} &amp; " of " &amp; {!PageCount}</field>
    <box x="0" y="16" w="734" h="16" width="0.5" fill="#e6e6e6"/>
    <text x="2" y="16" w="62" h="16" bold="true" valign="middle">DATE</text>
    <text x="66" y="16" w="70" h="16" bold="true" valign="middle">SLIP NO.</text>
    <text x="138" y="16" w="170" h="16" bold="true" valign="middle">PATIENT</text>
    <text x="310" y="16" w="44" h="16" bold="true" valign="middle">EXAM</text>
    <text x="356" y="16" w="170" h="16" bold="true" valign="middle">DESCRIPTION</text>
    <text x="528" y="16" w="60" h="16" bold="true" valign="middle">KIND</text>
    <text x="590" y="16" w="80" h="16" bold="true" align="right" valign="middle">AMOUNT</text>
    <text x="676" y="16" w="56" h="16" bold="true" valign="middle">USER</text>
  </pageHeader>
  <group name="day" on="Format({ChargeDate}, 'mm/dd/yyyy')">
    <groupHeader height="16">
      <field x="2" y="2" w="300" h="14" bold="true">Format({ChargeDate}, "mmmm d, yyyy")</field>
    </groupHeader>
    <groupFooter height="46">
      <line x1="500" y1="1" x2="734" y2="1" width="0.5"/>
      <text x="356" y="3" w="230" h="13" align="right">Charges</text>
      <field x="590" y="3" w="80" h="13" align="right" format="#,##0.00">{#dayCharges}</field>
      <text x="356" y="16" w="230" h="13" align="right">Reversals</text>
      <field x="590" y="16" w="80" h="13" align="right" format="#,##0.00">{#dayReversals}</field>
      <text x="356" y="29" w="230" h="13" bold="true" align="right">Net for the day</text>
      <field x="590" y="29" w="80" h="13" bold="true" align="right" format="#,##0.00">{#dayCharges} - {#dayReversals}</field>
    </groupFooter>
  </group>
  <detail height="13">
    <field x="2" y="0" w="62" h="13" format="mm/dd/yyyy">{ChargeDate}</field>
    <field x="66" y="0" w="70" h="13">{RefNum}</field>
    <field x="138" y="0" w="170" h="13">{Patient}</field>
    <field x="310" y="0" w="44" h="13">{ItemID}</field>
    <field x="356" y="0" w="170" h="13">{Description}</field>
    <field x="528" y="0" w="60" h="13">{Kind}</field>
    <field x="590" y="0" w="80" h="13" align="right" format="#,##0.00">{Amount}</field>
    <field x="676" y="0" w="56" h="13">{UserID}</field>
  </detail>
  <reportFooter height="50">
    <line x1="500" y1="2" x2="734" y2="2" width="1"/>
    <field x="138" y="5" w="170" h="13">{#lines} &amp; " lines"</field>
    <text x="356" y="5" w="230" h="13" bold="true" align="right">Charges for the month</text>
    <field x="590" y="5" w="80" h="13" bold="true" align="right" format="#,##0.00">{#monthCharges}</field>
    <text x="356" y="19" w="230" h="13" bold="true" align="right">Reversals for the month</text>
    <field x="590" y="19" w="80" h="13" bold="true" align="right" format="#,##0.00">{#monthReversals}</field>
    <text x="356" y="33" w="230" h="13" bold="true" align="right">NET FOR THE MONTH</text>
    <field x="590" y="33" w="80" h="13" bold="true" align="right" format="#,##0.00">{#monthCharges} - {#monthReversals}</field>
  </reportFooter>
  <pageFooter height="12">
    <field x="0" y="0" w="300" h="10" size="6.5">"Printed " &amp; Format({!PrintDate}, "mm/dd/yyyy")</field>
  </pageFooter>
</report>
)rpt";

// The month's lines in date order, as the audit's query returns them from
// SQLite (dates and amounts as the engine gives them).
server::Result auditLines() {
    // One surname holds an apostrophe, so the lines carry a quote character into the PDF, workbook
    // and CSV writers.
    static const char* const surnames[] = {"DELA CRUZ", "SANTOS",   "REYES",  "GARCIA", "MENDOZA",
                                           "O'NEIL",    "BAUTISTA", "AQUINO", "RAMOS",  "CRUZ"};
    static const char* const exams[][2] = {{"MM01", "SCREENING MAMMOGRAM"},
                                           {"MM02", "DIAGNOSTIC MAMMOGRAM, BILATERAL"},
                                           {"MM07", "SPOT COMPRESSION VIEW"},
                                           {"MM11", "BREAST ULTRASOUND"}};
    // The rates pair with the exams by index: exam 1 has code MM02 and rate 2200.
    static const double rates[] = {1500, 2200, 250, 1800};
    server::Result r;
    r.columns = QStringList{"ChargeDate", "RefNum", "Patient", "ItemID",   "Description",
                            "Kind",       "Amount", "Charge",  "Reversal", "UserID"};
    r.rows.reserve(kAuditLines);
    for (int i = 0; i < kAuditLines; ++i) {
        // This spreads the lines over days 1 to 31 in rising order, about 645 a day for 20000
        // lines: i = 0 gives day 1, and i = 19999 gives 1 + 619969 / 20000 = 31.
        const int day = 1 + i * 31 / kAuditLines;
        // The hour cycles through 7 to 18 and the minute through 0 to 59, so within a day the
        // times are not in order.
        const QDateTime when(QDate(2012, 7, day), QTime(7 + i % 12, i % 60));
        const int exam = i % 4;
        // Every 25th line, starting at i = 7, is a reversal, which gives 800 of 20000. For i = 7
        // the exam is 3 and the rate 1800, so Amount is -1800, Charge is 0 and Reversal is 1800.
        const bool reversal = i % 25 == 7;
        const double amount = reversal ? -rates[exam] : rates[exam];
        // The date is text as SQLite returns it, and the amounts are doubles. RefNum runs
        // C100000E, C100001E, and so on. REVERSAL outranks PAID, so for i = 57 (divisible by 3)
        // the kind is REVERSAL. UserID is i % 7 padded to three digits, E000 to E006.
        r.rows << server::Row{when.toString("yyyy-MM-dd hh:mm:ss"),
                              QString("C%1E").arg(100000 + i),
                              QString("%1, PATIENT %2").arg(surnames[i % 10]).arg(i % 997),
                              exams[exam][0],
                              exams[exam][1],
                              reversal     ? "REVERSAL"
                              : i % 3 == 0 ? "PAID"
                                           : "CHARGE",
                              amount,
                              reversal ? 0.0 : amount,
                              reversal ? -amount : 0.0,
                              QString("E%1").arg(i % 7, 3, 10, QChar('0'))};
    }
    return r;
}

// The folder is declared before report, so the report is destroyed first and the temporary folder,
// with the definition and outputs, is removed after it.
struct AuditRun {
    AuditRun() {
        const QString file = folder.filePath("Audit.rpt");
        QFile out(file);
        // A failed open or write throws, which stops the benchmark that tried to build the run.
        if (!out.open(QIODevice::WriteOnly) || out.write(kAuditDefinition) < 0)
            throw std::runtime_error("The audit definition cannot be written.");
        // The file is closed before the report opens it, so the whole definition is on disk when
        // it is read.
        out.close();
        report = reportengine::Report::open(file);
        const server::Result lines = auditLines();
        server::Result hospital;
        hospital.columns = QStringList{"Company", "Address1"};
        hospital.rows << server::Row{"CITY GENERAL HOSPITAL", "12 Rizal Avenue, Quezon City"};
        // Any query whose text names tbAudit gets the generated lines, and every other query gets
        // the single hospital row. The second argument is ignored. Both results are captured by
        // copy and returned again on each call.
        report->setQueryRunner([lines, hospital](const QString& text, const QString&) {
            return text.contains("tbAudit") ? lines : hospital;
        });
    }
    // Outputs go into the temporary folder, and every iteration overwrites the same file.
    QString output(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::shared_ptr<reportengine::Report> report;
};

} // namespace

void addReportExports(BenchmarkSet& set) {
    // This is a shared slot holding a unique_ptr, so every benchmark lambda copies the same slot
    // and the first call to fill it serves all four.
    auto run = std::make_shared<std::unique_ptr<AuditRun>>();
    auto model = std::make_shared<reportengine::PageModel>();
    // Made once, by the first benchmark that needs it.
    auto prepared = [run, model](bool rendered) {
        if (!*run)
            *run = std::make_unique<AuditRun>();
        // An empty page model stands for "not yet rendered". A render that gave no pages would be
        // redone on the next call.
        if (rendered && model->pageCount() == 0)
            *model = (*run)->report->render();
    };
    const QString audit = QString("Audit of a month, %1 lines").arg(kAuditLines);

    // An empty Goal gives this row "—" as its goal and result.
    Measurement& render = set.table().add({}, audit + ": laid out on pages", Goal{});
    // Capturing the Measurement by reference holds because the table owns each one through a
    // unique_ptr, so later additions do not move it.
    set.add(render, BenchmarkSet::Side::Program, [&render, prepared, run](benchmark::State& state) {
        reportingErrors(state, render, [&] {
            // The report is built without rendering, outside the timed loop, so each iteration
            // times one full render.
            prepared(false);
            for (auto _ : state)
                benchmark::DoNotOptimize((*run)->report->render());
            // The row count is recorded after the loop, for the table's rows column.
            render.rows = kAuditLines;
        });
    });

    Measurement& pdf =
        set.table().add({}, audit + ": laid out and written as PDF", Goal::under(3000));
    set.add(pdf, BenchmarkSet::Side::Program, [&pdf, prepared, run](benchmark::State& state) {
        reportingErrors(state, pdf, [&] {
            prepared(false);
            for (auto _ : state)
                reportengine::PagePainter::writePdf((*run)->report->render(),
                                                    (*run)->output("audit.pdf"));
            pdf.rows = kAuditLines;
        });
    });

    // The xlsx export carries a limit of 2000, and CSV is measured with no goal.
    const struct {
        reportengine::ExportFormat format;
        const char* what;
        std::optional<double> limit;
    } exports[] = {{reportengine::ExportFormat::Excel, "rows written as .xlsx", 2000},
                   {reportengine::ExportFormat::Csv, "rows written as CSV", std::nullopt}};
    for (const auto& e : exports) {
        Goal goal;
        if (e.limit)
            goal = Goal::under(*e.limit);
        Measurement& line = set.table().add({}, audit + ": " + e.what, goal);
        // The format is copied into a local so that the lambda holds a value rather than a
        // reference into this array, which ends with the function.
        const reportengine::ExportFormat format = e.format;
        set.add(line, BenchmarkSet::Side::Program,
                [&line, prepared, run, model, format](benchmark::State& state) {
                    reportingErrors(state, line, [&] {
                        // This renders once before timing, so the loop measures only the exporter
                        // writing the shared page model.
                        prepared(true);
                        const QString path =
                            (*run)->output("audit." + reportengine::fileSuffix(format));
                        for (auto _ : state)
                            reportengine::exportReport(*model, format, path);
                        // The rows come from the rendered model, so the count is what the export
                        // actually wrote.
                        line.rows = int(model->rows.rows.size());
                    });
                });
    }
}

} // namespace bench
