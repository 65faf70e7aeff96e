/*
 * Tests the stored procedures behind mammography result entry, viewing, revision, films used, film
 * release, result inquiry and file numbers. Each test builds its own TestDatabase, usually loads
 * kFixture, and opens a data::Connection on it. It then issues command text in the form the client
 * windows send and reads tables or procedure results back through testsupport::rowTexts. The
 * expected strings show the chosen columns joined with '|' and null as <NULL>. Refusals are caught
 * as data::DbError through refusal, and each refusal test also checks that nothing was written.
 * Each data-driven test pairs a _data slot that fills columns with a slot that fetches them for
 * every row.
 */
#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using testsupport::TestDatabase;

namespace {

// A doctor, two exams of the catalogue, a patient with a waiting request and
// a request whose exam and doctor are missing from the catalogues.
const char* const kFixture =
    "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
    "('D001', 'REYES', 'JOSE');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
    "('H1', 'SANTOS', 'ANA');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "DoctorID, PatientType, ChargeType, RequestDate, Status) VALUES ('R1', 'OP1', 'H1', 'C100', "
    "'MM01', 1500, 'D001', 'O', 'D', '2026-03-01 09:05:00', 'N');\n"
    "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, "
    "DoctorID, PatientType, ChargeType, RequestDate, Status) VALUES ('R2', '2600001', 'H1', "
    "NULL, 'MM99', 1500, 'D999', 'I', 'D', '2026-03-02 10:00:00', 'N')";

// The result save as the result entry window sends it.
QString resultSave(const QString& request, const QString& birad,
                   const QString& when = "03/02/2026 14:30:00",
                   const QString& text = "No suspicious mass.") {
    // Every argument except REQUEST, BIRAD, WHEN and TEXT is fixed to R1's patient, exam and
    // doctor, so a save for R2 still sends OP1, H1 and MM01. The arguments are spliced between
    // single quotes as they are, so the texts the tests pass contain backquotes and never a single
    // quote.
    return "Radiology..spMammo_ResultSave '" + request + "','OP1','H1','" + when +
           "','03/01/2026 09:05AM','MM01','D001','R01','" + text + "','10041','R01','R02','MM', '" +
           birad + "'";
}

// Patient, exam name, user and time are fixed, and the findings argument is a bare NULL. That is
// why historyNumbersTheVersions expects FindingsCode as <NULL> on every version.
QString history(const QString& request, const QString& text, const QString& birad) {
    return "Radiology..sp_Rad_UpdateHistory 'H1','OP1','" + request + "','SANTOS, ANA','" + text +
           "','MAMMOGRAM BILATERAL', NULL, '" + birad + "','03/02/2026 14:30:00', '10041'";
}

// The description of the error COMMAND is refused with; "<not refused>"
// when it runs.
QString refusal(data::Connection& connection, const QString& command) {
    // caught runs the lambda and yields the DbError only when one is thrown, so a command that
    // succeeds leaves error empty.
    const auto error = testsupport::caught<data::DbError>([&] { connection.run(command); });
    // The "<not refused>" text makes a later contains(message) check fail and print this text,
    // instead of passing silently when the server accepts the command.
    return error ? error->description() : QString("<not refused>");
}

// Relies on COUNT(*) always returning exactly one row with one column, so rows[0][0] exists even
// for an empty table.
int rowsOf(data::Connection& connection, const QString& table) {
    return connection.run("SELECT COUNT(*) FROM " + table).rows[0][0].toInt();
}

} // namespace

// QtTest runs the private slots in declaration order. A slot named with the suffix _data supplies
// the rows for the slot of the same name without the suffix. Each test opens a fresh TestDatabase,
// so no test depends on rows another one wrote.
class tst_ResultProcedures : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before any test slot, so this backend check precedes every
    // test below.
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void loadRequestGivesWhatResultEntryShows();
    void resultSaveStoresAndMarksTheRequest();
    void resultSaveKeepsFilmsRecordedBefore();
    void resultSaveRefuses_data();
    void resultSaveRefuses();
    void historyNumbersTheVersions();
    void retrieveGivesTextsOnly();
    void updateRevisesTheStoredResult();
    void updateRefuses_data();
    void updateRefuses();
    void filmsUsedAreStoredWithTheRequest();
    void filmsUsedRefuses_data();
    void filmsUsedRefuses();
    void technologistsAreFoundByCodeOrName_data();
    void technologistsAreFoundByCodeOrName();
    void releaseIsRecordedAndLoaded();
    void releaseRefuses_data();
    void releaseRefuses();
    void worklistsLeadFromAPatientToAResult();
    void fileNumberCounterAdvances_data();
    void fileNumberCounterAdvances();
    void fileNumbersAreRegistered();
};

