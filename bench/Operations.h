#pragma once

#include "bench/Goal.h"

#include <QList>
#include <QString>

#include <functional>

namespace bench {

class MonitorPanel;
class ProgramSession;
struct Workload;

// One thing the program does with its database, as a window does it.
struct Operation {
    QString name;
    Goal goal;
    // Runs it through the program; returns the rows the window receives,
    // or -1 where it receives none.
    std::function<int()> run;
    // Whether it writes: its statements then need their transaction.
    bool writes = false;
};

// The searches, monitor checks and saves of the windows, over SESSION.
QList<Operation> databaseOperations(ProgramSession& session, const Workload& workload,
                                    MonitorPanel& monitors);

} // namespace bench
