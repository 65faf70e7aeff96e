/*
 * Checks the printed mammography result report against a loaded test database. Each test loads
 * kFixture into a TestDatabase and opens a session. It then prepares the report through the same
 * data calls the result windows use, renders it into a PageModel, and inspects the placed text
 * elements. interpretationLines recovers the interpretation by matching elements to the report's
 * growing field, and savePages writes page images for a person to review. A prepared report stays
 * current until it is released, so cleanup() releases it after every test, including tests that
 * stop at a failed check.
 */
#include "reportengine/PagePainter.h"
#include "reportengine/TextFlow.h"
#include "src/data/ReportPrinting.h"
#include "tests/support/QueryPlans.h"
#include "tests/support/SessionFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using reportengine::PageElement;
using reportengine::PageModel;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// The hospital, the doctors, an exam, a patient of the master file and a
// walk-in, each with a request that has its result.
const char* const kFixture = R"(
INSERT INTO PATIENT_DATA.tbHospitalInfo (Company, Address1, ClientName) VALUES ('CITY GENERAL HOSPITAL', '12 Rizal Avenue, Quezon City', 'TST');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D001', 'REYES', 'JOSE');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('R01', 'CRUZ', 'MARIA');
INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('R02', 'LIM', 'PEDRO');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES ('MM01', 'MAMMOGRAM BILATERAL', 'MM');
INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age) VALUES ('H1', 'SANTOS', 'ANA', 'LOPEZ', 'F', 52);
INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, Sex, Age) VALUES ('W1', 'DELA CRUZ', 'ROSA', 'F', 47);
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, DoctorID, PatientType, ChargeType, RoomID, RequestDate, Status) VALUES ('R1', 'OP1', 'H1', 'C100', 'MM01', 1500, 'D001', 'O', 'D', 'OPD', '2026-03-01 09:05:00', 'Z');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, DoctorID, PatientType, ChargeType, RoomID, RequestDate, Status) VALUES ('R2', 'W1', 'W1', 'OR1', 'MM01', 1500, 'D001', 'O', 'D', 'OPD', '2026-03-02 10:00:00', 'Z');
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, DoctorID, RadiologistID, CoRadiologistID, Interpretation, birad) VALUES ('R1', 'OP1', 'H1', 'MM01', '2026-03-02 14:30:00', 'D001', 'R01', 'R02', 'Both breasts are heterogeneously dense.', 'B2');
INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, IdNum, HospNum, ItemID, ResultDate, DoctorID, RadiologistID, CoRadiologistID, Interpretation, birad) VALUES ('R2', 'W1', 'W1', 'MM01', '2026-03-03 08:15:00', 'D001', 'R01', 'R02', 'No suspicious mass.', 'B1')
)";

// The report definition under MAMMO_ASSETS_DIR; every test and helper opens this same file.
QString reportFile() {
    return QString(MAMMO_ASSETS_DIR) + "/MammoResult.rpt";
}

// The result of a request as the result windows prepare it.
PageModel printedResult(const QString& request) {
    // Prepare, render and release run in this order so the report is current only while rendering;
    // releasing here means the caller inspects a model that no longer depends on the current
    // report.
    data::PrepareReport(reportFile(), "RADIOLOGY", {request});
    const PageModel model = data::CurrentReport()->render();
    data::ReleaseReport();
    return model;
}

// Splits on any run of whitespace and drops empty pieces, so spaces, line breaks and paragraph
// breaks all count alike; comparing word lists then ignores where the report wrapped lines or
// broke pages.
QStringList wordsOf(const QString& text) {
    static const QRegularExpression blanks("\\s+");
    return text.split(blanks, Qt::SkipEmptyParts);
}

// The lines the interpretation printed, page after page: the texts in the
// box and font of the report's growing field.
QStringList interpretationLines(const PageModel& model) {
    // The definition is opened apart from the rendered model to learn the growing field's box and
    // font; the first detail item with grow set is taken, and a report without one yields an empty
    // list.
    const auto report = reportengine::Report::open(reportFile());
    const reportengine::ReportDefinition& definition = report->definition();
    const auto field = std::find_if(definition.detail.items.begin(), definition.detail.items.end(),
                                    [](const reportengine::ItemDef& item) { return item.grow; });
    if (field == definition.detail.items.end())
        return {};
    // The field's left edge on the page is taken as the left margin plus the item's own left
    // offset.
    const qreal left = definition.margins.left() + field->rect.left();
    QStringList lines;
    for (const reportengine::Page& page : model.pages) {
        QList<const PageElement*> found;
        // An element counts as an interpretation line only if it is text with the field's left
        // edge and width, each within 0.01, and the field's font size and boldness; other texts of
        // the page in another box or font are skipped.
        for (const PageElement& e : page.elements)
            if (e.kind == PageElement::Text && qAbs(e.rect.left() - left) < 0.01 &&
                qAbs(e.rect.width() - field->rect.width()) < 0.01 &&
                e.style.font.size == field->style.font.size &&
                e.style.font.bold == field->style.font.bold)
                found << &e;
        // Each page's lines are sorted by their top rather than taken in stored order; the stable
        // sort keeps the stored order of lines with the same top, and pages are appended in page
        // order.
        std::stable_sort(found.begin(), found.end(),
                         [](const PageElement* a, const PageElement* b) {
                             return a->rect.top() < b->rect.top();
                         });
        for (const PageElement* e : found)
            lines << e->text;
    }
    return lines;
}

