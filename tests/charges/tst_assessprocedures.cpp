/*
 * Tests the stored procedures behind mammography charges against a test database: adding an
 * assessment line, listing the section's assessments, revoking, paying at the cashier, and drawing
 * the next assessment number. Most tests seed one fixture of open, paid, revoked and other-section
 * lines through loadAssessments, then run a single command over a SessionFixture connection.
 * Refusal tests take a snapshot of every line with allLines before the call and compare it
 * afterwards. A refused call must therefore raise data::DbError and leave the table exactly as it
 * was. Command text that needs an acting user is built under ActingUser in the _data functions.
 */
#include "server/Backend.h"
#include "server/demo/DemoData.h"
#include "src/charges/AssessmentNumber.h"
#include "src/data/DbError.h"
#include "src/data/StoredProcs.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/SessionFixture.h"

#include <QtTest>

using testsupport::rowTexts;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// The item catalogue that names are looked up in: two exams of the MM section and one of US. MM09,
// used by some refusal rows, is not in it.
const char* const kCatalogue =
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM01', 'MAMMOGRAM BILATERAL', 'MM');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('MM02', 'BREAST ULTRASOUND', 'MM');\n"
    "INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES "
    "('US01', 'WHOLE ABDOMEN ULTRASOUND', 'US')";

// An assessed line as the cashier's side finds it: assessment, department,
// item, patient id, assessed when, receipt, state.
QString assessed(const QString& ref, const QString& department, const QString& item,
                 const QString& id, const QString& date, const QString& receipt = "NULL",
                 const QString& status = "NULL", const QString& requesting = "NULL") {
    // %8 fills RequestingSection and %9 fills PaidDate, which is set only when a receipt is given,
    // one hour after the assessment time. Receipt, status and requesting section arrive already
    // quoted or as NULL, so they paste straight into the SQL. The patient id fills both IdNum and
    // HospNum, and every line is quantity 1 at 1500.
    return QString("INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, "
                   "Quantity, Amount, RequestingSection, IdNum, HospNum, DoctorName, AssessDate, "
                   "ORNumber, PaidDate, Status) VALUES ('%1', '%2', '%3', 'PATIENT %4', 1, "
                   "1500, %8, '%4', '%4', 'REYES, JOSE', '%5 08:00:00', %6, %9, %7)")
        .arg(ref, department, item, id, date, receipt, status, requesting,
             receipt == "NULL" ? "NULL" : "'" + date + " 09:00:00'");
}

// Open MM1 (two lines), paid MM2, revoked MM3, a doctor's fee the section
// assessed on MM4, another section's assessment.
void loadAssessments(const TestDatabase& db) {
    // The catalogue and the lines run as one script joined by ";\n". MM1 holds both MM exams, so
    // adding MM01 to it again is a duplicate. MM4's MD fee carries RequestingSection MM, which is
    // what puts it in the MM status list.
    db.load(QString(kCatalogue) + ";\n" +
            QStringList{
                assessed("MM1", "MM", "MM01", "W1", "2026-03-01"),
                assessed("MM1", "MM", "MM02", "W1", "2026-03-01"),
                assessed("MM2", "MM", "MM01", "T77C", "2026-03-02", "'OR9001'"),
                assessed("MM3", "MM", "MM02", "W2", "2026-03-03", "NULL", "'R'"),
                assessed("MM4", "MD", "D001", "W3", "2026-03-04", "NULL", "NULL", "'MM'"),
                assessed("US1", "US", "US01", "W4", "2026-03-05"),
            }
                .join(";\n"));
}

// Every line as RefNum|RevenueID|ItemID|ORNumber|Status in a fixed order. Two snapshots are equal
// only if nothing was added, removed or changed in those columns.
QStringList allLines(SessionFixture& session) {
    return rowTexts(session.connection().run(
        "SELECT RefNum, RevenueID, ItemID, ORNumber, Status FROM BILLING..tbCashAssessment "
        "ORDER BY RefNum, RevenueID, ItemID"));
}

// The acting user E001 while a table of commands is built, before any
// session is open.
class ActingUser {
public:
    // Points the current session at this object's user for as long as the object lives. The
    // expected stored rows of assessStoresALine carry E001 as UserID.
    ActingUser() { data::currentSession().user = &m_user; }
    ~ActingUser() { data::currentSession().user = nullptr; }
    // Copying is removed: the session holds a pointer to this object's own m_user, and a copy's
    // destructor would clear it while the original still stands.
    ActingUser(const ActingUser&) = delete;
    ActingUser& operator=(const ActingUser&) = delete;

private:
    testsupport::FixedUser m_user{"E001", "CLERK, TEST"};
};

