#pragma once

#include "src/data/SharedComponents.h"

#include <QString>

#include <optional>

namespace charges {

// The rules of a charge entry that do not depend on a window: prices,
// amounts, the number formats and the key filters of the exam-line grid.

// The leading number of a text, as the grid reads its cells: "2X" counts 2,
// an empty text or one without a leading number 0.
double leadingNumber(const QString& text);

// A number written with two decimals and no grouping: 1650 -> "1650.00".
QString money(double value);

// The rate of room class "A" to "E"; any other class selects no rate (0).
double roomClassRate(const data::OtherRevenueInfo& item, const QString& roomClass);

// Inpatients: by room class, or RateF (to the cent) for a special admission.
double inpatientPrice(const data::OtherRevenueInfo& item, const QString& roomClass,
                      bool specialAdmission);
// Outpatients and paid requests: RateA.
double outpatientPrice(const data::OtherRevenueInfo& item);
// Receivables: by room class only at the client "VKT" for an admission
// number; RateA otherwise.
double receivablePrice(const data::OtherRevenueInfo& item, const QString& clientCode,
                       const QString& admissionNumber, const QString& roomClass);

// An admission number is numeric; outpatient and walk-in ids are not.
bool isAdmissionNumber(const QString& id);

// Quantity x price, and a price with a holiday markup in percent (the
// quantity does not enter the markup).
QString lineAmount(const QString& quantity, const QString& price);
QString markedUpAmount(const QString& price, double percent);

// Why a filled exam line cannot be saved, found before anything is written
// or a slip number is drawn. A line whose amount counts 0 asks for its
// quantity; a quantity (when given) and an amount must be numbers that the
// charge columns can hold (at most ten digits before the point), and an
// amount cannot be negative: taking a charge back is a cancellation.
enum class LineField { Department, Quantity, Amount };
struct LineProblem {
    LineField field; // the cell the cursor goes to
    QString message;
};
std::optional<LineProblem> lineSaveProblem(const QString& code, const QString& quantity,
                                           const QString& amount);

} // namespace charges
