#include "server/Backend.h"
#include "server/EmbeddedSession.h"
#include "tests/support/QueryPlans.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// Every search and every check of the monitors must find its rows through an
// index at a hospital's scale. The statements a command really runs are
// captured as it runs and the planner of the backend is asked how it would
// read them; no table that grows with the hospital's history may be read
// whole. On SQLite the plan is SQLite's own (no statistics before a table is
// analysed); on PostgreSQL sequential scans are ruled out, so that a table
// still read whole has no index that serves the statement.

using testsupport::forgetStatistics;
using testsupport::wholeReads;

namespace {

QString today(int days = 0) {
    return QDate::currentDate().addDays(days).toString("yyyy-MM-dd");
}

} // namespace

class tst_QueryPlans : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void init();
    void cleanup();
    void noSearchReadsABigTableWhole_data();
    void noSearchReadsABigTableWhole();
    void aLostIndexIsFound_data();
    void aLostIndexIsFound();

private:
    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<server::EmbeddedSession> m_session;
};

void tst_QueryPlans::init() {
    m_db = std::make_unique<testsupport::TestDatabase>();
    // A few rows so that every path of the procedures runs (a code found,
    // a name searched after no code matched).
    m_db->load("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
               "('H0001', 'SANTOS', 'MARIA');\n"
               "INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
               "('OP0001', 'H0001', '" +
               today() +
               " 08:00:00');\n"
               "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName) VALUES "
               "('W1', 'DELA CRUZ');\n"
               "INSERT INTO PATIENT_DATA.tbDischargeNotice (IdNum, HospNum) VALUES "
               "('1001', 'H0001');\n"
               "INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
               "Amount, IdNum, HospNum, AssessDate) VALUES ('MM1', 'MM', 'MM01', 'DELA CRUZ', "
               "1500, 'W1', 'W1', '" +
               today() +
               " 08:00:00');\n"
               "INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, "
               "RevenueID, ItemID, Quantity, Amount, UserID, ChargeType, ChargeDate) VALUES "
               "('O', 'OP0001', 'H0001', 'C1E', 'MM', 'MM01', 1, 1500, '10021', 'D', '" +
               today() + " 08:30:00')");
    forgetStatistics(*m_db);
    m_session = m_db->open();
}

void tst_QueryPlans::cleanup() {
    m_session.reset();
    m_db.reset();
}

