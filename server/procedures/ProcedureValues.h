#pragma once

#include <QString>
#include <QVariant>

// Values the procedures store, made the same way by every procedure.

namespace server {

class ProcedureContext;

// NULL in a text column.
inline QVariant nullText() {
    return QVariant(QMetaType::fromType<QString>());
}

// TEXT, or NULL when it is empty.
inline QVariant emptyAsNull(const QString& text) {
    return text.isEmpty() ? nullText() : QVariant(text);
}

// A date and time as the windows send it, "mm/dd/yyyy hh:mm:ss" (24-hour; a
// one-digit month, day or hour is taken too), as the backends store it;
// WHAT names it in the message that refuses anything else.
QString clientDateTime(const ProcedureContext& ctx, const QString& text, const QString& what);

// A date and time as a workstation writes it in its own regional form (its
// short date and time), or in one of the fixed forms the windows use
// ("mm/dd/yyyy hh:mm:ss", with or without AM/PM, or "yyyy-MM-dd hh:mm:ss"),
// as the backends store it; WHAT names it in the message that refuses
// anything else.
QString workstationDateTime(const ProcedureContext& ctx, const QString& text, const QString& what);

} // namespace server