// Only the number, patient name, item, section, quantity and amount vary. The ids W1/W1 and the
// doctor D001 "REYES, JOSE" are fixed, which is why every expected stored row ends in
// W1|W1|D001|REYES, JOSE.
QString assessText(const QString& ref, const QString& name, const QString& code,
                   const QString& section, const QString& quantity, const QString& amount) {
    return data::StoredProcs::spAssess(ref, name, code, section, quantity, amount, "W1", "W1",
                                       "D001", "REYES, JOSE");
}

} // namespace

class tst_AssessProcedures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    void assessStoresALine_data();
    void assessStoresALine();
    void assessRefuses_data();
    void assessRefuses();

    void statusListsTheSectionsLinesWithWhatBecameOfThem();

    void revokeMarksEveryLineOfTheAssessment();
    void revokeOfAClosedAssessmentRefusesAndChangesNothing_data();
    void revokeOfAClosedAssessmentRefusesAndChangesNothing();

    void aPaidAssessmentBecomesTheReceiptThePaidRequestFlowReads();
    void paymentRefuses_data();
    void paymentRefuses();

    void theCounterSkipsANumberInUse();
    void theDemoHoldsAssessmentsInEveryState();
};

// Each row pairs a built command with the first twelve stored columns joined by '|'. The rows show
// how input is normalised: "2.00" is stored as 2, a trailing space is dropped from a name while
// its quote survives, and an empty quantity becomes NULL. "1,250.50" becomes 1250.5. An MD item
// assessed from MM records MM as the requesting section, while the section's own exams leave it
// NULL.
void tst_AssessProcedures::assessStoresALine_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("stored");
    const ActingUser user;
    QTest::newRow("an exam of the section")
        << assessText("MM7", "DELA CRUZ, ANA M", "MM01", "MM", "1", "1500.00")
        << "MM7|MM|MM01|DELA CRUZ, ANA M|1|1500|<NULL>|E001|W1|W1|D001|REYES, JOSE";
    QTest::newRow("a name with a quote, as Save/Print sends the quantity")
        << assessText("MM7", "O'BRIEN, MIA ", "MM02", "MM", "2.00", "3000.00")
        << "MM7|MM|MM02|O'BRIEN, MIA|2|3000|<NULL>|E001|W1|W1|D001|REYES, JOSE";
    QTest::newRow("Save's empty quantity is none given")
        << assessText("MM7", "SANTOS, ANA", "MM01", "MM", "", "1500.00")
        << "MM7|MM|MM01|SANTOS, ANA|<NULL>|1500|<NULL>|E001|W1|W1|D001|REYES, JOSE";
    QTest::newRow("another department's item, requested by the section")
        << assessText("MM7", "SANTOS, ANA", "D001", "MD", "1", "1,250.50")
        << "MM7|MD|D001|SANTOS, ANA|1|1250.5|MM|E001|W1|W1|D001|REYES, JOSE";
}

// The line is stored as the assessment window sends it, dated by the server.
void tst_AssessProcedures::assessStoresALine() {
    QFETCH(QString, command);
    QFETCH(QString, stored);
    TestDatabase db;
    // Only the catalogue is loaded, so the new line is the table's single row.
    db.load(kCatalogue);
    SessionFixture session(db);
    session.connection().execute(command);
    const server::Result lines = session.connection().run(
        "SELECT RefNum, RevenueID, ItemID, PatientName, Quantity, Amount, RequestingSection, "
        "UserID, IdNum, HospNum, DoctorID, DoctorName, AssessDate, ORNumber, Status "
        "FROM BILLING..tbCashAssessment");
    QCOMPARE(lines.rows.size(), 1);
    // Only fields 0 to 11 are compared as text. AssessDate, ORNumber and Status are read by index,
    // because the date comes from the server at insertion and cannot be written out ahead.
    QVERIFY2(testsupport::sameRowText(rowTexts(lines).first().section('|', 0, 11), stored),
             qPrintable(rowTexts(lines).first()));
    const QDateTime assessedAt = data::Field("AssessDate", lines.rows[0][12]).dateTime();
    // The server-set date is accepted if it lies within 120 seconds of the test's clock.
    QVERIFY(qAbs(assessedAt.secsTo(QDateTime::currentDateTime())) < 120);
    QVERIFY(lines.rows[0][13].isNull()); // unpaid
    QVERIFY(lines.rows[0][14].isNull()); // standing
}

