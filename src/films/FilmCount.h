#pragma once

#include <QString>

#include <optional>

namespace films {

// The most films of one size a request can record: the count is stored as a
// 16-bit whole number.
constexpr int kMostFilms = 32767;

// The film count typed in the list. Text that is no number counts as 0, as
// the section has always saved it; a number that is not a whole number from 0
// to kMostFilms has no count (nullopt) and is refused, never wrapped round.
std::optional<int> filmCount(const QString& typed);

// A count as the films-used procedure takes it: a number that is not
// negative is preceded by one blank (" 0", " 2").
QString countText(int count);

} // namespace films
