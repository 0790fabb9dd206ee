#include "ui/windowplacement.h"

#include <algorithm>

namespace kova::ui {
namespace {

QRect screenUnderPointer(const QList<QRect> &screens, QPoint pointer)
{
    const auto holding = std::find_if(screens.cbegin(), screens.cend(),
                                      [pointer](const QRect &screen) { return screen.contains(pointer); });
    return holding != screens.cend() ? *holding : screens.front();
}

} // namespace

QPoint windowPlacement(const QList<QRect> &screens, QSize outerSize, QPoint designed, QPoint pointer)
{
    const QRect window(designed, outerSize);
    const bool fits = std::any_of(screens.cbegin(), screens.cend(),
                                  [&window](const QRect &screen) { return screen.contains(window); });
    if (fits || screens.isEmpty())
        return designed;
    const QRect screen = screenUnderPointer(screens, pointer);
    QRect centred(QPoint(), outerSize);
    centred.moveCenter(screen.center());
    return {std::max(centred.left(), screen.left()), std::max(centred.top(), screen.top())};
}

} // namespace kova::ui
