#include "reportengine/ValueFormat.h"

#include "reportengine/Expression.h"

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

std::optional<QDateTime> dateTimeOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz",
                          "yyyy-MM-ddThh:mm:ss.zzz", "MM/dd/yyyy hh:mm:ss", "M/d/yyyy h:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid())
            return dt;
    }
    for (const char* f : {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(text, f);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return std::nullopt;
}

std::optional<NumberPattern> numberPatternOf(const QString& format) {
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
    const std::optional<QDateTime> when = dateTimeOf(value);
    if (!when)
        return plainText(value);
    return QLocale::c().toString(*when, qtDatePattern(f));
}

} // namespace reportengine