// Every row must be refused, and its expected message is matched as a substring of the error
// description. The duplicate, paid and revoked rows rely on the lines loadAssessments puts under
// MM1, MM2 and MM3.
void tst_AssessProcedures::assessRefuses_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    const ActingUser user;
    QTest::newRow("a negative amount")
        << assessText("MM1", "A, B", "MM09", "MM", "1", "-1500.00") << "negative";
    QTest::newRow("an amount that is no number")
        << assessText("MM1", "A, B", "MM09", "MM", "1", "abc") << "is not a number";
    QTest::newRow("no amount") << assessText("MM1", "A, B", "MM09", "MM", "1", "")
                               << "needs its amount";
    QTest::newRow("no item code") << assessText("MM1", "A, B", "", "MM", "1", "1.00")
                                  << "needs its item code";
    QTest::newRow("no assessment number")
        << assessText("", "A, B", "MM01", "MM", "1", "1.00") << "needs its assessment number";
    QTest::newRow("an item twice on one assessment")
        << assessText("MM1", "A, B", "MM01", "MM", "1", "1.00")
        << "The item MM01 is already on the assessment MM1.";
    QTest::newRow("a line added to a paid assessment")
        << assessText("MM2", "A, B", "MM02", "MM", "1", "1.00")
        << "The assessment MM2 has been paid under OR9001; it cannot be added to.";
    QTest::newRow("a line added to a revoked assessment")
        << assessText("MM3", "A, B", "MM01", "MM", "1", "1.00")
        << "The assessment MM3 has been revoked; it cannot be added to.";
}

void tst_AssessProcedures::assessRefuses() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    TestDatabase db;
    loadAssessments(db);
    SessionFixture session(db);
    const QStringList before = allLines(session);
    // error is empty when the command went through, which fails the first check below.
    const auto error =
        testsupport::caught<data::DbError>([&] { session.connection().execute(command); });
    QVERIFY2(error, "the line was stored");
    QVERIFY2(error->description().contains(message), qPrintable(error->description()));
    // A refused line must leave no partial write anywhere, including on other assessments.
    QCOMPARE(allLines(session), before);
}

// Newest first; the section's own exams and the fees it assessed, never
// another section's lines; a date only where the assessment can be revoked.
void tst_AssessProcedures::statusListsTheSectionsLinesWithWhatBecameOfThem() {
    // In the fixture, US1 is left out as another section's line. MM4 appears because MM requested
    // it, and it is named "PROFESSIONAL FEE - " plus the doctor. Amounts show as 1,500.00. Open
    // Since holds the MM/dd/yyyy date for the open MM1 and MM4, but the words Revoked and Paid for
    // MM3 and MM2. MM1's two lines, assessed at the same moment, list MM02 before MM01.
    TestDatabase db;
    loadAssessments(db);
    SessionFixture session(db);
    const server::Result list = session.connection().run("spMammo_AssessmentStatus");
    QCOMPARE(list.columns, (QStringList{"ID No.", "Patient", "Code", "Exam", "Assessment No.",
                                        "Amount", "Open Since"}));
    QCOMPARE(rowTexts(list),
             (QStringList{
                 "W3|PATIENT W3|D001|PROFESSIONAL FEE - REYES, JOSE|MM4|1,500.00|03/04/2026",
                 "W2|PATIENT W2|MM02|BREAST ULTRASOUND|MM3|1,500.00|Revoked",
                 "T77C|PATIENT T77C|MM01|MAMMOGRAM BILATERAL|MM2|1,500.00|Paid",
                 "W1|PATIENT W1|MM02|BREAST ULTRASOUND|MM1|1,500.00|03/01/2026",
                 "W1|PATIENT W1|MM01|MAMMOGRAM BILATERAL|MM1|1,500.00|03/01/2026",
             }));
}

void tst_AssessProcedures::revokeMarksEveryLineOfTheAssessment() {
    TestDatabase db;
    loadAssessments(db);
    SessionFixture session(db);
    // A revocation names the patient, the assessment number and the section, and it marks both MM1
    // lines with status R. MM2, MM3, MM4 and US1 keep their state.
    session.connection().execute("spAssess_Revoke 'W1','MM1','MM'");
    QCOMPARE(allLines(session), (QStringList{
                                    "MM1|MM|MM01|<NULL>|R",
                                    "MM1|MM|MM02|<NULL>|R",
                                    "MM2|MM|MM01|OR9001|<NULL>",
                                    "MM3|MM|MM02|<NULL>|R",
                                    "MM4|MD|D001|<NULL>|<NULL>",
                                    "US1|US|US01|<NULL>|<NULL>",
                                }));
    // Each revoked line also gets a RevokedDate, counted here over MM1's two lines.
    const server::Result revoked = session.connection().run(
        "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RefNum = 'MM1' AND "
        "RevokedDate IS NOT NULL");
    QCOMPARE(revoked.rows[0][0].toInt(), 2);
    // The list no longer offers it.
    const QStringList listed = rowTexts(session.connection().run("spMammo_AssessmentStatus"));
    // The MM1 line stays in the list, but its Open Since now reads Revoked instead of a date.
    QVERIFY(listed.contains("W1|PATIENT W1|MM01|MAMMOGRAM BILATERAL|MM1|1,500.00|Revoked"));
}

