#pragma once

#include <QWidget>

namespace testsupport {

// The window's child of type T named NAME; a test that asks for a part the
// window does not have stops there.
template <typename T> T* part(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("The window has no %s", name);
    return found;
}

} // namespace testsupport
