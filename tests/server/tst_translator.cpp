/*
 * Runs statements written with DB..table names, TOP, ISNULL and bracketed names through an
 * EmbeddedSession over a TestDatabase loaded with kFixture. It checks the rows or counts each
 * statement returns, which statements are refused and that quoted values come back unchanged.
 * initTestCase builds one database and one session that the tests share, so systemStatements' rows
 * run in order and later rows see what earlier rows changed, such as an OPD line marked printed or
 * a template deleted. refusedStatements takes a fingerprint of the rows a statement could change
 * before and after each refusal and requires them to match. aBackslashNeverEndsAValue changes a
 * database setting and then opens a second session of its own.
 */
#include "server/Error.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using testsupport::rowTexts;

namespace {

// A small section: one of everything the plain statements read or change.
const char* const kFixture = R"(
INSERT INTO PATIENT_DATA.tbHospitalInfo (RowKey, Company, Address1, ClientName, OPDPassword, TIN)
  VALUES (1, 'ST. AGATHA GENERAL HOSPITAL', '12 MABINI ST., SAN ROQUE', 'DEMO', 'opd1', '123-456-789');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'O''BRIEN', 'ANA');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H2', 'LIM', 'RITA');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, BillingDate, RoomID, MedicareType, CancelBilled)
  VALUES ('A1', 'H1', '2026-12-01 08:00:00', NULL, '201', 'GM', NULL);
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, BillingDate, RoomID, MedicareType, CancelBilled)
  VALUES ('A2', 'H2', '2026-11-20 09:30:00', '2026-11-28 10:00:00', '201', NULL, 'Y');
INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AdmissionDate, BillingDate, RoomID, MedicareType, CancelBilled)
  VALUES ('A3', 'H2', '2026-10-02 09:30:00', '2026-10-09 10:00:00', '201', 'OT', NULL);
INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, AdmissionTypeID) VALUES ('A1', '9');
INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, AdmissionTypeID) VALUES ('A2', NULL);
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, Printed)
  VALUES ('O1', 'R1', 'MM001', 'H1', 'MM', 1, 850, '2026-12-01 08:00:00', NULL);
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, Printed)
  VALUES ('O1', 'R2', 'MM002', 'H1', 'MM', 1, 900, '2026-12-01 08:00:00', 'Y');
INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, RequestDate, Printed)
  VALUES ('O2', 'R3', 'XR001', 'H2', 'XR', 1, 300, '2026-12-02 08:00:00', NULL);
INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName) VALUES ('W0000007', 'SY');
UPDATE PATIENT_DATA.tbLastWalkInNum SET lastopd = 'W0000007', transnum = 7;
INSERT INTO BUILD_FILE.tbcoroom (RoomID, Description, RoomClassID) VALUES ('201', 'WARD 2', 'C');
INSERT INTO BUILD_FILE.tbcoroom (RoomID, Description, RoomClassID) VALUES ('202', 'WARD 2', NULL);
INSERT INTO BUILD_FILE.tbcoMarkup (MarkupID, Percentage, Description) VALUES (1, 20, 'HOLIDAY');
INSERT INTO BUILD_FILE.tbcoMarkup (MarkupID, Percentage, Description) VALUES (2, 30, 'SUNDAY');
UPDATE BILLING.tbAssessmentNum SET AssessmentNum = 41;
INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, Amount, AssessDate) VALUES ('MM5', 'MM', 'MM001', 850, '2026-12-01 08:00:00');
UPDATE RADIOLOGY.tbMammoSlip SET RefNum = 1234;
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RequestDate, RadTech)
  VALUES ('1001', 'A1', 'H1', 'C1200E', 'MM001', 850, 'I', '2026-12-01 08:00:00', 'T01');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RequestDate, RadTech)
  VALUES ('1002', 'A1', 'H1', 'C1200E', 'MM002', 900, 'I', '2026-12-01 08:00:00', NULL);
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, Film1) VALUES ('1001', 2);
INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('8X10', 'EIGHT BY TEN');
INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('10X12', 'TEN BY TWELVE');
INSERT INTO RADIOLOGY.tbmminterpretation (code, description, interpretation) VALUES ('C1', 'NORMAL', 'NORMAL STUDY');
INSERT INTO RADIOLOGY.tbmminterpretation (code, description, interpretation) VALUES ('C2', 'CYST', 'SIMPLE CYST');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('T01', 'CRUZ', 'MARIA');
INSERT INTO REPORTS.tbChargeSlip (UserID, RefNum, ItemID) VALUES ('E1', 'C1E', 'MM001');
INSERT INTO REPORTS.tbChargeSlip (UserID, RefNum, ItemID) VALUES ('E1', 'C1E', 'MM002');
INSERT INTO REPORTS.tbChargeSlip (UserID, RefNum, ItemID) VALUES ('E2', 'C2E', 'MM001')
)";

} // namespace

