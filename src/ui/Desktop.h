#pragma once

class QWidget;

namespace ui {

// Places WINDOW in the middle of the screen it is shown on.
void centreOnScreen(QWidget& window);

// Inside the main window's work area, moves the frame WINDOW stands in to
// the area's top left corner; a window on its own stays where it is.
void moveToWorkAreaCorner(QWidget& window);

// Whether the desktop draws translucent windows over what lies beneath them.
// On X11 that takes a compositing manager; without one a translucent window
// shows as an opaque black box.
bool desktopShowsTranslucency();

} // namespace ui
