/*
 * Draws every icon in code: each public function hands one drawing routine to drawnIcon, which
 * renders it at seven sizes into one QIcon. Routines draw in 64-unit coordinates that the painter
 * scales. Each icon is drawn on its first request and kept in a function-local static.
 */
#include "src/ui/Icons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ui {

namespace {

using Drawing = std::function<void(QPainter&)>;

// An icon drawn on a 64 x 64 canvas, at each size asked for.
QIcon drawnIcon(const Drawing& draw) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // At 16 pixels the factor is 0.25, so the canvas point (32, 32) lands at (8, 8); at 256
        // pixels it is 4.
        p.scale(size / 64.0, size / 64.0);
        draw(p);
        icon.addPixmap(picture);
    }
    return icon;
}

// A rose awareness ribbon on the section's blue.
void drawProgram(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x36, 0x59, 0x83));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPainterPath ribbon;
    ribbon.moveTo(32, 40);
    ribbon.cubicTo(16, 24, 20, 8, 32, 8);
    ribbon.cubicTo(44, 8, 48, 24, 32, 40);
    QPainterPath legs;
    legs.moveTo(32, 30);
    legs.lineTo(18, 56);
    legs.moveTo(32, 30);
    legs.lineTo(46, 56);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf4, 0x8f, 0xb1), 7, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    // The legs are stroked before the loop so that the loop lies over them; the loop is then
    // stroked twice, first wide and then with a thin darker outline on top.
    p.drawPath(legs);
    p.drawPath(ribbon);
    p.setPen(QPen(QColor(0xc2, 0x18, 0x5b), 1.5));
    p.drawPath(ribbon);
}

// A printer with a sheet coming out of it.
void drawPrinter(QPainter& p) {
    const QPen outline(QColor(0x30, 0x30, 0x30), 2.5);
    p.setPen(outline);
    p.setBrush(Qt::white);
    // The waiting paper, from y 6 to 26, is drawn first so that the body starting at y 24 covers
    // its lower edge.
    p.drawRect(QRectF(18, 6, 28, 20)); // the paper waiting
    p.setBrush(QColor(0x7a, 0x86, 0x94));
    p.drawRoundedRect(QRectF(6, 24, 52, 24), 5, 5); // the body
    p.setBrush(Qt::white);
    // Drawn after the body, the sheet from y 40 to 60 sits in front of the body's bottom part.
    p.drawRect(QRectF(16, 40, 32, 20)); // the printed sheet
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    for (int y : {47, 53})
        p.drawLine(QPointF(21, y), QPointF(43, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4c, 0xd9, 0x64));
    p.drawEllipse(QPointF(50, 31), 2.5, 2.5);
}

// A page with a folded corner and a coloured band that names the file's kind.
void drawLabelledPage(QPainter& p, const QColor& band, const QString& label) {
    QPainterPath page;
    page.moveTo(12, 4);
    page.lineTo(40, 4);
    page.lineTo(52, 16);
    page.lineTo(52, 60);
    page.lineTo(12, 60);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // These two lines draw the fold along the corner cut between (40, 4) and (52, 16).
    p.drawLine(QPointF(40, 4), QPointF(40, 16));
    p.drawLine(QPointF(40, 16), QPointF(52, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    // The band starts at x 6, left of the page's edge at 12, so it sticks out like a tab.
    p.drawRect(QRectF(6, 30, 44, 18));
    p.setPen(Qt::white);
    QFont font("DejaVu Sans", 11, QFont::Bold);
    // The pixel size replaces the 11-point size; under the painter's scale, 14 units become 3.5
    // pixels in a 16-pixel icon.
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(QRectF(6, 30, 44, 18), Qt::AlignCenter, label);
}

void drawPdf(QPainter& p) {
    drawLabelledPage(p, QColor(0xc6, 0x28, 0x28), "PDF");
}

// A green "XLS" band under a grid of cells.
void drawExcel(QPainter& p) {
    const QColor green(0x1e, 0x7b, 0x45);
    drawLabelledPage(p, green, "XLS");
    p.setPen(QPen(green, 1.8));
    p.setBrush(Qt::NoBrush);
    for (qreal y : {9.0, 16.0, 23.0})
        p.drawLine(QPointF(16, y), QPointF(y < 16 ? 36 : 48, y));
    for (qreal x : {16.0, 26.0, 36.0})
        p.drawLine(QPointF(x, 9), QPointF(x, 27));
    p.drawLine(QPointF(46, 18), QPointF(46, 27));
}

// A blue "CSV" band under lines of values parted by commas.
void drawCsv(QPainter& p) {
    const QColor blue(0x1f, 0x5f, 0xa8);
    drawLabelledPage(p, blue, "CSV");
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {10.0, 17.0, 24.0}) {
        // Only the first line ends at 36; each line has a short value from 16 to 23, a comma near
        // 25 and a longer value from 28.
        const qreal end = y < 12 ? 36 : 46;
        p.drawLine(QPointF(16, y), QPointF(23, y));
        p.drawLine(QPointF(28, y), QPointF(end, y));
    }
    p.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {10.0, 17.0, 24.0})
        p.drawLine(QPointF(25.5, y + 1), QPointF(24.5, y + 3)); // the commas
}

} // namespace

QIcon programIcon() {
    static const QIcon icon = drawnIcon(drawProgram);
    return icon;
}

QIcon printIcon() {
    static const QIcon icon = drawnIcon(drawPrinter);
    return icon;
}

QIcon pdfIcon() {
    static const QIcon icon = drawnIcon(drawPdf);
    return icon;
}

QIcon excelIcon() {
    static const QIcon icon = drawnIcon(drawExcel);
    return icon;
}

QIcon csvIcon() {
    static const QIcon icon = drawnIcon(drawCsv);
    return icon;
}

} // namespace ui
