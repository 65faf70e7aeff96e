#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace server {

// Whether a number may group the digits before its decimal point in threes
// with commas ("1,500.00"), as the charge slip's cells show money.
enum class DigitGrouping { None, Thousands };

// The one reading of a number a procedure takes, the same on every backend:
// an optional sign, digits and an optional decimal point ("12", "-3.50",
// "+.5", "7."), blanks around it ignored. Nothing else is a number: no
// exponent, no "nan" or "inf", no hexadecimal, no digits of other scripts,
// and nothing longer than kLongestDecimal characters. nullopt when TEXT is no
// such number (an empty text is none either).
std::optional<double> parseDecimal(QStringView text, DigitGrouping grouping = DigitGrouping::None);

inline constexpr int kLongestDecimal = 32;

// How a number is written, for the messages that refuse one.
inline constexpr const char* kDecimalForm =
    "a number is written with digits, an optional sign and an optional decimal point";

} // namespace server
