#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace server {

// A date and time as a backend hands it back: a date-time on PostgreSQL,
// text "yyyy-MM-dd hh:mm:ss" (or a date alone) on SQLite. Read without Qt's
// format parser, which a list of hundreds of rows would otherwise spend most
// of its time in.
struct StoredTime {
    QDate date;
    QTime time;

    // Invalid for null, and for anything that is not a date.
    static StoredTime of(const QVariant& value);

    bool isValid() const { return date.isValid(); }
    QDateTime dateTime() const { return isValid() ? QDateTime(date, time) : QDateTime(); }
};

// "MM/dd/yyyy" as the lists show a date; "" for none.
QString listedDate(const QDate& date);
// "MM/dd/yyyy hh:mm" (24-hour); "" for none.
QString listedDateTime(const StoredTime& when);

} // namespace server
