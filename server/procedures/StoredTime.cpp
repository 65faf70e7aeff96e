#include "server/procedures/StoredTime.h"

namespace server {

namespace {

// The number of COUNT digits at FROM, or -1 when one of them is no digit.
int digits(const QString& text, qsizetype from, int count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy-MM-dd", optionally followed by " hh:mm:ss" or "Thh:mm:ss" and
// anything after the seconds (a fraction, a zone).
StoredTime fromText(const QString& text) {
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T'))
        return {date, QTime(0, 0)};
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    if (text[13] != u':' || text[16] != u':' || !time.isValid())
        return {date, QTime(0, 0)};
    return {date, time};
}

} // namespace

StoredTime StoredTime::of(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        return {when.date(), when.time()};
    }
    case QMetaType::QDate:
        return {value.toDate(), QTime(0, 0)};
    default:
        return fromText(value.toString().trimmed());
    }
}

QString listedDate(const QDate& date) {
    if (!date.isValid())
        return {};
    return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
}

QString listedDateTime(const StoredTime& when) {
    if (!when.isValid())
        return {};
    return listedDate(when.date) +
           QString::asprintf(" %02d:%02d", when.time.hour(), when.time.minute());
}

} // namespace server
