/*
 * Writes the time in the locale's short-date and long-time form, then parses it back with the same
 * formats to see whether it survives. If the date, or the time to the second, differs after the
 * round trip, it falls back to a fixed month-first text.
 */
#include "src/films/ReleaseTime.h"

namespace films {

QString releaseTimeText(const QDateTime& when, const QLocale& regional) {
    const QString text = regional.toString(when.date(), QLocale::ShortFormat) + " " +
                         regional.toString(when.time(), QLocale::LongFormat);
    const QString form =
        regional.dateFormat(QLocale::ShortFormat) + " " + regional.timeFormat(QLocale::LongFormat);
    const QDateTime readBack = regional.toDateTime(text, form);
    const QTime wanted = when.time();
    const bool comesBack =
        readBack.isValid() && readBack.date() == when.date() &&
        readBack.time() == QTime(wanted.hour(), wanted.minute(), wanted.second());
    return comesBack ? text : when.toString("MM/dd/yyyy HH:mm:ss");
}

} // namespace films