void tst_AssessProcedures::revokeOfAClosedAssessmentRefusesAndChangesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Each row is refused with its reason. The number must belong to both the given patient and
    // the given section, so W9 with MM1, and US1 under MM, both count as no assessment.
    QTest::newRow("already revoked") << "spAssess_Revoke 'W2','MM3','MM'"
                                     << "The assessment MM3 has already been revoked.";
    QTest::newRow("paid") << "spAssess_Revoke 'T77C','MM2','MM'"
                          << "The assessment MM2 has been paid under OR9001; it cannot be revoked.";
    QTest::newRow("another patient's number")
        << "spAssess_Revoke 'W9','MM1','MM'"
        << "There is no assessment MM1 of the patient 'W9' in the section 'MM'.";
    QTest::newRow("another section's assessment")
        << "spAssess_Revoke 'W4','US1','MM'"
        << "There is no assessment US1 of the patient 'W4' in the section 'MM'.";
    QTest::newRow("no number") << "spAssess_Revoke 'W1','','MM'"
                               << "Choose the assessment to revoke.";
}

void tst_AssessProcedures::revokeOfAClosedAssessmentRefusesAndChangesNothing() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    TestDatabase db;
    loadAssessments(db);
    SessionFixture session(db);
    const QStringList before = allLines(session);
    const auto error =
        testsupport::caught<data::DbError>([&] { session.connection().execute(command); });
    QVERIFY2(error, "the call said nothing");
    QVERIFY2(error->description().contains(message), qPrintable(error->description()));
    QCOMPARE(allLines(session), before);
}

// Assessed by the section, paid at the cashier: the receipt is offered to
// the paid-request flow with its items, and used items are not offered again.
void tst_AssessProcedures::aPaidAssessmentBecomesTheReceiptThePaidRequestFlowReads() {
    TestDatabase db;
    db.load(kCatalogue);
    SessionFixture session(db);
    session.connection().execute(
        assessText("MM7", "DELA CRUZ, ANA", "MM01", "MM", "1.00", "1500.00"));
    session.connection().execute(
        assessText("MM7", "DELA CRUZ, ANA", "MM02", "MM", "2.00", "1,700.00"));
    // Before payment the assessment has no receipt, so the paid-request query finds nothing under
    // 'OR42'.
    QCOMPARE(rowTexts(session.connection().run("spMammo_Communication '1', 'OR42'")),
             QStringList{});

    // Payment gives the receipt OR4200050 to both lines of MM7. The same 'OR42' query then finds
    // it once per item, with the patient and today's date in MM/dd/yyyy.
    session.connection().execute("BILLING..spGlobal_PayAssessment 'MM7','OR4200050'");
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    QCOMPARE(rowTexts(session.connection().run("spMammo_Communication '1', 'OR42'")),
             (QStringList{"OR4200050|DELA CRUZ, ANA|MAMMOGRAM BILATERAL|" + today,
                          "OR4200050|DELA CRUZ, ANA|BREAST ULTRASOUND|" + today}));
    // The cash-exams query lists each item as section|code|name|quantity|amount. The "2.00" and
    // "1,700.00" sent at assessment come back as 2 and 1700.
    QVERIFY(testsupport::sameRows(
        rowTexts(session.connection().run(data::StoredProcs::spCashExams("OR4200050"))),
        {"MM|MM01|MAMMOGRAM BILATERAL|1|1500", "MM|MM02|BREAST ULTRASOUND|2|1700"}, true));
    const QStringList status = rowTexts(session.connection().run("spMammo_AssessmentStatus"));
    QCOMPARE(status.filter("|Paid").size(), 2);

    // Marking MM01 with "Y" under the receipt takes that item off the cash-exams list, while MM02
    // is still offered.
    session.connection().execute(data::StoredProcs::spCashUpdate("OR4200050", "MM01", "Y"));
    QVERIFY(testsupport::sameRows(
        rowTexts(session.connection().run(data::StoredProcs::spCashExams("OR4200050"))),
        {"MM|MM02|BREAST ULTRASOUND|2|1700"}, true));
}

