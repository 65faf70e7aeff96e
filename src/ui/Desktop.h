#pragma once

namespace ui {

// Whether the desktop draws translucent windows over what lies beneath them.
// On X11 that takes a compositing manager; without one a translucent window
// shows as an opaque black box.
bool desktopShowsTranslucency();

} // namespace ui
