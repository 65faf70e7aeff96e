#pragma once

#include <QString>

namespace server {

// How much the section's server and the report engine read before they give
// up with a clear error. Command text, report definition files and report
// formulas share the same bounds, so no text can exhaust the stack, the
// memory or the time of the program that reads it.
namespace limits {

// Characters of command text, bytes of a report definition file, characters
// of a formula. Leaves room for long result texts sent as procedure values.
inline constexpr qsizetype kMaxInputLength = 1024 * 1024;

// Levels of parentheses, function calls, CASE, NOT and signs in a statement,
// and the same in a formula (where the formulas it uses count too).
inline constexpr int kMaxNesting = 100;

// "is too long: 1048577 characters (at most 1048576)"
inline QString tooLong(qsizetype length, const char* unit) {
    return QString("is too long: %1 %2 (at most %3)").arg(length).arg(unit).arg(kMaxInputLength);
}

// "nests too deeply at character 507 (at most 100 levels)"; position is 0-based.
inline QString tooDeep(qsizetype position) {
    return QString("nests too deeply at character %1 (at most %2 levels)")
        .arg(position + 1)
        .arg(kMaxNesting);
}

} // namespace limits

} // namespace server
