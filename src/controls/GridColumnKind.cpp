/*
 * Maps a host's column-kind number to a GridColumnKind, and for each kind gives the keys a cell
 * accepts and the text it keeps once entered. gridColumnKind and keyRule decide what typing is
 * allowed. storedText then normalises the finished entry, using readNumber and regionalNumber for
 * the number kinds and readDate for dates, and keeps the typed text whenever parsing fails.
 */
#include "src/controls/GridColumnKind.h"

#include <QDate>
#include <QRegularExpression>

namespace controls {

GridColumnKind gridColumnKind(int number) {
    // Numbers outside Text..Date, such as -1 or 7, fall back to Text, so no enum value without a
    // case below is ever made.
    if (number < int(GridColumnKind::Text) || number > int(GridColumnKind::Date))
        return GridColumnKind::Text;
    return GridColumnKind(number);
}

KeyRule keyRule(GridColumnKind kind) {
    switch (kind) {
    case GridColumnKind::Text:
        return {};
    case GridColumnKind::UpperCase:
        return {.accepted = {}, .upperCase = true, .onePoint = false};
    case GridColumnKind::Number:
        // Number accepts the unsigned keys plus '-', and onePoint limits an entry to one decimal
        // point.
        return {.accepted = kUnsignedNumberKeys + '-', .upperCase = false, .onePoint = true};
    case GridColumnKind::UnsignedNumber:
        return {.accepted = kUnsignedNumberKeys, .upperCase = false, .onePoint = true};
    case GridColumnKind::Date:
        return {.accepted = QStringLiteral("1234567890/"), .upperCase = false, .onePoint = false};
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString storedText(GridColumnKind kind, const QString& typed, const QLocale& regional) {
    switch (kind) {
    case GridColumnKind::Number:
    case GridColumnKind::UnsignedNumber:
        if (const std::optional<double> number = readNumber(typed, regional))
            return regionalNumber(*number, regional);
        return typed;
    case GridColumnKind::Date:
        if (const QDate date = readDate(typed); date.isValid())
            return date.toString(QStringLiteral("MM/dd/yyyy"));
        return typed;
    case GridColumnKind::Text:
    case GridColumnKind::UpperCase:
        break;
    }
    return typed;
}

QDate readDate(const QString& text) {
    // Month first, day second, then a four- or two-digit year; the whole trimmed text must match.
    static const QRegularExpression form(R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})$)");
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // Two-digit years pivot at 30: "3/7/12" gives 2012, "3/7/45" gives 1945.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // QDate rejects an impossible month or day, so "13/1/2012" gives an invalid date and
    // storedText keeps the typed text.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace controls