void tst_ResultProcedures::loadRequestGivesWhatResultEntryShows() {
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    // Both the column list and its order are checked, not only the values. The row indexes used
    // further down depend on that order.
    const server::Result known = connection.run("spMammo_LoadRequest 'R1'");
    QCOMPARE(known.columns, (QStringList{"PatientType", "IdNum", "HospNum", "ItemID", "Exam",
                                         "TransDate", "DoctorID", "Doctor", "RefNum",
                                         "Quantity", "Amount"}));
    // TransDate and the two money columns are left out of the text comparison. TransDate is
    // compared separately as a date-time, and the doctor's name comes back as last name, a space,
    // then first name.
    QCOMPARE(testsupport::rowTexts(known, {"PatientType", "IdNum", "HospNum", "ItemID", "Exam",
                                           "DoctorID", "Doctor", "RefNum"}),
             QStringList{"O|OP1|H1|MM01|MAMMOGRAM BILATERAL|D001|REYES JOSE|C100"});
    // Index 5 is TransDate in the column list above. Comparing it as a QDateTime makes its text
    // format irrelevant, and it must equal R1's RequestDate from the fixture.
    QCOMPARE(known.rows[0][5].toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(9, 5)));
    // An exam or a doctor missing from the catalogues: the code, no name.
    QCOMPARE(testsupport::rowTexts(connection.run("spMammo_LoadRequest 'R2'"),
                                   {"Exam", "DoctorID", "Doctor", "RefNum"}),
             QStringList{"MM99|D999|<NULL>|<NULL>"});
    // An unknown request number yields an empty result rather than a refusal.
    QVERIFY(connection.run("spMammo_LoadRequest 'NONE'").rows.isEmpty());
}

void tst_ResultProcedures::resultSaveStoresAndMarksTheRequest() {
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    // The result time is sent with an unpadded month and day, and the interpretation contains
    // backquotes. Both must come back unchanged: the text verbatim, and the time as the same
    // moment a padded date would give.
    connection.run(resultSave("R1", "B7", "3/2/2026 14:30:00", "A `quoted` word."));
    const server::Result stored = connection.run(
        "SELECT RequestNum, IdNum, HospNum, ItemID, DoctorID, RadiologistID, CoRadiologistID, "
        "Interpretation, birad, UserID FROM RADIOLOGY..tbMammoResult");
    QCOMPARE(testsupport::rowTexts(stored),
             QStringList{"R1|OP1|H1|MM01|D001|R01|R02|A `quoted` word.|B7|10041"});
    QCOMPARE(
        connection.run("SELECT ResultDate FROM RADIOLOGY..tbMammoResult").rows[0][0].toDateTime(),
        QDateTime(QDate(2026, 3, 2), QTime(14, 30)));
    // Saving marks only the saved request: R1 goes to status Z while R2 stays N. After the save
    // the waiting-request list for the patient's surname holds only R2, which is the single row
    // counted below.
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "SELECT RequestNum, Status FROM RADIOLOGY..tbMammoMaster ORDER BY RequestNum")),
             (QStringList{"R1|Z", "R2|N"}));
    // The request has left the list of those waiting for a result.
    QCOMPARE(connection.run("spMammo_RequestList 'SANTOS'").rows.size(), 1);
    // The viewing procedure returns the stored reading with DensityCode as an empty text, because
    // the save stores no density. R2 has no result yet, so viewing it returns no rows.
    QCOMPARE(testsupport::rowTexts(connection.run("sp_Viewing 'R1'"),
                                   {"RequestNum", "Interpretation", "birad", "DensityCode"}),
             QStringList{"R1|A `quoted` word.|B7|"});
    QVERIFY(connection.run("sp_Viewing 'R2'").rows.isEmpty());
}

void tst_ResultProcedures::resultSaveKeepsFilmsRecordedBefore() {
    TestDatabase db;
    // The result row for R1 already exists with film counts before any reading. The save must
    // update that row in place, keeping Film1 = 2 and Film3 = 1, rather than replacing it.
    db.load(QString(kFixture) +
            ";\nINSERT INTO RADIOLOGY.tbMammoResult (RequestNum, Film1, Film3) VALUES "
            "('R1', 2, 1)");
    data::Connection connection(db.open());
    connection.run(resultSave("R1", "B1"));
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "SELECT RequestNum, birad, Film1, Film3 FROM RADIOLOGY..tbMammoResult")),
             QStringList{"R1|B1|2|1"});
}

