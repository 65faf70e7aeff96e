#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace reports {

// How a section report is opened and handed its values.
enum class ReportOpening {
    Audit,      // OpenAuditReport: title, tables repointed, values by position as text
    ByPosition, // PrepareReport: tables logged on, values by position (dates as dates)
    ByName,     // the file opened, every table logged on to the default database,
                // values given to the parameter fields of those names
};

// Everything the range window needs to print one kind of section report.
struct SectionReport {
    ReportOpening opening = ReportOpening::ByPosition;
    QString fileName;                     // in the application folder
    bool fileTestedFirst = false;         // the missing-report message instead of opening
    QString database;                     // the tables' log-on database ("" for the default)
    QVariantList values;                  // by position
    QHash<QString, QVariant> namedValues; // upper-case names; also after a positional fill
    QString caption;                      // of the report window
    bool modal = true;
};

// What the range window knows when "View" is pressed.
struct ReportRange {
    QDate start;
    QDate end;
    QString patientType; // "I" or "O", for the logbook
    QString hospitalName;
    QString hospitalAddress;
    QString employeeCode;
    QString employeeName;
};

// A date as the reports are given one: "mm/dd/yyyy".
QString rangeDate(const QDate& date);

// The report the menu's kind prints over RANGE; nothing for a kind that has
// no report of its own.
std::optional<SectionReport> sectionReport(int kind, const ReportRange& range);

// Opens the report's file from the application folder as the current report
// (data::CurrentReport()), logs its tables on and gives it its values, as
// REPORT says. False when a file tested first is missing: the user has been
// told, and nothing is open.
bool PrepareSectionReport(const SectionReport& report);

} // namespace reports
