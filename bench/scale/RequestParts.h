#pragma once

#include "bench/scale/RequestPlan.h"
#include "bench/scale/ScaleCatalogue.h"

#include <vector>

// What the writers of the request family share.

namespace scale {

inline constexpr std::string_view kSection = "MM";
inline constexpr std::string_view kDoctorsFee = "MD"; // the department of a doctor's fee
inline constexpr std::string_view kOne = "1.00";      // the quantity of every line

// Draws by weight from COUNT items.
class WeightedPick {
public:
    template <typename Weight> WeightedPick(qsizetype count, Weight weight) {
        qint64 sum = 0;
        for (qsizetype i = 0; i < count; ++i)
            m_cumulative.push_back(sum += weight(i));
    }
    qsizetype operator()(ScaleRandom& random) const;

private:
    std::vector<qint64> m_cumulative;
};

// Who an order is for, as the rows about it name them.
struct PayerRows {
    PayerRows(const ScaleContext& context, ScaleRandom& random, const Order& order);

    ScaleText idNum;   // admission, visit, walk-in or "T" + number + "C"
    ScaleText hospNum; // the walk-in number for a walk-in
    std::string_view room = "OPD";
    std::string_view station;
    const Person* person = nullptr;
    std::string_view doctor; // empty: none
    const Person* doctorPerson = nullptr;
    int rate = 0; // RateA..RateG
    bool admitted = false;
    bool walkIn = false;
    qint64 holder = 0; // index of the patient or walk-in

    qint64 price(qint16 item) const { return rateCents(exams()[std::size_t(item)], rate); }
};

} // namespace scale
