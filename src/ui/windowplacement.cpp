/*
 * Moves a top-level window, and shrinks it if need be, so that it lies on a screen. An event
 * filter on the window catches its show event, measures frame and screens at that moment and hands
 * plain rectangles to the geometry functions, which touch no widget.
 */
#include "ui/windowplacement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kova::ui {
namespace {

// screens must not be empty, since front() is the fallback; both callers return before this on an
// empty list.
QRect screenUnderPointer(const QList<QRect> &screens, QPoint pointer)
{
    const auto holding = std::find_if(screens.cbegin(), screens.cend(),
                                      [pointer](const QRect &screen) { return screen.contains(pointer); });
    return holding != screens.cend() ? *holding : screens.front();
}

QList<QRect> availableScreens()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return screens;
}

void fitOnScreen(QWidget &window)
{
    // resize() takes a size without the frame while move() takes the frame's corner, so the
    // frame's share is kept to convert between them.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QRect designed(window.pos(), window.frameGeometry().size());
    const QRect fitted =
        fittedWindowGeometry(availableScreens(), designed, window.minimumSizeHint().expandedTo(window.minimumSize()) + frame,
                             QCursor::pos());
    if (fitted.size() != designed.size())
        window.resize(fitted.size() - frame);
    window.move(fitted.topLeft());
}

// Fits its window when the window is shown, before it is painted.
class ScreenFitter : public QObject
{
public:
    explicit ScreenFitter(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            fitOnScreen(*static_cast<QWidget *>(watched));
        // False lets the event go on to the window.
        return false;
    }
};

} // namespace

QPoint windowPlacement(const QList<QRect> &screens, QSize outerSize, QPoint designed, QPoint pointer)
{
    const QRect window(designed, outerSize);
    const bool fits = std::any_of(screens.cbegin(), screens.cend(),
                                  [&window](const QRect &screen) { return screen.contains(window); });
    if (fits || screens.isEmpty())
        return designed;
    const QRect screen = screenUnderPointer(screens, pointer);
    // A window 1000 wide on a screen spanning 0 to 799 centres at left -100; the max below brings
    // it back to 0.
    QRect centred(QPoint(), outerSize);
    centred.moveCenter(screen.center());
    return {std::max(centred.left(), screen.left()), std::max(centred.top(), screen.top())};
}

QRect fittedWindowGeometry(const QList<QRect> &screens, QRect designed, QSize minimum, QPoint pointer)
{
    const bool fits = std::any_of(screens.cbegin(), screens.cend(),
                                  [&designed](const QRect &screen) { return screen.contains(designed); });
    if (fits || screens.isEmpty())
        return designed;
    const QRect screen = screenUnderPointer(screens, pointer);
    // The minimum is applied last and wins: 1200 designed, 800 of screen and a minimum of 900 give
    // 900, which then goes to the screen's corner.
    const QSize size = designed.size().boundedTo(screen.size()).expandedTo(minimum);
    if (size.width() > screen.width() || size.height() > screen.height())
        return {screen.topLeft(), size};
    return {windowPlacement(screens, size, designed.topLeft(), pointer), size};
}

void keepWholeOnScreen(QWidget *window)
{
    // The window, as QObject parent, owns the fitter and deletes it.
    new ScreenFitter(window);
}

} // namespace kova::ui
