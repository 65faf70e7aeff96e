#include "server/Backoff.h"

#include <QRandomGenerator>

#include <algorithm>
#include <thread>

namespace server {

namespace {

using std::chrono::microseconds;

// The first ceiling is short, as a collision between two clerks is, and the
// ceiling stops growing where a longer pause would only waste the user's time.
constexpr microseconds kFirstCeiling{2000};
constexpr microseconds kLongestCeiling{250000};

} // namespace

Backoff::Backoff(std::chrono::milliseconds patience)
    : m_deadline(std::chrono::steady_clock::now() + patience) {}

bool Backoff::pause() {
    const auto left =
        std::chrono::duration_cast<microseconds>(m_deadline - std::chrono::steady_clock::now());
    if (left <= microseconds::zero())
        return false;
    const microseconds ceiling =
        std::min(kLongestCeiling, kFirstCeiling * (1 << std::min(m_pauses, 16)));
    // Half the ceiling for sure, the other half at random: every pause lets
    // the other side finish, and no two pauses are alike.
    const qint64 half = ceiling.count() / 2;
    const microseconds wait{half + QRandomGenerator::global()->bounded(half + 1)};
    std::this_thread::sleep_for(std::min(wait, left));
    ++m_pauses;
    return true;
}

} // namespace server
