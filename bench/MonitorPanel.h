#pragma once

#include "src/shell/Monitors.h"

#include <QLineEdit>

namespace bench {

// The main window's monitors over indicators of their own, their timers kept
// still so that no check runs but the one a benchmark calls.
class MonitorPanel {
public:
    MonitorPanel();

    // Runs one check, then stops the timers it started.
    void check(void (shell::Monitors::*which)());

private:
    QLineEdit m_opdRequests;
    QLineEdit m_pendingText;
    shell::Monitors m_monitors;
};

} // namespace bench
