#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace scale {

// What a fill is asked for. The same options give the same data, row for row.
struct ScaleOptions {
    qint64 patients = 1'000'000;
    int years = 5;
    quint64 seed = 1;
    QDate today = QDate::currentDate(); // the data's last day

    static constexpr qint64 kFewestPatients = 100;
    static constexpr qint64 kMostPatients = 50'000'000;
    static constexpr int kMostYears = 30;

    // What is wrong with the options, or an empty text.
    QString fault() const;
};

// The sizes that follow from the number of patients: a hospital of middling
// size has, for a million patients in its master file, 150 000 admissions,
// 150 000 outpatient visits and two million request lines of the section
// over five years.
struct ScaleSizes {
    explicit ScaleSizes(qint64 patients)
        : patients(patients)
        , admissions(patients * 15 / 100)
        , visits(patients * 15 / 100)
        , walkIns(patients * 5 / 100)
        , requests(patients * 2) {}

    qint64 patients;
    qint64 admissions;
    qint64 visits;
    qint64 walkIns;
    qint64 requests; // request lines of the section
};

} // namespace scale
