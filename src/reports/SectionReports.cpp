/*
 * Maps a report kind number to how its report file is opened and what values it gets, for a date
 * range and the acting user. sectionReport builds a SectionReport for kinds 1, 2, 5 and 11 to 15,
 * and returns nothing for any other kind. PrepareSectionReport opens the file by the chosen
 * method, applies the named values and releases the report if any step throws.
 */
#include "src/reports/SectionReports.h"

#include "src/data/ReportPrinting.h"

#include <QLocale>

namespace reports {

namespace {

// The section code that some positional values and the audit report carry.
const char* const kSection = "MM";
const char* const kCensusTitle = "Mammogram Section Patient Census";
const char* const kAuditTitle = "Mammogram Audit Report";

// Every report prints who printed it, whatever its positional values say:
// a report without the field leaves it alone.
QHash<QString, QVariant> printedBy(const ReportRange& r) {
    return {{"PRINTEDBY", r.employeeName}};
}

// The values are positional, so their order must match the report's. Such reports are checked for
// their file first and shown modally.
SectionReport byPosition(const QString& file, const QString& database, QVariantList values,
                         const QString& caption, const ReportRange& r) {
    SectionReport report;
    report.opening = ReportOpening::ByPosition;
    report.fileName = file;
    report.fileTestedFirst = true;
    report.database = database;
    report.values = std::move(values);
    report.namedValues = printedBy(r);
    report.caption = caption;
    report.modal = true;
    return report;
}

// Six positional values: two empty strings, the title, the section and the range.
SectionReport audit(const ReportRange& r) {
    SectionReport report;
    report.opening = ReportOpening::Audit;
    report.fileName = "Mammo_Audit.rpt";
    report.database = "Radiology";
    report.values = {QString(), QString(),          kAuditTitle,
                     kSection,  rangeDate(r.start), rangeDate(r.end)};
    report.namedValues = printedBy(r);
    report.caption = kAuditTitle;
    return report;
}

// Every value is set by name, including the range dates under "@BEGINDATE" and "@ENDDATE". The
// report is shown modelessly.
SectionReport transactions(const ReportRange& r) {
    SectionReport report;
    report.opening = ReportOpening::ByName;
    report.fileName = "MammoTrans.rpt";
    report.namedValues = printedBy(r);
    report.namedValues.insert("HOSPITAL", r.hospitalName);
    report.namedValues.insert("ADDRESS", r.hospitalAddress);
    report.namedValues.insert("@BEGINDATE", rangeDate(r.start));
    report.namedValues.insert("@ENDDATE", rangeDate(r.end));
    report.caption = "TRANSACTION REPORT";
    report.modal = false;
    return report;
}

// The full name of the end date's month, as the workstation writes it.
QString monthName(const QDate& date) {
    return QLocale::system().standaloneMonthName(date.month(), QLocale::LongFormat);
}

} // namespace

// Two-digit month, two-digit day and four-digit year, separated by slashes.
QString rangeDate(const QDate& date) {
    return date.toString("MM/dd/yyyy");
}

// Both ends are formatted up front because several positional lists share them. Kind 12 also
// passes the month name of the end date first.
std::optional<SectionReport> sectionReport(int kind, const ReportRange& r) {
    const QString start = rangeDate(r.start);
    const QString end = rangeDate(r.end);
    switch (kind) {
    case 1:
        return audit(r);
    case 2:
        return transactions(r);
    case 5:
        return byPosition("StatisticalReport.rpt", "CARDIO",
                          {start, end, r.hospitalName, r.hospitalAddress}, "STATISTICAL REPORT", r);
    case 11:
        return byPosition("rptLogBook.rpt", "RADIOLOGY",
                          {r.hospitalName, r.hospitalAddress, start, end, r.patientType},
                          "Patients' Logbook", r);
    case 12:
        return byPosition("RadioTrans.rpt", "RADIOLOGY",
                          {monthName(r.end), start, end, kSection, r.hospitalName,
                           r.hospitalAddress, r.employeeCode},
                          "Monthly Report", r);
    case 13:
        return byPosition("RadioDailyFilm.rpt", "RADIOLOGY",
                          {start, r.hospitalName, r.hospitalAddress, r.employeeName, kSection, end},
                          "Radio Daily Film", r);
    case 14:
        return byPosition("Radiology_CensusReport.rpt", "RADIOLOGY",
                          {start, end, kSection, r.hospitalName, r.hospitalAddress, kCensusTitle},
                          "Census Report", r);
    case 15:
        return byPosition("Radiology_CensusReportPerSection.rpt", "RADIOLOGY",
                          {start, end, kSection, r.hospitalName, r.hospitalAddress, kCensusTitle},
                          "Census Report", r);
    default:
        return std::nullopt;
    }
}

bool PrepareSectionReport(const SectionReport& report) {
    // The report file is looked up in the application folder by its bare file name.
    const QString path = data::ApplicationFolder() + "/" + report.fileName;
    // Returns false without opening anything only when the report asks for its file to be checked
    // first.
    if (report.fileTestedFirst && !data::ReportFileExists(path))
        return false;
    try {
        switch (report.opening) {
        case ReportOpening::Audit:
            data::OpenAuditReport(path, report.database, report.values);
            break;
        case ReportOpening::ByPosition:
            data::PrepareReport(path, report.database, report.values);
            break;
        case ReportOpening::ByName:
            data::LogOnTables(data::OpenReport(path), report.database);
            break;
        }
        // The named values are applied for every opening method, after the file is open.
        data::SetParametersByName(*data::CurrentReport(), report.namedValues);
    } catch (...) {
        // A report that could not be given its values is not left half made.
        data::ReleaseReport();
        throw;
    }
    // True means the report is open and has every value set.
    return true;
}

} // namespace reports
