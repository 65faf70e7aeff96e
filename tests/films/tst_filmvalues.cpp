/*
 * Table-driven Qt tests for three film-value conversions: typed text to an optional count, a count
 * to its sent text, and a release time to locale text. Each `_data` slot builds named rows. QtTest
 * then runs the matching slot once per row, and that slot reads the row's columns with QFETCH.
 */
#include "src/films/FilmCount.h"
#include "src/films/ReleaseTime.h"

#include <QtTest>

#include <optional>

using films::filmCount;

// QTest::addColumn and QFETCH pass values through QVariant, so the std::optional<int> column only
// compiles once the type is registered here.
Q_DECLARE_METATYPE(std::optional<int>)

class tst_FilmValues : public QObject {
    Q_OBJECT

private slots:
    void countsAsTyped_data();
    void countsAsTyped();
    void countsAreSentWithTheirSign_data();
    void countsAreSentWithTheirSign();
    void releaseTimeInTheRegionalForm_data();
    void releaseTimeInTheRegionalForm();
};

void tst_FilmValues::countsAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<int>>("count");
    // An empty optional means the text is refused. That is distinct from 0, which blank text,
    // letters or trailing letters give. For example, "32767" gives 32767 but "32768" gives no
    // value rather than a wrapped number.
    const std::optional<int> refused;
    QTest::newRow("a number") << "2" << std::optional<int>(2);
    QTest::newRow("blanks around it") << " 12 " << std::optional<int>(12);
    QTest::newRow("nothing typed counts 0") << "" << std::optional<int>(0);
    QTest::newRow("letters count 0") << "abc" << std::optional<int>(0);
    QTest::newRow("a number followed by letters counts 0") << "2x" << std::optional<int>(0);
    QTest::newRow("the most a count holds") << "32767" << std::optional<int>(32767);
    QTest::newRow("one more is refused, not wrapped round") << "32768" << refused;
    QTest::newRow("far more is refused") << "99999999999" << refused;
    QTest::newRow("a negative count is refused") << "-1" << refused;
    QTest::newRow("part of a film is refused") << "1.5" << refused;
}

void tst_FilmValues::countsAsTyped() {
    QFETCH(QString, typed);
    QFETCH(std::optional<int>, count);
    QCOMPARE(filmCount(typed), count);
}

void tst_FilmValues::countsAreSentWithTheirSign_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // Non-negative counts get a leading blank where a minus sign would stand, so 2 and -3 both
    // become two characters: " 2" and "-3".
    QTest::newRow("none") << 0 << " 0";
    QTest::newRow("two") << 2 << " 2";
    QTest::newRow("the most") << 32767 << " 32767";
    QTest::newRow("a negative number keeps its sign") << -3 << "-3";
}

void tst_FilmValues::countsAreSentWithTheirSign() {
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(films::countText(count), text);
}

// The regional form where it reads back as written; otherwise month first
// with a four-digit year, never a year a century out.
void tst_FilmValues::releaseTimeInTheRegionalForm_data() {
    QTest::addColumn<QLocale>("regional");
    QTest::addColumn<QString>("begins");
    QTest::newRow("day first, four-digit year")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << "04/03/2026 22:30:15";
    QTest::newRow("the workstation without a region") << QLocale::c() << "4 Mar 2026 22:30:15";
    // The US and German rows expect the same "03/04/2026", even though the German locale orders
    // day first. The fallback form ignores the locale's own order.
    QTest::newRow("a two-digit year, month first")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "03/04/2026 22:30:15";
    QTest::newRow("a two-digit year, day first")
        << QLocale(QLocale::German, QLocale::Germany) << "03/04/2026 22:30:15";
}

void tst_FilmValues::releaseTimeInTheRegionalForm() {
    QFETCH(QLocale, regional);
    QFETCH(QString, begins);
    const QString text =
        films::releaseTimeText(QDateTime(QDate(2026, 3, 4), QTime(22, 30, 15)), regional);
    // Only the prefix is checked, so whatever follows the seconds is not pinned down. On failure
    // the actual text is printed.
    QVERIFY2(text.startsWith(begins), qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_FilmValues)
#include "tst_filmvalues.moc"