// The pages as pictures for a person to look at, in the build's review folder.
void savePages(const PageModel& model, const QString& name) {
    // The folder name carries the test backend, so runs against different backends keep separate
    // pictures.
    const QString folder =
        QString(MAMMO_REVIEW_DIR) + "/" + name + "-" + testsupport::testBackend();
    // Emptying the folder first drops pages left by an earlier run that printed more pages.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Files are numbered from 1, so page index 0 becomes page-1.png.
    for (int i = 0; i < model.pageCount(); ++i)
        reportengine::PagePainter::pageImage(model, i).save(folder +
                                                            QString("/page-%1.png").arg(i + 1));
    qInfo("Pages for review: %s", qPrintable(folder));
}

// LENGTH characters in paragraphs of sentences, every word numbered so that a
// word lost, doubled or cut shows.
QString longInterpretation(int length) {
    // Each pass adds one numbered phrase and a separator: every twelfth phrase ends a paragraph
    // with "\r\n\r\n", every other fifth phrase ends a sentence with ".\n", and the rest get ", ".
    // Because the twelve test comes first, phrase 60 ends a paragraph. The loop stops once the
    // text reaches LENGTH.
    QString text;
    for (int n = 1; text.size() < length; ++n) {
        text += QString("finding%1 of the right breast is described here").arg(n);
        text += n % 12 == 0 ? "\r\n\r\n" : n % 5 == 0 ? ".\n" : ", ";
    }
    // Cutting to LENGTH - 1 and appending "x" gives exactly LENGTH characters and a visible last
    // character; the final phrase may be cut mid-word, so "of the ri" plus "x" ends as the word
    // "rix", which both sides still split the same way.
    text.truncate(length - 1);
    return text + "x";
}

} // namespace

class tst_ResultReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    // Releasing after every test function covers tests that prepare a report without releasing it,
    // and tests that stop at a failed check between prepare and release.
    void cleanup() { data::ReleaseReport(); }
    void theResultShowsTheReading_data();
    void theResultShowsTheReading();
    void aLongInterpretationPrintsWholeOverSeveralPages_data();
    void aLongInterpretationPrintsWholeOverSeveralPages();
    void aRequestWithoutResultPrintsNoReading();
    void everyQueryFindsItsRowsByAnIndex();
};

// Rows for the one-page print: seven categories for the master-file request R1 and one walk-in for
// R2; particulars are the patient texts that differ between the two.
void tst_ResultReport::theResultShowsTheReading_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("birad");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("particulars");

    const QStringList ana{"SANTOS, ANA LOPEZ",  "H1", "OP1", "52", "03/01/2026 09:05 AM",
                          "03/02/2026 02:30 PM"};
    const QStringList captions{
        "Category 0 - Assessment incomplete",
        "Category 1 - Negative.",
        "Category 2 - Benign finding",
        "Category 3 - Probably benign finding",
        "Category 4 - Suspicious abnormality.",
        "Category 5 - Highly suspicious of malignancy; appropriate action should be taken.",
        "Category 6 - Known biopsy-proven malignancy, treatment pending.",
    };
    // Category N is stored as birad "B" followed by N + 1 and must print captions[N]; for example,
    // category 4 stores "B5" and expects "Category 4 - Suspicious abnormality.".
    for (int category = 0; category <= 6; ++category)
        QTest::addRow("category %d, a patient of the master file", category)
            << "R1" << QString("B%1").arg(category + 1) << captions[category] << ana;
    // The walk-in's birad B1 maps to category 0, the same caption as the first master-file row.
    QTest::newRow("a walk-in") << "R2"
                               << "B1" << captions[0]
                               << QStringList{"DELA CRUZ, ROSA", "W1", "47", "03/02/2026 10:00 AM",
                                              "03/03/2026 08:15 AM"};
}