// No init or cleanup slot resets the database between rows or slots, so the order of data rows and
// of slots is part of what each one expects.
class tst_Translator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void systemStatements_data();
    void systemStatements();
    void serverDate();
    void sourceTableOnlyForSimpleSelects_data();
    void sourceTableOnlyForSimpleSelects();
    void refusedStatements_data();
    void refusedStatements();
    void valuesRoundTripExactly();
    void aBackslashNeverEndsAValue();
    void aMistypedBracketedColumnFailsOnEveryBackend();

private:
    QStringList fingerprint();

    // Owns the section's data; it is loaded once with kFixture and kept until cleanupTestCase.
    std::unique_ptr<testsupport::TestDatabase> m_db;
    // Opened from m_db after the fixture is loaded; the tests' statements go through it, apart
    // from the reopened session in aBackslashNeverEndsAValue.
    std::unique_ptr<server::EmbeddedSession> m_session;
};

void tst_Translator::initTestCase() {
    MAMMO_REQUIRE_TEST_BACKEND();
    m_db = std::make_unique<testsupport::TestDatabase>();
    // The fixture goes in before the session opens, so the session sees the section's rows from
    // its first statement.
    m_db->load(kFixture);
    m_session = m_db->open();
}

void tst_Translator::cleanupTestCase() {
    // The session is released before the database it was opened from.
    m_session.reset();
    m_db.reset();
}

