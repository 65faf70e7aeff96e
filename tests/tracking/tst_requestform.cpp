#include "reportengine/PagePainter.h"
#include "reportengine/TextFlow.h"
#include "src/data/ReportPrinting.h"
#include "tests/support/QueryPlans.h"
#include "tests/support/SessionFixture.h"
#include "tests/tracking/OpdLinesFixture.h"

#include <QDir>
#include <QtTest>

// RadioConsultation.rpt, the request form: what it prints for each kind of
// patient and for the six values of client VKT, and that it fits both A4 and
// letter paper.

using reportengine::PageElement;
using reportengine::PageModel;
using testsupport::SessionFixture;
using testsupport::TestDatabase;

namespace {

// Beside the OPD lines: admission 5001's requests of the section (one that
// stands, one cancelled, a doctor's fee) and its nursing station's requests
// (one pending of an exam the section also has, one pending of another, one
// revoked); the section has charged OPD line 9001's exam of visit OP78.
const char* const kRequests = R"(
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, DoctorID, PatientType, ChargeType, RoomID, RequestDate, Status) VALUES ('R10', '5001', 'H1', 'C100E', 'MM01', 1500, 'D010', 'I', 'D', 'R1', '2026-12-10 10:00:00', 'N');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, DoctorID, PatientType, ChargeType, RoomID, RequestDate, Status) VALUES ('R11', '5001', 'H1', 'C100E', 'MM03', 900, 'D010', 'I', 'D', 'R1', '2026-12-10 10:00:00', 'R');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, DoctorID, PatientType, ChargeType, RoomID, RequestDate, Status) VALUES ('R12', '5001', 'H1', 'C100E', 'D010', 500, 'D010', 'I', 'P', 'R1', '2026-12-10 10:00:00', 'N');
INSERT INTO RADIOLOGY.tbMammoMaster (RequestNum, IdNum, HospNum, RefNum, ItemID, Amount, DoctorID, PatientType, ChargeType, RoomID, RequestDate, Status) VALUES ('R13', 'OP78', 'H1', 'C101E', 'MM01', 1500, 'D001', 'O', 'D', 'OPD', '2026-12-12 08:30:00', 'Z');
INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID, RateA) VALUES ('MM03', 'BREAST BIOPSY, STEREOTACTIC GUIDED, WITH SPECIMEN RADIOGRAPHY AND THE READING OF THE SPECIMEN', 'MM', 9000);
INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, RevenueID, Quantity, Amount, RequestingNurse, Station, Stat, PatientType, Status) VALUES ('5001', 'MM01', '2026-12-12 07:00:00', 'H1', 'MM', 1, 1500, 'R. SALVADOR, RN', '3RD FLOOR STATION', 'Y', 'I', 'P');
INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, RevenueID, Quantity, Amount, RequestingNurse, Station, Stat, PatientType, Status) VALUES ('5001', 'MM02', '2026-12-12 07:05:00', 'H1', 'MM', 2, 800, 'R. SALVADOR, RN', '3RD FLOOR STATION', 'N', 'I', 'P');
INSERT INTO RADIOLOGY.tbNurseRequest (IdNum, ItemID, RequestDate, HospNum, RevenueID, Quantity, Amount, RequestingNurse, Station, Stat, PatientType, Status) VALUES ('5001', 'MM03', '2026-12-11 07:00:00', 'H1', 'MM', 1, 900, 'R. SALVADOR, RN', '3RD FLOOR STATION', 'N', 'I', 'R')
)";

const QString kHospital = "CITY GENERAL HOSPITAL";
const QString kAddress = "12 Rizal Avenue, Quezon City";
// The room's station, as long as a station's name may be.
const QString kStation = "3RD FLOOR SURGICAL WARD NURSES STATION, EAST WING";

QString reportFile() {
    return QString(MAMMO_ASSETS_DIR) + "/RadioConsultation.rpt";
}

PageModel printedForm(const QVariantList& values) {
    data::PrepareReport(reportFile(), "RADIOLOGY", values);
    const PageModel model = data::CurrentReport()->render();
    data::ReleaseReport();
    return model;
}

