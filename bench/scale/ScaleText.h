#pragma once

#include <QtGlobal>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace scale {

// A short text put together in place for one row's value (a number with its
// prefix, an amount, a date, a full name), without a heap allocation per row.
class ScaleText {
public:
    ScaleText() = default;
    explicit ScaleText(std::string_view text) { *this << text; }

    ScaleText& operator<<(std::string_view text) {
        reserve(text.size());
        std::memcpy(m_data + m_size, text.data(), text.size());
        m_size += text.size();
        return *this;
    }
    ScaleText& operator<<(char c) {
        reserve(1);
        m_data[m_size++] = c;
        return *this;
    }
    ScaleText& operator<<(qint64 n) { return padded(n, 0); }
    ScaleText& operator<<(int n) { return padded(n, 0); }

    // N in decimal, with leading zeros up to WIDTH digits.
    ScaleText& padded(qint64 n, int width) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        for (qsizetype i = end - digits; i < width; ++i)
            *this << '0';
        return *this << std::string_view(digits, std::size_t(end - digits));
    }

    // An amount of money given in cents, as "1234.50".
    ScaleText& money(qint64 cents) {
        if (cents < 0) {
            *this << '-';
            cents = -cents;
        }
        return (*this << cents / 100 << '.').padded(cents % 100, 2);
    }

    std::string_view view() const { return {m_data, m_size}; }
    operator std::string_view() const { return view(); }
    bool empty() const { return m_size == 0; }

private:
    void reserve(std::size_t more) {
        if (m_size + more > sizeof m_data)
            throw std::length_error("A generated value is longer than its buffer.");
    }

    char m_data[200];
    std::size_t m_size = 0;
};

} // namespace scale
