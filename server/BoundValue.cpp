/*
 * Decides NULL binding: a null QVariant, or one holding a null string, byte array, date-time, date
 * or time. An empty but non-null string is not NULL, and other types never are.
 */
#include "server/BoundValue.h"

#include <QDateTime>

namespace server {

bool isNullValue(const QVariant& value) {
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    default:
        return false;
    }
}

} // namespace server
