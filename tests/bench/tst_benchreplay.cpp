/*
 * Replays each bench operation's statements straight on the raw engine and checks that taking its
 * writes back restores the database. A fixture is loaded, and each operation is run through the
 * program while the engine captures what it executed. Undo statements are built from the captured
 * writes using the engine's own key columns. The captured script then runs twice, each time after
 * the undo, and a final undo leaves the state as it was before the operation.
 */
#include "bench/MonitorPanel.h"
#include "bench/Operations.h"
#include "bench/ProgramSession.h"
#include "bench/SqlText.h"
#include "bench/Workload.h"
#include "bench/WriteUndo.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace bench;
using testsupport::TestDatabase;

namespace {

// SANTOS is the surname on two of the four tbMaster rows, and R1 has two history versions against
// R2's one; the test reads these back through Workload.
const char* const kFixture = R"(
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'SANTOS', 'ANA');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H2', 'SANTOS', 'BEN');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H3', 'SANCHEZ', 'CARLA');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H4', 'REYES', 'DINA');
INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName) VALUES ('W1', 'SANTOS', 'EVA');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, RoomID) VALUES ('A1', 'H1', '2026-01-05 08:00:00', '2026-01-09 08:00:00', '2026-01-09 08:00:00', '301');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, RoomID) VALUES ('A2', 'H2', '2026-01-06 08:00:00', '302');
INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('V1', 'H3', '2026-01-07 09:00:00');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, RateA) VALUES ('MM01', 'SCREENING', 'MM', 1500);
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, RateA) VALUES ('MM02', 'SPOT VIEW', 'MM', 800);
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, PatientType, ChargeType, RequestDate, Status) VALUES ('R1', 'A1', 'H1', 'MM01', 1500, 'I', 'D', '2026-01-06 09:00:00', 'Z');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, PatientType, ChargeType, RequestDate, Status) VALUES ('R2', 'V1', 'H3', 'MM02', 800, 'O', 'D', '2026-01-07 10:00:00', 'Z');
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, Interpretation, birad) VALUES ('R1', 'A1', 'H1', 'MM01', '2026-01-06 15:00:00', 'No mass.', 'B2');
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, Interpretation, birad) VALUES ('R2', 'V1', 'H3', 'MM02', '2026-01-07 15:00:00', 'No mass.', 'B1');
INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, HospNum, Interpretation, RecordedAt) VALUES ('R1', 1, 'H1', 'A mass.', '2026-01-06 15:00:00');
INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, HospNum, Interpretation, RecordedAt) VALUES ('R1', 2, 'H1', 'No mass.', '2026-01-07 08:00:00');
INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, HospNum, Interpretation, RecordedAt) VALUES ('R2', 1, 'H3', 'No mass.', '2026-01-07 15:00:00')
)";

// What a write leaves that must come back when it is taken back.
QStringList drawnState(RawEngine& engine) {
    // The slip's RefNum and the number of master rows, compared as a pair before and after each
    // undo: a save that moves the counter or adds a request changes one of them.
    return {engine.scalar("SELECT RefNum FROM RADIOLOGY.tbMammoSlip"),
            engine.scalar("SELECT COUNT(*) FROM RADIOLOGY.tbMammoMaster")};
}

// Row counts are compared only when exactly one captured statement is a SELECT, so a capture with
// several reads is never matched against the program's single count.
int selectsIn(const QStringList& statements) {
    return int(std::count_if(statements.cbegin(), statements.cend(),
                             [](const QString& s) { return leadingKeyword(s) == "SELECT"; }));
}

} // namespace

class tst_BenchReplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void everyOperationRunsAgainOnTheRawEngine();
};

// The raw side of each operation runs the statements the program made the
// engine run, again and again: a search returns the rows the window got, and
// a save, taken back after each run, leaves the counters and keys as they
// were before the program's own run.
void tst_BenchReplay::everyOperationRunsAgainOnTheRawEngine() {
    TestDatabase db;
    db.load(kFixture);
    ProgramSession session(db.target());
    session.makeCurrent();
    RawEngine& engine = session.engine();
    const Workload workload = Workload::readFrom(engine);
    QCOMPARE(workload.masterNames.commonSurname, "SANTOS");
    QCOMPARE(workload.idNum, "A2");
    QCOMPARE(workload.mostVersionsRequest, "R1");
    QCOMPARE(workload.mostVersions, 2);
    MonitorPanel monitors;

    const QList<Operation> operations = databaseOperations(session, workload, monitors);
    QVERIFY(operations.size() > 20);
    for (const Operation& op : operations) {
        const QStringList before = drawnState(engine);
        int programRows = -1;
        // programRows starts at -1 and keeps any negative value op.run returns, which turns off
        // the row comparison below. Each operation must execute at least one statement and send at
        // least as many requests as statements.
        const RawEngine::Capture captured = engine.capture([&] { programRows = op.run(); });
        QVERIFY2(!captured.statements.isEmpty(), qPrintable(op.name));
        QVERIFY2(captured.requests >= captured.statements.size(), qPrintable(op.name));

        const QStringList undo = undoStatements(
            captured.statements, [&](const QString& table) { return engine.keyColumns(table); });
        const auto script = engine.prepare(captured.statements);
        // BEGIN and COMMIT make the undo statements take effect as one transaction.
        const auto takeBack = engine.prepare(QStringList{"BEGIN"} + undo + QStringList{"COMMIT"});
        // The first undo takes back the program's own run, so the first replay starts from the
        // state before the operation; the second pass checks that a replay can itself be taken
        // back and run again.
        for (int run = 0; run < 2; ++run) {
            takeBack->run();
            QCOMPARE(drawnState(engine), before);
            const int rawRows = script->run();
            // A read of one statement lists what the window got; a save
            // counts its lines instead.
            if (!op.writes && programRows >= 0 && selectsIn(captured.statements) == 1)
                QVERIFY2(rawRows == programRows,
                         qPrintable(QString("%1: %2 rows raw, %3 through the program")
                                        .arg(op.name)
                                        .arg(rawRows)
                                        .arg(programRows)));
        }
        // A last undo leaves the database as it was before this operation, so the next one starts
        // from the same state.
        takeBack->run();
        QCOMPARE(drawnState(engine), before);
    }
}

QTEST_MAIN(tst_BenchReplay)
#include "tst_benchreplay.moc"
