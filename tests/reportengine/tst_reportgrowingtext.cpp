/*
 * Tests that a growing text field breaks its text between words to fit its box, that its band
 * grows and pushes later items down, and that long text carries on across pages. Each case renders
 * a report and looks at the printed page elements. Most cases use the fixed kLongText report,
 * filled with one body row by renderLongText. printedLines gathers the growing field's lines from
 * every page in reading order. wordsOf and expectLinesWithin then check that no word was lost and
 * that each line fits its width as TextFlow measures it. initTestCase first checks that the test
 * font is fixed-width, because the cases give widths in letters.
 */
#include "reportengine/PagePainter.h"
#include "reportengine/Report.h"
#include "reportengine/TextFlow.h"
#include "tests/reportengine/ReportFixture.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using reportengine::FontStyle;
using reportengine::PageElement;
using reportengine::PageModel;
using reportengine::TextFlow;
using testsupport::openWithRows;
using testsupport::rows;

namespace {

// Page elements hold page positions, so this is subtracted to get back the x and y written in a
// band.
const qreal kMargin = 36; // the reports below keep the default margins of half an inch

// The same family and size the growing fields ask for in the report XML, so widths measured here
// match the painted lines.
FontStyle monospace() {
    FontStyle font;
    font.family = "Monospace";
    font.size = 10;
    return font;
}

// The lines a growing item printed, page after page, top to bottom: the texts
// whose box starts at `x` of the band and is `width` wide.
QStringList printedLines(const PageModel& model, qreal x, qreal width) {
    QStringList lines;
    for (const reportengine::Page& page : model.pages) {
        QList<const PageElement*> found;
        // A text belongs to the growing field only if both its band x and its width match within
        // 0.01. That keeps out the caption, header and footer texts, which have other boxes.
        for (const PageElement& e : page.elements)
            if (e.kind == PageElement::Text && qAbs(e.rect.left() - kMargin - x) < 0.01 &&
                qAbs(e.rect.width() - width) < 0.01)
                found << &e;
        // Sorting by top, with pages visited in order, yields the text in reading order;
        // stable_sort keeps the painted order of texts that share a top.
        std::stable_sort(found.begin(), found.end(),
                         [](const PageElement* a, const PageElement* b) {
                             return a->rect.top() < b->rect.top();
                         });
        for (const PageElement* e : found)
            lines << e->text;
    }
    return lines;
}

// Splits on runs of any whitespace and drops empty pieces, so "a  b\r\nc" gives {"a", "b", "c"}.
// Comparing words this way ignores where lines broke and which break characters the text used.
QStringList wordsOf(const QString& text) {
    // Static, so the pattern is built once even when a megabyte of text is split.
    static const QRegularExpression blanks("\\s+");
    return text.split(blanks, Qt::SkipEmptyParts);
}

// Every printed line within the width it was given, measured as it is painted.
void expectLinesWithin(const QStringList& lines, const FontStyle& font, qreal width) {
    // The 0.01 slack below allows for floating-point rounding in the measured width.
    const TextFlow flow(font);
    for (const QString& line : lines)
        QVERIFY2(
            flow.width(line) <= width + 0.01,
            qPrintable(QString("'%1' needs %2 of %3").arg(line).arg(flow.width(line)).arg(width)));
}

// A page header, a page footer that counts the pages, and a detail whose text
// grows below a caption and above a closing line; the report footer after it.
const char* const kLongText = R"(
<queries><query name="q" columns="body">SELECT body FROM RADIOLOGY..tbText</query></queries>
<pageHeader height="30">
  <text x="0" y="0" w="300" h="20" bold="true">RESULT HEADER</text>
</pageHeader>
<detail height="40">
  <text x="0" y="0" w="200" h="14" bold="true">INTERPRETATION:</text>
  <field x="20" y="14" w="200" h="14" font="Monospace" size="10" grow="true">{body}</field>
  <line x1="0" y1="32" x2="300" y2="32"/>
</detail>
<reportFooter height="20">
  <text x="0" y="0" w="200" h="14">END OF RESULT</text>
</reportFooter>
<pageFooter height="14">
  <field x="0" y="0" w="200" h="14">"Page " &amp; {!PageNumber} &amp; " of " &amp; {!PageCount}</field>
</pageFooter>)";

// Opens kLongText in a temporary folder with a single row whose body is the given text. The model
// is returned by value, so it outlives the folder.
PageModel renderLongText(const QString& body) {
    testsupport::ReportFolder folder;
    return openWithRows(folder, kLongText, {{"tbText", rows({"body"}, {{body}})}})->render();
}

