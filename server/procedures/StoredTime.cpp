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

namespace {

// Writes N as DIGITS digits (leading zeros) at OUT and returns the end.
char16_t* writeDigits(char16_t* out, int n, int digits) {
    for (int i = digits - 1; i >= 0; --i, n /= 10)
        out[i] = char16_t(u'0' + n % 10);
    return out + digits;
}

// A date's year, month and day, worked out from it once.
struct DateParts {
    int year = 0, month = 0, day = 0;
    explicit DateParts(const QDate& date) { date.getDate(&year, &month, &day); }
    // The lists show four-digit years; anything else is written the long way.
    bool fourDigitYear() const { return year >= 1000 && year <= 9999; }
};

// "MM/dd/yyyy" into OUT, which has room for ten characters; the end.
char16_t* writeDate(char16_t* out, const DateParts& date) {
    out = writeDigits(out, date.month, 2);
    *out++ = u'/';
    out = writeDigits(out, date.day, 2);
    *out++ = u'/';
    return writeDigits(out, date.year, 4);
}

} // namespace

// Written by hand: a list of hundreds of rows formats a date or two per row.
QString listedDate(const QDate& date) {
    if (!date.isValid())
        return {};
    const DateParts parts(date);
    if (!parts.fourDigitYear())
        return QString::asprintf("%02d/%02d/%04d", parts.month, parts.day, parts.year);
    char16_t text[10];
    writeDate(text, parts);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString listedDateTime(const StoredTime& when) {
    if (!when.isValid())
        return {};
    const DateParts parts(when.date);
    if (!parts.fourDigitYear())
        return listedDate(when.date) +
               QString::asprintf(" %02d:%02d", when.time.hour(), when.time.minute());
    char16_t text[16];
    char16_t* out = writeDate(text, parts);
    *out++ = u' ';
    out = writeDigits(out, when.time.hour(), 2);
    *out++ = u':';
    writeDigits(out, when.time.minute(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 16);
}

} // namespace server