void tst_ResultProcedures::resultSaveRefuses_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Both the data column order and the row names become the QtTest row labels shown on failure.
    // Each message is matched by contains(), so any prefix the server adds is tolerated.
    QTest::newRow("a request that does not exist")
        << resultSave("NONE", "B2") << "The request 'NONE' does not exist.";
    QTest::newRow("a category code out of range")
        << resultSave("R1", "B8") << "The assessment code 'B8' is not one of B1 to B7.";
    // An empty category gets the same out-of-range message as B8. An absent assessment is refused,
    // not stored as null.
    QTest::newRow("no category") << resultSave("R1", "")
                                 << "The assessment code '' is not one of B1 to B7.";
    // Month 02 has no day 30, so a string that matches the mm/dd/yyyy hh:mm:ss pattern can still
    // be refused.
    QTest::newRow("a result date that is no date")
        << resultSave("R1", "B2", "02/30/2026 14:30:00")
        << "The result date '02/30/2026 14:30:00' is not a date and time written mm/dd/yyyy "
           "hh:mm:ss.";
    // This row sends the history procedure rather than the save. It shows that history is refused
    // for an unknown request and, through the checks in resultSave_Refuses, that it writes no
    // history row.
    QTest::newRow("a history of a request that does not exist")
        << history("NONE", "X", "B2") << "The request 'NONE' does not exist.";
}

// A refused save stores nothing and leaves the request waiting.
void tst_ResultProcedures::resultSaveRefuses() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    const QString refused = refusal(connection, command);
    // On failure QVERIFY2 prints the whole refusal text, including "<not refused>" when the
    // command ran.
    QVERIFY2(refused.contains(message), qPrintable(refused));
    // Both result tables must stay empty after any refusal, including the history refusal from the
    // last data row.
    QCOMPARE(rowsOf(connection, "RADIOLOGY..tbMammoResult"), 0);
    QCOMPARE(rowsOf(connection, "RADIOLOGY..tbMammoResultHistory"), 0);
    // R1 must still be waiting (status N), showing that a refused save does not mark the request
    // before failing.
    QCOMPARE(connection.run("SELECT Status FROM RADIOLOGY..tbMammoMaster WHERE RequestNum = 'R1'")
                 .rows[0][0]
                 .toString(),
             QString("N"));
}

// Versions are numbered per request: R1's two calls get 1 and 2, while R2's first call starts
// again at 1. The ORDER BY makes the expected list independent of insertion order.
void tst_ResultProcedures::historyNumbersTheVersions() {
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    connection.run(history("R1", "First reading.", "B2"));
    connection.run(history("R1", "Revised reading.", "B4"));
    connection.run(history("R2", "Another request.", "B1"));
    QCOMPARE(
        testsupport::rowTexts(connection.run(
            "SELECT RequestNum, Version, PatientName, Interpretation, Exam, FindingsCode, "
            "birad, UserID FROM RADIOLOGY..tbMammoResultHistory ORDER BY RequestNum, "
            "Version")),
        (QStringList{"R1|1|SANTOS, ANA|First reading.|MAMMOGRAM BILATERAL|<NULL>|B2|10041",
                     "R1|2|SANTOS, ANA|Revised reading.|MAMMOGRAM BILATERAL|<NULL>|B4|10041",
                     "R2|1|SANTOS, ANA|Another request.|MAMMOGRAM BILATERAL|<NULL>|B1|10041"}));
}

// The result viewing window reads every field as text and relies on none
// being null, whatever the patient's record lacks.
void tst_ResultProcedures::retrieveGivesTextsOnly() {
    TestDatabase db;
    // The extra doctor row with code R01 lets the radiologist's name resolve; otherwise
    // Radiologist would have no catalogue name.
    db.load(QString(kFixture) +
            ";\nINSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
            "('R01', 'CRUZ', 'MARIA')");
    data::Connection connection(db.open());
    // Before any save the request has no stored result, so retrieval returns no rows.
    QVERIFY(connection.run("spMammo_ResultRetrieve 'R1'").rows.isEmpty());
    connection.run(resultSave("R1", "B3"));
    const server::Result r = connection.run("spMammo_ResultRetrieve 'R1'");
    // The viewing window expects exactly 26 columns, so adding or removing one breaks this check.
    QCOMPARE(r.columns.size(), 26);
    QCOMPARE(r.rows.size(), 1);
    // Every field must be non-null and of type QString, including those the patient record lacks.
    // MiddleName and CivilStatus therefore come back as empty texts, not nulls.
    for (int i = 0; i < r.columns.size(); ++i) {
        QVERIFY2(!r.rows[0][i].isNull(), qPrintable(r.columns[i]));
        QCOMPARE(r.rows[0][i].typeId(), int(QMetaType::QString));
    }
    // The dates come back as text in year-month-day order with seconds. DensityCode is empty
    // because the save stores none, and the doctor and radiologist names are last name, a space,
    // then first name.
    QCOMPARE(
        testsupport::rowTexts(r, {"LastName", "FirstName", "MiddleName", "CivilStatus", "IdNum",
                                  "HospNum", "Exam", "RequestDate", "Doctor", "RadiologistID",
                                  "Radiologist", "ResultDate", "DensityCode", "RefNum", "birad"}),
        QStringList{"SANTOS|ANA|||OP1|H1|MAMMOGRAM BILATERAL|2026-03-01 09:05:00|REYES "
                    "JOSE|R01|CRUZ MARIA|2026-03-02 14:30:00||C100|B3"});
}

