#pragma once

#include <QString>

namespace bench {

// The section program started until its log-in window is shown.
struct StartUp {
    double milliseconds; // wall time from starting the process
    double residentMiB;  // the program's resident memory then
};

// Starts PROGRAM with the probe PROBE_LIBRARY preloaded, on the Qt platform
// PLATFORM ("offscreen", "xcb"), with settings and data folders of its own,
// and waits for the log-in window. Throws when it does not come within 20 s.
StartUp startUpToLogIn(const QString& program, const QString& probeLibrary,
                       const QString& platform);

} // namespace bench
