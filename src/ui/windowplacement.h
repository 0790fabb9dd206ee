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

class QWidget;

namespace kova::ui {

// screens: the room each screen gives windows (its available geometry), the
// primary screen first; outerSize: the window with its frame; designed: the
// frame's designed top left corner. Returns the frame's top left corner.
QPoint windowPlacement(const QList<QRect> &screens, QSize outerSize, QPoint designed, QPoint pointer);

// The same rule for a window that may also shrink: one that sticks out of
// every screen is brought down to the room of the screen under the pointer,
// not below its minimum size (frame included), and placed there. Returns the
// frame's geometry.
QRect fittedWindowGeometry(const QList<QRect> &screens, QRect designed, QSize minimum, QPoint pointer);

// Fits window, each time it is shown, on the screens as they are then by the
// rule above, from where it would open.
void keepWholeOnScreen(QWidget *window);

} // namespace kova::ui