// Rows run in the listed order against the shared session, so a row may rely on an earlier row's
// change: "OPD line now printed" finds nothing only because "mark OPD line printed" ran before it.
void tst_Translator::systemStatements_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("columns"); // the columns compared; empty: all
    // Each expected row is its values joined by "|", with a null shown as "<NULL>".
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("affected"); // for statements that change rows
    // When false, the rows may come back in any order.
    QTest::addColumn<bool>("ordered");

    const QStringList all;
    auto row = [](const QString& r) { return QStringList{r}; };

    // All six columns of the single hospital row, in the order select * returns them.
    QTest::newRow("hospital row") << "select * from PATIENT_DATA..tbHospitalInfo" << all
                                  << row("1|ST. AGATHA GENERAL HOSPITAL|12 MABINI ST., SAN ROQUE|"
                                         "DEMO|opd1|123-456-789")
                                  << 0 << false;
    // O2's line has RevenueID XR and is left out, leaving O1's two lines, one of them not yet
    // printed.
    QTest::newRow("OPD lines of the section")
        << "SELECT * from PATIENT_DATA..tbOPDCommunicationFile where RevenueID = 'MM'"
        << QStringList{"IdNum", "RequestNum", "Printed"} << QStringList{"O1|R1|<NULL>", "O1|R2|Y"}
        << 0 << false;
    QTest::newRow("the monitor's look for one OPD line")
        << "SELECT TOP 1 * from PATIENT_DATA..tbOPDCommunicationFile where RevenueID = 'MM'"
        << QStringList{"IdNum", "RequestNum", "Printed"} << QStringList{"O1|R1|<NULL>"} << 0
        << false;
    QTest::newRow("OPD password") << "SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo" << all
                                  << row("opd1") << 0 << false;
    // No database is named, so the table is looked up in the session's default database;
    // sourceTableOnlyForSimpleSelects shows it resolves to RADIOLOGY..tbMammoSlip.
    QTest::newRow("slip counter, default database")
        << "select RefNum from tbMammoSlip" << all << row("1234") << 0 << false;
    QTest::newRow("patient by admission")
        << "select * from PATIENT_DATA..tbPatient where IDNum = 'A1'"
        << QStringList{"HospNum", "MedicareType", "BillingDate"} << row("H1|GM|<NULL>") << 0
        << false;
    QTest::newRow("special admission")
        << "Select isnull(AdmissionTypeID,'') as isSpecial  From Patient_Data..tbPatient2  "
           "Where Idnum = 'A1'"
        << all << row("9") << 0 << false;
    // A2's AdmissionTypeID is NULL, so ISNULL gives the empty text, expected as "".
    QTest::newRow("admission type null")
        << "Select isnull(AdmissionTypeID,'') as isSpecial  From Patient_Data..tbPatient2  "
           "Where Idnum = 'A2'"
        << all << row("") << 0 << false;
    QTest::newRow("markups") << "Select * from Build_file..tbcoMarkup"
                             << QStringList{"Percentage", "Description"}
                             << QStringList{"20|HOLIDAY", "30|SUNDAY"} << 0 << false;
    QTest::newRow("assessment counter")
        << "SELECT AssessmentNum FROM BILLING..tbAssessmentNum" << all << row("41") << 0 << false;
    // The bracketed name after count(*) is the column's alias, which the columns list then picks.
    QTest::newRow("assessment number used")
        << "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'MM5'"
        << QStringList{"RecCount"} << row("1") << 0 << false;
    // No row has refnum MM6, so the count is one row holding 0 rather than no row at all.
    QTest::newRow("assessment number free")
        << "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'MM6'"
        << QStringList{"RecCount"} << row("0") << 0 << false;
    QTest::newRow("walk-in counter")
        << "SELECT * FROM PATIENT_DATA..tbLastWalkInNum" << QStringList{"lastopd", "transnum"}
        << row("W0000007|7") << 0 << false;
    QTest::newRow("walk-in number used")
        << "select Count(*) [RecCount] from PATIENT_DATA..tbCashPatient where Hospnum = "
           "'W0000007'"
        << QStringList{"RecCount"} << row("1") << 0 << false;
    // Room 201 has class C; room 202 in the next row has NULL, which ISNULL turns into "".
    QTest::newRow("room class") << "Select top 1 ISNull(RoomClassID,'') as RoomClassID from "
                                   "Build_file..tbcoroom where roomid = '201'"
                                << all << row("C") << 0 << false;
    QTest::newRow("room without class") << "Select top 1 ISNull(RoomClassID,'') as RoomClassID "
                                           "from Build_file..tbcoroom where roomid = '202'"
                                        << all << row("") << 0 << false;
    // Status is not in the fixture's insert, so the expected N comes from the table itself.
    QTest::newRow("request") << "SELECT * FROM RADIOLOGY..tbMammoMaster WHERE RequestNum = '1001'"
                             << QStringList{"ItemID", "Status", "Amount"} << row("MM001|N|850") << 0
                             << false;
    // A1 has no billing date and A2 has one; the function answers Y for A1 and N for A2.
    QTest::newRow("account open") << "SELECT LABORATORY.DBO.fn_LabCanPost('A1') as CanPost"
                                  << QStringList{"CanPost"} << row("Y") << 0 << false;
    QTest::newRow("account billed") << "SELECT LABORATORY.DBO.fn_LabCanPost('A2') as CanPost"
                                    << QStringList{"CanPost"} << row("N") << 0 << false;
    QTest::newRow("billed, reopened")
        << "SELECT ISNULL(LABORATORY.DBO.fn_LabCanCancelBilled('A2'),'') AS CancelBilled"
        << QStringList{"CancelBilled"} << row("Y") << 0 << false;
    // A3's CancelBilled is NULL and the function answers N for it, while A2's 'Y' gives Y.
    QTest::newRow("billed, not reopened")
        << "SELECT ISNULL(LABORATORY.DBO.fn_LabCanCancelBilled('A3'),'') AS CancelBilled"
        << QStringList{"CancelBilled"} << row("N") << 0 << false;
    // ZZ is no admission in the fixture; whatever the function yields for it comes back as ""
    // through ISNULL.
    QTest::newRow("no such admission")
        << "SELECT ISNULL(LABORATORY.DBO.fn_LabCanCancelBilled('ZZ'),'') AS CancelBilled"
        << QStringList{"CancelBilled"} << row("") << 0 << false;
    QTest::newRow("OPD line not yet printed")
        << "select * from PATIENT_DATA..tbOPDCommunicationFile where Printed is null and IdNum "
           "= 'O1' and RequestNum = 'R1'"
        << QStringList{"ItemID"} << row("MM001") << 0 << false;
    // Exactly one line matches, so rowsAffected must be 1, and the select after it no longer finds
    // R1 unprinted.
    QTest::newRow("mark OPD line printed")
        << "UPDATE PATIENT_DATA..tbOPDCommunicationFile set Printed = 'Y' where IdNum = 'O1' "
           "and RequestNum = 'R1'"
        << all << QStringList{} << 1 << false;
    // A select with no rows still has columns, so it is compared as rows against an empty list,
    // not by count.
    QTest::newRow("OPD line now printed")
        << "select * from PATIENT_DATA..tbOPDCommunicationFile where Printed is null and IdNum "
           "= 'O1' and RequestNum = 'R1'"
        << all << QStringList{} << 0 << false;
    QTest::newRow("delete a template")
        << "delete from radiology..tbmminterpretation where code='C1'" << all << QStringList{} << 1
        << false;
    QTest::newRow("templates left")
        << "select code from radiology..tbmminterpretation" << all << row("C2") << 0 << false;
    // Codes compare as text character by character, so "10X12" sorts before "8X10" because '1'
    // precedes '8'; ordered is true, so the order itself is checked.
    QTest::newRow("films in code order")
        << "Select code,description from radiology..tbmammofilm order by code asc" << all
        << QStringList{"10X12|TEN BY TWELVE", "8X10|EIGHT BY TEN"} << 0 << true;
    QTest::newRow("result of a request")
        << "select * from radiology..tbmammoresult where requestnum='1001'" << QStringList{"Film1"}
        << row("2") << 0 << false;
    // For T01 the function gives "CRUZ, MARIA", the last and first name from
    // PASSWORD..tbPasswordMain.
    QTest::newRow("technologist of a request")
        << "Select Top 1 IsNull(RadTech,'') RadCode, "
           "IsNull(Radiology.dbo.fn_GetEmployeeName(RadTech),'') RadTechName From "
           "Radiology..tbMammoMaster Where RequestNum = '1001'"
        << all << row("T01|CRUZ, MARIA") << 0 << false;
    // Request 1002 has no technologist, so both ISNULLs give "" and the row text is only the
    // separator.
    QTest::newRow("request without technologist")
        << "Select Top 1 IsNull(RadTech,'') RadCode, "
           "IsNull(Radiology.dbo.fn_GetEmployeeName(RadTech),'') RadTechName From "
           "Radiology..tbMammoMaster Where RequestNum = '1002'"
        << all << row("|") << 0 << false;
    // Fills in 1002's technologist; the next row reads it back.
    QTest::newRow("set technologist")
        << "Update Radiology..tbMammoMaster Set RadTech = 'T01' Where RequestNum = '1002'" << all
        << QStringList{} << 1 << false;
    QTest::newRow("technologist set")
        << "select RadTech from RADIOLOGY..tbMammoMaster where RequestNum = '1002'" << all
        << row("T01") << 0 << false;
    QTest::newRow("user") << "Select * from PASSWORD..tbPasswordMain where EmployeeID = 'T01'"
                          << QStringList{"LastName", "FirstName"} << row("CRUZ|MARIA") << 0
                          << false;
    // E1 has two slip lines, so 2 rows are affected and only E2's line is left for the next row.
    QTest::newRow("clear one user's slip lines")
        << "DELETE REPORTS..tbChargeSlip WHERE UserID = 'E1'" << all << QStringList{} << 2 << false;
    QTest::newRow("other user's slip lines kept")
        << "select UserID, ItemID from REPORTS..tbChargeSlip" << all << row("E2|MM001") << 0
        << false;

    // Every shape of the grammar, on both backends.
    QTest::newRow("join with aliases")
        << "select m.RequestNum, p.HospNum from RADIOLOGY..tbMammoMaster m inner join "
           "PATIENT_DATA..tbPatient as p on p.IDNum = m.IdNum where m.RequestNum = '1001'"
        << all << row("1001|H1") << 0 << false;
    // No markup has MarkupID 99, so the left join keeps room 201 with a null Percentage.
    QTest::newRow("left join without a match")
        << "select r.RoomID, k.Percentage from Build_file..tbcoroom r left outer join "
           "Build_file..tbcoMarkup k on k.MarkupID = 99 where r.RoomID = '201'"
        << all << row("201|<NULL>") << 0 << false;
    // All three admissions are in room 201, so its group counts 3 and passes HAVING count(*) > 1.
    QTest::newRow("group and having")
        << "select RoomID, count(*) [n] from PATIENT_DATA..tbPatient group by RoomID having "
           "count(*) > 1"
        << all << row("201|3") << 0 << false;
    // ORDER BY after UNION ALL sorts the combined rows: H1 from tbMaster, then W0000007 from
    // tbCashPatient.
    QTest::newRow("union all")
        << "select HospNum from PATIENT_DATA..tbMaster where HospNum = 'H1' union all select "
           "HospNum from PATIENT_DATA..tbCashPatient order by HospNum"
        << all << QStringList{"H1", "W0000007"} << 0 << true;
    QTest::newRow("distinct") << "select distinct RoomID from PATIENT_DATA..tbPatient" << all
                              << row("201") << 0 << false;
    // A1 belongs to H1 while A2 and A3 both belong to H2, so there are two distinct values.
    QTest::newRow("count of distinct values")
        << "select count(distinct HospNum) [n] from PATIENT_DATA..tbPatient" << all << row("2") << 0
        << false;
    // A3's admission falls before the range, A2 is removed by NOT IN and A3 again by NOT, leaving
    // A1.
    QTest::newRow("between, not in, like")
        << "select IDNum from PATIENT_DATA..tbPatient where AdmissionDate between '2026-11-01' "
           "and '2026-12-31' and IDNum not in ('A2', 'A9') and HospNum like 'H%' and not "
           "IDNum = 'A3'"
        << all << row("A1") << 0 << false;
    QTest::newRow("case on a value")
        << "select code, case code when '8X10' then 'small' else 'large' end as size from "
           "radiology..tbmammofilm order by code"
        << all << QStringList{"10X12|large", "8X10|small"} << 0 << true;
    // 2 * (3 + 4) % 5 works out as 2 * 7 = 14, then 14 % 5 = 4; 1 = 2 is false but 2 >= 2 is true,
    // so the CASE gives yes, and || joins the names into "LIM, RITA".
    QTest::newRow("case on conditions, arithmetic, joined text")
        << "select LastName || ', ' || FirstName as n, 2 * (3 + 4) % 5 as k, case when "
           "HospNum is not null and (1 = 2 or 2 >= 2) then 'yes' end as c from "
           "PATIENT_DATA..tbMaster where HospNum = 'H2'"
        << all << row("LIM, RITA|4|yes") << 0 << false;
    // Descending by text puts 8X10 first, and TOP (1) keeps only it.
    QTest::newRow("TOP in parentheses")
        << "select top (1) code from radiology..tbmammofilm order by code desc" << all
        << row("8X10") << 0 << false;
    // A bracketed name is taken as a function when it names a known one; A2's MedicareType is
    // NULL, so the result is "none".
    QTest::newRow("a known function in brackets")
        << "select [IsNull](MedicareType, 'none') as t from PATIENT_DATA..tbPatient where "
           "IDNum = 'A2'"
        << all << row("none") << 0 << false;
    // Two rows in one VALUES list count as 2; the next row deletes both again, since each has an
    // ItemID other than Z.
    QTest::newRow("insert of several rows without INTO")
        << "INSERT REPORTS..tbChargeSlip (UserID, ItemID) VALUES ('E9', 'A'), ('E9', 'B')" << all
        << QStringList{} << 2 << false;
    QTest::newRow("delete without FROM")
        << "DELETE REPORTS..tbChargeSlip WHERE UserID = 'E9' AND ItemID <> 'Z'" << all
        << QStringList{} << 2 << false;
}

