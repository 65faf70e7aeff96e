/*
 * Calls RADIOLOGY..spRadio_OPDRequestPrinting directly on a test database and checks which OPD
 * request lines each search category returns, in what order and under which column names.
 * Categories 0 to 3 list a section's lines or search it by last name, admission number or hospital
 * number; any other category raises server::Error. Each test builds its own database from
 * kOpdLinesFixture, and call composes the procedure command from category, section and search
 * text.
 */
#include "server/Error.h"
#include "tests/support/Expect.h"
#include "tests/support/ResultText.h"
#include "tests/support/TestDatabase.h"
#include "tests/tracking/OpdLinesFixture.h"

#include <QtTest>

// RADIOLOGY..spRadio_OPDRequestPrinting: which OPD request lines each search
// category lists, in which order, under which names.

using testsupport::TestDatabase;

namespace {

// These columns render each row as "admission|request|printed mark", with an empty mark when a
// line has not been printed.
const QStringList kShown{"Adm. No.", "Request Num", "Printed"};

// Single quotes in the search text are doubled, so "o'b" is sent as 'o''b'; the category and
// section go in as given.
server::Result call(server::EmbeddedSession& session, const QString& category,
                    const QString& section, const QString& text) {
    return session.run("RADIOLOGY..spRadio_OPDRequestPrinting '" + category + "', '" + section +
                       "', '" + QString(text).replace("'", "''") + "'");
}

} // namespace

class OpdRequestLinesTest : public QObject {
    Q_OBJECT

private slots:
    // Every test here depends on the backend that this check requires.
    void initTestCase() { MAMMO_REQUIRE_TEST_BACKEND(); }

    // Each line as "admission|request|printed mark", in the order listed.
    void categories_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Three MM lines in the fixture: a walk-in visit, the unprinted 9001 and the printed 9002.
        const QString walkIn = "TW5C|9003|";
        const QString santos = "OP78|9001|";
        const QString obrien = "OP77|9002|Y";
        QTest::newRow("0: every line of the section, newest first; the text is not used")
            << "0"
            << "MM"
            << "SANTOS" << QStringList{walkIn, santos, obrien};
        QTest::newRow("0: another department's") << "0"
                                                 << "US"
                                                 << "" << QStringList{"OP77|9004|"};
        // Category 1 matches the start of the last name regardless of case; empty text returns
        // every line sorted by name.
        QTest::newRow("1: a last name") << "1"
                                        << "MM"
                                        << "SANTOS" << QStringList{santos};
        QTest::newRow("1: its beginning, in small letters") << "1"
                                                            << "MM"
                                                            << "o'b" << QStringList{obrien};
        QTest::newRow("1: a walk-in") << "1"
                                      << "MM"
                                      << "DIA" << QStringList{walkIn};
        QTest::newRow("1: every name, in name order") << "1"
                                                      << "MM"
                                                      << "" << QStringList{walkIn, obrien, santos};
        QTest::newRow("1: nobody") << "1"
                                   << "MM"
                                   << "QX" << QStringList{};
        QTest::newRow("2: the beginning of admission numbers")
            << "2"
            << "MM"
            << "OP7" << QStringList{obrien, santos};
        QTest::newRow("2: a whole admission number, the section's lines only")
            << "2"
            << "MM"
            << "OP77" << QStringList{obrien};
        QTest::newRow("2: a walk-in's visit") << "2"
                                              << "MM"
                                              << "T" << QStringList{walkIn};
        // Category 3 matches the start of the hospital number, also regardless of case, so "w5"
        // finds the walk-in.
        QTest::newRow("3: a hospital number") << "3"
                                              << "MM"
                                              << "H1" << QStringList{santos};
        QTest::newRow("3: the beginning of hospital numbers") << "3"
                                                              << "MM"
                                                              << "H" << QStringList{santos, obrien};
        QTest::newRow("3: a walk-in's number") << "3"
                                               << "MM"
                                               << "w5" << QStringList{walkIn};
    }
    void categories() {
        QFETCH(QString, category);
        QFETCH(QString, section);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // Each data row gets a fresh database.
        TestDatabase db;
        db.load(testsupport::kOpdLinesFixture);
        const auto session = db.open();
        QCOMPARE(testsupport::rowTexts(call(*session, category, section, text), kShown), lines);
    }

    // The ten fields the window reads by name, every value text.
    void linesCarryTheFieldsTheWindowReads() {
        TestDatabase db;
        db.load(testsupport::kOpdLinesFixture);
        const auto session = db.open();
        // H2's line comes back under the ten column names the window reads, and every value is
        // text, with the amount as "800.00".
        const server::Result found = call(*session, "3", "MM", "H2");
        QCOMPARE(found.columns,
                 (QStringList{"Hosp. No.", "Adm. No.", "Patient Name", "RevenueID", "Item Code",
                              "Description", "Quantity", "Amount", "Printed", "Request Num"}));
        QCOMPARE(testsupport::rowTexts(found),
                 QStringList{"H2|OP77|O'BRIEN, MAE|MM|MM02|SPOT VIEW|2|800.00|Y|9002"});
        for (const QVariant& value : found.rows[0])
            QCOMPARE(value.metaType(), QMetaType::fromType<QString>());
    }

    // The full list carries the printed lines last requested, not the
    // section's whole history; every line not yet printed is there.
    void theFullListCarriesTheNewestPrintedLines() {
        TestDatabase db;
        QStringList fixture{testsupport::kOpdLinesFixture};
        // 205 printed lines, P000 to P204, are one hour apart from 2026-01-01 08:00; the zero
        // padding keeps the names the same width.
        for (int i = 0; i < 205; ++i)
            fixture << QString("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, "
                               "RequestNum, ItemID, HospNum, RevenueID, Quantity, Amount, "
                               "RequestDate, Printed) VALUES ('OP77', 'P%1', 'MM01', 'H2', 'MM', "
                               "1, 1500, '%2', 'Y')")
                           .arg(i, 3, 10, QChar('0'))
                           .arg(QDateTime(QDate(2026, 1, 1), QTime(8, 0))
                                    .addSecs(3600 * i)
                                    .toString("yyyy-MM-dd hh:mm:ss"));
        db.load(fixture.join(";\n"));
        const auto session = db.open();
        const QStringList lines =
            testsupport::rowTexts(call(*session, "0", "MM", ""), {"Request Num", "Printed"});
        // The result has 202 lines: 9001 and 9003, which are unprinted, plus 200 printed ones,
        // which are P006 to P204 (199 lines) and 9002.
        QCOMPARE(lines.size(), 202);
        QCOMPARE(lines.filter("|Y").size(), 200);
        QVERIFY(lines.contains("9001|"));
        QVERIFY(lines.contains("9003|"));
        // 9002 and P006 to P204: the oldest are left to a search.
        QVERIFY(lines.contains("9002|Y"));
        QVERIFY(lines.contains("P204|Y"));
        QVERIFY(lines.contains("P006|Y"));
        QVERIFY(!lines.contains("P005|Y"));
    }

    void anUnknownCategoryIsRefused() {
        TestDatabase db;
        const auto session = db.open();
        const auto error =
            testsupport::caught<server::Error>([&] { call(*session, "9", "MM", "X"); });
        QVERIFY(error);
        QVERIFY2(error->description().contains("The search category '9' is not known"),
                 qPrintable(error->description()));
    }
};

// No window is built, so the test runs without a GUI.
QTEST_GUILESS_MAIN(OpdRequestLinesTest)
#include "tst_opdrequestlines.moc"
