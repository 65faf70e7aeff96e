#pragma once

#include <QString>

#include <optional>

namespace bench {

// What an operation must achieve. A limit is strict ("under 10 ms"); the
// ratio is the program's time over the raw engine's on the same statements.
struct Goal {
    std::optional<double> sqliteLimit;
    std::optional<double> postgresLimit;
    std::optional<double> maxRatio;
    bool indexed = false; // no statement reads a big table whole

    // The same strict limit on every backend (and for what reads no database).
    static Goal under(double limit) {
        Goal goal;
        goal.sqliteLimit = limit;
        goal.postgresLimit = limit;
        return goal;
    }

    std::optional<double> limitOn(const QString& backend) const {
        return backend == "PostgreSQL" ? postgresLimit : sqliteLimit;
    }
};

} // namespace bench
