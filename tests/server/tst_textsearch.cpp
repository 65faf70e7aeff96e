#include "server/procedures/TextSearch.h"

#include <QtTest>

// A typed text becomes a range of a search key: from its capitals up to the
// first text after every text that begins with them, in code point order.
// A wrong upper end loses patients at the end of a surname (too low) or
// lists others (too high).

class tst_TextSearch : public QObject {
    Q_OBJECT

private slots:
    void prefixRange_data();
    void prefixRange();
    void conditionNamesItsValues();
};

void tst_TextSearch::prefixRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("from");
    // The upper end, or "<none>" when nothing sorts after every text
    // beginning with the prefix.
    QTest::addColumn<QString>("to");

    const auto text = [](std::u32string codePoints) {
        return QString::fromUcs4(codePoints.data(), qsizetype(codePoints.size()));
    };
    QTest::newRow("a surname") << "SANTOS"
                               << "SANTOS"
                               << "SANTOT";
    QTest::newRow("small letters") << "dela"
                                   << "DELA"
                                   << "DELB";
    QTest::newRow("last letter Z") << "AZ"
                                   << "AZ"
                                   << "A[";
    QTest::newRow("a letter beyond ASCII")
        << QString("NU\u00F1") << QString("NU\u00D1") << QString("NU\u00D2");
    QTest::newRow("empty") << ""
                           << ""
                           << "<none>";
    QTest::newRow("before the surrogates")
        << text(U"A\uD7FF") << text(U"A\uD7FF") << text(U"A\uE000");
    QTest::newRow("end of the first plane")
        << text(U"A\uFFFF") << text(U"A\uFFFF") << text(U"A\U00010000");
    QTest::newRow("beyond the first plane")
        << text(U"A\U0001F600") << text(U"A\U0001F600") << text(U"A\U0001F601");
    QTest::newRow("last code point") << text(U"A\U0010FFFF") << text(U"A\U0010FFFF") << "B";
    QTest::newRow("only the last code point")
        << text(U"\U0010FFFF") << text(U"\U0010FFFF") << "<none>";
}

void tst_TextSearch::prefixRange() {
    QFETCH(QString, typed);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const server::PrefixRange range = server::capitalsPrefixRange(typed);
    QCOMPARE(range.from, from);
    QVERIFY(!range.from.isNull());
    QCOMPARE(range.to.value_or("<none>"), to);
}

void tst_TextSearch::conditionNamesItsValues() {
    QVariantMap params;
    QCOMPARE(server::keyBeginsWith("m.LastNameKey", "name", "san", params),
             QString("m.LastNameKey >= :nameFrom AND m.LastNameKey < :nameTo"));
    QCOMPARE(params, (QVariantMap{{"nameFrom", "SAN"}, {"nameTo", "SAO"}}));

    params.clear();
    QCOMPARE(server::keyBeginsWith("m.LastNameKey", "name", "", params),
             QString("m.LastNameKey >= :nameFrom"));
    QCOMPARE(params, (QVariantMap{{"nameFrom", ""}}));
}

QTEST_GUILESS_MAIN(tst_TextSearch)
#include "tst_textsearch.moc"
