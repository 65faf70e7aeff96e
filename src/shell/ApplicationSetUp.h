#pragma once

namespace shell {

// What the program says of itself to the desktop: its name and version for
// settings and the about texts, and its icon for every window. No display
// name is given, because window managers add one to every caption, and the
// main window's caption is to stand as the section has it.
void setUpApplication();

} // namespace shell
