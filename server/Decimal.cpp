#include "server/Decimal.h"

namespace server {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The digits before the decimal point, commas dropped where grouping allows
// them: one to three digits, then groups of exactly three.
std::optional<QString> integerDigits(QStringView part, DigitGrouping grouping) {
    QString digits = part.toString();
    if (grouping == DigitGrouping::Thousands && part.contains(u',')) {
        const QList<QStringView> groups = part.split(u',');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const qsizetype size = groups[i].size();
            if (i == 0 ? size < 1 || size > 3 : size != 3)
                return std::nullopt;
        }
        digits.remove(u',');
    }
    for (QChar c : digits)
        if (!isDigit(c))
            return std::nullopt;
    return digits;
}

} // namespace

std::optional<double> parseDecimal(QStringView text, DigitGrouping grouping) {
    text = text.trimmed();
    if (text.isEmpty() || text.size() > kLongestDecimal)
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView integerPart = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    const std::optional<QString> integer = integerDigits(integerPart, grouping);
    if (!integer)
        return std::nullopt;
    for (QChar c : fraction)
        if (!isDigit(c))
            return std::nullopt;
    if (integer->isEmpty() && fraction.isEmpty())
        return std::nullopt;

    // Only ASCII digits and one point are left: the C reading is exact to the
    // nearest double and cannot meet a locale.
    const QString plain = (integer->isEmpty() ? QString("0") : *integer) + u'.' +
                          (fraction.isEmpty() ? QString("0") : fraction.toString());
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // "-0" is zero: a stored amount never reads back as "-0".
    return negative && value != 0 ? -value : value;
}

} // namespace server
