#include "reportengine/PagePainter.h"

#include "reportengine/PrintFont.h"
#include "reportengine/ReportError.h"
#include "reportengine/TextFlow.h"
#include "reportengine/WholeFile.h"

#include <QHash>

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextOption>

#include <memory>
#include <optional>
#include <vector>

namespace reportengine {

namespace {

bool sameFont(const FontStyle& a, const FontStyle& b) {
    return a.family == b.family && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

// Whether a text stands within its box, so that it needs no cutting at the
// box's edge. Cutting costs every device a clip of its own (on a PDF a
// graphics state per text); a report's texts nearly all fit. Widths are
// kept per font, as a report prints the same texts again and again.
class FittingTexts {
public:
    bool fits(const PageElement& e) {
        if (e.style.wrap || e.text.contains(u'\n') || e.text.contains(u'\r'))
            return false;
        Font& font = fontOf(e.style.font);
        if (font.flow.lineHeight() > e.rect.height() + kSlack)
            return false;
        auto width = font.widths.constFind(e.text);
        if (width == font.widths.constEnd())
            width = font.widths.insert(e.text, font.flow.width(e.text));
        return *width <= e.rect.width() + kSlack;
    }

private:
    // What the clip leaves beyond the box (points).
    static constexpr qreal kSlack = 1;

    struct Font {
        explicit Font(const FontStyle& style)
            : style(style)
            , flow(style) {}
        FontStyle style;
        TextFlow flow;
        QHash<QString, qreal> widths;
    };

    Font& fontOf(const FontStyle& style) {
        if (m_last && sameFont(m_last->style, style))
            return *m_last;
        for (const std::unique_ptr<Font>& f : m_fonts)
            if (sameFont(f->style, style))
                return *(m_last = f.get());
        m_fonts.push_back(std::make_unique<Font>(style));
        return *(m_last = m_fonts.back().get());
    }

    std::vector<std::unique_ptr<Font>> m_fonts;
    Font* m_last = nullptr;
};

void paintElements(QPainter& painter, const Page& page, qreal dpi, FittingTexts& fitting) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi / 72.0, dpi / 72.0);
    // The font and the pen change only where the texts' change.
    std::optional<FontStyle> font;
    std::optional<QColor> textColor;
    for (const PageElement& e : page.elements) {
        switch (e.kind) {
        case PageElement::Text: {
            if (!font || !sameFont(*font, e.style.font)) {
                font = e.style.font;
                painter.setFont(printFont(e.style.font, *painter.device()));
            }
            if (textColor != e.style.color) {
                textColor = e.style.color;
                painter.setPen(e.style.color);
            }
            QTextOption option(e.style.alignment);
            option.setWrapMode(e.style.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
            if (fitting.fits(e)) {
                painter.drawText(e.rect, e.text, option);
                break;
            }
            painter.save();
            painter.setClipRect(e.rect.adjusted(-1, -1, 1, 1));
            painter.drawText(e.rect, e.text, option);
            painter.restore();
            break;
        }
        case PageElement::Line:
            textColor.reset();
            painter.setPen(QPen(e.style.color, e.style.penWidth, e.style.penStyle));
            painter.drawLine(e.segment);
            break;
        case PageElement::Box:
            textColor.reset();
            painter.setPen(e.style.penWidth > 0
                               ? QPen(e.style.color, e.style.penWidth, e.style.penStyle)
                               : QPen(Qt::NoPen));
            painter.setBrush(e.style.fill ? QBrush(*e.style.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(e.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageElement::Image: {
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
    FittingTexts fitting;
    paintElements(painter, page, dpi, fitting);
}

void PagePainter::preparePrinter(QPrinter& printer, const PageModel& model) {
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(model.pageSize, model.orientation, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(model.title);
}

void PagePainter::print(const PageModel& model, QPrinter& printer, int from, int to) {
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? qMin(to, model.pageCount()) - 1 : model.pageCount() - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError("The printer " + printer.printerName() + " cannot be opened.");
    FittingTexts fitting;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        paintElements(painter, model.pages[i], printer.resolution(), fitting);
    }
    painter.end();
}

void PagePainter::writePdf(const PageModel& model, const QString& path) {
    writeWholeFile(path, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(model.title);
        writer.setCreator("Mammo");
        writer.setPageLayout(QPageLayout(model.pageSize, model.orientation, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError("The file " + path + " cannot be written.");
        FittingTexts fitting;
        for (int i = 0; i < model.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintElements(painter, model.pages[i], writer.resolution(), fitting);
        }
        painter.end();
    });
}

QImage PagePainter::pageImage(const PageModel& model, int index, qreal dpi) {
    const QSize pixels = (model.size * dpi / 72.0).toSize();
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    if (index >= 0 && index < model.pageCount()) {
        QPainter painter(&image);
        FittingTexts fitting;
        paintElements(painter, model.pages[index], dpi, fitting);
    }
    return image;
}

} // namespace reportengine