void tst_ResultProcedures::updateRevisesTheStoredResult() {
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    // The history gets two versions that mirror the save and then the revision. ViewingVersions
    // below is expected to list exactly these two, in version order.
    connection.run(resultSave("R1", "B3"));
    connection.run(history("R1", "No suspicious mass.", "B3"));
    connection.run(history("R1", "Revised: a cyst.", "B4"));
    // The argument order is request, result time, doctor, radiologist, text, density, findings and
    // assessment. No co-radiologist is passed, so the stored R02 from the save must survive
    // unchanged.
    connection.run("spMammo_ResultUpdate 'R1','03/03/2026 08:00:00','D001','R03','Revised: a "
                   "cyst.','2','3','B4'");
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "SELECT RadiologistID, CoRadiologistID, Interpretation, DensityCode, "
                 "FindingsCode, birad FROM RADIOLOGY..tbMammoResult")),
             QStringList{"R03|R02|Revised: a cyst.|2|3|B4"});
    // ViewingVersions lists the history rows of one request in version order. R2 has none, so it
    // returns no rows.
    QCOMPARE(testsupport::rowTexts(connection.run("Radiology..ViewingVersions 'R1'"),
                                   {"Version", "Interpretation"}),
             (QStringList{"1|No suspicious mass.", "2|Revised: a cyst."}));
    QVERIFY(connection.run("Radiology..ViewingVersions 'R2'").rows.isEmpty());
    // Density and findings left out of the result are stored as none.
    connection.run("spMammo_ResultUpdate 'R1','03/03/2026 08:00:00','D001','R03','Text','','',"
                   "'B4'");
    // Empty density and findings arguments are stored as null, overwriting the 2 and 3 written by
    // the previous update.
    QCOMPARE(testsupport::rowTexts(
                 connection.run("SELECT DensityCode, FindingsCode FROM RADIOLOGY..tbMammoResult")),
             QStringList{"<NULL>|<NULL>"});
}

void tst_ResultProcedures::updateRefuses_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message");
    // Only R1 gets a saved result in updateRefuses, so revising R2 must be refused. An empty
    // doctor argument is accepted at least up to that check.
    QTest::newRow("no result yet") << "'R2','03/03/2026 08:00:00','','R01','T','','','B2'"
                                   << "The request 'R2' has no result to revise.";
    // Density must be one of 1 to 4, so '5' is refused.
    QTest::newRow("a density out of range") << "'R1','03/03/2026 08:00:00','','R01','T','5','','B2'"
                                            << "The density code '5' is not one of 1 to 4.";
    // The findings code is read as a list of single-digit categories that must ascend. '31' names
    // category 3 before category 1 and is refused, while '7' lies outside 0 to 6. Both produce the
    // same message.
    QTest::newRow("findings out of order")
        << "'R1','03/03/2026 08:00:00','','R01','T','','31','B2'"
        << "The findings code '31' is not a list of categories 0 to 6 in ascending order.";
    QTest::newRow("a finding out of range")
        << "'R1','03/03/2026 08:00:00','','R01','T','','7','B2'"
        << "The findings code '7' is not a list of categories 0 to 6 in ascending order.";
    // The assessment rule matches the save's: B0 is below B1 and is refused.
    QTest::newRow("a category code out of range")
        << "'R1','03/03/2026 08:00:00','','R01','T','','','B0'"
        << "The assessment code 'B0' is not one of B1 to B7.";
}

// A refused revision leaves the stored result as it was.
void tst_ResultProcedures::updateRefuses() {
    QFETCH(QString, values);
    QFETCH(QString, message);
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    // A result with the text "No suspicious mass." and B3 is saved first. Every refused revision
    // is then checked against exactly those values.
    connection.run(resultSave("R1", "B3"));
    const QString refused = refusal(connection, "spMammo_ResultUpdate " + values);
    QVERIFY2(refused.contains(message), qPrintable(refused));
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "SELECT RequestNum, Interpretation, birad FROM RADIOLOGY..tbMammoResult")),
             QStringList{"R1|No suspicious mass.|B3"});
}

