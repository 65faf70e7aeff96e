/*
 * Builds a framed band whose background takes the palette's Base colour and holds the 32-pixel
 * program icon beside the title, bold and one and a half times the label's font size.
 */
#include "src/ui/HeaderBand.h"

#include "src/ui/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace ui {

namespace {
constexpr int kIconPixels = 32;
constexpr double kTitleScale = 1.5;
} // namespace

QWidget* headerBand(QWidget* parent, const QString& title) {
    auto* band = new QFrame(parent);
    band->setObjectName("fraHeader");
    band->setFrameShape(QFrame::StyledPanel);
    band->setAutoFillBackground(true);
    QPalette colours = band->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    band->setPalette(colours);

    auto* icon = new QLabel(band);
    icon->setPixmap(programIcon().pixmap(kIconPixels, kIconPixels));
    auto* text = new QLabel(title, band);
    text->setObjectName("lblHeader");
    QFont large = text->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * kTitleScale);
    text->setFont(large);

    auto* layout = new QHBoxLayout(band);
    layout->addWidget(icon);
    // The stretch gives the title all the spare width, which keeps the icon at the left edge.
    layout->addWidget(text, 1);
    return band;
}

} // namespace ui
