#include "server/procedures/ProcedureValues.h"

#include "server/Backend.h"
#include "server/Procedure.h"

#include <QDateTime>

namespace server {

QString clientDateTime(const ProcedureContext& ctx, const QString& text, const QString& what) {
    const QDateTime when = QDateTime::fromString(text.trimmed(), "M/d/yyyy H:m:s");
    if (!when.isValid())
        ctx.raise("The " + what + " '" + text.trimmed() +
                  "' is not a date and time written mm/dd/yyyy hh:mm:ss.");
    return Backend::timestampText(when);
}

} // namespace server
