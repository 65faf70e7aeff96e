/*
 * Checks the section's range reports, chosen by kind number through reports::sectionReport and
 * prepared by PrepareSectionReport, against a fixture whose money and counts are known. init gives
 * every test a fresh database loaded with kFixture and a session as U1; cleanup releases the
 * current report before tearing both down. rendered builds the range the way the range window
 * does, prepares, renders and releases. find and under then locate printed values by geometry: the
 * line of a row label crossed with the aligned edge of a column heading. checkPages asserts the
 * page headings and that no text is clipped or overlaps another, and savePages writes page images
 * for review. Other tests widen the values, feed dates the procedures must refuse, and check that
 * the queries read large tables by index.
 */
#include "reportengine/PagePainter.h"
#include "reportengine/TextFlow.h"
#include "src/data/ReportPrinting.h"
#include "src/reports/SectionReports.h"
#include "tests/support/QueryPlans.h"
#include "tests/support/SessionFixture.h"

#include <QDir>
#include <QtTest>

using reportengine::Page;
using reportengine::PageElement;
using reportengine::PageModel;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// These must equal the fixture's tbHospitalInfo row. The test that prints without these values
// expects the hospital's own row in their place, and checkPages looks for both texts on every
// page.
const char* const kHospital = "CITY GENERAL HOSPITAL";
const char* const kAddress = "12 Rizal Avenue, Quezon City";

// Two days of the section, 07/01/2026 and 07/02/2026, with known money, and
// a line just before and just after them. Admitted patients SANTOS (two
// exams, one read and revised) and DELA CRUZ (an exam in the last second of
// the period and a doctor's fee); the outpatient O'BRIEN, whose exam was
// cancelled and its charge reversed; the walk-in GARCIA, who paid at the
// cashier. Films of two sizes by two technologists.
const char* const kFixture = R"(
INSERT INTO PATIENT_DATA.tbHospitalInfo (Company, Address1, ClientName) VALUES ('CITY GENERAL HOSPITAL', '12 Rizal Avenue, Quezon City', 'TST');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) VALUES ('U1', 'CLERK', 'TEST', 'CLERK');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) VALUES ('T1', 'REYES', 'JOY', 'RAD TECH');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, Position) VALUES ('T2', 'LIM', 'ROY', 'RAD TECH');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('R01', 'CRUZ', 'MARIA');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D001', 'REYES', 'JOSE');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('MM01', 'SCREENING MAMMOGRAPHY, BILATERAL', 'MM');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('MM02', 'ADDITIONAL MEDIOLATERAL OBLIQUE VIEW WITH SPOT COMPRESSION, BILATERAL', 'MM');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('XR01', 'CHEST PA', 'XR');
INSERT INTO BUILD_FILE.tbcoroom (RoomID, Description, RoomClassID, Station) VALUES ('R101', 'WARD 101', 'B', 'NORTH WING');
INSERT INTO BUILD_FILE.tbcoroom (RoomID, Description, RoomClassID, Station) VALUES ('R201', 'WARD 201', 'B', 'SOUTH WING');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('10000001', 'SANTOS', 'ANA', 'LOPEZ');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES ('H2', 'O''BRIEN', 'KATE');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H3', 'DELA CRUZ-VILLAFRANCA', 'MARIA CONCEPCION', 'BUENAVENTURA');
INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName) VALUES ('W1', 'GARCIA', 'ROSA');
INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('01', '18 X 24 CM');
INSERT INTO RADIOLOGY.tbmammofilm (code, description) VALUES ('02', '24 X 30 CM');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R00', 'OP30000001', 'H2', 'C10E', 'MM01', 2500, 'O', 'OPD', 'D', 'U1', '2026-06-30 23:59:59', 'N', NULL);
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R01', '1001', '10000001', 'C11E', 'MM01', 2500, 'I', 'R101', 'D', 'U1', '2026-07-01 08:00:00', 'Z', 'T1');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R02', '1001', '10000001', 'C11E', 'MM02', 1800.50, 'I', 'R101', 'D', 'U1', '2026-07-01 08:00:00', 'N', 'T1');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R03', 'OP30000001', 'H2', 'C12E', 'MM01', 2500, 'O', 'OPD', 'D', 'U1', '2026-07-01 10:30:00', 'R', NULL);
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R04', 'W1', 'W1', 'OR1234567', 'MM01', 2500, 'O', 'OPD', 'D', 'U1', '2026-07-02 09:00:00', 'Z', 'T2');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R05', '1002', 'H3', 'C13E', 'MM02', 1800.50, 'I', 'R201', 'D', 'U1', '2026-07-02 23:59:59', 'N', NULL);
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R06', '1002', 'H3', 'C13E', 'D001', 500, 'I', 'R201', 'P', 'U1', '2026-07-02 23:59:59', 'N', NULL);
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, PatientType, RoomID, ChargeType, UserID, RequestDate, Status, RadTech) VALUES ('R07', 'OP30000001', 'H2', 'C14E', 'MM01', 2500, 'O', 'OPD', 'D', 'U1', '2026-07-03 00:00:00', 'N', 'T1');
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, RadiologistID, birad, Film1, Film2) VALUES ('R01', '1001', '10000001', 'MM01', '2026-07-01 14:00:00', 'R01', 'B2', 2, 1);
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, Film1) VALUES ('R02', 1);
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, RadiologistID, birad, Film1) VALUES ('R04', 'W1', 'W1', 'MM01', '2026-07-02 15:00:00', 'R01', 'B1', 3);
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, Film1) VALUES ('R07', 5);
INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, Interpretation, ResultDate, RecordedAt) VALUES ('R01', 1, 'First reading.', '2026-07-01 14:00:00', '2026-07-01 14:00:00');
INSERT INTO RADIOLOGY.tbMammoResultHistory (RequestNum, Version, Interpretation, ResultDate, RecordedAt) VALUES ('R01', 2, 'Revised reading.', '2026-07-01 16:00:00', '2026-07-01 16:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('O', 'OP30000001', 'H2', 'C10E', 'MM', 'MM01', 1, 2500, 'U1', 'OPD', 'D', '2026-06-30 23:59:59');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('I', '1001', '10000001', 'C11E', 'MM', 'MM01', 1, 2500, 'U1', 'R101', 'D', '2026-07-01 08:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('I', '1001', '10000001', 'C11E', 'MM', 'MM02', 1, 1800.50, 'U1', 'R101', 'D', '2026-07-01 08:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('O', 'OP30000001', 'H2', 'C12E', 'MM', 'MM01', 1, 2500, 'U1', 'OPD', 'D', '2026-07-01 10:30:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('O', 'OP30000001', 'H2', 'C12E', 'MM', 'MM01', 1, -2500, 'T1', 'OPD', 'D', '2026-07-01 11:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('I', '1002', 'H3', 'C13E', 'MM', 'MM02', 1, 1800.50, 'U1', 'R201', 'D', '2026-07-02 23:59:59');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, RequestingSection, ChargeDate) VALUES ('I', '1002', 'H3', 'C13E', 'MD', 'D001', 1, 500, 'U1', 'R201', 'P', 'MM', '2026-07-02 23:59:59');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('I', '1002', 'H3', 'C90E', 'XR', 'XR01', 1, 450, 'U1', 'R201', 'D', '2026-07-02 10:00:00');
INSERT INTO BILLING.tbPatientCharge (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID, ChargeType, ChargeDate) VALUES ('O', 'OP30000001', 'H2', 'C14E', 'MM', 'MM01', 1, 2500, 'U1', 'OPD', 'D', '2026-07-03 00:00:00');
INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, Quantity, Amount, UserID, IdNum, HospNum, AssessDate, ORNumber, PaidDate, ItemUsed) VALUES ('MM1', 'MM', 'MM01', 'GARCIA, ROSA', 1, 2500, 'U1', 'W1', 'W1', '2026-07-02 08:00:00', 'OR1234567', '2026-07-02 08:30:00', 'Y');
INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, Quantity, Amount, UserID, IdNum, HospNum, AssessDate) VALUES ('MM2', 'MM', 'MM01', 'GARCIA, ROSA', 1, 2500, 'U1', 'W1', 'W1', '2026-07-02 08:00:00');
INSERT INTO BILLING.tbCashAssessment (RefNum, RevenueID, ItemID, PatientName, Quantity, Amount, UserID, IdNum, HospNum, AssessDate, ORNumber, PaidDate, ItemUsed) VALUES ('US1', 'US', 'US01', 'GARCIA, ROSA', 1, 1800, 'U1', 'W1', 'W1', '2026-07-02 08:00:00', 'OR101', '2026-07-02 08:40:00', 'Y')
)";

