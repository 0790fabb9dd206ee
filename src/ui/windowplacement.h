#pragma once
// Where a top-level window opens. Its designed place is kept when the whole
// window fits there on one screen; a window that would stick out of every
// screen there (a small screen, a large scale factor) is centred on the
// screen that holds the pointer instead, or on the first screen when the
// pointer is on none. A window larger than that screen keeps its top left
// corner, and with it its title bar, on the screen.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kova::ui {

// screens: the room each screen gives windows (its available geometry), the
// primary screen first; outerSize: the window with its frame; designed: the
// frame's designed top left corner. Returns the frame's top left corner.
QPoint windowPlacement(const QList<QRect> &screens, QSize outerSize, QPoint designed, QPoint pointer);

} // namespace kova::ui