// The films-used window's commands: the films of a request before its
// reading and after, and its technologist with the name the server gives.
void tst_ResultProcedures::filmsUsedAreStoredWithTheRequest() {
    TestDatabase db;
    // The employee row with code 10051 and position RAD TECH lets fn_GetEmployeeName resolve the
    // technologist set below.
    db.load(QString(kFixture) +
            ";\nINSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('10051', 'DIAZ', 'LEA', 'RAD TECH')");
    data::Connection connection(db.open());
    // The first argument is the record kind, which must be 3, and the request follows. Seven film
    // counts come next, each sent with a leading space as the window sends them. The counts fill
    // Film1, Film2 and so on in order.
    connection.run(
        "RADIOLOGY..spRadio_UpdateFilmsUsed '3','R1',' 2',' 0',' 0',' 0',' 0',' 0',' 0'");
    // Recording films before any reading creates the result row, copying IdNum, HospNum and ItemID
    // from the request, with birad still null. The query is written in lower case, as the window
    // sends it.
    QCOMPARE(testsupport::rowTexts(
                 connection.run("select * from radiology..tbmammoresult where requestnum='R1'"),
                 {"RequestNum", "IdNum", "HospNum", "ItemID", "Film1", "Film2", "birad"}),
             QStringList{"R1|OP1|H1|MM01|2|0|<NULL>"});
    // The reading keeps the films; films recorded after it keep the reading.
    connection.run(resultSave("R1", "B2"));
    // After the reading exists, recording films again updates Film1 to 3 and leaves birad B2 in
    // place.
    connection.run(
        "RADIOLOGY..spRadio_UpdateFilmsUsed '3','R1',' 3',' 0',' 0',' 0',' 0',' 0',' 0'");
    QCOMPARE(testsupport::rowTexts(connection.run("SELECT Film1, birad FROM "
                                                  "RADIOLOGY..tbMammoResult")),
             QStringList{"3|B2"});

    connection.run("Update Radiology..tbMammoMaster Set RadTech = '10051' Where RequestNum = 'R1'");
    // This is the technologist query as the window sends it. IsNull turns a missing code or name
    // into an empty text, and the name comes back as last name, a comma, then first name.
    const QString technologist =
        "Select Top 1 IsNull(RadTech,'') RadCode, IsNull(Radiology.dbo.fn_GetEmployeeName("
        "RadTech),'') RadTechName From Radiology..tbMammoMaster Where RequestNum = '%1'";
    QCOMPARE(testsupport::rowTexts(connection.run(technologist.arg("R1"))),
             QStringList{"10051|DIAZ, LEA"});
    // R2 has no technologist set, so both IsNull branches give empty texts and the joined row is
    // just "|".
    QCOMPARE(testsupport::rowTexts(connection.run(technologist.arg("R2"))), QStringList{"|"});
    // The film-size catalogue has no rows in this database, so the query must succeed and return
    // nothing.
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "Select code,description from radiology..tbmammofilm order by code asc")),
             QStringList{});
}

void tst_ResultProcedures::filmsUsedRefuses_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message");
    // Record kinds other than 3 are refused before the request is looked up.
    QTest::newRow("another kind of record") << "'2','R1',' 1',' 0',' 0',' 0',' 0',' 0',' 0'"
                                            << "The record kind '2' is not 3 (films used).";
    QTest::newRow("a request that does not exist")
        << "'3','NONE',' 1',' 0',' 0',' 0',' 0',' 0',' 0'"
        << "The request 'NONE' does not exist.";
    // 32767 is the largest 16-bit signed value, so 40000 is refused. The film-size number in the
    // message is the count's position, starting at 1 for the third argument.
    QTest::newRow("more than a 16-bit count")
        << "'3','R1',' 40000',' 0',' 0',' 0',' 0',' 0',' 0'"
        << "The count of film size 1, '40000', is not a whole number from 0 to 32767.";
    // Negative counts and fractions get the same message. Position 2 carries '-1' and position 3
    // carries '1.5'.
    QTest::newRow("a negative count") << "'3','R1',' 0','-1',' 0',' 0',' 0',' 0',' 0'"
                                      << "The count of film size 2, '-1', is not a whole number "
                                         "from 0 to 32767.";
    QTest::newRow("a fraction") << "'3','R1',' 0',' 0','1.5',' 0',' 0',' 0',' 0'"
                                << "The count of film size 3, '1.5', is not a whole number "
                                   "from 0 to 32767.";
}

void tst_ResultProcedures::filmsUsedRefuses() {
    QFETCH(QString, values);
    QFETCH(QString, message);
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    const QString refused = refusal(connection, "RADIOLOGY..spRadio_UpdateFilmsUsed " + values);
    QVERIFY2(refused.contains(message), qPrintable(refused));
    // A refused films-used call must not create the result row that a successful one would.
    QCOMPARE(rowsOf(connection, "RADIOLOGY..tbMammoResult"), 0);
}

void tst_ResultProcedures::technologistsAreFoundByCodeOrName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // An empty search text lists every active technologist sorted by name, so CRUZ comes before
    // DIAZ.
    QTest::newRow("every active technologist, by name")
        << "" << QStringList{"10052|CRUZ, ANA", "10051|DIAZ, LEA"};
    // The match is a prefix of the last name regardless of case. 'di' finds 10051 but not 10053,
    // which shares the surname and is marked inactive.
    QTest::newRow("last name begins with") << "di" << QStringList{"10051|DIAZ, LEA"};
    QTest::newRow("code begins with") << "10052" << QStringList{"10052|CRUZ, ANA"};
    // REYES exists only as a RADIOLOGIST, so filtering by position leaves no row.
    QTest::newRow("not a technologist") << "REYES" << QStringList{};
}