void tst_QueryPlans::noSearchReadsABigTableWhole_data() {
    QTest::addColumn<QString>("command");
    // The tables that grow with the hospital's patients and history, which
    // the command reads and must never read whole.
    QTest::addColumn<QStringList>("big");

    const QStringList master{"tbMaster"};
    const QStringList visits{"tbOutPatient", "tbMaster"};
    const QStringList admissions{"tbPatient", "tbMaster"};
    const QStringList walkIns{"tbCashPatient"};
    const QStringList billed{"tbPatient", "tbOutPatient", "tbMaster"};
    const QStringList assessments{"tbCashAssessment"};

    // The pickers' patient lists, by name (a common surname), by number and
    // the providers' first try (a number, then a name).
    QTest::newRow("regular patients by name")
        << "RADIOLOGY..spGlobal_RegularPatients '1','0', 'SANTOS'" << master;
    QTest::newRow("regular patients by number")
        << "RADIOLOGY..spGlobal_RegularPatients '0','1', 'H0001'" << master;
    QTest::newRow("regular patients, first try")
        << "RADIOLOGY..spGlobal_RegularPatients '','1', 'SANTOS'" << master;
    QTest::newRow("outpatient visits of today by name")
        << "spGlobal_RegisteredOPD '1','0', 'SANTOS'" << visits;
    QTest::newRow("outpatient visits of today, every name")
        << "spGlobal_RegisteredOPD '1','0', ''" << QStringList{"tbOutPatient"};
    QTest::newRow("outpatient visits by name")
        << "spGlobal_RegisteredOPD '0','0', 'SANTOS'" << visits;
    QTest::newRow("outpatient visits by number")
        << "spGlobal_RegisteredOPD '0','1', 'OP0001'" << visits;
    QTest::newRow("walk-in patients by name")
        << "RADIOLOGY..spGlobal_CashPatients '1','0', 'DELA'" << walkIns;
    QTest::newRow("walk-in patients, first try")
        << "RADIOLOGY..spGlobal_CashPatients '','1', 'DELA'" << walkIns;
    QTest::newRow("cash picker: walk-ins by name") << "spGlobal_WalkIn '0', 'DELA'" << walkIns;
    QTest::newRow("cash picker: walk-in by number") << "spGlobal_WalkIn '1', 'W1'" << walkIns;
    QTest::newRow("cash picker: visits by name") << "spGlobal_Outpatient '0', 'SANTOS'" << visits;
    QTest::newRow("cash picker: visit by number") << "spGlobal_Outpatient '1', 'OP0001'" << visits;

    // The receivable entry's billed patients.
    QTest::newRow("billed patients by name")
        << "LABORATORY..spGlobal_BilledPatients 'SANTOS'" << billed;
    QTest::newRow("billed patients by number")
        << "LABORATORY..spGlobal_BilledPatients '1001'" << billed;

    // Result entry's request list: waiting exam lines by the patient's name.
    QTest::newRow("requests waiting for a result by name")
        << "spMammo_RequestList 'SANTOS'"
        << QStringList{"tbMammoMaster", "tbMaster", "tbCashPatient"};

    // Request cancellation: the lines still cancellable, by the patient's
    // name and by charge slip.
    QTest::newRow("cancellable requests by name")
        << "spMammo_CancelList '0', 'SANTOS'"
        << QStringList{"tbMammoMaster", "tbMaster", "tbCashPatient"};
    QTest::newRow("cancellable requests by charge slip")
        << "spMammo_CancelList '1', 'C1'"
        << QStringList{"tbMammoMaster", "tbMaster", "tbCashPatient"};

    // Result inquiry: patients who have results, and a patient's results.
    const QStringList results{"tbMammoResult", "tbMaster", "tbCashPatient"};
    QTest::newRow("patients with results by name")
        << "spMammo_ResultMaster '1', 'SANTOS'" << results;
    QTest::newRow("patients with results by admission number")
        << "spMammo_ResultMaster '0', 'OP0001'" << results;
    QTest::newRow("a patient's results")
        << "spMammo_ResultFile 'H0001'" << QStringList{"tbMammoResult", "tbMammoMaster"};
    // Result viewing: a stored result with its patient, and its versions.
    QTest::newRow("a stored result with its patient")
        << "spMammo_ResultRetrieve 'R1'"
        << QStringList{"tbMammoResult", "tbMammoMaster", "tbMaster",
                       "tbCashPatient", "tbPatient",     "tbOutPatient"};
    QTest::newRow("the versions of a result")
        << "Radiology..ViewingVersions 'R1'" << QStringList{"tbMammoResultHistory"};

    // The cashier's communications.
    QTest::newRow("communications, all waiting") << "spMammo_Communication '0', ''" << assessments;
    QTest::newRow("communications by patient")
        << "spMammo_Communication '0', 'SANTOS'" << assessments;
    QTest::newRow("communications by receipt") << "spMammo_Communication '1', 'OR1'" << assessments;
    QTest::newRow("paid items of a receipt") << "spGlobal_CashExams 'OR1', 'MM'" << assessments;

    // Assessments: the status list, a number in use, a line, a payment and
    // a revocation, each by the key or an index of its own.
    QTest::newRow("assessment status") << "spMammo_AssessmentStatus" << assessments;
    QTest::newRow("an assessment number in use")
        << "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'MM1'"
        << assessments;
    QTest::newRow("an assessed line")
        << "spGlobal_Assess 'MM2','DELA CRUZ, ANA','MM01','MM','1','1500.00','','E001','W1',"
           "'W1','',''"
        << assessments;
    QTest::newRow("an assessment paid")
        << "BILLING..spGlobal_PayAssessment 'MM1','OR9'" << assessments;
    QTest::newRow("an assessment revoked") << "spAssess_Revoke 'W1','MM1','MM'" << assessments;

    // The hospital system's patient search and code search.
    QTest::newRow("current admissions by name")
        << "PATIENT_DATA..spMaster_SearchAdmissions 'SANTOS', 'MA'" << admissions;
    QTest::newRow("an admission by number")
        << "PATIENT_DATA..spMaster_FindAdmission '1001'" << admissions;
    QTest::newRow("a patient by number") << "PATIENT_DATA..spMaster_LoadPatient 'H0001'" << master;
    QTest::newRow("doctors by code or name")
        << "BUILD_FILE..spBuild_CodeSearch '1','SAN',''" << QStringList{"tbCoDoctor"};
    QTest::newRow("towns by code, town or province")
        << "BUILD_FILE..spBuild_CodeSearch '0','SAN',''" << QStringList{"tbCoAddress"};
    QTest::newRow("exams of the section by code or name")
        << "BUILD_FILE..spBuild_CodeSearch '21','MAMMO','MM'" << QStringList{"tbCoOtherRevenue"};
    QTest::newRow("an exam by code")
        << "BUILD_FILE..spBuild_CodeLookup '21','MM01','MM'" << QStringList{"tbCoOtherRevenue"};

    // Charge entry's patients who are not charged through an admission, and
    // the receivable entry's look-ups.
    QTest::newRow("particulars of a visit") << "spGlobal_OutMaster 'O', 'OP0001'" << visits;
    QTest::newRow("particulars of a walk-in") << "spGlobal_OutMaster 'C', 'W1'" << walkIns;
    QTest::newRow("receivable: an admission")
        << "CLINICAL_AREA..sp_Cancer_SearchInPatient '1001'" << QStringList{"tbPatient"};
    QTest::newRow("receivable: a visit")
        << "CLINICAL_AREA..sp_Cancer_searchoutpatient 'OP0001'" << QStringList{"tbOutPatient"};

    // The main window's monitors.
    QTest::newRow("pending nurse requests")
        << "RADIOLOGY..spRadio_CheckPending 'MM'" << QStringList{"tbNurseRequest"};
    QTest::newRow("the nurse request list")
        << "RADIOLOGY..spMammo_NurseRequest"
        << QStringList{"tbNurseRequest", "tbMaster", "tbPatient", "tbOutPatient"};
    QTest::newRow("a nurse request revoked")
        << "RADIOLOGY..spRadio_MammoRevokeNurseRequest '1001','MM01','10021'"
        << QStringList{"tbNurseRequest"};
    QTest::newRow("discharge notices of the section")
        << "Radiology..spRadio_LoadDischargeNoticeCount 'MM'" << QStringList{"tbDischargeNotice"};
    QTest::newRow("discharge notices of endoscopy")
        << "Clinical_ARea..sp_Endo_LoadDischargeNoticeCount " << QStringList{"tbDischargeNotice"};
    // The discharge notices, one notice, the pending test and the clearance.
    QTest::newRow("discharge notice list")
        << "Radiology..spRadio_LoadDischargeNotice 'MM'" << QStringList{"tbDischargeNotice"};
    QTest::newRow("one discharge notice")
        << "Radiology..spRadio_LoadDischargeNoticePatient '1001', 'MM'"
        << QStringList{"tbDischargeNotice", "tbPatient", "tbMaster"};
    QTest::newRow("requests pending for an admission")
        << "LABORATORY..Lab_CheckWithPending '1001','MM'"
        << QStringList{"tbMammoMaster", "tbNurseRequest"};
    QTest::newRow("a notice cleared")
        << "Radiology..spRadio_ClearPatientForDischarge '1001','MM','10031', ''"
        << QStringList{"tbDischargeNotice", "tbMammoMaster", "tbNurseRequest"};
    // The request status board: a day's lines, searched, and the time an
    // exam was performed.
    QTest::newRow("the status board of a day")
        << "Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026',''"
        << QStringList{"tbMammoMaster", "tbMaster", "tbCashPatient"};
    QTest::newRow("the status board searched")
        << "Radiology..spMammo_RequestStatus '03/01/2026','03/02/2026','SANTOS'"
        << QStringList{"tbMammoMaster", "tbMaster", "tbCashPatient"};
    QTest::newRow("the time an exam was performed")
        << "SELECT DateandTime FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE RequestNum = "
           "'R1' AND deptid = '4'"
        << QStringList{"tbRadioDateofProcedureDone"};
    QTest::newRow("an OPD request of the section")
        << "SELECT TOP 1 * from PATIENT_DATA..tbOPDCommunicationFile where RevenueID = 'MM'"
        << QStringList{"tbOPDCommunicationFile"};

    // The request form printing's OPD lines: the full list, and a search
    // by each category.
    const QStringList opdLines{"tbOPDCommunicationFile", "tbMaster", "tbCashPatient"};
    QTest::newRow("OPD lines, the full list")
        << "RADIOLOGY..spRadio_OPDRequestPrinting '0', 'MM', ''" << opdLines;
    QTest::newRow("OPD lines by last name")
        << "RADIOLOGY..spRadio_OPDRequestPrinting '1', 'MM', 'SANTOS'" << opdLines;
    QTest::newRow("OPD lines by admission number")
        << "RADIOLOGY..spRadio_OPDRequestPrinting '2', 'MM', 'OP0001'" << opdLines;
    QTest::newRow("OPD lines by hospital number")
        << "RADIOLOGY..spRadio_OPDRequestPrinting '3', 'MM', 'H0001'" << opdLines;
    QTest::newRow("an OPD line not yet printed")
        << "select * from PATIENT_DATA..tbOPDCommunicationFile where Printed is null and IdNum = "
           "'OP0001' and RequestNum = '9001'"
        << QStringList{"tbOPDCommunicationFile"};
    // The section reports of a period, each by the date index of the lines
    // it lists and the keys of what it looks up.
    const QStringList patients{"tbMaster", "tbCashPatient"};
    QTest::newRow("the audit of a period")
        << "RADIOLOGY..spMammo_AuditReport 'MM', '07/01/2026', '07/31/2026'"
        << QStringList{"tbPatientCharge", "tbCashAssessment"} + patients;
    QTest::newRow("the transactions of a period")
        << "RADIOLOGY..spMammo_TransactionReport '07/01/2026', '07/31/2026'"
        << QStringList{"tbMammoMaster"} + patients;
    QTest::newRow("the statistics of a period")
        << "RADIOLOGY..spMammo_StatisticalReport '2026-07-01', '2026-07-31'"
        << QStringList{"tbMammoMaster"};
    QTest::newRow("the logbook of a period")
        << "RADIOLOGY..spMammo_LogBook 'I', '2026-07-01', '2026-07-31'"
        << QStringList{"tbMammoMaster", "tbMammoResult", "tbMammoResultHistory"} + patients;
    QTest::newRow("the monthly report")
        << "RADIOLOGY..spMammo_MonthlyReport '2026-07-01', '2026-07-31'"
        << QStringList{"tbMammoMaster"};
    QTest::newRow("the films of a period")
        << "RADIOLOGY..spMammo_FilmConsumption '2026-07-01', '2026-07-31'"
        << QStringList{"tbMammoMaster", "tbMammoResult"};
    QTest::newRow("the census of a period")
        << "RADIOLOGY..spMammo_CensusReport '2026-07-01', '2026-07-31'"
        << QStringList{"tbMammoMaster"};
    QTest::newRow("the census per section")
        << "RADIOLOGY..spMammo_CensusPerSection '2026-07-01', '2026-07-31'"
        << QStringList{"tbMammoMaster"};

    // The slip dump numbers each line after the user's last one.
    QTest::newRow("a charge slip line")
        << "REPORTS..spGlobal_DumpChargeSlip 'MM01','EXAM','1.00','1,200.00','1,200.00','10021'"
        << QStringList{"tbChargeSlip"};

    // Slip reprints: a patient's charges, a slip's lines prepared for the
    // user, the encoder's name; the patient's ledger, as the window asks for
    // it and as its report reads it.
    const QStringList ledger{"tbPatientCharge", "tbMammoMaster", "tbCashAssessment"};
    QTest::newRow("a patient's charges to reprint")
        << "spMammo_ChargesbyPatient 'OP0001'" << QStringList{"tbPatientCharge"};
    QTest::newRow("a slip prepared again")
        << "spMammo_ChargesbySlip 'C1E','10021'" << QStringList{"tbPatientCharge", "tbChargeSlip"};
    QTest::newRow("the encoder of a charge")
        << "Select LastName, FirstName from PASSWORD..tbPasswordMain where EmployeeID = '10021'"
        << QStringList{"tbPasswordMain"};
    QTest::newRow("a patient's ledger")
        << "spRadio_Ledger 'O','OP0001','MM','10031'" << ledger + QStringList{"tbOutPatient"};
    QTest::newRow("the ledger's lines for its report")
        << "RADIOLOGY.dbo.spRadio_LedgerLines 'OP0001', 'MM'" << ledger;
}

