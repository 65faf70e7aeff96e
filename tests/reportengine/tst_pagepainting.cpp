#include "reportengine/PagePainter.h"
#include "reportengine/TextFlow.h"

#include <QtTest>

using reportengine::Page;
using reportengine::PageElement;
using reportengine::PageModel;

namespace {

const qreal kDpi = 150;

PageElement text(const QString& content, const QRectF& box, Qt::Alignment alignment) {
    PageElement e;
    e.kind = PageElement::Text;
    e.text = content;
    e.rect = box;
    e.style.font.size = 10;
    e.style.alignment = alignment | Qt::AlignVCenter;
    return e;
}

// The leftmost and rightmost columns, in points, where the picture has ink
// between the two heights.
QPair<qreal, qreal> inkBetween(const QImage& image, qreal top, qreal bottom) {
    int left = image.width();
    int right = -1;
    for (int y = int(top * kDpi / 72); y < int(bottom * kDpi / 72); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return {left * 72 / kDpi, (right + 1) * 72 / kDpi};
}

} // namespace

// Texts are printed without a clip of their own where they surely fit: what
// fits prints whole, what does not is still cut at its box.
class tst_PagePainting : public QObject {
    Q_OBJECT

private slots:
    void aTextIsCutAtItsBoxOnlyWhereItDoesNotFit_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("fits");
        QTest::newRow("short, left") << "AB 12" << int(Qt::AlignLeft) << true;
        QTest::newRow("short, right") << "1,500.00" << int(Qt::AlignRight) << true;
        QTest::newRow("too long, left")
            << "WWWWWWWWWWWWWWWWWWWWWWWW" << int(Qt::AlignLeft) << false;
        QTest::newRow("too long, right")
            << "MMMMMMMMMMMMMMMMMMMMMMMM" << int(Qt::AlignRight) << false;
    }
    void aTextIsCutAtItsBoxOnlyWhereItDoesNotFit() {
        QFETCH(QString, content);
        QFETCH(int, alignment);
        QFETCH(bool, fits);
        const QRectF box(100, 20, 60, 16);
        PageModel model;
        model.size = QSizeF(300, 60);
        model.pages << Page{{text(content, box, Qt::Alignment(alignment))}};
        const reportengine::TextFlow& flow =
            reportengine::TextFlow::of(model.pages[0].elements[0].style.font);
        QCOMPARE(flow.surelyFits(content, box.width()), fits);
        QCOMPARE(flow.width(content) <= box.width(), fits);

        const QImage image = reportengine::PagePainter::pageImage(model, 0, kDpi);
        const auto [left, right] = inkBetween(image, 0, 60);
        QVERIFY2(right > left, "nothing was printed");
        // Within the box and the point of room a clip leaves (and a pixel of
        // smoothing); a text that fits ends where its alignment puts it.
        const qreal pixel = 72 / kDpi;
        QVERIFY2(left >= box.left() - 1 - pixel, qPrintable(QString::number(left)));
        QVERIFY2(right <= box.right() + 1 + pixel, qPrintable(QString::number(right)));
        if (fits && alignment == Qt::AlignRight)
            QVERIFY(qAbs(right - box.right()) < 1.5);
        if (fits && alignment == Qt::AlignLeft)
            QVERIFY(qAbs(left - box.left()) < 1.5);
    }
};

QTEST_MAIN(tst_PagePainting)
#include "tst_pagepainting.moc"