// Radiologists and staff who have left are no technologists to choose.
void tst_ResultProcedures::technologistsAreFoundByCodeOrName() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    TestDatabase db;
    // Only 10053 sets Active, to 'N'. The rows that leave Active out must still count as active
    // for the expected lists to hold.
    db.load("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('10051', 'DIAZ', 'LEA', 'RAD TECH');\n"
            "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('10052', 'CRUZ', 'ANA', 'RAD TECH');\n"
            "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position, "
            "Active) VALUES ('10053', 'DIAZ', 'OLD', 'RAD TECH', 'N');\n"
            "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('10041', 'REYES', 'JOSE', 'RADIOLOGIST')");
    data::Connection connection(db.open());
    // Whatever the search text, the result has exactly the two columns Code and Name.
    const server::Result r = connection.run("Radiology..spRadio_SelectRadTech '" + text + "'");
    QCOMPARE(r.columns, (QStringList{"Code", "Name"}));
    QCOMPARE(testsupport::rowTexts(r), rows);
}

void tst_ResultProcedures::releaseIsRecordedAndLoaded() {
    TestDatabase db;
    db.load(QString(kFixture) +
            ";\nINSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('10051', 'DIAZ', 'LEA', 'RAD TECH')");
    data::Connection connection(db.open());
    // The section code MM comes before the request number. The same load is reused before and
    // after each release so the three states can be compared.
    const QString load = "RADIOLOGY..spRadio_LoadRequest_Waste 'MM','R1'";
    const QStringList fields{"HospNum",         "RequestNum", "IdNum",         "LastName",
                             "FirstName",       "RefNum",     "filmsusercode", "filmsuser",
                             "FilmsReceivedBy", "FilmOnly",   "ResultOnly",    "FilmResult"};
    // Before any release the request still loads, with every release field null.
    QCOMPARE(testsupport::rowTexts(connection.run(load), fields),
             QStringList{"H1|R1|OP1|SANTOS|ANA|C100|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>"});
    QVERIFY(connection.run("RADIOLOGY..spRadio_LoadRequest_Waste 'MM','NONE'").rows.isEmpty());

    // The release time is given in 12-hour form with AM. The arguments that follow are the
    // releasing employee's code, the receiver as free text, and the three flags FilmOnly,
    // ResultOnly and FilmResult.
    connection.run("RADIOLOGY..spRadio_UpdateFilmsReleased 'MM','R1','3/4/2026 10:30:00 AM',"
                   "'10051','JUAN`S SON','1','0','0'");
    server::Result loaded = connection.run(load);
    // The releasing employee's name is resolved from the code as last name, a comma, then first
    // name. The receiver's text keeps its backquote unchanged.
    QCOMPARE(testsupport::rowTexts(loaded, fields),
             QStringList{"H1|R1|OP1|SANTOS|ANA|C100|10051|DIAZ, LEA|JUAN`S SON|1|0|0"});
    // FilmsReleased is not in the fields list, so it is looked up by name and compared as a
    // date-time. This shows that the 12-hour input was read correctly.
    QCOMPARE(loaded.rows[0][loaded.columnIndex("FilmsReleased")].toDateTime(),
             QDateTime(QDate(2026, 3, 4), QTime(10, 30)));

    // Recorded again, the release is replaced.
    connection.run("RADIOLOGY..spRadio_UpdateFilmsReleased 'MM','R1','2026-03-05 16:00:00',"
                   "'10051','JUAN`S SON','0','0','1'");
    // The second release, written with a year-first time, replaces the first. Its flags and time
    // are now loaded, and the release table still holds one row.
    loaded = connection.run(load);
    QCOMPARE(testsupport::rowTexts(loaded, {"FilmOnly", "FilmResult"}), QStringList{"0|1"});
    QCOMPARE(loaded.rows[0][loaded.columnIndex("FilmsReleased")].toDateTime(),
             QDateTime(QDate(2026, 3, 5), QTime(16, 0)));
    QCOMPARE(rowsOf(connection, "RADIOLOGY..tbMammoFilmRelease"), 1);
}

void tst_ResultProcedures::releaseRefuses_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("a request that does not exist")
        << "'MM','NONE','3/4/2026 10:30:00 AM','10051','X','1','0','0'"
        << "The request 'NONE' does not exist.";
    // Each flag must be exactly 1 or 0; 'Y' in the FilmOnly position is refused.
    QTest::newRow("a flag that is no flag")
        << "'MM','R1','3/4/2026 10:30:00 AM','10051','X','Y','0','0'"
        << "The film only flag 'Y' is not 1 or 0.";
    // The release time only has to be some date and time; the test does not pin a single pattern,
    // but free words like 'yesterday' are refused.
    QTest::newRow("a time that is no time") << "'MM','R1','yesterday','10051','X','1','0','0'"
                                            << "The release time 'yesterday' is not a date and "
                                               "time.";
}

