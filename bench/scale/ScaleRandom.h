#pragma once

#include <QtGlobal>

#include <iterator>
#include <string_view>

namespace scale {

// A deterministic random sequence (xoshiro256**, seeded through splitmix64):
// the same seed gives the same numbers on every platform and compiler, so a
// seed names one data set for good. Each family of tables draws from a
// stream of its own, named after it, so that a family added later leaves
// the rows of the others as they were.
class ScaleRandom {
public:
    ScaleRandom(quint64 seed, std::string_view stream) {
        quint64 mixed = seed;
        for (const char c : stream) // FNV-1a of the stream's name
            mixed = (mixed ^ quint8(c)) * 0x100000001B3ull;
        for (quint64& word : m_state)
            word = splitMix(mixed);
    }

    quint64 next() {
        const quint64 result = rotate(m_state[1] * 5, 7) * 9;
        const quint64 t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotate(m_state[3], 45);
        return result;
    }

    // A whole number in [0, n); n is far below 2^64, so the remainder's
    // bias does not show.
    qint64 below(qint64 n) { return qint64(next() % quint64(n)); }
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    bool perMille(int p) { return below(1000) < p; }
    // One element of a list (an array or a span).
    template <typename List> const auto& pick(const List& list) {
        return list[std::size_t(below(qint64(std::size(list))))];
    }
    // A number in [0, 1) with the 53 bits a double holds.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

private:
    static quint64 rotate(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    static quint64 splitMix(quint64& state) {
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    quint64 m_state[4];
};

} // namespace scale
