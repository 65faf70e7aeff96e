#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace results {

// The assessment categories of a reading, 0 to 6, and the breast density
// options, 1 to 4.
inline constexpr int kCategories = 7;
inline constexpr int kDensityOptions = 4;

const QStringList& categoryCaptions(); // by category
const QStringList& densityCaptions();  // options 1 to 4 at 0 to 3

// The stored assessment code of a category: "B" and the category plus one
// ("B1" is category 0).
QString biradCode(int category);
// The category of a stored code; -1 for any other text.
int categoryOfBirad(const QString& code);

// The findings code of a revision: the ticked categories, one digit each in
// ascending order; "" when the findings are not included.
QString findingsCode(const std::array<bool, kCategories>& ticked, bool included);
// The density code of a revision: the selected option's digit; "" when the
// density is not included or no option is selected (0).
QString densityCode(int option, bool included);

} // namespace results
