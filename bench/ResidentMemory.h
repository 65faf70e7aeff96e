#pragma once

#include <QByteArray>
#include <QFile>

namespace bench {

// This process's resident set size (VmRSS) in KiB, or -1 where the system
// does not tell it. Header-only: the log-in probe, loaded into the program,
// reads it too.
inline long residentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace bench
