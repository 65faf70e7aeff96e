#include "src/tracking/clsLoadExam.h"
#include "tests/support/SessionFixture.h"

#include <QtTest>

using testsupport::SessionFixture;
using testsupport::TestDatabase;

// The exam record look-up over the catalogue.
class LoadExamTest : public QObject {
    Q_OBJECT

private slots:
    // A found exam fills every value; one the catalogue does not hold keeps
    // them all and says so; a rate without a value reads 0.
    void unknownExamKeepsTheLastOne() {
        TestDatabase db;
        db.load("INSERT INTO BUILD_FILE.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                "RevenueID, RateA, RateB, RateC, RateD, RateE) VALUES ('MM01', "
                "'SCREENING MAMMOGRAPHY', 'MM', 1500, 1200.5, NULL, 900, 800)");
        SessionFixture session(db);
        tracking::clsLoadExam exam;
        exam.setRevenueID("MM");

        exam.LoadExam("MM01");
        QVERIFY(exam.Found());
        QCOMPARE(session.commands().last(), QString("RADIOLOGY..spMRI_LoadExamEntry 'MM01'"));
        QCOMPARE(exam.ExamID(), QString("MM01"));
        QCOMPARE(exam.Exam(), QString("SCREENING MAMMOGRAPHY"));
        QCOMPARE(exam.RateA(), 1500.0);
        QCOMPARE(exam.RateB(), 1200.5);
        QCOMPARE(exam.RateC(), 0.0);
        QCOMPARE(exam.RateD(), 900.0);
        QCOMPARE(exam.RateE(), 800.0);
        QCOMPARE(exam.Status(), QString());

        exam.LoadExam("XX99");
        QVERIFY(!exam.Found());
        QCOMPARE(exam.ExamID(), QString("MM01"));
        QCOMPARE(exam.Exam(), QString("SCREENING MAMMOGRAPHY"));
        QCOMPARE(exam.RateB(), 1200.5);
        QCOMPARE(exam.SectionID(), QString());
    }
};

QTEST_MAIN(LoadExamTest)
#include "tst_loadexam.moc"
