/*
 * Runs the shell's monitors over two private line edits, with callbacks that do nothing and notice
 * timers held.
 */
#include "bench/MonitorPanel.h"

namespace bench {

MonitorPanel::MonitorPanel()
    : m_monitors({&m_opdRequests, &m_pendingText, [](bool) {}, [](bool) {}}, nullptr) {
    m_monitors.holdNoticeTimers();
}

void MonitorPanel::check(void (shell::Monitors::*which)()) {
    (m_monitors.*which)();
    // Stops every timer so no check runs later.
    for (QTimer* timer : {&m_monitors.requestBlinkTimer(), &m_monitors.marqueeTimer(),
                          &m_monitors.noticeTimer(), &m_monitors.announcerTimer()})
        timer->stop();
}

} // namespace bench
