/*
 * Holds the fixed caption lists for the assessment categories and density options, and converts a
 * reading's choices to and from their stored codes; biradCode and categoryOfBirad undo each other
 * over categories 0 to 6.
 */
#include "src/results/Categories.h"

namespace results {

const QStringList& categoryCaptions() {
    static const QStringList captions{
        "Category 0 - Assessment incomplete",
        "Category 1 - Negative.",
        "Category 2 - Benign finding",
        "Category 3 - Probably benign finding",
        "Category 4 - Suspicious abnormality.",
        "Category 5 - Highly suspicious of malignancy; appropriate action should be taken.",
        "Category 6 - Known biopsy-proven malignancy, treatment pending."};
    return captions;
}

const QStringList& densityCaptions() {
    static const QStringList captions{
        "The breast is entirely fat.",
        "There are scattered fibrograndular densities that could obscure a lesion on "
        "mammography.",
        "The breast is heterogeneously dense. This may lower the sensitivity of the mammography.",
        "The breast is extremely dense with lowers the sensitivity of the mammography."};
    return captions;
}

// Category 3 gives "B4"; there is no range check, so -1 gives "B0".
QString biradCode(int category) {
    return "B" + QString::number(category + 1);
}

// A linear scan comparing exact text, so "b1", " B1" and "B8" all give -1.
int categoryOfBirad(const QString& code) {
    for (int category = 0; category < kCategories; ++category)
        if (code == biradCode(category))
            return category;
    return -1;
}

QString findingsCode(const std::array<bool, kCategories>& ticked, bool included) {
    QString code;
    // When not included the code is "" whatever is ticked.
    if (!included)
        return code;
    // With categories 1 and 4 ticked the code is "14".
    for (int category = 0; category < kCategories; ++category)
        if (ticked[std::size_t(category)])
            code += QString::number(category);
    return code;
}

QString densityCode(int option, bool included) {
    // Option 0 (none) or 5 gives "", as does any option when the density is not included.
    return included && option >= 1 && option <= kDensityOptions ? QString::number(option)
                                                                : QString();
}

} // namespace results
