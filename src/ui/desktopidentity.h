#pragma once
// How the desktop knows the program: the name of its menu entry, by which
// taskbars and Wayland match its windows to the entry, and its icon, the
// installed SVG built into the program so that a copy run from anywhere
// shows it too.

#include <QIcon>

namespace kova::ui {

inline constexpr const char *kDesktopFileName = "kovafilter";

// The SVG drawn at the sizes desktops ask for; it needs no image plugin.
QIcon programIcon();

// Both on the running application, before its windows show.
void setDesktopIdentity();

} // namespace kova::ui