// Words of one to twelve letters, a line break now and then, as long as asked.
QString madeUpText(qsizetype length) {
    // A fixed seed makes every run produce the same text, so a failure can be repeated.
    QRandomGenerator random(20260611);
    QString text;
    // The last word can overshoot the length by up to 12 letters plus a two-character break, so 16
    // spare characters avoid a reallocation.
    text.reserve(length + 16);
    while (text.size() < length) {
        const int letters = 1 + random.bounded(12);
        for (int i = 0; i < letters; ++i)
            text += QChar(u'a' + random.bounded(26));
        // Draws from 0 to 39: 0 gives CR LF, 1 gives LF, anything else a blank, so about one
        // separator in twenty is a line break.
        const int after = random.bounded(40);
        text += after == 0 ? QString("\r\n") : after == 1 ? QString("\n") : QString(" ");
    }
    return text;
}

} // namespace

class tst_ReportGrowingText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void linesBreakBetweenWords_data();
    void linesBreakBetweenWords();
    void aGrowingFieldGrowsItsBandAndMovesWhatIsBelowIt();
    void growingTextGoesOnBelowTheNextPagesHeader();
    void aMegabyteOfTextPrintsEveryWord_data();
    void aMegabyteOfTextPrintsEveryWord();
    void theChargeSlipWrapsItsDescriptions();
};

void tst_ReportGrowingText::initTestCase() {
    // The cases are written in letters: the test font gives every letter one width.
    const TextFlow flow(monospace());
    QVERIFY2(qAbs(flow.width(u"i") - flow.width(u"M")) < 0.01, "the Monospace font is not fixed");
}

// Each row gives a text, a box width counted in letters and the lines expected back.
void tst_ReportGrowingText::linesBreakBetweenWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("letters"); // the box's width in letters
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("words kept whole") << "the quick brown fox jumps over" << 10
                                      << QStringList{"the quick", "brown fox", "jumps over"};
    QTest::newRow("a word of exactly the width fits")
        << "abcde abcde" << 5 << QStringList{"abcde", "abcde"};
    // At 7 letters, "ab" stands alone because the long word cannot join it. The long word is cut
    // into "abcdefg" and "hijklmn", and its rest "op" shares a line with "cd".
    QTest::newRow("a word longer than the width is broken at the width")
        << "ab abcdefghijklmnop cd" << 7 << QStringList{"ab", "abcdefg", "hijklmn", "op cd"};
    QTest::newRow("line breaks CR LF, LF and CR")
        << "one two\r\nthree\nfour\rfive" << 20 << QStringList{"one two", "three", "four", "five"};
    QTest::newRow("a break inside a paragraph and at its end")
        << "first line of it\nsecond" << 10 << QStringList{"first line", "of it", "second"};
    // Blank lines inside the text stay as empty lines. Trailing blank or blank-only lines give
    // nothing.
    QTest::newRow("blank lines kept, those at the end dropped") << "a\n\nb\r\n\r\n  \n"
                                                                << 10 << QStringList{"a", "", "b"};
    QTest::newRow("blanks at a break dropped, the indent kept")
        << "  indented   words here" << 10 << QStringList{"  indented", "words here"};
    QTest::newRow("blanks between words kept") << "a   b" << 10 << QStringList{"a   b"};
    QTest::newRow("a tab prints as a blank") << "a\tb" << 10 << QStringList{"a b"};
    QTest::newRow("nothing") << "" << 10 << QStringList{};
    // e followed by U+0301 is one visible letter, so a 4-letter line ends after the accent: five
    // code units, four letters wide.
    QTest::newRow("an accented letter is not split")
        << QString("abc") + QChar(u'e') + QChar(0x0301) + "fg" << 4
        << QStringList{QString("abc") + QChar(u'e') + QChar(0x0301), "fg"};
}

void tst_ReportGrowingText::linesBreakBetweenWords() {
    QFETCH(QString, text);
    QFETCH(int, letters);
    QFETCH(QStringList, lines);
    const TextFlow flow(monospace());
    // Adding 0.5 lets a line of exactly `letters` letters fit despite rounding, while one more
    // letter, far wider than 0.5 at size 10, does not.
    const qreal width = flow.width(QString(letters, u'x')) + 0.5;
    const QStringList found = flow.lines(text, width);
    QCOMPARE(found, lines);
    expectLinesWithin(found, monospace(), width);
}