void tst_Translator::systemStatements() {
    QFETCH(QString, text);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    QFETCH(int, affected);
    QFETCH(bool, ordered);

    const server::Result r = m_session->run(text);
    // A result without columns is a statement that changed rows, so only rowsAffected is compared.
    if (r.columns.isEmpty()) {
        QCOMPARE(r.rowsAffected, affected);
        return;
    }
    // rowTexts renders each row from the listed columns, or from all of them when the list is
    // empty, and sameRows compares with or without order; on failure both lists are shown joined
    // by " / ".
    const QStringList actual = rowTexts(r, columns);
    QVERIFY2(testsupport::sameRows(actual, rows, ordered),
             qPrintable("got " + actual.join(" / ") + ", expected " + rows.join(" / ")));
}

// The server's time must parse as yyyy-MM-dd hh:mm:ss and lie within 120 seconds of this machine's
// clock, before or after.
void tst_Translator::serverDate() {
    const server::Result r = m_session->run("SELECT getdate() as serverdate");
    QCOMPARE(r.rows.size(), 1);
    const QDateTime when = QDateTime::fromString(
        data::valueText(r.rows[0][r.columnIndex("serverdate")]), "yyyy-MM-dd hh:mm:ss");
    QVERIFY(when.isValid());
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 120);
}