// The period is two whole days. R00, at the last second before it, and R07, at the first second
// after it, must be left out. R05 and R06, at the last second of the second day, must be in.
const QDate kFirst(2026, 7, 1);
const QDate kLast(2026, 7, 2);

// The report of KIND over the period as the range window prepares it, laid out.
PageModel rendered(int kind, const QDate& start, const QDate& end, const QString& type = "I") {
    reports::ReportRange range;
    range.start = start;
    range.end = end;
    range.patientType = type;
    range.hospitalName = kHospital;
    range.hospitalAddress = kAddress;
    range.employeeCode = "U1";
    range.employeeName = "CLERK, TEST";
    // An unknown kind or a failed preparation gives an empty model, which the callers' checks then
    // fail on pageCount.
    const std::optional<reports::SectionReport> report = reports::sectionReport(kind, range);
    if (!report || !reports::PrepareSectionReport(*report))
        return {};
    // The guard releases the current report after render returns or throws, so the next test never
    // finds this one open.
    const auto release = qScopeGuard([] { data::ReleaseReport(); });
    return data::CurrentReport()->render();
}

// The counter is decremented only on a text that matches, because of the short-circuit order, so
// occurrence 1 returns the second element with exactly this text. The pointer refers into
// page.elements and is valid as long as the page.
const PageElement* find(const Page& page, const QString& text, int occurrence = 0) {
    for (const PageElement& e : page.elements)
        if (e.kind == PageElement::Text && e.text == text && occurrence-- == 0)
            return &e;
    return nullptr;
}

// The text printed on the line of ROW under the column headed HEADING (its
// OCCURRENCE'th heading of that text), aligned as the heading is: numbers
// under a right-aligned heading end where it ends. "?" when there is none.
QString under(const Page& page, const QString& row, const QString& heading, int occurrence = 0) {
    // The row label is always taken at its first occurrence, so a label printed twice can only be
    // told apart by distinct text.
    const PageElement* r = find(page, row);
    const PageElement* h = find(page, heading, occurrence);
    if (!r || !h)
        return QString("? (no '%1' or no heading '%2')").arg(row, heading);
    // The heading's alignment decides which edge of a value must line up with it.
    const bool right = h->style.alignment & Qt::AlignRight;
    for (const PageElement& e : page.elements) {
        // Only texts whose vertical centre lies within 1 unit of the row label's centre count as
        // on its line.
        if (e.kind != PageElement::Text || qAbs(e.rect.center().y() - r->rect.center().y()) > 1)
            continue;
        // For a right-aligned heading the right edges are compared. A heading ending at x 400 then
        // matches "6,800.50" ending at 400 on the row's line, however long the number is.
        // Otherwise the left edges are compared.
        const qreal edge =
            right ? e.rect.right() - h->rect.right() : e.rect.left() - h->rect.left();
        // Half a unit absorbs rounding. The heading itself is skipped, so a label whose own line
        // holds the heading cannot answer with it.
        if (qAbs(edge) < 0.5 && &e != h)
            return e.text;
    }
    return "?";
}