void tst_ResultReport::theResultShowsTheReading() {
    QFETCH(QString, request);
    QFETCH(QString, birad);
    QFETCH(QString, caption);
    QFETCH(QStringList, particulars);
    TestDatabase db;
    db.load(kFixture);
    SessionFixture session(db);
    // The row's birad overwrites the fixture's value before printing, so one fixture serves every
    // category.
    session.connection().run("UPDATE RADIOLOGY..tbMammoResult SET birad = '" + birad +
                             "' WHERE RequestNum = '" + request + "'");
    const PageModel model = printedResult(request);
    // The fixture's short interpretations fit on one page, so every expected text is looked for on
    // page 1.
    QCOMPARE(model.pageCount(), 1);
    const QStringList texts = model.pages[0].texts();
    QStringList expected{"CITY GENERAL HOSPITAL",
                         "12 Rizal Avenue, Quezon City",
                         "MAMMOGRAPHY RESULT",
                         request,
                         "Female",
                         "OPD",
                         "MAMMOGRAM BILATERAL",
                         "JOSE REYES",
                         caption,
                         "MARIA CRUZ",
                         "PEDRO LIM",
                         "Radiologist",
                         "Co-Radiologist",
                         "Page 1 of 1"};
    expected << particulars;
    for (const QString& text : expected)
        QVERIFY2(texts.contains(text), qPrintable(text + " is not in: " + texts.join(" | ")));
    // Only the category of the result.
    QCOMPARE(texts.filter(QRegularExpression("^Category \\d")), QStringList{caption});
    // The interpretation is read back from the table rather than copied from the fixture, so the
    // comparison follows whatever the database stored.
    const QString stored = session.connection()
                               .run("SELECT Interpretation FROM RADIOLOGY..tbMammoResult WHERE "
                                    "RequestNum = '" +
                                    request + "'")
                               .rows[0][0]
                               .toString();
    // A short interpretation must print as exactly one line of the growing field, identical to the
    // stored text.
    QCOMPARE(interpretationLines(model), QStringList{stored});
    // Only the category 6 master-file row saves pictures, so one run leaves a single review set.
    if (request == "R1" && birad == "B7")
        savePages(model, "mammoresult");
}

void tst_ResultReport::aLongInterpretationPrintsWholeOverSeveralPages_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("stored");
    // A result keeps 8 000 characters of interpretation (the save refuses more);
    // the report is also given a longer one than that as the rows of its query.
    QTest::newRow("the longest a result keeps, as saved") << 8000 << true;
    QTest::newRow("10 000 characters given to the report") << 10000 << false;
}

// The long text reaches the report in one of two ways. When stored is true, it goes through the
// save procedure with birad B5. Otherwise, only the birad is updated and the text is put into the
// query results at render time.
void tst_ResultReport::aLongInterpretationPrintsWholeOverSeveralPages() {
    QFETCH(int, length);
    QFETCH(bool, stored);
    TestDatabase db;
    db.load(kFixture);
    SessionFixture session(db);
    const QString text = longInterpretation(length);
    // Guards the generator: the word comparison below is meaningful only if the text has exactly
    // the requested length.
    QCOMPARE(text.size(), length);
    if (stored)
        session.connection().run("Radiology..spMammo_ResultSave 'R1','OP1','H1','03/02/2026 "
                                 "14:30:00','03/01/2026 09:05AM','MM01','D001','R01','" +
                                 text + "','10041','R01','R02','MM', 'B5'");
    else
        session.connection().run("UPDATE RADIOLOGY..tbMammoResult SET birad = 'B5' WHERE "
                                 "RequestNum = 'R1'");
    data::PrepareReport(reportFile(), "RADIOLOGY", {"R1"});
    // The runner wraps the session's own query runner and replaces the Interpretation column in
    // every row it returns. Results without that column pass through unchanged. It is installed
    // between PrepareReport and render so the rendered rows come through it.
    if (!stored)
        data::CurrentReport()->setQueryRunner([rows = data::sessionQueryRunner(), text](
                                                  const QString& command, const QString& database) {
            server::Result result = rows(command, database);
            const int column = result.columnIndex("Interpretation");
            for (server::Row& row : result.rows)
                if (column >= 0)
                    row[column] = text;
            return result;
        });
    const PageModel model = data::CurrentReport()->render();
    savePages(model, QString("mammoresult-%1").arg(length));

    // Either length must spill over at least three pages; the message shows the count actually
    // printed.
    QVERIFY2(model.pageCount() >= 3, qPrintable(QString::number(model.pageCount())));
    const QStringList lines = interpretationLines(model);
    // Joining all lines with spaces and comparing word lists catches a word lost, repeated or cut
    // at a line or page break, whatever the wrapping.
    QCOMPARE(wordsOf(lines.join(' ')), wordsOf(text));
    for (int p = 0; p < model.pageCount(); ++p) {
        const QStringList texts = model.pages[p].texts();
        const bool first = p == 0;
        const bool last = p + 1 == model.pageCount();
        // Every page says whose result it is; the particulars come once, the signatures at the end.
        QVERIFY(texts.contains("SANTOS, ANA LOPEZ"));
        QVERIFY(texts.contains("R1"));
        // The page number must be the last text of every page, e.g. "Page 2 of 3" on the second of
        // three pages.
        QCOMPARE(texts.last(), QString("Page %1 of %2").arg(p + 1).arg(model.pageCount()));
        // Birad B5 prints category 4's caption, which like the findings heading appears only on
        // the first page; the co-radiologist caption appears only on the last.
        QCOMPARE(texts.contains("Category 4 - Suspicious abnormality."), first);
        QCOMPARE(texts.contains("FINDINGS AND INTERPRETATION"), first);
        QCOMPARE(texts.contains("Co-Radiologist"), last);
        // No text is wider than its box, no two texts of a page overlap, and none
        // runs into the page footer.
        QList<const PageElement*> placed;
        for (const PageElement& e : model.pages[p].elements)
            if (e.kind == PageElement::Text)
                placed << &e;
        // The footer area starts at a fixed distance above the page bottom; text elements that
        // start above that line must also end above it.
        const qreal footerTop = model.size.height() - 36 - 16;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const QRectF box = placed[i]->rect;
            const qreal width =
                reportengine::TextFlow(placed[i]->style.font).width(placed[i]->text);
            // The width the text needs in its own font, measured with TextFlow, may exceed its box
            // by at most 0.01.
            QVERIFY2(width <= box.width() + 0.01, qPrintable(QString("page %1: '%2' needs %3 of %4")
                                                                 .arg(p + 1)
                                                                 .arg(placed[i]->text)
                                                                 .arg(width)
                                                                 .arg(box.width())));
            // Texts that start inside the footer area, such as the page number, are exempt from
            // this check.
            if (box.top() < footerTop)
                QVERIFY2(box.bottom() <= footerTop + 0.01,
                         qPrintable(QString("page %1: %2").arg(p + 1).arg(placed[i]->text)));
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                QVERIFY2(!box.adjusted(0.01, 0.01, -0.01, -0.01).intersects(placed[j]->rect),
                         qPrintable(QString("page %1: '%2' and '%3'")
                                        .arg(p + 1)
                                        .arg(placed[i]->text, placed[j]->text)));
        }
    }
}

