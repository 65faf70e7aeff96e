#include "src/ui/CaptionWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace ui {

namespace {

// Title bars draw their caption in a bold face a little larger than the
// application's; room is kept for the icon and three buttons.
constexpr double kTitleFontScale = 1.15;
constexpr int kDecorations = 4;
constexpr int kMargins = 48;

} // namespace

int captionWidth(const QWidget& window) {
    QFont title = QApplication::font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * kTitleFontScale);
    const QFontMetrics metrics(title);
    const int button = std::max(
        metrics.height(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return metrics.horizontalAdvance(window.windowTitle()) + kDecorations * button + kMargins;
}

void fitFixedWidthToCaption(QWidget& window) {
    const int needed = captionWidth(window);
    if (window.width() < needed)
        window.setFixedWidth(needed);
}

} // namespace ui