// sourceTable is filled only for a select of plain columns or * from one table, with the default
// database added; an aggregate, a function or a select without a table gives "".
void tst_Translator::sourceTableOnlyForSimpleSelects_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("source");
    QTest::newRow("plain column, default database") << "select RefNum from tbMammoSlip"
                                                    << "RADIOLOGY..tbMammoSlip";
    QTest::newRow("star") << "SELECT * FROM PATIENT_DATA..tbLastWalkInNum"
                          << "PATIENT_DATA..tbLastWalkInNum";
    QTest::newRow("aggregate") << "select count(*) [RecCount] from BILLING..tbCashAssessment"
                               << "";
    QTest::newRow("function") << "Select top 1 ISNull(RoomClassID,'') as RoomClassID from "
                                 "Build_file..tbcoroom"
                              << "";
    QTest::newRow("no table") << "SELECT getdate() as serverdate"
                              << "";
}

void tst_Translator::sourceTableOnlyForSimpleSelects() {
    QFETCH(QString, text);
    QFETCH(QString, source);
    QCOMPARE(m_session->run(text).sourceTable, source);
}

// problem only needs to be a part of the error's description.
void tst_Translator::refusedStatements_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // Only one statement is run per call; fingerprint shows the delete after the semicolon never
    // ran.
    QTest::newRow("two statements") << "select * from tbMammoSlip; delete from tbMammoSlip"
                                    << "only one statement";
    QTest::newRow("unknown function") << "SELECT NEWID() as x"
                                      << "'NEWID' is not known";
    QTest::newRow("unknown database function") << "SELECT LABORATORY.dbo.fn_Nothing('1') as x"
                                               << "is not known";
    QTest::newRow("unknown database") << "select * from NOWHERE..tbX"
                                      << "'NOWHERE' does not exist";
    QTest::newRow("unknown owner") << "select * from RADIOLOGY.guest.tbMammoSlip"
                                   << "owner 'guest'";
    QTest::newRow("TOP without number") << "select top x * from tbMammoSlip"
                                        << "TOP must be followed by a number";
    // A select nested in another statement is refused even when it selects only a constant.
    QTest::newRow("subselect") << "select * from tbMammoSlip where RefNum in (select 1)"
                               << "a select inside a statement";
    QTest::newRow("unclosed quote") << "select * from tbMammoSlip where RefNum = '1"
                                    << "Unclosed quotation mark";
    QTest::newRow("unbalanced parentheses") << "select count(* from tbMammoSlip"
                                            << "parenthesis";

    // What a hostile workstation tried; each runs on one backend or the other
    // when it reaches it.
    QTest::newRow("engine function in brackets") << "select [sqlite_version]() [v] from tbMammoSlip"
                                                 << "'sqlite_version' is not known";
    // Would hold the server for three seconds if it ran; refusedStatements requires the refusal
    // within one.
    QTest::newRow("sleeping server") << "select [pg_sleep](3) as x"
                                     << "'pg_sleep' is not known";
    QTest::newRow("server process") << "select [pg_stat_get_backend_pid](1) as x"
                                    << "'pg_stat_get_backend_pid' is not known";
    // INSERT with a SELECT would copy PASSWORD rows into the slip table; only INSERT with VALUES
    // is accepted.
    QTest::newRow("password rows copied")
        << "INSERT INTO REPORTS..tbChargeSlip (UserID, ItemID) SELECT EmployeeID, LastName "
           "FROM PASSWORD..tbPasswordMain"
        << "INSERT is understood only with VALUES";
    // Would create RADIOLOGY..tbLeak; fingerprint records whether that table exists.
    QTest::newRow("new table from a select")
        << "select * into RADIOLOGY..tbLeak from PASSWORD..tbPasswordMain"
        << "SELECT … INTO is not understood";
    // current_user is refused as a reserved word instead of being read as a name.
    QTest::newRow("who the server runs as") << "select current_user as u"
                                            << "'current_user' is a reserved word";
    QTest::newRow("server's schema") << "select RefNum, CURRENT_SCHEMA from tbMammoSlip"
                                     << "'CURRENT_SCHEMA' is a reserved word";
    QTest::newRow("stacked write") << "select 1 as x; delete from RADIOLOGY..tbMammoMaster"
                                   << "only one statement";
    // The error points at returning by its place in the text.
    QTest::newRow("update returning") << "update tbMammoSlip set RefNum = 1 returning RefNum"
                                      << "'returning' at character";
}

