/*
 * Keeps one Measurement per benchmark row and prints the table as aligned text or as Markdown,
 * plus the engine plans gathered for each row. Each measurement holds up to three times (the
 * program, the raw engine, and the query alone), a goal, and the tables its plan read whole.
 * cellsOf derives the ratios, goal text and verdict that both table forms share. Rows that never
 * ran are left out of both tables, but not out of printPlans.
 */
#include "bench/ResultTable.h"

#include <QTextStream>

namespace bench {

namespace {

// Digits shrink as the value grows: 1234.5 gives "1235", 12.34 gives "12.3", 1.234 gives "1.23"
// and 0.1234 gives "0.123".
QString number(double value) {
    if (value >= 100)
        return QString::number(value, 'f', 0);
    if (value >= 10)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'f', value >= 1 ? 2 : 3);
}

QString amount(const std::optional<double>& value, const QString& unit) {
    return value ? number(*value) + " " + unit : QString("—");
}

QString goalText(const Measurement& m) {
    QStringList parts;
    // The time limit can depend on the backend, so a goal may show a limit on one backend's row
    // and not on another's.
    if (const std::optional<double> limit = m.goal.limitOn(m.backend))
        parts << "< " + number(*limit) + " " + m.unit;
    if (m.goal.maxRatio)
        parts << "≤ " + number(*m.goal.maxRatio) + "× best";
    if (m.goal.indexed)
        parts << "indexed";
    return parts.isEmpty() ? QString("—") : parts.join(", ");
}

QString verdict(const Measurement& m) {
    if (!m.error.isEmpty())
        return "ERROR: " + m.error.left(300);
    // With no goal at all the verdict is "—", even for an unmeasured row. Misses are listed only
    // against a stated goal.
    if (goalText(m) == "—")
        return "—";
    const QStringList misses = m.misses();
    return misses.isEmpty() ? QString("met") : "NOT MET: " + misses.join("; ");
}

QStringList cellsOf(const Measurement& m) {
    const auto times = [](const std::optional<double>& r) {
        return r.has_value() ? number(r.value_or(0)) + "×" : QString("—");
    };
    std::optional<double> toQuery;
    // Program/query is shown only when both times exist and the query time is above zero: program
    // 30 and query 10 give "3.00×".
    if (m.query.has_value() && m.program.has_value() && m.query.value_or(0) > 0)
        toQuery = m.program.value_or(0) / m.query.value_or(1);
    return {m.operation,
            m.backend.isEmpty() ? QString("—") : m.backend,
            m.rows >= 0 ? QString::number(m.rows) : QString("—"),
            m.requests >= 0 ? QString::number(m.requests) : QString("—"),
            amount(m.program, m.unit),
            amount(m.raw, m.unit),
            times(m.ratio()),
            amount(m.query, m.unit),
            times(toQuery),
            m.scans.isEmpty() ? (m.planChecked ? QString("index") : QString("—"))
                              : "SCAN " + m.scans.join(", "),
            goalText(m),
            verdict(m)};
}

// The twelve headings line up in order with the twelve cells that cellsOf returns.
const QStringList kHeadings{"operation",     "backend", "rows",        "requests",
                            "program",       "raw",     "program/raw", "query alone",
                            "program/query", "plan",    "goal",        "result"};

// The columns of figures, set right.
bool isFigure(qsizetype column) {
    // Columns 2 to 8, from rows through program/query, are the numeric ones.
    return column >= 2 && column <= 8;
}

} // namespace

// Any side other than Raw or Query selects the program time, and the returned reference lets a
// benchmark store into that slot.
std::optional<double>& Measurement::value(BenchmarkSide side) {
    switch (side) {
    case BenchmarkSide::Raw:
        return raw;
    case BenchmarkSide::Query:
        return query;
    case BenchmarkSide::Program:
        break;
    }
    return program;
}

std::optional<double> Measurement::ratio() const {
    if (!program || !raw || *raw <= 0)
        return std::nullopt;
    return *program / *raw;
}

// The query-alone time is preferred as the engine's best. Without it, or when it is zero, this
// falls back to the program/raw ratio.
std::optional<double> Measurement::ratioToBest() const {
    if (program && query && *query > 0)
        return *program / *query;
    return ratio();
}

QStringList Measurement::misses() const {
    QStringList out;
    if (!program) {
        out << "not measured";
        return out;
    }
    // Equal to the limit counts as a miss: program 3000 against a limit of 3000 fails.
    if (const std::optional<double> limit = goal.limitOn(backend); limit && *program >= *limit)
        out << number(*program) + " " + unit + " ≥ " + number(*limit) + " " + unit;
    if (goal.maxRatio) {
        // A ratio goal with neither a usable query nor a raw time is reported as a miss rather
        // than passed.
        if (const std::optional<double> r = ratioToBest(); !r)
            out << "no raw time to compare";
        else if (*r > *goal.maxRatio)
            out << number(*r) + "× the engine's best > " + number(*goal.maxRatio) + "×";
    }
    if (goal.indexed && !scans.isEmpty())
        out << "reads " + scans.join(", ") + " whole";
    return out;
}

Measurement& ResultTable::add(const QString& backend, const QString& operation, const Goal& goal,
                              const QString& unit) {
    auto m = std::make_unique<Measurement>();
    m->backend = backend;
    m->operation = operation;
    m->goal = goal;
    m->unit = unit;
    // Each measurement lives behind its own unique_ptr, so the reference returned here stays valid
    // after later additions grow the vector.
    m_rows.push_back(std::move(m));
    return *m_rows.back();
}

void ResultTable::print(QTextStream& out) const {
    QList<QStringList> lines{kHeadings};
    for (const auto& m : m_rows)
        if (m->ran())
            lines << cellsOf(*m);
    QList<qsizetype> widths(kHeadings.size(), 0);
    for (const QStringList& line : lines)
        for (qsizetype c = 0; c + 1 < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    for (const QStringList& line : lines) {
        QStringList padded;
        for (qsizetype c = 0; c < line.size(); ++c) {
            const bool numeric = isFigure(c);
            // Figure columns are right-justified and text columns left-justified. The last cell
            // stands as it is, so lines carry no trailing spaces.
            padded << (c + 1 == line.size() ? line[c]
                       : numeric            ? line[c].rightJustified(widths[c])
                                            : line[c].leftJustified(widths[c]));
        }
        out << padded.join("  ") << '\n';
    }
}

void ResultTable::writeMarkdown(QTextStream& out) const {
    out << "| " << kHeadings.join(" | ") << " |\n|";
    for (qsizetype c = 0; c < kHeadings.size(); ++c)
        out << (isFigure(c) ? "---:|" : "---|");
    out << '\n';
    for (const auto& m : m_rows) {
        if (!m->ran())
            continue;
        QStringList cells = cellsOf(*m);
        for (QString& cell : cells)
            cell.replace('|', "\\|");
        out << "| " << cells.join(" | ") << " |\n";
    }
}

void ResultTable::printPlans(QTextStream& out) const {
    for (const auto& m : m_rows) {
        // Plans are printed for every measurement that gathered some, whether or not it ran.
        if (m->plans.isEmpty())
            continue;
        out << "== " << m->backend << ": " << m->operation << '\n';
        for (const QString& plan : m->plans)
            out << plan << '\n';
    }
}

bool ResultTable::hasErrors() const {
    // One recorded error in any row, shown or not, makes the whole table report errors.
    return std::any_of(m_rows.cbegin(), m_rows.cend(),
                       [](const auto& m) { return !m->error.isEmpty(); });
}

} // namespace bench