void tst_ReportGrowingText::aGrowingFieldGrowsItsBandAndMovesWhatIsBelowIt() {
    const TextFlow flow(monospace());
    const qreal lineHeight = flow.lineHeight();
    const qreal width = flow.width(u"xxxxxxxxxx") + 0.5; // ten letters
    testsupport::ReportFolder folder;
    const auto report = openWithRows(
        folder,
        QString(R"(
<queries><query name="q" columns="code text">SELECT code, text FROM RADIOLOGY..tbLines</query></queries>
<detail height="20">
  <field x="0" y="0" w="40" h="20" valign="middle">{code}</field>
  <field x="50" y="0" w="%1" h="20" font="Monospace" size="10" valign="middle" grow="true">{text}</field>
  <line x1="0" y1="20" x2="300" y2="20"/>
</detail>)")
            .arg(width),
        {{"tbLines",
          rows({"code", "text"}, {{"A", "short"}, {"B", "one two three four"}, {"C", "end"}})}});
    const PageModel model = report->render();
    // At ten letters, "one two three four" wraps into "one two" (7 letters) and "three four" (10
    // letters).
    QCOMPARE(model.pageCount(), 1);
    QCOMPARE(model.pages[0].texts(),
             (QStringList{"A", "short", "B", "one two", "three four", "C", "end"}));
    QHash<QString, QRectF> at;
    QList<qreal> rules;
    // The detail holds only fields and one line, so every element that is not text is a row's
    // closing line, and its y is kept.
    for (const PageElement& e : model.pages[0].elements) {
        if (e.kind == PageElement::Text)
            at.insert(e.text, e.rect.translated(-kMargin, -kMargin));
        else
            rules << e.segment.y1() - kMargin;
    }
    // One line stands in its box as a fixed text does; two lines grow the band beyond its 20
    // points.
    QCOMPARE(at["short"], QRectF(50, 0, width, 20));
    QCOMPARE(at["B"].top(), 20.0);
    QCOMPARE(at["one two"].top(), 20.0);
    QCOMPARE(at["three four"].top(), 20 + lineHeight);
    // Row B's band becomes the larger of 20 and its two text lines. Its closing line moves down by
    // the growth: 20 + 20 + (grownBand - 20) = 20 + grownBand. Row C starts at 20 + grownBand, so
    // its line is at 40 + grownBand.
    const qreal grownBand = qMax<qreal>(20, 2 * lineHeight);
    QCOMPARE(rules, (QList<qreal>{20, 20 + grownBand, 40 + grownBand}));
    QCOMPARE(at["C"].top(), 20 + grownBand);
}

void tst_ReportGrowingText::growingTextGoesOnBelowTheNextPagesHeader() {
    QStringList words;
    // Six hundred distinct words ("word1" to "word600") are enough to fill at least three pages.
    for (int n = 1; n <= 600; ++n)
        words << "word" + QString::number(n);
    const PageModel model = renderLongText(words.join(' '));
    const TextFlow flow(monospace());

    QVERIFY2(model.pageCount() >= 3, qPrintable(QString::number(model.pageCount())));
    // The body lies between the 30-point page header and the 14-point page footer, each inside the
    // margin.
    const qreal bodyTop = kMargin + 30;
    const qreal bodyBottom = model.size.height() - kMargin - 14;
    for (int p = 0; p < model.pageCount(); ++p) {
        const QStringList texts = model.pages[p].texts();
        QCOMPARE(texts.first(), QString("RESULT HEADER"));
        QCOMPARE(texts.last(), QString("Page %1 of %2").arg(p + 1).arg(model.pageCount()));
        QCOMPARE(texts.contains("INTERPRETATION:"), p == 0);
        QCOMPARE(texts.contains("END OF RESULT"), p == model.pageCount() - 1);
        // The lines follow one another from the body's top, and none stands outside the body.
        QList<qreal> tops;
        for (const PageElement& e : model.pages[p].elements)
            if (e.kind == PageElement::Text && e.text.startsWith("word"))
                tops << e.rect.top();
        std::sort(tops.begin(), tops.end());
        QVERIFY(!tops.isEmpty());
        // On the first page the text starts below the 14-point caption. On later pages it goes on
        // right at the body's top, and the caption is not repeated.
        QCOMPARE(tops.first(), p == 0 ? bodyTop + 14 : bodyTop);
        for (qsizetype i = 1; i < tops.size(); ++i)
            QCOMPARE(tops[i] - tops[i - 1], flow.lineHeight());
        QVERIFY(tops.last() + flow.lineHeight() <= bodyBottom + 0.01);
        // A page the text goes on from is full: not one more line had room on it.
        if (p + 1 < model.pageCount())
            QVERIFY(tops.last() + 2 * flow.lineHeight() > bodyBottom);
    }
    // 20 and 200 are the growing field's x and width in kLongText.
    const QStringList lines = printedLines(model, 20, 200);
    QCOMPARE(wordsOf(lines.join(' ')), words);
    expectLinesWithin(lines, monospace(), 200);
    // The closing line of the band follows the text on the last page.
    const reportengine::Page& last = model.pages.last();
    // The detail's rule is the only line in kLongText, so the first Line element on the last page
    // is it.
    const auto rule =
        std::find_if(last.elements.begin(), last.elements.end(),
                     [](const PageElement& e) { return e.kind == PageElement::Line; });
    QVERIFY(rule != last.elements.end());
    qreal lastLineBottom = 0;
    for (const PageElement& e : last.elements)
        if (e.text.startsWith("word"))
            lastLineBottom = qMax(lastLineBottom, e.rect.bottom());
    QVERIFY2(rule->segment.y1() >= lastLineBottom, qPrintable(QString::number(rule->segment.y1())));
}

