#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace reportengine {

// A value written by a format of a definition file:
// - "" : as it stands (whole numbers without decimals, dates mm/dd/yyyy);
// - number patterns of 0 and # with an optional grouping ",", e.g. "0.00", "#,##0.00";
//   after the point 0 is a decimal always written, # one dropped when it is 0 ("0.##");
//   text before and after the pattern is kept ("P #,##0.00");
// - "regional" (two decimals) or "regional0" … "regional4": the workstation's
//   number format with its grouping;
// - date patterns of yyyy yy mmmm mmm mm m dd d hh h nn ss and AM/PM, e.g.
//   "mm/dd/yyyy", "mm/dd/yyyy hh:nn AM/PM" (mm right after an hour is minutes).
// A null value gives ""; text that is neither a number nor a date stays as it is.
QString formatValue(const QVariant& value, const QString& format);

// What a number format prints: the text around the digits, the grouping and
// the decimals (`minDecimals` always written, up to `maxDecimals` when not 0).
// A regional format prints the workstation's separators.
struct NumberPattern {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool regional = false;
};

// The number pattern of a format; none for "" and for a date format.
std::optional<NumberPattern> numberPatternOf(const QString& format);
// A number written by a pattern.
QString formatNumber(double value, const NumberPattern& pattern);
// Whether a date format prints a time of day (an hour, minutes, seconds or AM/PM).
bool formatShowsTime(const QString& format);

// A date and a time of day as written, in no time zone.
struct CalendarTime {
    QDate date;
    QTime time;
};

// A value read as a date and time: dates, date-times, and texts such as
// "2012-07-15 08:30:00", "2012-07-15T08:30:00.250", "2012-07-15",
// "07/15/2012" or "7/15/2012 8:30:00".
std::optional<CalendarTime> calendarTimeOf(const QVariant& value);
// The same as a local date and time.
std::optional<QDateTime> dateTimeOf(const QVariant& value);

} // namespace reportengine
