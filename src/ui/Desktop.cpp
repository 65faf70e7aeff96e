/*
 * Answers whether the desktop can show translucency and places windows on it. Translucency is
 * judged by platform name; on X11 it is judged by asking the X server, through Qt's own XCB
 * connection, whether any client owns the compositing-manager selection of the current screen.
 */
#include "src/ui/Desktop.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ui {

namespace {

// A compositing manager owns the selection _NET_WM_CM_Sn of screen n.
bool x11CompositingManagerRuns(xcb_connection_t* connection) {
    // The screen number is the part after the last dot that follows the colon: ":0.1" gives 1,
    // while ":0" and "host.lan:0" keep 0.
    int screen = 0;
    if (const char* display = getenv("DISPLAY"); display) {
        const char* dot = strrchr(display, '.');
        if (dot && strchr(display, ':') < dot)
            screen = atoi(dot + 1);
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // Only-if-exists is set, so an atom no client ever created comes back as none, and that
    // already means no manager runs.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData());
    // XCB replies are allocated with malloc and belong to the caller, hence free as the deleter; a
    // failed request gives null, which counts as no manager.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool desktopShowsTranslucency() {
    const QString platform = QGuiApplication::platformName();
    if (platform == "xcb") {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 && x11CompositingManagerRuns(x11->connection());
    }
    // Offscreen and minimal platforms have no desktop behind the window;
    // Wayland and the other desktops always composite.
    return platform != "offscreen" && platform != "minimal";
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        // The frame geometry is centred, so the title bar counts too, within the available area
        // that leaves out panels; a window with no screen is left where it is.
        QRect placed = window.frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        window.move(placed.topLeft());
    }
}

void moveToWorkAreaCorner(QWidget& window) {
    // Only a window whose parent is an MDI subwindow frame is moved; the frame goes to the work
    // area's origin.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        frame->move(0, 0);
}

} // namespace ui
