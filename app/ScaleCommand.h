#pragma once

#include <QStringList>
#include <QTextStream>

namespace app {

// mammo-db scale TARGET [--patients N] [--years Y] [--seed S] [--today DATE]:
// creates the database when it is missing and fills it with scale data.
// OPTIONS are the words after the target. Progress goes to ERR, one line per
// table; the summary to OUT. Returns the exit status.
int runScaleCommand(const QString& target, const QStringList& options, QTextStream& out,
                    QTextStream& err);

} // namespace app
