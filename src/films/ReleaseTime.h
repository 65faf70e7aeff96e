#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace films {

// The release time as the films-released procedure takes it: the date and
// the time as the workstation writes them in its regional form (short date,
// long time), read back by the procedure in that same form. Where that form
// would not come back as written (a two-digit year comes back a century
// early; a time-zone name the workstation cannot read back) it is written
// mm/dd/yyyy hh:mm:ss, which every workstation reads alike.
QString releaseTimeText(const QDateTime& when, const QLocale& regional = QLocale::system());

} // namespace films
