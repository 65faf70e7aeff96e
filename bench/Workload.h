#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace bench {

class RawEngine;

// The three searches a clerk makes of a file of patients.
struct SearchTexts {
    QString prefix;        // the first letters of a surname of middling frequency
    QString commonSurname; // the surname most patients of the file share
    QString noMatch;       // a start no surname has
};

struct ChargeLine {
    QString code;
    QString description;
    QString amount;
};

// What the operations search for and charge, read from the database once.
struct Workload {
    SearchTexts masterNames; // the master file: regular patients, visits, admissions
    SearchTexts walkInNames; // the walk-in file
    // An admission still open, and ten lines of the section's exams to charge on it.
    QString idNum;
    QString hospNum;
    QString doctor;
    QString room;
    QList<ChargeLine> lines;
    // The patient with the most results, and the result with the most
    // versions and how many it has.
    QString mostResultsHospNum;
    QString mostVersionsRequest;
    int mostVersions = 0;
    // A whole day of requests (the one before the last request's) and the
    // month that ends with it, as the status board shows them.
    QDate boardDay;

    static Workload readFrom(RawEngine& engine);
};

} // namespace bench