// The pages as pictures for a person to look at, in the build's review folder.
void savePages(const PageModel& model, const QString& name) {
    const QString folder =
        QString(MAMMO_REVIEW_DIR) + "/" + name + "-" + testsupport::testBackend();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < model.pageCount(); ++i)
        reportengine::PagePainter::pageImage(model, i).save(folder +
                                                            QString("/page-%1.png").arg(i + 1));
    qInfo("Pages for review: %s", qPrintable(folder));
}

// Where both an A4 and a letter sheet print: the narrower width and the
// shorter height, less a quarter inch that printers keep free.
const QRectF kBothPapers(18, 18, QPageSize(QPageSize::A4).sizePoints().width() - 36, 792 - 36);

// Everything on the page within both papers, no text wider than its box and
// no two texts on one another; a message for the first fault.
QString faultOfLayout(const reportengine::Page& page) {
    QList<const PageElement*> texts;
    for (const PageElement& e : page.elements) {
        const bool inside = e.kind == PageElement::Line ? kBothPapers.contains(e.segment.p1()) &&
                                                              kBothPapers.contains(e.segment.p2())
                                                        : kBothPapers.contains(e.rect);
        if (!inside)
            return "'" + e.text + "' is off the paper";
        if (e.kind != PageElement::Text)
            continue;
        const qreal width = reportengine::TextFlow(e.style.font).width(e.text);
        if (width > e.rect.width() + 0.01)
            return QString("'%1' needs %2 of %3").arg(e.text).arg(width).arg(e.rect.width());
        texts << &e;
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i]->rect.adjusted(0.01, 0.01, -0.01, -0.01).intersects(texts[j]->rect))
                return "'" + texts[i]->text + "' and '" + texts[j]->text + "' overlap";
    return {};
}

} // namespace

class RequestFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }
    void cleanup() { data::ReleaseReport(); }

    void theFormShowsThePatientAndTheRequestedExams_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("exams");
        QTest::addColumn<QString>("picture");
        const QVariantList common{kHospital, kAddress, "CLERK, TEST"};
        // Requested at a station: its pending requests and the section's own
        // that stands, each exam once; no cancelled request, no fee.
        QTest::newRow("an inpatient")
            << (common + QVariantList{"5001", kStation, "MM", "H1"})
            << QStringList{"SANTOS, ANA REYES",
                           "H1",
                           "5001",
                           "56",
                           "Female",
                           "R1 / " + kStation,
                           kStation,
                           "DR. JOSE CRUZ",
                           "12/12/2026 07:05 AM",
                           "MM"}
            << QStringList{"SCREENING MAMMOGRAPHY", "SPOT VIEW"} << "requestform-inpatient";
        // The OPD line and the request the section made of it: one exam.
        QTest::newRow("a registered outpatient")
            << (common + QVariantList{"OP78", "OPD", "MM", "H1"})
            << QStringList{"SANTOS, ANA REYES",
                           "H1",
                           "OP78",
                           "56",
                           "Female",
                           "OPD",
                           "DR. ROSA LIM",
                           "12/12/2026 08:00 AM"}
            << QStringList{"SCREENING MAMMOGRAPHY"} << "requestform-outpatient";
        QTest::newRow("a walk-in")
            << (common + QVariantList{"TW5C", "OPD", "MM", "W5"})
            << QStringList{"DIAZ, LEA", "W5", "TW5C", "30", "Female", "12/12/2026 09:00 AM"}
            << QStringList{"SCREENING MAMMOGRAPHY"} << "requestform-walkin";
        // Client VKT gives no hospital number: the admission finds the patient.
        QTest::newRow("six values, an inpatient")
            << (common + QVariantList{"5001", kStation, "VK"})
            << QStringList{"SANTOS, ANA REYES", "H1", "5001",
                           "R1 / " + kStation,  "VK", "DR. JOSE CRUZ"}
            << QStringList{"SCREENING MAMMOGRAPHY", "SPOT VIEW"} << "requestform-vkt";
        QTest::newRow("six values, a walk-in by the walk-in's number")
            << (common + QVariantList{"W5", "OPD", "VK"})
            << QStringList{"DIAZ, LEA", "W5", "30",
                           "No exam of the section is on record for this admission."}
            << QStringList{} << QString();
    }
    void theFormShowsThePatientAndTheRequestedExams() {
        QFETCH(QVariantList, values);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, exams);
        QFETCH(QString, picture);
        TestDatabase db;
        db.load(QString(testsupport::kOpdLinesFixture) + ";\n" + kRequests);
        SessionFixture session(db);
        const PageModel model = printedForm(values);
        QCOMPARE(model.pageCount(), 1);
        const QStringList texts = model.pages[0].texts();
        for (const QString& text :
             shown + QStringList{kHospital, kAddress, "REQUEST FORM", "Page 1 of 1"})
            QVERIFY2(texts.contains(text), qPrintable(text + " is not in: " + texts.join(" | ")));
        QVERIFY(
            !texts.filter(QRegularExpression("^Printed by CLERK, TEST on \\d\\d/\\d\\d/\\d{4} "))
                 .isEmpty());
        // The exams listed, numbered, each once; nothing else of the catalogue.
        for (const QString& exam : exams)
            QCOMPARE(texts.count(exam), 1);
        QCOMPARE(texts.contains("2"), exams.size() > 1);
        for (const QString other : {"SPOT VIEW", "BREAST ULTRASOUND", "BREAST BIOPSY"})
            if (!exams.contains(other))
                QVERIFY2(texts.filter(other).isEmpty(), qPrintable(other));
        QCOMPARE(texts.contains("No exam of the section is on record for this admission."),
                 exams.isEmpty());
        const QString fault = faultOfLayout(model.pages[0]);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (!picture.isEmpty())
            savePages(model, picture);
    }

    // A long exam name grows under its number instead of being cut, and the
    // form still fits both papers.
    void aLongExamNameGrows() {
        TestDatabase db;
        db.load(QString(testsupport::kOpdLinesFixture) + ";\n" + kRequests +
                ";\nUPDATE RADIOLOGY.tbMammoMaster SET Status = 'N' WHERE RequestNum = 'R11'");
        SessionFixture session(db);
        const PageModel model =
            printedForm({kHospital, kAddress, "CLERK, TEST", "5001", kStation, "MM", "H1"});
        const QString fault = faultOfLayout(model.pages[0]);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString words = model.pages[0].texts().join(' ');
        QVERIFY2(words.contains("BREAST BIOPSY, STEREOTACTIC GUIDED"), qPrintable(words));
        QVERIFY2(words.contains("THE READING OF THE SPECIMEN"), qPrintable(words));
    }

    void everyQueryFindsItsRowsByAnIndex_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("seven values")
            << QVariantList{kHospital, kAddress, "CLERK, TEST", "5001", kStation, "MM", "H1"};
        QTest::newRow("six values")
            << QVariantList{kHospital, kAddress, "CLERK, TEST", "5001", kStation, "VK"};
    }
    void everyQueryFindsItsRowsByAnIndex() {
        QFETCH(QVariantList, values);
        TestDatabase db;
        db.load(QString(testsupport::kOpdLinesFixture) + ";\n" + kRequests);
        testsupport::forgetStatistics(db);
        const auto session = db.open();
        const auto report = reportengine::Report::open(reportFile());
        for (int i = 0; i < values.size(); ++i)
            report->parameterField(i).setCurrentValue(values[i]);
        const QStringList big{
            "tbOPDCommunicationFile", "tbMammoMaster", "tbNurseRequest", "tbPatient",
            "tbOutPatient",           "tbCashPatient", "tbMaster"};
        QStringList seen;
        for (int i = 0; i < report->definition().queries.size(); ++i) {
            const QStringList whole =
                testsupport::wholeReads(*session, report->commandText(i), big, seen);
            QVERIFY2(whole.isEmpty(), qPrintable(whole.join("\n")));
        }
        for (const QString& table : big)
            QVERIFY2(seen.contains(table, Qt::CaseInsensitive), qPrintable(table + " is not read"));
    }
};

QTEST_MAIN(RequestFormTest)
#include "tst_requestform.moc"