void tst_ResultProcedures::releaseRefuses() {
    QFETCH(QString, values);
    QFETCH(QString, message);
    TestDatabase db;
    db.load(kFixture);
    data::Connection connection(db.open());
    const QString refused = refusal(connection, "RADIOLOGY..spRadio_UpdateFilmsReleased " + values);
    QVERIFY2(refused.contains(message), qPrintable(refused));
    // No refused release may leave a row in the release table.
    QCOMPARE(rowsOf(connection, "RADIOLOGY..tbMammoFilmRelease"), 0);
}

// The result inquiry's lists: patients who have a result (the master
// file's and the walk-ins), then a patient's exams with results.
void tst_ResultProcedures::worklistsLeadFromAPatientToAResult() {
    TestDatabase db;
    // H2 is a second patient with the same surname, and W1 is a walk-in kept in tbCashPatient
    // rather than the master file. R3 and R4 are requests for them without a doctor or reference
    // number.
    db.load(QString(kFixture) +
            ";\nINSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
            "('H2', 'SANTOS', 'BEA');\n"
            "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName) "
            "VALUES ('W1', 'SANTOS', 'CARLA', 'DIAZ');\n"
            "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, "
            "PatientType, ChargeType, RequestDate, Status) VALUES ('R3', 'W1', 'W1', 'MM01', "
            "1500, 'O', 'D', '2026-03-03 11:00:00', 'N');\n"
            "INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, Amount, "
            "PatientType, ChargeType, RequestDate, Status) VALUES ('R4', 'OP9', 'H2', 'MM01', "
            "1500, 'O', 'D', '2026-03-04 11:00:00', 'N')");
    data::Connection connection(db.open());
    connection.run(resultSave("R1", "B2"));
    // R2 gets a later result time, which shows up in the file list below. The save still sends
    // MM01, yet the file list shows R2's exam as MM99, so the listed exam does not come from the
    // saved item.
    connection.run(resultSave("R2", "B3", "03/05/2026 09:00:00"));
    // R3 is saved with an empty request-date argument and an empty doctor argument. Its save is
    // still expected to succeed so W1 has a result.
    connection.run("Radiology..spMammo_ResultSave 'R3','W1','W1','03/06/2026 10:00:00','','MM01',"
                   "'','R01','Text','10041','R01','R02','MM', 'B1'");
    // H2 has films recorded but no reading yet: no result to find.
    connection.run(
        "RADIOLOGY..spRadio_UpdateFilmsUsed '3','R4',' 2',' 0',' 0',' 0',' 0',' 0',' 0'");

    // Kind '1' searches by name prefix regardless of case. It lists each patient with a result
    // once: H1 appears once despite two results. Both the master file and the walk-in table are
    // searched, and H2 is left out because R4 has films but no reading.
    QCOMPARE(testsupport::rowTexts(connection.run("spMammo_ResultMaster '1', 'san'")),
             (QStringList{"H1|SANTOS|ANA|", "W1|SANTOS|CARLA|DIAZ"}));
    // Kind '0' searches by the request's IdNum. OP9 belongs only to R4, which has no result, so
    // that search finds nothing.
    QCOMPARE(testsupport::rowTexts(connection.run("spMammo_ResultMaster '0', 'OP1'")),
             QStringList{"H1|SANTOS|ANA|"});
    QVERIFY(connection.run("spMammo_ResultMaster '0', 'OP9'").rows.isEmpty());
    // Search kinds other than 0 and 1 are refused with a named message rather than returning an
    // empty list.
    const QString refused = refusal(connection, "spMammo_ResultMaster '2', 'SANTOS'");
    QVERIFY2(refused.contains("The search kind '2' is not known"), qPrintable(refused));

    // The column names include spaces, as the inquiry window shows them. Both dates come back as
    // month/day/year hours:minutes text, without seconds.
    const server::Result file = connection.run("spMammo_ResultFile 'H1'");
    QCOMPARE(file.columns, (QStringList{"RequestNum", "Request Date", "Result Date", "Exam"}));
    // R2 is listed before R1; its request is the later of the two. R2's exam shows only the code
    // MM99 because that code is missing from the catalogue.
    QCOMPARE(testsupport::rowTexts(file),
             (QStringList{"R2|03/02/2026 10:00|03/05/2026 09:00|MM99",
                          "R1|03/01/2026 09:05|03/02/2026 14:30|MAMMOGRAM BILATERAL"}));
    QVERIFY(connection.run("spMammo_ResultFile 'H2'").rows.isEmpty());
}

