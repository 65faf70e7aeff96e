#pragma once

#include "bench/scale/ScaleRandom.h"
#include "bench/scale/ScaleText.h"

#include <QDate>

#include <vector>

namespace scale {

// The time of the data: seconds counted from midnight of its first day. The
// data covers whole years up to today and stands at eight in the morning of
// today: the day's first visits, requests and waiting work are there, and
// nothing lies later, so a screen opened on the day sees its worst case.
class ScaleClock {
public:
    static constexpr qint64 kDay = 86400;
    static constexpr qint64 kHour = 3600;
    static constexpr qint64 kMinute = 60;

    ScaleClock(const QDate& today, int years);

    const QDate& today() const { return m_today; }
    const QDate& firstDay() const { return m_firstDay; }
    // Days from the first day to today, today included.
    int days() const { return m_days; }
    int todayIndex() const { return m_days - 1; }
    qint64 now() const { return todayIndex() * kDay + 8 * kHour; }
    int dayOf(qint64 t) const { return int(t / kDay); }

    // A moment of DAY when the section works: office hours on earlier days,
    // the early morning on today (before now()).
    qint64 officeTime(ScaleRandom& random, int day) const;

    // A moment some LEAST to MOST seconds after T, in office hours (the next
    // morning when it would fall outside them), and before now.
    qint64 laterAtOffice(ScaleRandom& random, qint64 t, qint64 least, qint64 most) const;

    // COUNT moments spread evenly over the days, each at office hours, in
    // time order: what is numbered as it happens keeps its numbers in the
    // order of its dates. Today has its share, and at least a few.
    std::vector<qint64> spread(ScaleRandom& random, qint64 count) const;

    // "yyyy-MM-dd hh:mm:ss" of a moment of the data, as both backends store it.
    ScaleText stamp(qint64 t) const;
    // The same, or an empty text for a moment that has not happened (-1).
    ScaleText stampIf(qint64 t) const { return t < 0 ? ScaleText() : stamp(t); }
    // The same of midnight of a calendar day, for dates before the data's span.
    static ScaleText dateStamp(const QDate& day);

private:
    QDate m_today;
    QDate m_firstDay;
    int m_days;
};

} // namespace scale
