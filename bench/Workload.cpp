/*
 * Reads from the database, once before the runs, everything the benchmarked operations search for
 * and charge. searchTextsOf ranks the surnames of one patient table by how many rows share them
 * and derives three search texts from that ranking. readFrom calls it for the master and walk-in
 * tables, then queries the open admissions, the exam rates, the result counts and the request
 * dates. It throws std::runtime_error whenever a table the operations need gives nothing, so a
 * DatabaseSuite cannot be built on such a database.
 */
#include "bench/Workload.h"

#include "bench/RawEngine.h"

#include <stdexcept>

namespace bench {

namespace {

// The workload always holds this many charge lines, repeating exams when the table has fewer.
constexpr int kChargeLines = 10;
const char* const kNoMatch = "QXZJW";

// Ties in the ranking go to the alphabetically first surname; a table with no non-empty surname
// returns all three texts empty, which readFrom takes as an empty file.
SearchTexts searchTextsOf(RawEngine& engine, const QString& table) {
    const QString bySize = "SELECT LastName FROM " + table +
                           " WHERE LastName IS NOT NULL AND LastName <> '' GROUP BY LastName "
                           "ORDER BY COUNT(*) DESC, LastName LIMIT 1";
    SearchTexts texts;
    texts.commonSurname = engine.scalar(bySize);
    if (texts.commonSurname.isEmpty())
        return texts;
    const qint64 surnames =
        engine.scalar("SELECT COUNT(DISTINCT LastName) FROM " + table).toLongLong();
    // The same ranking skipped by half the number of distinct surnames gives one of middling
    // frequency: with 1000 distinct surnames, OFFSET 500 yields the 501st most frequent, and only
    // its first four letters are kept.
    texts.prefix = engine.scalar(bySize + " OFFSET " + QString::number(surnames / 2)).left(4);
    // The count is compared by its text, so any surname starting with kNoMatch, in any case,
    // aborts the setup instead of timing a no-match search that finds rows.
    if (!engine
             .scalar("SELECT COUNT(*) FROM " + table + " WHERE UPPER(LastName) LIKE '" + kNoMatch +
                     "%'")
             .startsWith('0'))
        throw std::runtime_error(std::string("A surname of ") + table.toStdString() +
                                 " starts with " + kNoMatch + ": the no-match search would match.");
    texts.noMatch = kNoMatch;
    return texts;
}

} // namespace

Workload Workload::readFrom(RawEngine& engine) {
    Workload w;
    w.masterNames = searchTextsOf(engine, "PATIENT_DATA.tbMaster");
    w.walkInNames = searchTextsOf(engine, "PATIENT_DATA.tbCashPatient");
    // Only the master file must have patients; an empty walk-in file reuses the master texts.
    if (w.masterNames.commonSurname.isEmpty())
        throw std::runtime_error("The database has no patients.");
    if (w.walkInNames.commonSurname.isEmpty())
        w.walkInNames = w.masterNames;

    // The open admission with the lowest IDNum; a NULL room or doctor becomes an empty string.
    const QList<QStringList> admission =
        engine.rows("SELECT IDNum, HospNum, COALESCE(RoomID, ''), COALESCE(AttendingDr1, '') FROM "
                    "PATIENT_DATA.tbPatient WHERE DischargeDate IS NULL ORDER BY IDNum LIMIT 1");
    if (admission.isEmpty())
        throw std::runtime_error("The database has no open admission to charge.");
    w.idNum = admission[0][0];
    w.hospNum = admission[0][1];
    w.room = admission[0][2];
    w.doctor = admission[0][3];

    const QList<QStringList> exams = engine.rows(
        "SELECT OtherRevenueID, OtherRevenue, COALESCE(RateA, 0) FROM BUILD_FILE.tbCoOtherRevenue "
        "WHERE RevenueID = 'MM' ORDER BY OtherRevenueID LIMIT " +
        QString::number(kChargeLines));
    if (exams.isEmpty())
        throw std::runtime_error("The database has no exam of the section to charge.");
    // With three exams the lines take exams 0,1,2,0,1,2,0,1,2,0; a NULL rate becomes "0.00".
    for (int i = 0; i < kChargeLines; ++i) {
        const QStringList& exam = exams[i % exams.size()];
        w.lines << ChargeLine{exam[0], exam[1], QString::number(exam[2].toDouble(), 'f', 2)};
    }

    // Whole-table reads, once before the runs.
    w.mostResultsHospNum = engine.scalar(
        "SELECT HospNum FROM RADIOLOGY.tbMammoResult WHERE ResultDate IS NOT NULL AND HospNum IS "
        "NOT NULL GROUP BY HospNum ORDER BY COUNT(*) DESC, HospNum LIMIT 1");
    // The history row with the highest Version, ties going to the lowest RequestNum.
    const QList<QStringList> versions =
        engine.rows("SELECT RequestNum, Version FROM RADIOLOGY.tbMammoResultHistory ORDER BY "
                    "Version DESC, RequestNum LIMIT 1");
    if (w.mostResultsHospNum.isEmpty() || versions.isEmpty())
        throw std::runtime_error("The database has no results.");
    w.mostVersionsRequest = versions[0][0];
    w.mostVersions = versions[0][1].toInt();

    // Only the first ten characters are parsed, so a timestamp keeps its date part; a NULL maximum
    // gives an invalid date and throws.
    const QDate lastRequest = QDate::fromString(
        engine.scalar("SELECT MAX(RequestDate) FROM RADIOLOGY.tbMammoMaster").left(10),
        "yyyy-MM-dd");
    if (!lastRequest.isValid())
        throw std::runtime_error("The database has no requests.");
    // A last request on the 15th of a month makes the 14th the board day.
    w.boardDay = lastRequest.addDays(-1);
    return w;
}

} // namespace bench
