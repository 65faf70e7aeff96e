/*
 * Keeps a row's cell texts in one joined string plus cumulative end offsets. A cell runs from the
 * previous cell's end to its own, so changing one cell's length shifts every end after it.
 */
#include "src/controls/RowTexts.h"

namespace controls {

void RowTexts::resize(int count) {
    if (count < size()) {
        m_joined.truncate(start(count));
        m_ends.resize(size_t(count));
    } else {
        m_ends.resize(size_t(count), std::uint32_t(m_joined.size()));
    }
}

QString RowTexts::at(int col) const {
    const qsizetype from = start(col);
    return m_joined.mid(from, qsizetype(m_ends[size_t(col)]) - from);
}

void RowTexts::set(int col, const QString& text) {
    const qsizetype from = start(col);
    const qsizetype oldLength = qsizetype(m_ends[size_t(col)]) - from;
    m_joined.replace(from, oldLength, text);
    // For example, with ends {3,5}, setting cell 0 from "abc" to "a" gives a shift of -2, and the
    // ends become {1,3}.
    const qsizetype shift = text.size() - oldLength;
    for (size_t c = size_t(col); c < m_ends.size(); ++c)
        m_ends[c] = std::uint32_t(qsizetype(m_ends[c]) + shift);
}

void RowTexts::append(QStringView text) {
    m_joined += text;
    m_ends.push_back(std::uint32_t(m_joined.size()));
}

} // namespace controls
