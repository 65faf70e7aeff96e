#include "reportengine/ValueFormat.h"

#include "reportengine/Expression.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace reportengine {

QString formatNumber(double value, const NumberPattern& pattern) {
    if (pattern.regional)
        return QLocale::system().toString(value, 'f', pattern.maxDecimals);
    QLocale c = QLocale::c();
    c.setNumberOptions(pattern.grouping ? QLocale::DefaultNumberOptions
                                        : QLocale::OmitGroupSeparator);
    QString text = c.toString(value, 'f', pattern.maxDecimals);
    if (pattern.maxDecimals > pattern.minDecimals) {
        const qsizetype keep = text.size() - (pattern.maxDecimals - pattern.minDecimals);
        while (text.size() > keep && text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return pattern.prefix + text + pattern.suffix;
}

namespace {

QString qtDatePattern(const QString& format) {
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        if (format.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            out += "AP";
            i += 5;
            continue;
        }
        if (c == 'y' || c == 'd' || c == 'h' || c == 'n' || c == 's' || c == 'm') {
            const qsizetype n = run(c);
            const QString letters(n, c);
            if (c == 'y')
                out += n >= 3 ? "yyyy" : "yy";
            else if (c == 'd')
                out += letters.left(4);
            else if (c == 'h')
                out += n >= 2 ? "hh" : "h";
            else if (c == 'n')
                out += n >= 2 ? "mm" : "m";
            else if (c == 's')
                out += n >= 2 ? "ss" : "s";
            else if (afterHour)
                out += n >= 2 ? "mm" : "m";
            else
                out += QString(qMin<qsizetype>(n, 4), 'M');
            afterHour = c == 'h';
            i += n;
            continue;
        }
        if (c.isLetter()) {
            out += "'" + QString(format[i]) + "'";
        } else {
            out += format[i];
        }
        if (c != ':')
            afterHour = afterHour && c.isSpace();
        ++i;
    }
    return out;
}

} // namespace

namespace {

// The number written by `count` digits at `from`, or -1.
int digitsAt(QStringView text, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// yyyy-mm-dd, optionally with hh:mm:ss after a blank or a T, and .zzz: the
// way the databases write dates, read without a general parser (a report
// reads thousands of them).
std::optional<CalendarTime> isoCalendarTime(QStringView t) {
    if (t.size() != 10 && t.size() != 19 && t.size() != 23)
        return std::nullopt;
    if (t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const QDate date(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (t.size() == 10)
        return CalendarTime{date, QTime(0, 0)};
    if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':' ||
        (t.size() == 23 && t[19] != u'.'))
        return std::nullopt;
    const QTime time(digitsAt(t, 11, 2), digitsAt(t, 14, 2), digitsAt(t, 17, 2),
                     t.size() == 23 ? digitsAt(t, 20, 3) : 0);
    if (!time.isValid())
        return std::nullopt;
    return CalendarTime{date, time};
}

} // namespace

std::optional<CalendarTime> calendarTimeOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        return CalendarTime{when.date(), when.time()};
    }
    if (value.typeId() == QMetaType::QDate)
        return CalendarTime{value.toDate(), QTime(0, 0)};
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (const std::optional<CalendarTime> iso = isoCalendarTime(text))
        return iso;
    // 07/15/2012, 7/15/2012, either with a time of day.
    const qsizetype blank = text.indexOf(' ');
    const QString datePart = blank < 0 ? text : text.left(blank);
    QTime time(0, 0);
    if (blank >= 0) {
        time = QTime::fromString(text.mid(blank + 1), "h:mm:ss");
        if (!time.isValid())
            return std::nullopt;
    }
    const QDate date = QDate::fromString(datePart, "M/d/yyyy");
    if (!date.isValid())
        return std::nullopt;
    return CalendarTime{date, time};
}

std::optional<QDateTime> dateTimeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const std::optional<CalendarTime> when = calendarTimeOf(value);
    if (!when)
        return std::nullopt;
    return QDateTime(when->date, when->time);
}

namespace {

std::optional<NumberPattern> parseNumberPattern(const QString& format) {
    const QString f = format.trimmed();
    if (f.startsWith("regional", Qt::CaseInsensitive)) {
        bool digitsOk = false;
        const int digits = f.mid(8).toInt(&digitsOk);
        NumberPattern regional;
        regional.regional = true;
        regional.grouping = true;
        regional.minDecimals = regional.maxDecimals = digitsOk ? digits : 2;
        return regional;
    }
    static const QRegularExpression digit("[0#]");
    const qsizetype first = f.indexOf(digit);
    if (first < 0)
        return std::nullopt;
    const qsizetype last = f.lastIndexOf(digit);
    const QString digits = f.mid(first, last - first + 1);
    const qsizetype point = digits.indexOf('.');
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    NumberPattern pattern;
    pattern.prefix = f.left(first);
    pattern.suffix = f.mid(last + 1);
    pattern.grouping = digits.contains(',');
    // 0 after the point is a decimal always written, # one written when it is not 0.
    pattern.maxDecimals = int(fraction.size());
    pattern.minDecimals = int(fraction.count('0'));
    return pattern;
}

} // namespace

std::optional<NumberPattern> numberPatternOf(const QString& format) {
    // A report has a few formats and prints them thousands of times.
    thread_local QHash<QString, std::optional<NumberPattern>> known;
    const auto found = known.constFind(format);
    if (found != known.constEnd())
        return *found;
    std::optional<NumberPattern> pattern = parseNumberPattern(format);
    if (known.size() < 1000)
        known.insert(format, pattern);
    return pattern;
}

bool formatShowsTime(const QString& format) {
    static const QRegularExpression time("[hns]|AM/PM", QRegularExpression::CaseInsensitiveOption);
    return format.contains(time);
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    const QString f = format.trimmed();
    if (f.isEmpty())
        return plainText(value);
    if (const std::optional<NumberPattern> pattern = numberPatternOf(f)) {
        bool ok = false;
        const double number = numberOf(value, &ok);
        if (!ok || (!pattern->regional && plainText(value).trimmed().isEmpty()))
            return plainText(value);
        return formatNumber(number, *pattern);
    }
    const std::optional<CalendarTime> when = calendarTimeOf(value);
    if (!when)
        return plainText(value);
    // Written from its fields as they stand: no time zone is looked up.
    return QLocale::c().toString(QDateTime(when->date, when->time, Qt::UTC), qtDatePattern(f));
}

} // namespace reportengine