void tst_ResultProcedures::fileNumberCounterAdvances_data() {
    QTest::addColumn<QString>("counter"); // "<none>": the section has no settings
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("advanced"); // the counter after two advances, or the refusal
    // The counter starts at 9, and each call with '1' adds one, so two advances give 11. Reading
    // returns the counter and the prefix joined as "9|MM-".
    QTest::newRow("a counter with a prefix") << "9"
                                             << "9|MM-"
                                             << "11";
    // An empty counter is read back as empty text, but it advances as if it were 0: two advances
    // give 2.
    QTest::newRow("no number given yet") << ""
                                         << "|MM-"
                                         << "2";
    // 40000 lies beyond 16 bits yet advances to 40002, so the counter is not limited to a 16-bit
    // range.
    QTest::newRow("past 16 bits") << "40000"
                                  << "40000|MM-"
                                  << "40002";
    // With no settings row, reading returns no row and advancing is refused. The expected advanced
    // value holds the refusal text.
    QTest::newRow("no settings") << "<none>"
                                 << "<no row>"
                                 << "The section 'MM' has no file-number settings";
    // A counter that is not a number still reads back as text; only advancing it is refused.
    QTest::newRow("a counter that is no number")
        << "X1"
        << "X1|MM-"
        << "The file-number counter 'X1' of section 'MM' is not a whole number";
}

void tst_ResultProcedures::fileNumberCounterAdvances() {
    QFETCH(QString, counter);
    QFETCH(QString, read);
    QFETCH(QString, advanced);
    TestDatabase db;
    if (counter != "<none>")
        db.load("INSERT INTO RADIOLOGY.tbRadioSetup (SectionCode, FileNumber, FileNoPrefix) "
                "VALUES ('MM', '" +
                counter + "', 'MM-')");
    data::Connection connection(db.open());
    const QStringList settings =
        testsupport::rowTexts(connection.run("Radiology..Sp_RadioFileNoSetup 'MM'"));
    // value(0, "<no row>") yields the placeholder when the read returns no rows, so the
    // no-settings case can be compared like the others.
    QCOMPARE(settings.value(0, "<no row>"), read);
    // An expected value that starts with a digit is a counter; anything else is a refusal message.
    // Every data row supplies a non-empty value, which front() relies on.
    if (!advanced.front().isDigit()) {
        const QString refused = refusal(connection, "Radiology..Sp_RadioFileNoSetup 'MM','1'");
        QVERIFY2(refused.contains(advanced), qPrintable(refused));
        return;
    }
    // Called with the second argument '1', the procedure advances the counter. Called with the
    // section code alone, it only reads.
    connection.run("Radiology..Sp_RadioFileNoSetup 'MM','1'");
    connection.run("Radiology..Sp_RadioFileNoSetup 'MM','1'");
    QCOMPARE(testsupport::rowTexts(connection.run("Radiology..Sp_RadioFileNoSetup 'MM'")),
             QStringList{advanced + "|MM-"});
}

// A number registered again takes the new holder; the patient's numbers are
// found newest first.
void tst_ResultProcedures::fileNumbersAreRegistered() {
    // No fixture is loaded: registering file numbers needs neither a patient nor a request row.
    TestDatabase db;
    data::Connection connection(db.open());
    connection.run("RADIOLOGY..spRadio_FileNumUpdate 'MM','MM-10','H1','SANTOS','ANA',''");
    // Registering MM-10 again under section XM with a middle name replaces the earlier holder. The
    // table keeps a single row carrying the second call's values.
    connection.run("RADIOLOGY..spRadio_FileNumUpdate 'XM','MM-10','H1','SANTOS','ANA','REYES'");
    QCOMPARE(testsupport::rowTexts(connection.run(
                 "SELECT FileNum, HospNum, SectionID, LastName, FirstName, MiddleName FROM "
                 "RADIOLOGY..tbMammoFileNum")),
             QStringList{"MM-10|H1|XM|SANTOS|ANA|REYES"});
    // The patient's numbers are looked up by HospNum. H1 holds only MM-10, and H2 holds none, so
    // its lookup returns no rows.
    QCOMPARE(testsupport::rowTexts(connection.run("Radiology..spRadio_GetMammoGram 'H1'")),
             QStringList{"MM-10"});
    QVERIFY(connection.run("Radiology..spRadio_GetMammoGram 'H2'").rows.isEmpty());
    // A number made only of a space counts as no number and is refused.
    const QString refused =
        refusal(connection, "RADIOLOGY..spRadio_FileNumUpdate 'MM',' ','H1','A','B',''");
    QVERIFY2(refused.contains("cannot be registered without a number"), qPrintable(refused));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_ResultProcedures)
#include "tst_resultprocedures.moc"
