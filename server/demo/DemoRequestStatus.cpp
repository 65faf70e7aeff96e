/*
 * Takes today's first two charged exam lines that are still waiting and were requested before
 * 7:00, and makes each one performed and read. For each line, the master row's status changes, a
 * result row is written, one history row is added per version, and a procedure-done time is
 * recorded. The reading times come from the read time, and the procedure time comes from the
 * stored request time.
 */
#include "server/Backend.h"
#include "server/demo/DemoExtensions.h"
#include "server/procedures/StoredTime.h"

#include <QDateTime>

namespace server {

namespace {

// Gives the exam line REQUEST a reading done at READ, with VERSIONS
// versions of it (two make it a revised result).
void readToday(Backend& backend, const Row& request, const QDateTime& read, int versions) {
    const QString number = request[0].toString();
    const QString when = Backend::timestampText(read);
    // Moves the line off status 'N', which the query in loadRequestStatusDemoData selects on, and
    // matches by request number alone.
    backend.exec("UPDATE RADIOLOGY.tbMammoMaster SET Status = 'Z', RadTech = '10051' "
                 "WHERE RequestNum = :r",
                 {{"r", number}});
    backend.exec("INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, "
                 "ResultDate, DoctorID, RadiologistID, Interpretation, DensityCode, "
                 "FindingsCode, birad, UserID) VALUES (:r, :id, :hosp, :item, :at, :doctor, "
                 "'D001', :text, '2', '', 'B2', '10041')",
                 {{"r", number},
                  {"id", request[1]},
                  {"hosp", request[2]},
                  {"item", request[3]},
                  {"at", when},
                  {"doctor", request[4]},
                  {"text", "Both breasts show scattered fibroglandular densities. No mass or "
                           "suspicious calcification is seen."}});
    // Versions count from 1, and each is recorded 30 minutes after the one before. Read at 7:40
    // with two versions, version 1 is recorded at 7:40 and version 2 at 8:10 with the longer text,
    // while ResultDate stays 7:40 for both.
    for (int version = 1; version <= versions; ++version)
        backend.exec("INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, HospNum, "
                     "IdNum, Interpretation, Exam, FindingsCode, birad, ResultDate, UserID, "
                     "RecordedAt) VALUES (:r, :v, :hosp, :id, :text, :item, '', 'B2', :at, "
                     "'10041', :recorded)",
                     {{"r", number},
                      {"v", version},
                      {"hosp", request[2]},
                      {"id", request[1]},
                      {"text", version == 1 ? "Scattered fibroglandular densities."
                                            : "Both breasts show scattered fibroglandular "
                                              "densities. No mass is seen."},
                      {"item", request[3]},
                      {"at", when},
                      {"recorded", Backend::timestampText(read.addSecs(1800 * (version - 1)))}});
    // Done time is the request time plus 15 minutes, so a request at 06:20 becomes 06:35, ahead of
    // any 7:30 read. It fills both DateandTime and RecordedAt.
    backend.exec(
        "INSERT INTO RADIOLOGY.tbRadioDateofProcedureDone (RequestNum, deptid, HospNum, "
        "DateandTime, RecordedAt) VALUES (:r, '4', :hosp, :done, :done)",
        {{"r", number},
         {"hosp", request[2]},
         {"done", Backend::timestampText(StoredTime::of(request[5]).dateTime().addSecs(15 * 60))}});
}

} // namespace

// The status board opens on today: besides the lines still waiting, the
// cancelled ones and those paid at the cashier, two of the early charged
// lines of the day have been performed and read, one of them revised since.
void loadRequestStatusDemoData(Backend& backend, quint32, const QDate& today) {
    // The window runs from midnight to 7:00 today, and rows are ordered by time and then number.
    // An empty result reads nothing.
    const Result early = backend.query(
        "SELECT RequestNum, IdNum, HospNum, ItemID, DoctorID, RequestDate FROM "
        "RADIOLOGY.tbMammoMaster WHERE RequestDate >= :from AND RequestDate < :until AND "
        "Status = 'N' AND ChargeType = 'D' AND RefNum LIKE 'C%' ORDER BY RequestDate, RequestNum "
        "LIMIT 2",
        {{"from", Backend::timestampText(today.startOfDay())},
         {"until", Backend::timestampText(QDateTime(today, QTime(7, 0)))}});
    // Row 0 is read at 7:30 with one version, and row 1 at 7:40 with two, which makes it the
    // revised one.
    for (int i = 0; i < early.rows.size(); ++i)
        readToday(backend, early.rows[i], QDateTime(today, QTime(7, 30 + 10 * i)), i + 1);
}

} // namespace server
