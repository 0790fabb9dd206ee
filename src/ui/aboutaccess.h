#pragma once
// The About box within reach of a window: F1 and an entry of the window's
// context menu show it, above the window. The box is made hidden at once, as
// the program's start-up makes it; it disposes of itself on "OK", and the next
// request makes a new one.

#include "ui/aboutbox.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace kova::ui {

class AboutBoxAccess : public QObject
{
    Q_OBJECT

public:
    // Belongs to window, as the box does.
    explicit AboutBoxAccess(QWidget *window);

    AboutBox *box() const { return m_box; }
    QMenu *contextMenu() const { return m_menu; }
    void showBox();

private:
    void showContextMenu(const QPoint &position);

    QWidget *m_window;
    QPointer<AboutBox> m_box;
    QAction *m_showAction;
    QMenu *m_menu;
};

} // namespace kova::ui
