#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace controls {

// The texts of one grid row kept in one string, each cell's end marked: a
// row of a long list costs two allocations instead of one per cell, so that
// a list of a hundred thousand rows stays a few tens of megabytes.
class RowTexts {
public:
    int size() const { return int(m_ends.size()); }
    // Drops the cells after COUNT, or adds empty ones up to it.
    void resize(int count);

    QString at(int col) const;
    void set(int col, const QString& text);
    // Adds a cell after the last one.
    void append(QStringView text);

private:
    qsizetype start(int col) const { return col == 0 ? 0 : qsizetype(m_ends[size_t(col - 1)]); }

    QString m_joined;
    std::vector<std::uint32_t> m_ends; // where each cell's text ends in m_joined
};

} // namespace controls
