/*
 * Keeps the data's time as seconds from midnight of its first day, where t / kDay is a day index
 * and the last index is today. officeTime and spread draw moments in working hours, laterAtOffice
 * steps forward within them, and stamp formats a moment as text.
 */
#include "bench/scale/ScaleClock.h"

#include <algorithm>

namespace scale {

namespace {

void appendDate(ScaleText& text, const QDate& day) {
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    text.padded(year, 4) << '-';
    text.padded(month, 2) << '-';
    text.padded(dayOfMonth, 2);
}

} // namespace

ScaleClock::ScaleClock(const QDate& today, int years)
    : m_today(today)
    , m_firstDay(today.addYears(-years))
    , m_days(int(m_firstDay.daysTo(today)) + 1) {}

qint64 ScaleClock::officeTime(ScaleRandom& random, int day) const {
    // A day at or past today is drawn as today, from 06:00 to 07:59:59, so it stays before now()
    // at 08:00.
    if (day >= todayIndex())
        return todayIndex() * kDay + 6 * kHour + random.below(2 * kHour);
    return day * kDay + 7 * kHour + random.below(12 * kHour);
}

qint64 ScaleClock::laterAtOffice(ScaleRandom& random, qint64 t, qint64 least, qint64 most) const {
    qint64 later = t + random.between(least, most);
    const qint64 hour = later % kDay / kHour;
    // Example: 17:00 plus three hours gives hour 20, so the moment moves to 07:00 of the next day
    // plus up to two hours.
    if (hour < 7 || hour >= 19) {
        const qint64 morning = (later / kDay + (hour >= 19 ? 1 : 0)) * kDay + 7 * kHour;
        later = morning + random.below(2 * kHour);
    }
    return std::max(std::min(later, now() - 1), t + 1);
}

std::vector<qint64> ScaleClock::spread(ScaleRandom& random, qint64 count) const {
    // Today has its day's share, and a few even when the data is small.
    const qint64 today = std::min(count, std::max(count / m_days, std::min<qint64>(count / 10, 5)));
    const qint64 before = count - today;
    std::vector<qint64> times;
    times.reserve(std::size_t(count));
    for (qint64 k = 0; k < before; ++k)
        times.push_back(officeTime(random, int(k * todayIndex() / before)));
    for (qint64 k = 0; k < today; ++k)
        times.push_back(officeTime(random, todayIndex()));
    std::sort(times.begin(), times.end());
    return times;
}

ScaleText ScaleClock::stamp(qint64 t) const {
    ScaleText text;
    appendDate(text, m_firstDay.addDays(t / kDay));
    const qint64 seconds = t % kDay;
    text << ' ';
    text.padded(seconds / kHour, 2) << ':';
    text.padded(seconds / kMinute % 60, 2) << ':';
    text.padded(seconds % 60, 2);
    return text;
}

ScaleText ScaleClock::dateStamp(const QDate& day) {
    ScaleText text;
    appendDate(text, day);
    text << " 00:00:00";
    return text;
}

} // namespace scale
