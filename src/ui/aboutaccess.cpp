/*
 * Ties one About box to a window through a single action, which serves both the F1 shortcut and
 * the context menu. Either way leads to showBox, which reuses the box or makes another.
 */
#include "ui/aboutaccess.h"

#include "ui/aboutbox.h"
#include "ui/guardedhandlers.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace kova::ui {

AboutBoxAccess::AboutBoxAccess(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_box(new AboutBox(window))
    , m_showAction(new QAction(QStringLiteral("A propos de KOVA FILTER"), window))
    , m_menu(new QMenu(window))
{
    m_showAction->setShortcut(QKeySequence(Qt::Key_F1));
    m_showAction->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; the menu entry alone would not
    // do.
    window->addAction(m_showAction);
    m_menu->addAction(m_showAction);
    connect(m_showAction, &QAction::triggered, this, guarded(window, [this] { showBox(); }));

    // A popup rather than a nested event loop: a job keeps running meanwhile.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { showContextMenu(position); });
}

void AboutBoxAccess::showBox()
{
    // The QPointer turns null when the box is deleted, so no dangling pointer is used here.
    if (!m_box)
        m_box = new AboutBox(m_window);
    m_box->show();
    m_box->raise();
    m_box->activateWindow();
}

void AboutBoxAccess::showContextMenu(const QPoint &position)
{
    // The request gives window coordinates, but popup expects screen ones.
    m_menu->popup(m_window->mapToGlobal(position));
}

} // namespace kova::ui
