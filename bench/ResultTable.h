#pragma once

#include "bench/Goal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTextStream;

namespace bench {

// Program: through the program. Raw: the statements the engine received from
// it, on the raw engine. Query: of those, the reads alone, without the
// transaction around them (the engine's best for a read).
enum class BenchmarkSide { Program, Raw, Query };

// One line of the table: an operation on one backend.
struct Measurement {
    QString operation;
    QString backend; // empty where the operation does not read a database
    QString unit = "ms";
    Goal goal;

    std::optional<double> program; // through the program
    std::optional<double> raw;     // the same statements on the raw engine
    std::optional<double> query;   // the reads alone, without the transaction around them
    int rows = -1;                 // the rows the window receives
    int requests = -1;             // the requests the engine received
    bool planChecked = false;
    QStringList scans;      // big tables a statement reads whole
    QStringList statements; // as the engine received them
    QStringList plans;      // each statement's plan
    QString error;

    std::optional<double>& value(BenchmarkSide side);

    // The program over the raw engine on the same statements: what the
    // program adds.
    std::optional<double> ratio() const;
    // The program over the engine's best: the reads alone where they were
    // measured, else the same statements. The goals' ratio.
    std::optional<double> ratioToBest() const;
    // Each part of the goal that is missed, said with the numbers.
    QStringList misses() const;
    bool met() const { return error.isEmpty() && program && misses().isEmpty(); }
    // Whether a benchmark of the line ran (the filter may leave it out).
    bool ran() const { return program || raw || query || !error.isEmpty(); }
};

// The measurements of a run, in the order they were added.
class ResultTable {
public:
    Measurement& add(const QString& backend, const QString& operation, const Goal& goal,
                     const QString& unit = "ms");

    void print(QTextStream& out) const;
    void writeMarkdown(QTextStream& out) const;
    // The statements each operation sent and their plans.
    void printPlans(QTextStream& out) const;
    bool hasErrors() const;

private:
    std::vector<std::unique_ptr<Measurement>> m_rows;
};

} // namespace bench
