/*
 * Turns the pages of a rendered PageModel into painting on a printer, a PDF file or an image.
 * Every output goes through paintElements, which scales the painter from points to the device's
 * dots and draws a page's elements in their order. While it draws, a TextStyle keeps track of the
 * current font and pen so they are set only when they change. preparePrinter gives the printer a
 * marginless layout of the model's paper. print and writePdf open a painter, start a new page
 * before each page but the first, and throw ReportError when the device cannot be opened;
 * pageImage paints one page onto a white image.
 */
#include "reportengine/PagePainter.h"

#include "reportengine/PrintFont.h"
#include "reportengine/ReportError.h"
#include "reportengine/TextFlow.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextOption>

#include <optional>

namespace reportengine {

namespace {

// The font and pen of the texts of a page. A long report prints hundreds of
// thousands of texts in a few styles: the font is made and set only when the
// style changes, and a text that surely stands inside its box is printed
// without clipping it to the box, which costs a printer or a PDF file a
// graphics state of its own for every text.
class TextStyle {
public:
    // Holds the painter by reference, so the painter must outlive it; paintElements makes a fresh
    // one for each page.
    explicit TextStyle(QPainter& painter)
        : m_painter(painter) {}

    void use(const ElementStyle& style) {
        // The optional starts empty, so the first text always sets a font. m_flow follows the font
        // so that surelyFits measures with the font just set.
        if (m_font != style.font) {
            m_painter.setFont(printFont(style.font, *m_painter.device()));
            m_font = style.font;
            m_flow = &TextFlow::of(style.font);
        }
        // A default QColor is invalid, so the first text sets the pen, and so does the first text
        // after penChanged.
        if (m_color != style.color) {
            m_painter.setPen(style.color);
            m_color = style.color;
        }
    }
    // Lines and boxes set pens of their own.
    void penChanged() { m_color = QColor(); }

    // One line that the box holds, as the layout measures it (in points, as
    // every device prints it).
    bool surelyFits(const PageElement& e) const {
        // Wrapping text is always clipped. The one-point allowance matches the clip, which is
        // widened by a point on each side; for example, a 12-point line still counts as fitting an
        // 11.5-point box.
        return !e.style.wrap && m_flow->lineHeight() <= e.rect.height() + 1 &&
               m_flow->surelyFits(e.text, e.rect.width());
    }

private:
    QPainter& m_painter;
    // Empty until the first text, which makes the first use set the font.
    std::optional<FontStyle> m_font;
    const TextFlow* m_flow = nullptr;
    QColor m_color;
};

void paintElements(QPainter& painter, const Page& page, qreal dpi) {
    // save and restore leave the caller's painter as it was, without this page's scale and pen.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // One point becomes dpi/72 device units; at 300 dpi that is about 4.17 dots.
    painter.scale(dpi / 72.0, dpi / 72.0);
    TextStyle text(painter);
    for (const PageElement& e : page.elements) {
        switch (e.kind) {
        case PageElement::Text: {
            text.use(e.style);
            QTextOption option(e.style.alignment);
            option.setWrapMode(e.style.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
            if (text.surelyFits(e)) {
                painter.drawText(e.rect, e.text, option);
                // Leaving here skips the clipping below.
                break;
            }
            painter.save();
            // The clip is set between save and restore, so it is dropped before the next element.
            painter.setClipRect(e.rect.adjusted(-1, -1, 1, 1));
            painter.drawText(e.rect, e.text, option);
            painter.restore();
            break;
        }
        case PageElement::Line:
            painter.setPen(QPen(e.style.color, e.style.penWidth, e.style.penStyle));
            // The line's pen replaces the text pen, so TextStyle forgets its colour; otherwise the
            // next text would keep the line's colour.
            text.penChanged();
            painter.drawLine(e.segment);
            break;
        case PageElement::Box:
            text.penChanged();
            // A pen width of zero draws only the fill, without an outline.
            painter.setPen(e.style.penWidth > 0
                               ? QPen(e.style.color, e.style.penWidth, e.style.penStyle)
                               : QPen(Qt::NoPen));
            painter.setBrush(e.style.fill ? QBrush(*e.style.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(e.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageElement::Image: {
            // Scales the image to fit while keeping its aspect ratio, then centres it in the box.
            // For example, a 200×100 image in a 50×50 box becomes 50×25, centred vertically.
            const QSizeF fitted = QSizeF(e.image.size()).scaled(e.rect.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), fitted);
            target.moveCenter(e.rect.center());
            painter.drawImage(target, e.image);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace

void PagePainter::paintPage(QPainter& painter, const Page& page, qreal dpi) {
    paintElements(painter, page, dpi);
}

void PagePainter::preparePrinter(QPrinter& printer, const PageModel& model) {
    // A full page puts the painter's origin at the paper's corner, which is where element
    // positions are measured from.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(model.pageSize, model.orientation, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(model.title);
}

void PagePainter::print(const PageModel& model, QPrinter& printer, int from, int to) {
    // from and to are page numbers that start at 1, and 0 means no limit. For example, from 2 to 5
    // on a 3-page model prints indices 1 and 2.
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? qMin(to, model.pageCount()) - 1 : model.pageCount() - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError("The printer " + printer.printerName() + " cannot be opened.");
    for (int i = first; i <= last; ++i) {
        // Starts a new page only between pages, so no blank sheet comes first.
        if (i > first)
            printer.newPage();
        paintElements(painter, model.pages[i], printer.resolution());
    }
    painter.end();
}

void PagePainter::writePdf(const PageModel& model, const QString& path) {
    QPdfWriter writer(path);
    // At 300 dpi, paintElements scales every point by 300/72.
    writer.setResolution(300);
    writer.setTitle(model.title);
    writer.setCreator("Mammo");
    writer.setPageLayout(QPageLayout(model.pageSize, model.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError("The file " + path + " cannot be written.");
    for (int i = 0; i < model.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintElements(painter, model.pages[i], writer.resolution());
    }
    painter.end();
    // The file is checked after end(), once the writer has finished; if no file exists at the
    // path, the export counts as failed.
    if (!QFile::exists(path))
        throw ReportError("The file " + path + " cannot be written.");
}

QImage PagePainter::pageImage(const PageModel& model, int index, qreal dpi) {
    // Paper points times dpi/72: a Letter page of 612×792 points at 96 dpi gives 816×1056 pixels.
    const QSize pixels = (model.size * dpi / 72.0).toSize();
    QImage image(pixels, QImage::Format_RGB32);
    // Dots per metre are dpi divided by 0.0254 metres per inch, so 96 dpi gives 3779.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    // An index outside the model gives a blank white page instead of an error.
    if (index >= 0 && index < model.pageCount()) {
        QPainter painter(&image);
        paintElements(painter, model.pages[index], dpi);
    }
    return image;
}

} // namespace reportengine