// What makes a page a document one can file: the hospital, the period and
// the user at the head of every page with its number, and no text cut at
// its box or printed over another.
void checkPages(const PageModel& model, const QStringList& heading) {
    // An empty model fails here first.
    QVERIFY(model.pageCount() > 0);
    for (int p = 0; p < model.pageCount(); ++p) {
        const Page& page = model.pages[p];
        const QStringList texts = page.texts();
        // Each page must carry the given headings, the hospital, the address and its own number,
        // e.g. "Page 2 of 3" on the second of three pages.
        for (const QString& text :
             heading + QStringList{kHospital, kAddress,
                                   QString("Page %1 of %2").arg(p + 1).arg(model.pageCount())})
            QVERIFY2(
                texts.contains(text),
                qPrintable(
                    QString("page %1 lacks '%2': %3").arg(p + 1).arg(text, texts.join(" | "))));
        QList<const PageElement*> placed;
        for (const PageElement& e : page.elements)
            if (e.kind == PageElement::Text)
                placed << &e;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const QRectF box = placed[i]->rect;
            // The width the text needs in its own font, as the layout measures it; 0.01 of slack
            // allows for rounding.
            const qreal width =
                reportengine::TextFlow(placed[i]->style.font).width(placed[i]->text);
            QVERIFY2(width <= box.width() + 0.01, qPrintable(QString("page %1: '%2' needs %3 of %4")
                                                                 .arg(p + 1)
                                                                 .arg(placed[i]->text)
                                                                 .arg(width)
                                                                 .arg(box.width())));
            // Each pair is checked once. Each box is shrunk by 0.01 on every side, so texts that
            // only touch do not count as overlapping.
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                QVERIFY2(!box.adjusted(0.01, 0.01, -0.01, -0.01).intersects(placed[j]->rect),
                         qPrintable(QString("page %1: '%2' and '%3' overlap")
                                        .arg(p + 1)
                                        .arg(placed[i]->text, placed[j]->text)));
        }
    }
}

void savePages(const PageModel& model, const QString& name) {
    // One folder per report and backend, so runs on different backends keep their own images.
    const QString folder =
        QString(MAMMO_REVIEW_DIR) + "/" + name + "-" + testsupport::testBackend();
    // The folder is emptied first, so pages from an earlier, longer run are not left beside the
    // new ones.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < model.pageCount(); ++i)
        reportengine::PagePainter::pageImage(model, i).save(folder +
                                                            QString("/page-%1.png").arg(i + 1));
}

// The widest values a hospital's numbers take at scale, in place of the
// fixture's: identifiers of full length, amounts of millions (whose totals
// run to tens of millions) and counts of thousands.
void widen(server::Result& result) {
    // Identifier columns get their longest form, but only where a value is present, so blank
    // fields stay blank.
    const QHash<QString, QString> identifiers{{"HOSPNUM", "10000001"}, {"IDNUM", "OP30000001"},
                                              {"REFNUM", "OR8888888"}, {"REQUESTNUM", "88888888"},
                                              {"USERID", "88888"},     {"TECHCODE", "88888"}};
    const QStringList money{"CHARGE",      "REVERSAL",       "PAID",      "AMOUNT",
                            "CANCELLED",   "INAMOUNT",       "OUTAMOUNT", "CASHAMOUNT",
                            "TOTALAMOUNT", "CANCELLEDAMOUNT"};
    for (int c = 0; c < result.columns.size(); ++c) {
        // Column names are compared upper-cased, so the query's own casing does not matter.
        const QString name = result.columns[c].toUpper();
        const bool isMoney = money.contains(name);
        // Count columns are recognised by how their names end, plus the FILMS column.
        const bool isCount = name.endsWith("COUNT") || name.endsWith("PATIENTS") ||
                             name.endsWith("EXAMS") || name == "FILMS";
        // Zero money and zero counts are kept, so zero totals and empty groups print as before.
        // Any other amount becomes 9999999.99 and any other count 8888, so a total over several
        // such rows runs into tens of millions.
        for (server::Row& row : result.rows) {
            if (identifiers.contains(name) && !row[c].toString().isEmpty())
                row[c] = identifiers.value(name);
            else if (isMoney && row[c].toDouble() != 0)
                row[c] = 9999999.99;
            else if (isCount && row[c].toDouble() != 0)
                row[c] = 8888;
        }
    }
}

// The period line under most titles.
const QString kPeriod = "For the period 07/01/2026 to 07/02/2026";
// The form of the period line used by the films and census reports, which also names the section.
const QString kSectionPeriod = "Section MM - for the period 07/01/2026 to 07/02/2026";

} // namespace

class tst_SectionReports : public QObject {
    Q_OBJECT

private slots:
    // Requires the test backend and sets the folder the report files are read from;
    // cleanupTestCase clears it again.
    void initTestCase() {
        MAMMO_REQUIRE_TEST_BACKEND();
        data::setApplicationFolder(MAMMO_ASSETS_DIR);
    }
    void cleanupTestCase() { data::setApplicationFolder({}); }
    // A fresh database and session before each test, so no test sees rows or staged state another
    // test left.
    void init() {
        m_db = std::make_unique<TestDatabase>();
        m_db->load(kFixture);
        m_session = std::make_unique<SessionFixture>(*m_db, "U1", "CLERK, TEST");
    }
    // The report is released before the session and the database it reads through are destroyed.
    void cleanup() {
        data::ReleaseReport();
        m_session.reset();
        m_db.reset();
    }

    void theAuditReconcilesDayByDay();
    void theTransactionsArePatientByPatient();
    void theStatisticsCountEachExamByPatientKind();
    void theStatisticsWorkLoggedOnToCardio();
    void theLogbooksListTheirPatientsExams_data();
    void theLogbooksListTheirPatientsExams();
    void theMonthlyReportIsDayByDay();
    void theFilmsAreCountedPerSize();
    void theCensusCountsPatientsPerDay();
    void theCensusPerSectionFollowsTheWards();
    void anEmptyPeriodPrintsHeadingsAndZeroTotals_data();
    void anEmptyPeriodPrintsHeadingsAndZeroTotals();
    void theWidestValuesPrintWhole_data();
    void theWidestValuesPrintWhole();
    void aDateTheProcedureCannotReadIsRefused();
    void everyQueryFindsItsRowsByAnIndex_data();
    void everyQueryFindsItsRowsByAnIndex();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SessionFixture> m_session;
};

