#pragma once

#include "bench/scale/ScaleRandom.h"

#include <string>
#include <string_view>
#include <vector>

namespace scale {

// Synthetic names, made of syllables; no real person is meant. Written in
// capitals, as the hospital system stores names.
//
// Surnames are ranked: the patients' surnames follow a Zipf law over the
// ranks, steep enough that the most common one is borne by 2 % of the
// patients, with a long tail of rare ones, as a hospital's master file has
// it; so a search by name meets its worst case. The list and its ranks do
// not depend on the seed: the most common surname is always the same.
class ScaleNames {
public:
    static const ScaleNames& instance();

    // The share of the patients the most common surname is given to.
    static constexpr double kCommonShare = 0.02;
    // A text no generated name begins with: a search that finds nobody.
    static constexpr std::string_view kNoSuchName = "QX";

    qsizetype surnameCount() const { return qsizetype(m_surnames.size()); }
    const std::string& surname(qsizetype rank) const { return m_surnames[std::size_t(rank)]; }
    // The rank whose share of the patients covers the fraction U in [0, 1).
    qsizetype surnameRankAt(double u) const;
    // The share of the patients a rank is given to.
    double surnameShare(qsizetype rank) const;
    qsizetype surnameRank(ScaleRandom& random) const { return surnameRankAt(random.unit()); }

    qsizetype givenNameCount(bool female) const {
        return qsizetype((female ? m_female : m_male).size());
    }
    const std::string& givenName(bool female, qsizetype i) const {
        return (female ? m_female : m_male)[std::size_t(i)];
    }

private:
    ScaleNames();

    std::vector<std::string> m_surnames;
    std::vector<double> m_cumulative; // share of the ranks up to and including each
    std::vector<std::string> m_female;
    std::vector<std::string> m_male;
};

} // namespace scale
