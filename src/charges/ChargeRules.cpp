/*
 * Computes the prices, amounts and save checks of an exam line without touching any window.
 * leadingNumber reads the numeric start of a grid cell and money rounds a value to cents as text,
 * and the two amount helpers chain them. The price functions pick one rate of an OtherRevenueInfo
 * by patient kind, room class and client. lineSaveProblem checks a line's cells through
 * checkColumnNumber before anything is saved.
 */
#include "src/charges/ChargeRules.h"

#include <QRegularExpression>

#include <cmath>

namespace charges {

// Reads an optional sign, then digits with at most one point, and converts only that prefix: "
// -12.5kg" stops at 'k' and gives -12.5, "1.2.3" stops at the second point and gives 1.2, and "+"
// or "." alone have no digits and give 0.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == '+' || t[end] == '-'))
        ++end;
    bool point = false;
    int digits = 0;
    for (; end < t.size(); ++end) {
        if (t[end].isDigit()) {
            ++digits;
        } else if (t[end] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    return t.left(end).toDouble();
}

QString money(double value) {
    // Rounded half away from zero, as amounts on a slip are.
    const double cents = std::round(value * 100.0);
    return QString::number(cents / 100.0, 'f', 2);
}

double roomClassRate(const data::OtherRevenueInfo& item, const QString& roomClass) {
    // The size check matters because contains() matches substrings, so "AB" alone would pass it.
    static const QString classes = "ABCDE";
    if (roomClass.size() != 1 || !classes.contains(roomClass))
        return 0;
    return item.rate(roomClass);
}

double inpatientPrice(const data::OtherRevenueInfo& item, const QString& roomClass,
                      bool specialAdmission) {
    // A special admission ignores the room class: a RateF of 99.999 is rounded to 100.00.
    if (specialAdmission)
        return std::round(item.RateF * 100.0) / 100.0;
    return roomClassRate(item, roomClass);
}

double outpatientPrice(const data::OtherRevenueInfo& item) {
    return item.RateA;
}

double receivablePrice(const data::OtherRevenueInfo& item, const QString& clientCode,
                       const QString& admissionNumber, const QString& roomClass) {
    // Only the pair of client VKT and a numeric admission number prices by room class; every other
    // case takes RateA.
    if (clientCode == "VKT" && isAdmissionNumber(admissionNumber))
        return roomClassRate(item, roomClass);
    return item.RateA;
}

bool isAdmissionNumber(const QString& id) {
    const QString t = id.trimmed();
    bool ok = false;
    // Only the ok flag is used: "12345" counts as an admission number, "W100" does not.
    t.toDouble(&ok);
    return ok && !t.isEmpty();
}

QString lineAmount(const QString& quantity, const QString& price) {
    // Example: quantity "2X" and price "1650" give 2 × 1650, written "3300.00".
    return money(leadingNumber(quantity) * leadingNumber(price));
}

// Example: price "1000" at 10 percent gives 1000 + 100, written "1100.00".
QString markedUpAmount(const QString& price, double percent) {
    const double p = leadingNumber(price);
    return money(p + p * percent / 100.0);
}

namespace {

// The integer digits a charge column holds (NUMERIC(12,2)).
constexpr int kColumnIntegerDigits = 10;

enum class NumberCheck { Fits, NotANumber, TooLarge, Negative };

// An unsigned or "+" decimal as the grid's cells hold them: "2", "+3",
// "1500.00", ".5". Anything else, "..5.+3" or "1e5" among them, is no number.
NumberCheck checkColumnNumber(const QString& text) {
    static const QRegularExpression form(R"(^([+-]?)(\d*)(?:\.(\d*))?$)");
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // At least one digit is needed before or after the point, so "+", "." and "-." are no numbers.
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return NumberCheck::NotANumber;
    // A minus sign counts only when the value is not zero, so "-0.00" fits while "-5" is negative.
    if (m.captured(1) == "-" && leadingNumber(text) != 0)
        return NumberCheck::Negative;
    QString integer = m.captured(2);
    // Leading zeros do not count: "000000000012" has two integer digits.
    while (integer.startsWith('0'))
        integer.remove(0, 1);
    // Eleven or more significant integer digits, such as "12345678901", are too large.
    return integer.size() > kColumnIntegerDigits ? NumberCheck::TooLarge : NumberCheck::Fits;
}

std::optional<QString> numberProblem(const QString& what, const QString& code,
                                     const QString& text) {
    const QString subject = "The " + what + " of the exam " + code;
    switch (checkColumnNumber(text)) {
    case NumberCheck::Fits:
        return std::nullopt;
    case NumberCheck::NotANumber:
        return subject + " (\"" + text.trimmed() + "\") is not a number.";
    // The text is left out of this message, since it parsed as a number.
    case NumberCheck::TooLarge:
        return subject + " is too large: it can have at most " +
               QString::number(kColumnIntegerDigits) + " digits before the decimal point.";
    case NumberCheck::Negative:
        return subject + " cannot be negative.";
    }
    return std::nullopt;
}

} // namespace

// The checks run in a fixed order and the first problem found is the only one returned.
std::optional<LineProblem> lineSaveProblem(const QString& code, const QString& quantity,
                                           const QString& amount) {
    // A zero amount, which includes an empty or unreadable amount, sends the cursor to the
    // department cell before any format is checked.
    if (leadingNumber(amount) == 0)
        return LineProblem{LineField::Department, "Enter the quantity for the exam " + code + "."};
    // A blank quantity is not checked; the amount is always checked.
    if (!quantity.trimmed().isEmpty())
        if (auto problem = numberProblem("quantity", code, quantity))
            return LineProblem{LineField::Quantity, *problem};
    if (auto problem = numberProblem("amount", code, amount))
        return LineProblem{LineField::Amount, *problem};
    return std::nullopt;
}

} // namespace charges