void tst_SectionReports::theAuditReconcilesDayByDay() {
    // Kind 1 is the audit.
    const PageModel model = rendered(1, kFirst, kLast);
    savePages(model, "audit");
    checkPages(model, {"MAMMOGRAM AUDIT REPORT", kPeriod, "Printed by: CLERK, TEST"});
    QCOMPARE(model.pageCount(), 1);
    const Page& page = model.pages[0];
    const QStringList texts = page.texts();

    // Every line of the period, and nothing of another section or day.
    for (const char* line : {"C11E", "C12E", "C13E", "OR1234567", "SANTOS, ANA LOPEZ",
                             "O'BRIEN, KATE", "GARCIA, ROSA", "(PF) DR. REYES, JOSE", "T1"})
        QVERIFY2(texts.contains(line),
                 qPrintable(QString(line) + " is not in: " + texts.join(" | ")));
    // These are left out. C10E and C14E lie outside the period. CHEST PA is another section's
    // charge, and OR101 paid for another section's item. MM2 was assessed but never paid.
    for (const char* other : {"C10E", "C14E", "CHEST PA", "OR101", "MM2"})
        QVERIFY2(!texts.contains(other), other);
    // C12E's charge of 2,500 and its reversal of -2,500, entered later the same day, each print as
    // a line.
    QCOMPARE(texts.count("C12E"), 2); // the charge and its reversal

    // The first day has 4 lines: C11E's 2,500 and 1,800.50, C12E's 2,500 and its reversal. Charges
    // are 2,500 + 1,800.50 + 2,500 = 6,800.50, and the reversal prints as a positive 2,500.00.
    const QString day1 = "Total for 07/01/2026 - lines: 4";
    QCOMPARE(under(page, day1, "CHARGES"), QString("6,800.50"));
    QCOMPARE(under(page, day1, "REVERSALS"), QString("2,500.00"));
    QCOMPARE(under(page, day1, "PAID ITEMS"), QString("0.00"));
    // The second day has 3 lines: C13E's 1,800.50 and the 500 fee, which make charges of 2,300.50,
    // plus the 2,500 paid at the cashier under OR1234567.
    const QString day2 = "Total for 07/02/2026 - lines: 3";
    QCOMPARE(under(page, day2, "CHARGES"), QString("2,300.50"));
    QCOMPARE(under(page, day2, "REVERSALS"), QString("0.00"));
    QCOMPARE(under(page, day2, "PAID ITEMS"), QString("2,500.00"));
    // 6,800.50 + 2,300.50 = 9,101.00 over 4 + 3 lines.
    const QString grand = "GRAND TOTAL - lines: 7";
    QCOMPARE(under(page, grand, "CHARGES"), QString("9,101.00"));
    QCOMPARE(under(page, grand, "REVERSALS"), QString("2,500.00"));
    QCOMPARE(under(page, grand, "PAID ITEMS"), QString("2,500.00"));
    // Net = charges - reversals, for each day and the period, under the charges.
    QCOMPARE(texts.count("Net charges (charges less reversals)"), 2);
    const PageElement* net1 = find(page, "Net charges (charges less reversals)", 0);
    const PageElement* net2 = find(page, "Net charges (charges less reversals)", 1);
    QVERIFY(net1 && net2);
    QCOMPARE(under(page, "NET CHARGES (CHARGES LESS REVERSALS)", "CHARGES"), QString("6,601.00"));
    QStringList nets;
    // Gathers every text on either per-day net line other than its label: 6,800.50 - 2,500.00 =
    // 4,300.50 on the first day, and 2,300.50 - 0 on the second.
    for (const PageElement& e : page.elements)
        if (e.kind == PageElement::Text &&
            (qAbs(e.rect.center().y() - net1->rect.center().y()) < 1 ||
             qAbs(e.rect.center().y() - net2->rect.center().y()) < 1) &&
            e.text != net1->text)
            nets << e.text;
    QCOMPARE(nets, (QStringList{"4,300.50", "2,300.50"}));
    // The lines in the order they happened: the reversal after its charge.
    QVERIFY(texts.indexOf("SANTOS, ANA LOPEZ") < texts.indexOf("O'BRIEN, KATE"));
    QVERIFY(texts.indexOf("GARCIA, ROSA") < texts.indexOf("(PF) DR. REYES, JOSE"));
    // Day headings are written out in long form.
    QVERIFY(texts.contains("July 1, 2026"));
    QVERIFY(texts.contains("July 2, 2026"));
}