void tst_ReportGrowingText::aMegabyteOfTextPrintsEveryWord_data() {
    QTest::addColumn<QString>("text");
    // One case mixes words and line breaks. The other is a single unbroken word, which can only be
    // cut at the width.
    QTest::newRow("words and line breaks") << madeUpText(1 << 20);
    QTest::newRow("one word without a blank") << QString(1 << 20, u'm');
}

void tst_ReportGrowingText::aMegabyteOfTextPrintsEveryWord() {
    QFETCH(QString, text);
    const PageModel model = renderLongText(text);
    QVERIFY(model.pageCount() > 10);
    const QStringList lines = printedLines(model, 20, 200);
    // A single word splits into one item, so its pieces are joined without blanks and compared
    // with the whole text.
    if (wordsOf(text).size() > 1) {
        QCOMPARE(wordsOf(lines.join(' ')), wordsOf(text));
    } else {
        // The one word is broken at the width only: its pieces put together are the word.
        QCOMPARE(lines.join(QString()), text);
    }
    // The width check covers only the first 2000 lines; the word comparison above covers them all.
    expectLinesWithin(lines.mid(0, 2000), monospace(), 200);
    // The page footer is the last text painted, and on the last page its number and its count are
    // equal.
    QCOMPARE(model.pages.last().texts().last(), QString("Page %1 of %1").arg(model.pageCount()));
}

void tst_ReportGrowingText::theChargeSlipWrapsItsDescriptions() {
    const QString description =
        "BILATERAL DIAGNOSTIC MAMMOGRAM WITH SPOT COMPRESSION AND MAGNIFICATION VIEWS";
    auto report = reportengine::Report::open(QString(MAMMO_ASSETS_DIR) + "/ChargeSlip.rpt");
    // Queries that mention tbHospitalInfo get the heading row; every other query gets the two
    // items, the first with a description long enough to wrap.
    report->setQueryRunner([&](const QString& text, const QString&) {
        if (text.contains("tbHospitalInfo"))
            return rows({"Company", "Address1"}, {{"CITY GENERAL HOSPITAL", "12 Rizal Avenue"}});
        return rows({"ItemID", "Description", "Quantity", "Price", "Amount"},
                    {{"MM99", description, 1, 2500, 2500}, {"MM01", "SCREENING", 1, 10, 10}});
    });
    const PageModel model = report->render();
    QCOMPARE(model.pageCount(), 1);
    const QString review = QString(MAMMO_REVIEW_DIR) + "/chargeslip-wrapped.png";
    QDir().mkpath(MAMMO_REVIEW_DIR);
    // The slip is saved as a PNG for a person to look at; the test does not check the image.
    reportengine::PagePainter::pageImage(model, 0).save(review);
    qInfo("The slip for review: %s", qPrintable(review));
    const reportengine::Page& page = model.pages[0];
    // The description's box: where the header's DESCRIPTION stands.
    const auto heading = std::find_if(page.elements.begin(), page.elements.end(),
                                      [](const PageElement& e) { return e.text == "DESCRIPTION"; });
    QVERIFY(heading != page.elements.end());
    // The description lines are measured in an 8-point font of the default family.
    FontStyle font;
    font.size = 8;
    QStringList lines;
    qreal lastBottom = 0;
    qreal nextCodeTop = 0;
    for (const PageElement& e : page.elements) {
        // Only texts below the column heading can be item rows.
        if (e.kind != PageElement::Text || e.rect.top() <= heading->rect.bottom())
            continue;
        // MM01 is the second item's code, and its top is where the next row begins.
        if (e.text == "MM01")
            nextCodeTop = e.rect.top();
        // Texts left-aligned with the heading are the description column; SCREENING belongs to the
        // second item, so it is left out.
        if (qAbs(e.rect.left() - heading->rect.left()) < 0.01 && e.text != "SCREENING") {
            lines << e.text;
            lastBottom = qMax(lastBottom, e.rect.bottom());
        }
    }
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('|')));
    QCOMPARE(wordsOf(lines.join(' ')), wordsOf(description));
    expectLinesWithin(lines, font, heading->rect.width());
    // The wrapped description must end before the next row starts, which shows its band grew
    // instead of overlapping.
    QVERIFY2(nextCodeTop >= lastBottom - 0.01, qPrintable(QString::number(nextCodeTop)));
}

QTEST_MAIN(tst_ReportGrowingText)
#include "tst_reportgrowingtext.moc"