void tst_QueryPlans::noSearchReadsABigTableWhole() {
    QFETCH(QString, command);
    QFETCH(QStringList, big);
    QStringList seen;
    const QStringList whole = wholeReads(*m_session, command, big, seen);
    QVERIFY2(whole.isEmpty(), qPrintable(whole.join("\n")));
    // Every table of the row is read, so the row says something.
    for (const QString& table : big)
        QVERIFY2(seen.contains(table, Qt::CaseInsensitive),
                 qPrintable(table + " is not read by " + command));
}

void tst_QueryPlans::aLostIndexIsFound_data() {
    QTest::addColumn<QString>("index"); // or indexes, separated by commas
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("table");

    QTest::newRow("the patients' name index")
        << "PATIENT_DATA.ix_tbMaster_LastNameKey"
        << "RADIOLOGY..spGlobal_RegularPatients '1','0', 'SANTOS'"
        << "tbMaster";
    // The section's lines by date serve the department's branch too, reading
    // every line of the section; both go.
    QTest::newRow("the waiting lines of the section")
        << "BILLING.ix_tbCashAssessment_WaitingDept,BILLING.ix_tbCashAssessment_DeptDate"
        << "spMammo_Communication '0', 'SANTOS'"
        << "tbCashAssessment";
    QTest::newRow("the section's assessments by date") << "BILLING.ix_tbCashAssessment_DeptDate"
                                                       << "spMammo_AssessmentStatus"
                                                       << "tbCashAssessment";
    QTest::newRow("the requests by charge slip") << "RADIOLOGY.ix_tbMammoMaster_RefNum"
                                                 << "spMammo_CancelList '1', 'C1'"
                                                 << "tbMammoMaster";
    QTest::newRow("the versions by request") << "RADIOLOGY.ix_tbMammoResultHistory_Version"
                                             << "Radiology..ViewingVersions 'R1'"
                                             << "tbMammoResultHistory";
    QTest::newRow("the requests by date")
        << "RADIOLOGY.ix_tbMammoMaster_RequestDate"
        << "Radiology..spMammo_RequestStatus '03/02/2026','03/02/2026',''"
        << "tbMammoMaster";
    QTest::newRow("the charges of an account") << "BILLING.ix_tbPatientCharge_IdNum"
                                               << "spMammo_ChargesbyPatient 'OP0001'"
                                               << "tbPatientCharge";
    QTest::newRow("the charges of a slip") << "BILLING.ix_tbPatientCharge_RefNum"
                                           << "spMammo_ChargesbySlip 'C1E','10021'"
                                           << "tbPatientCharge";
    QTest::newRow("the charges by date")
        << "BILLING.ix_tbPatientCharge_ChargeDate"
        << "RADIOLOGY..spMammo_AuditReport 'MM', '07/01/2026', '07/31/2026'"
        << "tbPatientCharge";
    QTest::newRow("the paid items by the day they were paid")
        << "BILLING.ix_tbCashAssessment_PaidDate"
        << "RADIOLOGY..spMammo_AuditReport 'MM', '07/01/2026', '07/31/2026'"
        << "tbCashAssessment";
    QTest::newRow("the OPD lines by department")
        << "PATIENT_DATA.ix_tbOPDCommunicationFile_Printed"
        << "SELECT TOP 1 * from PATIENT_DATA..tbOPDCommunicationFile where RevenueID = 'MM'"
        << "tbOPDCommunicationFile";
    QTest::newRow("the OPD lines by patient and department")
        << "PATIENT_DATA.ix_tbOPDCommunicationFile_Patient"
        << "RADIOLOGY..spRadio_OPDRequestPrinting '3', 'MM', 'H0001'"
        << "tbOPDCommunicationFile";
    QTest::newRow("the OPD lines by department, printed mark and date")
        << "PATIENT_DATA.ix_tbOPDCommunicationFile_Printed"
        << "RADIOLOGY..spRadio_OPDRequestPrinting '0', 'MM', ''"
        << "tbOPDCommunicationFile";
}

// The test above fails when an index goes: without it the same command
// reads its table whole.
void tst_QueryPlans::aLostIndexIsFound() {
    QFETCH(QString, index);
    QFETCH(QString, command);
    QFETCH(QString, table);
    for (const QString& dropped : index.split(','))
        m_session->backend().exec("DROP INDEX " + dropped);
    QStringList seen;
    const QStringList whole = wholeReads(*m_session, command, {table}, seen);
    QVERIFY2(!whole.isEmpty(), qPrintable(command + " still reads " + table + " by an index"));
}

QTEST_GUILESS_MAIN(tst_QueryPlans)
#include "tst_queryplans.moc"
