/*
 * Turns date-and-time text sent by a window or a workstation into the text the backends store, and
 * raises through the context when no accepted form reads it. clientDateTime takes one fixed form,
 * while workstationDateTime tries regional forms first and then fixed ones.
 */
#include "server/procedures/ProcedureValues.h"

#include "server/Backend.h"
#include "server/Procedure.h"

#include <QDateTime>
#include <QLocale>

namespace server {

QString clientDateTime(const ProcedureContext& ctx, const QString& text, const QString& what) {
    // The single-letter fields take one or two digits, so a one-digit month, day, hour, minute or
    // second is accepted.
    const QDateTime when = QDateTime::fromString(text.trimmed(), "M/d/yyyy H:m:s");
    if (!when.isValid())
        ctx.raise("The " + what + " '" + text.trimmed() +
                  "' is not a date and time written mm/dd/yyyy hh:mm:ss.");
    return Backend::timestampText(when);
}

QString workstationDateTime(const ProcedureContext& ctx, const QString& text, const QString& what) {
    const QString written = text.simplified();
    const QLocale regional = QLocale::system();
    const QStringList forms{regional.dateTimeFormat(QLocale::ShortFormat),
                            regional.dateFormat(QLocale::ShortFormat) + " " +
                                regional.timeFormat(QLocale::LongFormat),
                            "M/d/yyyy h:m:s AP",
                            "M/d/yyyy h:m AP",
                            "M/d/yyyy H:m:s",
                            "yyyy-MM-dd HH:mm:ss"};
    // The first form that reads the text wins, so a text that is valid under both the regional
    // form and a fixed form takes the regional reading.
    for (const QString& form : forms) {
        const QDateTime when = regional.toDateTime(written, form);
        if (when.isValid())
            return Backend::timestampText(when);
    }
    ctx.raise("The " + what + " '" + written + "' is not a date and time.");
}

} // namespace server