void tst_Translator::refusedStatements() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // Taken before the statement so any change it made would show up as a difference.
    const QStringList before = fingerprint();
    QElapsedTimer timer;
    timer.start();
    const auto e = testsupport::caught<server::Error>([&] { m_session->run(text); });
    QVERIFY2(e, "the statement was run");
    // A refusal has to come before anything runs; the pg_sleep row would take three seconds if it
    // reached the server.
    QVERIFY2(timer.elapsed() < 1000, "the statement reached the server");
    QVERIFY2(e->description().contains(problem), qPrintable(e->description()));
    // The error carries the statement exactly as it was given.
    QCOMPARE(e->command(), text);
    // Nothing was changed by a refused statement.
    QCOMPARE(fingerprint(), before);
}

// What a refused statement could have changed.
QStringList tst_Translator::fingerprint() {
    // The slip counter, which an update of tbMammoSlip would change.
    QStringList state = rowTexts(m_session->run("select RefNum from tbMammoSlip"));
    // Row counts of the tables the stacked delete and the INSERT with SELECT could change.
    for (const char* table :
         {"REPORTS..tbChargeSlip", "RADIOLOGY..tbMammoMaster", "PASSWORD..tbPasswordMain"})
        state << rowTexts(m_session->run(QString("select count(*) [n] from %1").arg(table)));
    // Asked of the backend directly, so a table made by SELECT ... INTO shows even though no
    // statement names it.
    state << QString("tbLeak %1").arg(m_session->backend().tableExists("RADIOLOGY", "tbLeak"));
    return state;
}

