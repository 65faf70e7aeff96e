/*
 * Builds the fixed lists of syllable surnames and given names once per process, along with the
 * cumulative Zipf shares that turn a uniform draw into a surname rank. The constructor draws only
 * from its own fixed stream, so the lists, their order and every rank's share are the same
 * whatever the data's seed. Callers then pick ranks with their own stream through surnameRankAt.
 */
#include "bench/scale/ScaleNames.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_set>

namespace scale {

namespace {

constexpr std::string_view kHeads[] = {"AB", "AL", "AM", "BA", "BE", "BU", "CA", "CO", "DA", "DI",
                                       "DU", "EN", "ES", "GA", "GO", "HI", "IB", "IL", "LA", "LO",
                                       "MA", "ME", "MO", "NA", "NO", "OC", "PA", "PE", "PI", "RA",
                                       "RE", "RO", "SA", "SO", "TA", "TI", "TO", "VA", "VI", "YA"};
constexpr std::string_view kMiddles[] = {"BAL", "CAR", "DEL", "GAN", "LAN", "LIM", "MAN",
                                         "NAR", "PAR", "RIL", "SAN", "TAN", "VER", "ZAL",
                                         "BI",  "DO",  "GU",  "LI",  "MI",  "NA",  "RI",
                                         "SO",  "TU",  "LA",  "CU",  "BO",  "NI",  "RA"};
constexpr std::string_view kTails[] = {"NO",  "NA",  "TO",  "DA",  "RO",  "GA",  "LES", "NES",
                                       "DOS", "TOS", "RES", "LAN", "SON", "RIN", "DEZ", "NEZ",
                                       "BAS", "COS", "LIO", "RIA", "YAN", "TAL", "MOS", "GON",
                                       "DAL", "LAR", "ZON", "QUE", "LO",  "SA"};

constexpr std::string_view kGivenHeads[] = {"A",  "BE", "CA", "DA", "E",  "FE", "GI",  "HE",
                                            "I",  "JA", "KA", "LE", "MA", "NI", "O",   "PA",
                                            "RO", "SE", "TE", "VI", "YA", "ZE", "CRI", "MAR"};
constexpr std::string_view kGivenMiddles[] = {"LI", "RO", "NA", "SE",  "MI",  "LU",
                                              "DA", "VE", "NI", "LEN", "MAY", "ROS"};
constexpr std::string_view kFemaleTails[] = {"NA",  "LYN",  "RA",  "SA",   "LIE", "ETH",
                                             "INA", "ELLE", "ITA", "ISSE", "CIA", "MAE"};
constexpr std::string_view kMaleTails[] = {"O",   "EL",   "AN",  "IS", "ON",
                                           "UEL", "ANDO", "ITO", "ER", "IUS"};

// The fixed stream the name lists are shuffled with, whatever the data's seed.
constexpr quint64 kNamesSeed = 0x5CA1E;

bool isVowel(char c) {
    return std::string_view("AEIOU").find(c) != std::string_view::npos;
}

template <typename List> void shuffle(List& list, ScaleRandom& random) {
    // This is a Fisher–Yates shuffle: each position, going from the end, swaps with one at or
    // before it, so the order depends only on the stream.
    for (qsizetype i = qsizetype(list.size()) - 1; i > 0; --i)
        std::swap(list[std::size_t(i)], list[std::size_t(random.below(i + 1))]);
}

// Given names whose syllables join without two vowels meeting.
std::vector<std::string> givenNames(std::span<const std::string_view> tails, ScaleRandom& random) {
    // Joints of two vowels are dropped: head A with middle LI is kept, while middle NA before tail
    // INA is not.
    std::vector<std::string> names;
    for (std::string_view head : kGivenHeads)
        for (std::string_view middle : kGivenMiddles)
            for (std::string_view tail : tails)
                if (!(isVowel(head.back()) && isVowel(middle.front())) &&
                    !(isVowel(middle.back()) && isVowel(tail.front())))
                    names.push_back(std::string(head) + std::string(middle) + std::string(tail));
    shuffle(names, random);
    return names;
}

// The sum over the ranks of 1/(r+1)^s.
double harmonic(qsizetype ranks, double s) {
    double sum = 0;
    for (qsizetype r = ranks; r >= 1; --r) // smallest terms first, for accuracy
        sum += std::pow(double(r), -s);
    return sum;
}

} // namespace

const ScaleNames& ScaleNames::instance() {
    // A function-local static is built on first use, and C++ runs that construction once even
    // across threads.
    static const ScaleNames names;
    return names;
}

ScaleNames::ScaleNames() {
    ScaleRandom random(kNamesSeed, "names");

    // The short names take the top ranks, as the most common surnames are.
    std::vector<std::string> shortNames;
    std::vector<std::string> longNames;
    // Every name passes through this set first, so no surname appears twice and no long name
    // repeats a short one.
    std::unordered_set<std::string> seen;
    for (std::string_view head : kHeads)
        for (std::string_view tail : kTails)
            if (seen.insert(std::string(head) + std::string(tail)).second)
                shortNames.push_back(std::string(head) + std::string(tail));
    for (std::string_view head : kHeads)
        for (std::string_view middle : kMiddles)
            for (std::string_view tail : kTails) {
                std::string name = std::string(head) + std::string(middle) + std::string(tail);
                if (seen.insert(name).second)
                    longNames.push_back(std::move(name));
            }
    // The two groups are shuffled apart and then joined, so every short name ranks before every
    // long one while the order inside each group is drawn.
    shuffle(shortNames, random);
    shuffle(longNames, random);
    m_surnames = std::move(shortNames);
    m_surnames.insert(m_surnames.end(), longNames.begin(), longNames.end());
    // Some names carry a blank or an apostrophe, which every command must
    // pass unharmed; never the most common one.
    for (std::size_t r = 1; r < m_surnames.size(); ++r) {
        // Rank 0 stays untouched. Ranks 3, 32 and 61 take the DE LOS prefix, and ranks 7, 38 and
        // 69 take D'; where both rules hold, DE LOS wins.
        if (r % 29 == 3)
            m_surnames[r] = "DE LOS " + m_surnames[r];
        else if (r % 31 == 7)
            m_surnames[r] = "D'" + m_surnames[r];
    }

    // The Zipf exponent that gives the first rank its share, by bisection.
    const qsizetype ranks = qsizetype(m_surnames.size());
    // The first rank's share is 1 / harmonic(ranks, s), which grows with s. A share below
    // kCommonShare means s is too small, so low rises; otherwise high falls. Sixty halvings narrow
    // the interval of 1.9 to about 1.9 / 2^60.
    double low = 0.1;
    double high = 2.0;
    for (int step = 0; step < 60; ++step) {
        const double s = (low + high) / 2;
        (1.0 / harmonic(ranks, s) < kCommonShare ? low : high) = s;
    }
    const double exponent = (low + high) / 2;
    const double total = harmonic(ranks, exponent);
    m_cumulative.reserve(std::size_t(ranks));
    double sum = 0;
    // Entry r - 1 holds the share of ranks 0 to r - 1, the running sum of the normalised terms.
    for (qsizetype r = 1; r <= ranks; ++r) {
        sum += std::pow(double(r), -exponent) / total;
        m_cumulative.push_back(sum);
    }
    // This entry is set to exactly 1.0 so that rounding leaves no gap below 1, and any u in [0, 1)
    // finds a rank.
    m_cumulative.back() = 1.0;

    // These are drawn after the surnames from the same stream, so the order of these calls fixes
    // the given names.
    m_female = givenNames(kFemaleTails, random);
    m_male = givenNames(kMaleTails, random);
}

qsizetype ScaleNames::surnameRankAt(double u) const {
    // upper_bound finds the first cumulative share above u. Example: with shares 0.02 and 0.03, u
    // = 0.015 gives rank 0 and u = 0.02 gives rank 1. The min keeps any u at or above 1 on the
    // last rank.
    const auto found = std::upper_bound(m_cumulative.cbegin(), m_cumulative.cend(), u);
    return std::min(qsizetype(found - m_cumulative.cbegin()), surnameCount() - 1);
}

double ScaleNames::surnameShare(qsizetype rank) const {
    // A rank's share is the gap between neighbouring cumulative shares; rank 0's share is its own
    // entry.
    const double before = rank == 0 ? 0.0 : m_cumulative[std::size_t(rank - 1)];
    return m_cumulative[std::size_t(rank)] - before;
}

} // namespace scale