void tst_AssessProcedures::paymentRefuses_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Payment is refused on a revoked or already paid assessment, on an unknown number and on an
    // empty receipt. A receipt is also refused when it is already used: OR9001 belongs to MM2, so
    // it cannot pay MM1.
    QTest::newRow("revoked") << "BILLING..spGlobal_PayAssessment 'MM3','OR1'"
                             << "The assessment MM3 has been revoked; it cannot be paid.";
    QTest::newRow("paid already")
        << "BILLING..spGlobal_PayAssessment 'MM2','OR1'"
        << "The assessment MM2 has been paid under OR9001; it cannot be paid.";
    QTest::newRow("a receipt made out before")
        << "BILLING..spGlobal_PayAssessment 'MM1','OR9001'"
        << "The receipt OR9001 is already made out to the assessment MM2.";
    QTest::newRow("unknown") << "BILLING..spGlobal_PayAssessment 'MM99','OR1'"
                             << "There is no assessment MM99.";
    QTest::newRow("no receipt") << "BILLING..spGlobal_PayAssessment 'MM1',''"
                                << "needs the assessment number and the receipt number";
}

void tst_AssessProcedures::paymentRefuses() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    TestDatabase db;
    loadAssessments(db);
    SessionFixture session(db);
    const QStringList before = allLines(session);
    const auto error =
        testsupport::caught<data::DbError>([&] { session.connection().execute(command); });
    QVERIFY2(error, "the payment was taken");
    QVERIFY2(error->description().contains(message), qPrintable(error->description()));
    QCOMPARE(allLines(session), before);
}

// A number an assessment already uses (a counter set back, a number taken by
// hand) is passed over, and the counter is left after the number drawn.
void tst_AssessProcedures::theCounterSkipsANumberInUse() {
    TestDatabase db;
    // Traced example: the counter starts at 5, and MM5 and MM6 are taken. The draw counts MM5,
    // then MM6, then MM7, finds MM7 free and returns it, leaving the counter at 8. The second draw
    // starts at 8 and returns MM8 at once, although MM7 was never stored as an assessment.
    db.load("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = 5;\n" +
            assessed("MM5", "MM", "MM01", "W1", "2026-03-01") + ";\n" +
            assessed("MM6", "MM", "MM01", "W2", "2026-03-01"));
    SessionFixture session(db);
    QCOMPARE(charges::nextAssessmentNumber(session.connection()), QString("MM7"));
    // Filtering on the table name keeps exactly the three existence checks. The counter's own
    // table, tbAssessmentNum, does not match the filter.
    QCOMPARE(session.commands().filter("tbCashAssessment"),
             (QStringList{
                 "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'MM5'",
                 "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'MM6'",
                 "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'MM7'",
             }));
    QCOMPARE(session.connection()
                 .run("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")
                 .rows[0][0]
                 .toInt(),
             8);
    QCOMPARE(charges::nextAssessmentNumber(session.connection()), QString("MM8"));
}

// The demo database shows the status list in every state and a paid
// assessment waiting under "Cash"; its counter is past every number used.
void tst_AssessProcedures::theDemoHoldsAssessmentsInEveryState() {
    TestDatabase db;
    {
        auto backend = server::Backend::open(db.target(), server::Backend::Mode::OpenExisting);
        server::loadDemoData(*backend, 20261211, QDate(2026, 12, 11));
    }
    SessionFixture session(db);
    // Only the Open Since column is read. The demo's load date and the day before both appear as
    // open dates, alongside Paid and Revoked.
    const QStringList states =
        rowTexts(session.connection().run("spMammo_AssessmentStatus"), {"Open Since"});
    QVERIFY2(states.contains("12/11/2026"), qPrintable(states.join(",")));
    QVERIFY(states.contains("12/10/2026"));
    QVERIFY(states.contains("Paid"));
    QVERIFY(states.contains("Revoked"));
    // The demo's paid assessment is found under "Cash" by its full receipt number.
    QCOMPARE(rowTexts(session.connection().run("spMammo_Communication '1', 'OR4200004'"), {"OR #"}),
             QStringList{"OR4200004"});
    const QString drawn = charges::nextAssessmentNumber(session.connection());
    // A single existence check means the first number tried was free, so the demo left the counter
    // past every number it used.
    QCOMPARE(session.commands().filter("select count(*)").size(), 1); // the first number is free
    QVERIFY(drawn.startsWith("MM"));
}

// The procedures are tested without any window, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(tst_AssessProcedures)
#include "tst_assessprocedures.moc"
