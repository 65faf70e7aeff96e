/*
 * Runs a whole fill. It checks the options and refuses a database that already holds patients or a
 * hospital. It then runs each family in order against one bulk loader, sending after each family
 * and reporting every table that family opened, and finally lets the loader finish. Any
 * server::Error raised on the way comes back with a note that the database is left part filled.
 */
#include "bench/scale/ScaleData.h"

#include "bench/scale/ScaleContext.h"
#include "bench/scale/ScaleFamilies.h"
#include "bench/scale/ScaleNames.h"

#include "server/Backend.h"
#include "server/BulkLoader.h"
#include "server/Error.h"

#include <QElapsedTimer>

namespace scale {

namespace {

bool holdsRows(server::Backend& backend, const QString& table) {
    // One row is enough to tell that the table is not empty.
    return !backend.query("SELECT 1 FROM " + table + " LIMIT 1").rows.isEmpty();
}

void refuseFilledDatabase(server::Backend& backend) {
    if (holdsRows(backend, "PATIENT_DATA.tbMaster"))
        throw server::Error("The database already holds patients; scale data goes only into a "
                            "new database.");
    if (holdsRows(backend, "PATIENT_DATA.tbHospitalInfo"))
        throw server::Error("The database already holds a hospital; scale data goes only into a "
                            "new database.");
}

} // namespace

ScaleSummary fillScaleData(server::Backend& backend, const ScaleOptions& options,
                           const ScaleProgress& progress) {
    // The options are checked before the database is touched at all.
    if (const QString fault = options.fault(); !fault.isEmpty())
        throw server::Error(fault);
    refuseFilledDatabase(backend);
    ScaleSummary summary;
    const auto report = [&](const TableFill& fill) {
        // Every table enters the summary, whether or not a progress callback is given.
        summary.tables << fill;
        if (progress)
            progress(fill);
    };

    QElapsedTimer whole;
    whole.start();
    try {
        const std::unique_ptr<server::BulkLoader> loader = server::BulkLoader::open(backend);
        ScaleContext context(backend, *loader, options);
        for (const ScaleFamily& family : scaleFamilies()) {
            QElapsedTimer timer;
            timer.start();
            family.fill(context);
            loader->send();
            // Read after send(), so a family's time includes that call.
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            // Each table of the family gets the same seconds, which is the family's whole time.
            for (const server::BulkTable* table : context.takeOpenedTables())
                report({table->name(), table->rows(), seconds});
        }
        QElapsedTimer closing;
        closing.start();
        loader->finish();
        report({"(indexes, commit, statistics)", 0, double(closing.nsecsElapsed()) / 1e9});
    } catch (const server::Error& e) {
        // Only server::Error is rewrapped, keeping its command; other exceptions pass through
        // unchanged.
        throw server::Error(e.description() +
                                " The fill stopped part way: remove the database and fill a new "
                                "one.",
                            e.command());
    }

    summary.seconds = double(whole.nsecsElapsed()) / 1e9;
    // Rank 0 is the most common surname.
    summary.commonSurname = QString::fromStdString(ScaleNames::instance().surname(0));
    summary.noSuchName = QString::fromLatin1(ScaleNames::kNoSuchName);
    return summary;
}

} // namespace scale