void tst_SectionReports::theTransactionsArePatientByPatient() {
    // Kind 2 lists exams, one group per patient.
    const PageModel model = rendered(2, kFirst, kLast);
    savePages(model, "transactions");
    checkPages(model, {"TRANSACTION REPORT", kPeriod, "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    const QStringList texts = page.texts();
    // Patients in name order, each with their total.
    const QStringList patients{"DELA CRUZ-VILLAFRANCA, MARIA CONCEPCION BUENAVENTURA",
                               "GARCIA, ROSA", "O'BRIEN, KATE", "SANTOS, ANA LOPEZ"};
    // H3 has R05's 1,800.50 and the fee R06's 500, giving 2,300.50 over 2 lines, and W1 has R04's
    // 2,500. H2's only exam in the period is R03, whose 2,500 prints as cancelled with an amount
    // of 0.00. 10000001 has R01 and R02: 2,500 + 1,800.50 = 4,300.50.
    const QStringList amounts{"2,300.50", "2,500.00", "0.00", "4,300.50"};
    const QStringList cancelled{"0.00", "0.00", "2,500.00", "0.00"};
    const QStringList lines{"2", "1", "1", "2"};
    // Each patient's name must come after the previous patient's.
    int last = -1;
    for (int i = 0; i < patients.size(); ++i) {
        const int at = texts.indexOf(patients[i]);
        QVERIFY2(at > last, qPrintable(patients[i]));
        last = at;
        // Each patient's total row follows their lines.
        const PageElement* total = nullptr;
        // The same "Patient total - lines: 2" label follows two patients, so the one wanted is the
        // nearest below this patient's name.
        for (const PageElement& e : page.elements)
            if (e.text == "Patient total - lines: " + lines[i] &&
                e.rect.top() > find(page, patients[i])->rect.top() &&
                (!total || e.rect.top() < total->rect.top()))
                total = &e;
        QVERIFY2(total, qPrintable(patients[i]));
        QString amount, cancel;
        for (const PageElement& e : page.elements) {
            // Values on the total's line are taken under the right edges of the AMOUNT heading and
            // the first CANCELLED heading; the heading text itself is skipped.
            if (qAbs(e.rect.center().y() - total->rect.center().y()) > 1)
                continue;
            if (qAbs(e.rect.right() - find(page, "AMOUNT")->rect.right()) < 0.5)
                amount = e.text;
            if (qAbs(e.rect.right() - find(page, "CANCELLED", 0)->rect.right()) < 0.5 &&
                e.text != "CANCELLED")
                cancel = e.text;
        }
        QCOMPARE(amount, amounts[i]);
        QCOMPARE(cancel, cancelled[i]);
    }
    // 4 patients and 6 lines: 2,300.50 + 2,500 + 0 + 4,300.50 = 9,101.00.
    const QString grand = "GRAND TOTAL - patients: 4, lines: 6";
    QCOMPARE(under(page, grand, "AMOUNT"), QString("9,101.00"));
    QCOMPARE(under(page, grand, "CANCELLED"), QString("2,500.00"));
    QVERIFY(texts.contains("CASH"));
    QVERIFY(texts.contains("WITH RESULT"));
    QVERIFY(!texts.contains("C10E"));
    QVERIFY(!texts.contains("C14E"));
}

void tst_SectionReports::theStatisticsCountEachExamByPatientKind() {
    // Kind 5 counts exams per code in four groups of NO. and AMOUNT, reached by the heading
    // occurrence k.
    const PageModel model = rendered(5, kFirst, kLast);
    savePages(model, "statistics");
    checkPages(model, {"STATISTICAL REPORT", kPeriod, "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    // Headings: inpatients, outpatients, cash and total, each NO. and AMOUNT.
    struct Expected {
        QString exam;
        QStringList figures; // in no., amount, out no., amount, cash no., amount, total no., amount
    };
    // MM02 has R02 and R05, both inpatient: 2 × 1,800.50 = 3,601.00. MM01 has R01 (inpatient) and
    // R04 (cash), at 2,500 each. The cancelled R03 is in no group. The total is 6,101.00 + 2,500 =
    // 8,601.00 over 4 exams.
    const QList<Expected> rows{
        {"MM02", {"2", "3,601.00", "0", "0.00", "0", "0.00", "2", "3,601.00"}},
        {"MM01", {"1", "2,500.00", "0", "0.00", "1", "2,500.00", "2", "5,000.00"}},
        {"TOTAL - exam codes: 2", {"3", "6,101.00", "0", "0.00", "1", "2,500.00", "4", "8,601.00"}},
    };
    for (const Expected& row : rows)
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(under(page, row.exam, "NO.", k), row.figures[2 * k]);
            QCOMPARE(under(page, row.exam, "AMOUNT", k), row.figures[2 * k + 1]);
        }
    // Exams in name order; the fee is not an exam.
    const QStringList texts = page.texts();
    // Rows are ordered by description: MM02's "ADDITIONAL ..." sorts before MM01's "SCREENING
    // ...".
    QVERIFY(texts.indexOf("MM02") < texts.indexOf("MM01"));
    QVERIFY(!texts.contains("D001"));
}

void tst_SectionReports::theStatisticsWorkLoggedOnToCardio() {
    // A range with no hospital, user or patient type.
    reports::ReportRange range;
    range.start = kFirst;
    range.end = kLast;
    const std::optional<reports::SectionReport> report = reports::sectionReport(5, range);
    QVERIFY(report);
    // This kind's tables are logged on to CARDIO, as the report description says.
    QCOMPARE(report->database, QString("CARDIO"));
    QVERIFY(reports::PrepareSectionReport(*report));
    reportengine::Report& opened = *data::CurrentReport();
    QCOMPARE(opened.table(0).logOnInfo().database, QString("CARDIO"));
    // The rows do not depend on the database the tables are logged on to.
    const PageModel model = opened.render();
    // Occurrence 3 of AMOUNT is the total group, which shows the same 8,601.00 as the normal
    // rendering.
    QCOMPARE(under(model.pages[0], "TOTAL - exam codes: 2", "AMOUNT", 3), QString("8,601.00"));
    // Printed without values of its own, the hospital's row stands in.
    QVERIFY(model.pages[0].texts().contains(kHospital));
}

void tst_SectionReports::theLogbooksListTheirPatientsExams_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("total");
    // Inpatients are R01, R02 and R05. Left out are the fee R06, the outpatients R03 and R04, and
    // R00 and R07, which lie outside the period. Only R01 counts as read, since R02's result row
    // holds films only.
    QTest::newRow("inpatients") << "I"
                                << "INPATIENTS' LOGBOOK" << QStringList{"R01", "R02", "R05"}
                                << QStringList{"R03", "R04", "R06", "R00", "R07"}
                                << "Exams listed: 3, with a result: 1";
    // Outpatients are only R04: R03 was cancelled, and R00 and R07 lie outside the period.
    QTest::newRow("outpatients") << "O"
                                 << "OUTPATIENTS' LOGBOOK" << QStringList{"R04"}
                                 << QStringList{"R01", "R03", "R00", "R07"}
                                 << "Exams listed: 1, with a result: 1";
}

void tst_SectionReports::theLogbooksListTheirPatientsExams() {
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, absent);
    QFETCH(QString, total);
    const PageModel model = rendered(11, kFirst, kLast, type);
    savePages(model, "logbook-" + type);
    checkPages(model, {title, kPeriod, "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    const QStringList texts = page.texts();
    QVERIFY2(texts.contains(total), qPrintable(texts.join(" | ")));
    // Each exam's slip, with its result's date and radiologist where it is read.
    const QHash<QString, QStringList> shown{
        {"R01", {"C11E", "07/01/2026", "CRUZ, MARIA", "Y"}},
        {"R02", {"C11E"}},
        {"R05", {"C13E"}},
        {"R04", {"OR1234567", "07/02/2026", "CRUZ, MARIA"}},
    };
    for (const QString& request : requests) {
        QVERIFY2(texts.contains(request), qPrintable(request));
        const PageElement* at = find(page, request);
        QStringList line;
        // Texts whose top is within 1 unit of the request number's top form its line.
        for (const PageElement& e : page.elements)
            if (e.kind == PageElement::Text && qAbs(e.rect.top() - at->rect.top()) < 1)
                line << e.text;
        for (const QString& part : shown.value(request))
            QVERIFY2(line.contains(part), qPrintable(request + ": " + line.join(" | ")));
    }
    for (const QString& request : absent)
        QVERIFY2(!texts.contains(request), qPrintable(request));
}

void tst_SectionReports::theMonthlyReportIsDayByDay() {
    // The period starts the day before the usual one, so R00 is included.
    const PageModel model = rendered(12, QDate(2026, 6, 30), kLast);
    savePages(model, "monthly");
    // The title's month comes from the system locale's month name, so the expected text follows
    // the locale the test runs in.
    checkPages(model,
               {"MONTHLY REPORT - " + QLocale::system().monthName(7).toUpper() + " 2026",
                "Section MM - for the period 06/30/2026 to 07/02/2026", "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    struct Expected {
        QString day;
        QStringList figures; // in, out, cash, total, cancelled: no. and amount each
    };
    // Five groups per day: inpatient, outpatient, cash, total and cancelled. The day before has
    // R00, 2,500 outpatient. The first day has R01 and R02 (4,300.50), with R03's 2,500 cancelled
    // and kept out of the total. The second day has R05's 1,800.50 (the fee is not counted) and
    // R04's 2,500 cash. Overall that is 5 exams: 2,500 + 4,300.50 + 4,300.50 = 11,101.00.
    const QList<Expected> rows{
        {"06/30/2026", {"0", "0.00", "1", "2,500.00", "0", "0.00", "1", "2,500.00", "0", "0.00"}},
        {"07/01/2026",
         {"2", "4,300.50", "0", "0.00", "0", "0.00", "2", "4,300.50", "1", "2,500.00"}},
        {"07/02/2026",
         {"1", "1,800.50", "0", "0.00", "1", "2,500.00", "2", "4,300.50", "0", "0.00"}},
        {"TOTAL - days: 3",
         {"3", "6,101.00", "1", "2,500.00", "1", "2,500.00", "5", "11,101.00", "1", "2,500.00"}},
    };
    for (const Expected& row : rows)
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(under(page, row.day, "NO.", k), row.figures[2 * k]);
            QCOMPARE(under(page, row.day, "AMOUNT", k), row.figures[2 * k + 1]);
        }
}

void tst_SectionReports::theFilmsAreCountedPerSize() {
    // Kind 13 sums the film counts of the period's results per size.
    const PageModel model = rendered(13, kFirst, kLast);
    savePages(model, "films");
    checkPages(model, {"FILM CONSUMPTION", kSectionPeriod, "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    const QStringList texts = page.texts();
    // Film1 of R01, R02 and R04 gives 2 + 1 + 3 = 6 films over 3 exams of 18 X 24 CM. R01's Film2
    // is the single 24 X 30 CM film, and 6 + 1 = 7.
    QCOMPARE(under(page, "Total 18 X 24 CM", "EXAMS"), QString("3"));
    QCOMPARE(under(page, "Total 18 X 24 CM", "FILMS USED"), QString("6"));
    QCOMPARE(under(page, "Total 24 X 30 CM", "EXAMS"), QString("1"));
    QCOMPARE(under(page, "Total 24 X 30 CM", "FILMS USED"), QString("1"));
    // R07's 5 films lie after the period, so no text on the page may be "5".
    QCOMPARE(under(page, "TOTAL FILMS USED, EVERY SIZE", "FILMS USED"), QString("7"));
    // Each size's days and technologists.
    QVERIFY(texts.indexOf("FILM SIZE 18 X 24 CM") < texts.indexOf("FILM SIZE 24 X 30 CM"));
    QCOMPARE(texts.count("REYES, JOY"), 2);
    QCOMPARE(texts.count("LIM, ROY"), 1);
    // The exam of the next day is not counted.
    QVERIFY(!texts.contains("5"));
}

void tst_SectionReports::theCensusCountsPatientsPerDay() {
    // Kind 14 counts patients and exams per day: patients under the first occurrence of each
    // heading, exams under the second.
    const PageModel model = rendered(14, kFirst, kLast);
    savePages(model, "census");
    checkPages(model,
               {"MAMMOGRAM SECTION PATIENT CENSUS", kSectionPeriod, "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    struct Expected {
        QString day;
        QStringList patients; // in, out, cash, total
        QStringList exams;
    };
    // The first day counts 10000001 with R01 and R02; the cancelled R03's patient is not counted.
    // The second day counts H3 with R05 (the fee is no exam) and the cash patient W1 with R04.
    // Patient totals add the days' counts: 1 + 2 = 3.
    const QList<Expected> rows{
        {"07/01/2026", {"1", "0", "0", "1"}, {"2", "0", "0", "2"}},
        {"07/02/2026", {"1", "0", "1", "2"}, {"1", "0", "1", "2"}},
        {"TOTAL - days: 2", {"2", "0", "1", "3"}, {"3", "0", "1", "4"}},
    };
    const QStringList kinds{"IN", "OUT", "CASH", "TOTAL"};
    for (const Expected& row : rows)
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(under(page, row.day, kinds[k], 0), row.patients[k]);
            QCOMPARE(under(page, row.day, kinds[k], 1), row.exams[k]);
        }
    // 3 patients counted over 2 days gives 1.5.
    QCOMPARE(under(page, "Patients on an average day", "TOTAL", 0), QString("1.5"));
}

void tst_SectionReports::theCensusPerSectionFollowsTheWards() {
    // Kind 15 groups exams by the station of the patient's room.
    const PageModel model = rendered(15, kFirst, kLast);
    savePages(model, "census-per-section");
    checkPages(model, {"MAMMOGRAM SECTION PATIENT CENSUS PER SECTION", kSectionPeriod,
                       "Printed by: CLERK, TEST"});
    const Page& page = model.pages[0];
    const QStringList texts = page.texts();
    // Wards first, then the cash patients; the cancelled outpatient is not counted.
    QVERIFY(texts.indexOf("NORTH WING") < texts.indexOf("SOUTH WING"));
    QVERIFY(texts.indexOf("SOUTH WING") < texts.indexOf("CASH PATIENTS"));
    QVERIFY(!texts.contains("OUTPATIENT DEPARTMENT"));
    // NORTH WING has 1 patient with R01 and R02, SOUTH WING has H3 with R05, and CASH PATIENTS has
    // W1 with R04: together 3 patients and 4 exams.
    for (const auto& [part, patients, exams] :
         {std::tuple{"Total NORTH WING", "1", "2"}, std::tuple{"Total SOUTH WING", "1", "1"},
          std::tuple{"Total CASH PATIENTS", "1", "1"},
          std::tuple{"TOTAL, EVERY SECTION", "3", "4"}}) {
        QCOMPARE(under(page, part, "PATIENTS"), QString(patients));
        QCOMPARE(under(page, part, "EXAMS"), QString(exams));
    }
}

// Every kind over a month with no rows must still print one page with its title, period and total
// row at zero. The logbook's total is a sentence with no column under a heading, so its heading is
// empty.
void tst_SectionReports::anEmptyPeriodPrintsHeadingsAndZeroTotals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("totalRow");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("zero");
    QTest::newRow("audit") << 1 << "MAMMOGRAM AUDIT REPORT"
                           << "GRAND TOTAL - lines: 0"
                           << "CHARGES"
                           << "0.00";
    QTest::newRow("transactions") << 2 << "TRANSACTION REPORT"
                                  << "GRAND TOTAL - patients: 0, lines: 0"
                                  << "AMOUNT"
                                  << "0.00";
    QTest::newRow("statistics") << 5 << "STATISTICAL REPORT"
                                << "TOTAL - exam codes: 0"
                                << "NO."
                                << "0";
    QTest::newRow("logbook") << 11 << "INPATIENTS' LOGBOOK"
                             << "Exams listed: 0, with a result: 0"
                             << ""
                             << "";
    QTest::newRow("monthly") << 12
                             << "MONTHLY REPORT - " + QLocale::system().monthName(1).toUpper() +
                                    " 2020"
                             << "TOTAL - days: 0"
                             << "AMOUNT"
                             << "0.00";
    QTest::newRow("films") << 13 << "FILM CONSUMPTION"
                           << "TOTAL FILMS USED, EVERY SIZE"
                           << "FILMS USED"
                           << "0";
    QTest::newRow("census") << 14 << "MAMMOGRAM SECTION PATIENT CENSUS"
                            << "TOTAL - days: 0"
                            << "TOTAL"
                            << "0";
    QTest::newRow("census per section") << 15 << "MAMMOGRAM SECTION PATIENT CENSUS PER SECTION"
                                        << "TOTAL, EVERY SECTION"
                                        << "PATIENTS"
                                        << "0";
}

void tst_SectionReports::anEmptyPeriodPrintsHeadingsAndZeroTotals() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, totalRow);
    QFETCH(QString, heading);
    QFETCH(QString, zero);
    // A period the fixture has nothing in.
    const PageModel model = rendered(kind, QDate(2020, 1, 1), QDate(2020, 1, 31));
    QCOMPARE(model.pageCount(), 1);
    checkPages(model, {title, "Printed by: CLERK, TEST"});
    const QStringList texts = model.pages[0].texts();
    // The period must appear in exactly one text; filter finds it inside either form of the period
    // line.
    QVERIFY2(texts.filter("01/01/2020 to 01/31/2020").size() == 1, qPrintable(texts.join(" | ")));
    QVERIFY2(texts.contains(totalRow), qPrintable(texts.join(" | ")));
    // An empty heading skips the column check.
    if (!heading.isEmpty())
        QCOMPARE(under(model.pages[0], totalRow, heading), zero);
}

void tst_SectionReports::theWidestValuesPrintWhole_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("type");
    // Every kind once, and the logbook once per patient type.
    for (const int kind : {1, 2, 5, 12, 13, 14, 15})
        QTest::addRow("%d", kind) << kind << "I";
    QTest::newRow("11 I") << 11 << "I";
    QTest::newRow("11 O") << 11 << "O";
}

// Every column holds the widest value it can be given, and every total the
// sum of such values: nothing is cut or printed over its neighbour.
void tst_SectionReports::theWidestValuesPrintWhole() {
    QFETCH(int, kind);
    QFETCH(QString, type);
    reports::ReportRange range;
    range.start = kFirst;
    range.end = kLast;
    range.patientType = type;
    range.hospitalName = kHospital;
    range.hospitalAddress = kAddress;
    range.employeeCode = "U1";
    range.employeeName = "CLERK, TEST";
    // Prepared as usual, which makes the report current so its runner can be replaced below.
    QVERIFY(reports::PrepareSectionReport(*reports::sectionReport(kind, range)));
    // The query runner is replaced after preparation, so every result passes through widen on its
    // way into the layout. The session's own runner is captured by value and still fetches the
    // rows.
    data::CurrentReport()->setQueryRunner(
        [rows = data::sessionQueryRunner()](const QString& command, const QString& database) {
            server::Result result = rows(command, database);
            widen(result);
            return result;
        });
    const PageModel model = data::CurrentReport()->render();
    // The logbook's images are kept apart per patient type.
    savePages(model, QString("widest-%1%2").arg(kind).arg(kind == 11 ? type : QString()));
    // Only the user line is passed. checkPages still requires the hospital, address and page
    // numbers on each page, and that nothing is cut or overlaps.
    checkPages(model, {"Printed by: CLERK, TEST"});
    const QString printed = model.pages[0].texts().join(' ');
    // At least one widened value must reach the page; otherwise the layout was tested on the
    // fixture's narrow values.
    QVERIFY2(printed.contains("9,999,999.99") || printed.contains("8,888") ||
                 printed.contains("OR8888888"),
             qPrintable(printed));
}

void tst_SectionReports::aDateTheProcedureCannotReadIsRefused() {
    // A day and month out of range, a word in place of a date, and X as the patient type. Each
    // must be refused by the procedure itself, with its own message.
    for (const QString& command :
         {QString("RADIOLOGY..spMammo_CensusReport '13/45/2026', '07/02/2026'"),
          QString("RADIOLOGY..spMammo_AuditReport 'MM', '07/01/2026', 'tomorrow'"),
          QString("RADIOLOGY..spMammo_LogBook 'X', '07/01/2026', '07/02/2026'")}) {
        try {
            m_session->connection().run(command);
            // Reached only when the command returned without throwing.
            QFAIL(qPrintable(command + " was run"));
        } catch (const std::exception& e) {
            const QString message = e.what();
            QVERIFY2(message.contains("not a date written mm/dd/yyyy") ||
                         message.contains("inpatients (I) or outpatients (O)"),
                     qPrintable(message));
        }
    }
}

void tst_SectionReports::everyQueryFindsItsRowsByAnIndex_data() {
    QTest::addColumn<int>("kind");
    // big lists the large tables each kind's queries are expected to read.
    QTest::addColumn<QStringList>("big");
    const QStringList patients{"tbMaster", "tbCashPatient"};
    QTest::newRow("audit") << 1 << QStringList{"tbPatientCharge", "tbCashAssessment"} + patients;
    QTest::newRow("transactions") << 2 << QStringList{"tbMammoMaster"} + patients;
    QTest::newRow("statistics") << 5 << QStringList{"tbMammoMaster"};
    QTest::newRow("logbook") << 11
                             << QStringList{"tbMammoMaster", "tbMammoResult",
                                            "tbMammoResultHistory"} +
                                    patients;
    QTest::newRow("monthly") << 12 << QStringList{"tbMammoMaster"};
    QTest::newRow("films") << 13 << QStringList{"tbMammoMaster", "tbMammoResult"};
    QTest::newRow("census") << 14 << QStringList{"tbMammoMaster"};
    QTest::newRow("census per section") << 15 << QStringList{"tbMammoMaster"};
}

// The report's own command texts, as the engine sends them, read the big
// tables through their indexes.
void tst_SectionReports::everyQueryFindsItsRowsByAnIndex() {
    QFETCH(int, kind);
    QFETCH(QStringList, big);
    // The fixture's session is closed first, and the check runs on a session of its own.
    m_session.reset();
    testsupport::forgetStatistics(*m_db);
    const auto session = m_db->open();
    reports::ReportRange range;
    range.start = kFirst;
    range.end = kLast;
    range.patientType = "I";
    const std::optional<reports::SectionReport> report = reports::sectionReport(kind, range);
    QVERIFY(report);
    // The report file is opened directly rather than through PrepareSectionReport, and its command
    // texts are then taken from the engine.
    const auto opened =
        reportengine::Report::open(QString(MAMMO_ASSETS_DIR) + "/" + report->fileName);
    // Positional values are set as far as both the report's values and the file's fields go. A
    // date field gets its "MM/dd/yyyy" text parsed into a QDate; any other field gets the value as
    // is.
    for (int i = 0; i < report->values.size() && i < opened->parameterFieldCount(); ++i) {
        reportengine::ParameterField& field = opened->parameterField(i);
        const QVariant value = report->values[i];
        field.setCurrentValue(field.valueType() == reportengine::ValueType::Date
                                  ? QVariant(QDate::fromString(value.toString(), "MM/dd/yyyy"))
                                  : value);
    }
    // Named values are set only where the file has a field of that name.
    for (auto it = report->namedValues.begin(); it != report->namedValues.end(); ++it)
        if (reportengine::ParameterField* field = opened->parameterField(it.key()))
            field->setCurrentValue(it.value());
    QStringList seen;
    for (int i = 0; i < opened->definition().queries.size(); ++i) {
        // wholeReads returns the reads of a big table that do not go through an index, and adds
        // each big table it sees read to seen.
        const QStringList whole =
            testsupport::wholeReads(*session, opened->commandText(i), big, seen);
        QVERIFY2(whole.isEmpty(), qPrintable(whole.join("\n")));
    }
    // Every listed table must actually be read by some query; otherwise the index check above
    // would pass without testing it.
    for (const QString& table : big)
        QVERIFY2(seen.contains(table, Qt::CaseInsensitive), qPrintable(table + " is not read"));
}

QTEST_MAIN(tst_SectionReports)
#include "tst_sectionreports.moc"
