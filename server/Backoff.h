#pragma once

#include <chrono>

namespace server {

// The pauses between attempts at something another workstation holds up
// (a counter it changed meanwhile, a database file it has locked). Each pause
// is drawn at random up to a ceiling that doubles with every attempt, so two
// workstations that collided once are unlikely to collide again; the attempts
// end when the patience is used up, so the user hears of it in bounded time.
class Backoff {
public:
    explicit Backoff(std::chrono::milliseconds patience);

    // Waits before the next attempt; false, without waiting, once the
    // patience is used up.
    bool pause();

    int pauses() const { return m_pauses; }

private:
    std::chrono::steady_clock::time_point m_deadline;
    int m_pauses = 0;
};

} // namespace server
