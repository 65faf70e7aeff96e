#pragma once

#include <QString>

namespace data {
class Connection;
}

namespace bench {

class BenchmarkSet;
class ProgramSession;
struct Workload;

// Binding the long list into the program's list grid, and painting it.
void addListBinding(BenchmarkSet& set, data::Connection& connection);

// The request status board loading, binding and colouring the workload's
// day and the month that ends with it, over SESSION.
void addStatusBoard(BenchmarkSet& set, ProgramSession& session, const Workload& workload);

// The section program PROGRAM started until its log-in window is shown, on
// the Qt platform PLATFORM, with the resident memory it then has.
void addStartUp(BenchmarkSet& set, const QString& program, const QString& probeLibrary,
                const QString& platform);

// The resident memory of a process of the program's code with its main
// window, a session on TARGET and the long list shown, measured in a process
// of its own (this program run with listMemoryArguments).
void addListMemory(BenchmarkSet& set, const QString& target);
QStringList listMemoryArguments(const QString& target);

// The process addListMemory starts: prints "<KiB before the list> <KiB with it>".
int runListMemory(const QString& target);

} // namespace bench
