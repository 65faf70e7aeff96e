/*
 * Checks, row by row, how StoredTime::of reads a stored value, whether text, a QDate or a
 * QDateTime, and how listedDate and listedDateTime then print it as month/day/year with a 24-hour
 * hours:minutes time.
 */
#include "server/procedures/StoredTime.h"

#include <QtTest>

using server::StoredTime;

// Dates and times as the backends hand them back (a date-time on
// PostgreSQL, text on SQLite), shown as the lists show them.
class tst_StoredTime : public QObject {
    Q_OBJECT

private slots:
    void listedAsTheListsShowThem_data();
    void listedAsTheListsShowThem();
};

void tst_StoredTime::listedAsTheListsShowThem_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    // Seconds and fractions are dropped from the listed time. Text without a time, or a bare
    // QDate, lists as midnight.
    QTest::newRow("text with seconds") << QVariant("2026-12-01 08:05:09") << "12/01/2026"
                                       << "12/01/2026 08:05";
    QTest::newRow("ISO text with a fraction") << QVariant("1999-02-28T23:59:59.123") << "02/28/1999"
                                              << "02/28/1999 23:59";
    QTest::newRow("date alone is midnight") << QVariant("2024-02-29") << "02/29/2024"
                                            << "02/29/2024 00:00";
    QTest::newRow("date-time value")
        << QVariant(QDateTime(QDate(2025, 7, 4), QTime(17, 45))) << "07/04/2025"
        << "07/04/2025 17:45";
    QTest::newRow("date value") << QVariant(QDate(1900, 1, 1)) << "01/01/1900"
                                << "01/01/1900 00:00";
    QTest::newRow("a year of three digits keeps its width")
        << QVariant("0999-03-05") << "03/05/0999"
        << "03/05/0999 00:00";
    // A null QString-typed variant lists as empty, and so does text in any other layout, including
    // the month/day/year form the lists print.
    QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << ""
                          << "";
    QTest::newRow("not a date") << QVariant("12/01/2026") << ""
                                << "";
    // February 30 does not exist, so the whole value lists as empty. In the next row only the hour
    // of 25 is refused, which keeps the date and lists the time as midnight.
    QTest::newRow("no such day") << QVariant("2026-02-30 10:00:00") << ""
                                 << "";
    QTest::newRow("time out of range keeps the date")
        << QVariant("2026-12-01 25:00:00") << "12/01/2026"
        << "12/01/2026 00:00";
}

void tst_StoredTime::listedAsTheListsShowThem() {
    QFETCH(QVariant, stored);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    // Both checks read the same StoredTime, so the listed date and the listed date-time come from
    // one reading of the value.
    const StoredTime when = StoredTime::of(stored);
    QCOMPARE(server::listedDate(when.date), date);
    QCOMPARE(server::listedDateTime(when), dateTime);
}

QTEST_GUILESS_MAIN(tst_StoredTime)
#include "tst_storedtime.moc"
