// Loaded into the section program with LD_PRELOAD by the start-up benchmark:
// when the log-in window has painted its first frame, it writes "shown" and
// the process's resident memory in KiB on standard output and ends the
// process at once.

#include "bench/ResidentMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class LogInShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == "frmLogIn" && !m_seen) {
            m_seen = true;
            // Reported once the whole frame, the window's controls too, is painted.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("shown %ld\n", bench::residentKiB());
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installProbe() {
    QCoreApplication::instance()->installEventFilter(new LogInShown(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
