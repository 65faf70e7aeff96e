/*
 * Parses the trimmed text as a double. " 3 " gives 3, "abc" gives 0, "2.5" and "40000" give
 * nullopt, and infinity or NaN counts as no number, so it gives 0.
 */
#include "src/films/FilmCount.h"

#include <cmath>

namespace films {

std::optional<int> filmCount(const QString& typed) {
    bool numeric = false;
    const double value = typed.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value))
        return 0;
    if (value != std::floor(value) || value < 0 || value > kMostFilms)
        return std::nullopt;
    return int(value);
}

QString countText(int count) {
    // -1 gives "-1", while 2 gives " 2".
    return count < 0 ? QString::number(count) : " " + QString::number(count);
}

} // namespace films