void tst_ResultReport::aRequestWithoutResultPrintsNoReading() {
    TestDatabase db;
    // Appends request R3, with status N and a result row holding only Film1, to the fixture after
    // a statement separator.
    db.load(QString(kFixture) +
            ";\nINSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, ItemID, "
            "Amount, PatientType, ChargeType, RequestDate, Status) VALUES ('R3', 'OP1', 'H1', "
            "'MM01', 1500, "
            "'O', 'D', '2026-03-04 10:00:00', 'N');\n"
            "INSERT INTO RADIOLOGY.tbMammoResult (RequestNum, Film1) VALUES ('R3', 2)");
    SessionFixture session(db);
    // Films recorded before the reading make no result to print.
    const QStringList texts = printedResult("R3").pages[0].texts();
    // The report still prints its title, but the bare result row yields no category, patient name
    // or findings heading.
    QVERIFY(texts.contains("MAMMOGRAPHY RESULT"));
    QVERIFY(texts.filter(QRegularExpression("^Category")).isEmpty());
    QVERIFY(!texts.contains("SANTOS, ANA LOPEZ"));
    QVERIFY(!texts.contains("FINDINGS AND INTERPRETATION"));
}

void tst_ResultReport::everyQueryFindsItsRowsByAnIndex() {
    TestDatabase db;
    db.load(kFixture);
    testsupport::forgetStatistics(db);
    const auto session = db.open();
    const auto report = reportengine::Report::open(reportFile());
    // The first parameter is set to R1 so every command text carries a real request number.
    report->parameterField(0).setCurrentValue("R1");
    const QStringList big{"tbMammoResult", "tbMammoMaster", "tbMaster", "tbCashPatient"};
    QStringList seen;
    // Each query's command goes to wholeReads with the big tables; any entry it returns fails the
    // test and is printed, and the tables it reports as read collect in seen across all queries.
    for (int i = 0; i < report->definition().queries.size(); ++i) {
        const QStringList whole =
            testsupport::wholeReads(*session, report->commandText(i), big, seen);
        QVERIFY2(whole.isEmpty(), qPrintable(whole.join("\n")));
    }
    // Each big table must have been read by some query, so the index check cannot pass just
    // because a table was never touched.
    for (const QString& table : big)
        QVERIFY2(seen.contains(table, Qt::CaseInsensitive), qPrintable(table + " is not read"));
}

QTEST_MAIN(tst_ResultReport)
#include "tst_resultreport.moc"