// Changes H2's LastName in the shared database; QtTest runs slots in declaration order, so the
// systemStatements row that reads "LIM, RITA" has already run.
void tst_Translator::valuesRoundTripExactly() {
    const QString hostile = "x'; DELETE FROM RADIOLOGY..tbMammoMaster; --";
    QString doubled = hostile;
    // Doubling each quote is how a quote is written inside a literal: O'BRIEN becomes O''BRIEN, as
    // the fixture does.
    doubled.replace("'", "''");
    m_session->run("UPDATE PATIENT_DATA..tbMaster set LastName = '" + doubled +
                   "' where HospNum = 'H2'");

    const server::Result byValue = m_session->run(
        "select HospNum, LastName from PATIENT_DATA..tbMaster where LastName = '" + doubled + "'");
    // Selecting by the same doubled literal finds H2 with the text stored exactly, semicolon and
    // -- included.
    QCOMPARE(rowTexts(byValue), QStringList{"H2|" + hostile});
    const server::Result apostrophe =
        m_session->run("select HospNum from PATIENT_DATA..tbMaster where LastName = 'O''BRIEN'");
    QCOMPARE(rowTexts(apostrophe), QStringList{"H1"});
    // Two requests remain, so the DELETE written inside the value never ran.
    QCOMPARE(rowTexts(m_session->run("select count(*) [n] from RADIOLOGY..tbMammoMaster")),
             QStringList{"2"});
}

