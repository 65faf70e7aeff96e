#pragma once

class QWidget;

namespace ui {

// The width a window's title bar needs to show its whole caption beside the
// window manager's icon and buttons. Window sizes given for another font
// can be too narrow for their own caption.
int captionWidth(const QWidget& window);

// Widens a window of fixed size so that its caption shows whole.
void fitFixedWidthToCaption(QWidget& window);

} // namespace ui
