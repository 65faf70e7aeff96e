#pragma once

#include "bench/scale/ScaleOptions.h"

#include <QList>
#include <QString>

#include <functional>

namespace server {
class Backend;
}

namespace scale {

// One table of a fill: its rows, and the time and rate of the family of
// tables it was filled with (the tables of a family are filled together).
struct TableFill {
    QString table;
    qint64 rows = 0;
    double seconds = 0;
};

// Called once per table as its family is done, and once more, as "(indexes,
// commit, statistics)" without rows, for building the indexes set aside
// while the rows went in, the commit and the planner's statistics.
using ScaleProgress = std::function<void(const TableFill&)>;

struct ScaleSummary {
    QList<TableFill> tables;
    double seconds = 0;
    QString commonSurname; // the surname of 2 % of the patients
    QString noSuchName;    // a text no name begins with
};

// Fills a freshly migrated database with scale data as OPTIONS ask (see
// docs/scale-data.md): the master data, years of admissions, visits,
// requests with their charges, receipts and results, and the counters
// after them. Refuses a database that already holds a hospital or patients.
// The same options give the same rows.
ScaleSummary fillScaleData(server::Backend& backend, const ScaleOptions& options,
                           const ScaleProgress& progress = {});

} // namespace scale