// Values travel as quoted literals. A server configured to read backslash
// escapes would end the literal at "\'": the section's connection reads
// literals the standard way whatever the server's setting.
void tst_Translator::aBackslashNeverEndsAValue() {
    // With this setting off, PostgreSQL reads \' inside a literal as an escaped quote; a setting
    // made by ALTER DATABASE applies to connections opened afterwards, hence the new session
    // below.
    if (m_db->target().startsWith("postgresql://")) {
        const QString name = m_session->backend().scalar("SELECT current_database()").toString();
        // The database's name is double-quoted as an identifier.
        m_session->backend().exec("ALTER DATABASE \"" + name +
                                  "\" SET standard_conforming_strings = off");
    }
    std::unique_ptr<server::EmbeddedSession> session = m_db->open();
    // Doubled, the literal reads 'A\'' OR HospNum <> '''' --'. With backslash escapes \' would be
    // a quote and the next ' would close the literal after A', leaving OR HospNum <> '''' as a
    // condition and -- hiding the rest; read the standard way it stays one literal.
    const QString hostile = "A\\' OR HospNum <> '' --";
    QString doubled = hostile;
    doubled.replace("'", "''");
    session->run("UPDATE PATIENT_DATA..tbMaster set MiddleName = '" + doubled +
                 "' where HospNum = 'H2'");
    // The stored value is found again by the same literal, backslash included, on H2 only.
    QCOMPARE(rowTexts(session->run("select HospNum, MiddleName from PATIENT_DATA..tbMaster "
                                   "where MiddleName = '" +
                                   doubled + "'")),
             QStringList{"H2|" + hostile});
}

// SQLite would read a double-quoted name that names no column as a text;
// PostgreSQL refuses it. Both refuse it here.
void tst_Translator::aMistypedBracketedColumnFailsOnEveryBackend() {
    const auto e = testsupport::caught<server::Error>(
        [&] { m_session->run("select [NoSuchColumn] from tbMammoSlip"); });
    QVERIFY2(e, "a column that does not exist was read");
    // The error must name the column, in any letter case.
    QVERIFY2(e->description().contains("NoSuchColumn", Qt::CaseInsensitive),
             qPrintable(e->description()));
}

QTEST_GUILESS_MAIN(tst_Translator)
#include "tst_translator.moc"
