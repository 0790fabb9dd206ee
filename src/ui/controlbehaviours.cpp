/*
 * Tells a field's focus moving within its window from other losses of focus, and keeps tooltips in
 * step with one switch, whether a hint is added before or after it is turned on.
 */
#include "ui/controlbehaviours.h"

#include <QFocusEvent>

namespace kova::ui {

void ExitEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        emit exited();
}

void HintSwitch::add(QWidget *control, QString hint)
{
    m_hints.push_back({control, std::move(hint)});
    apply(m_hints.back());
}

void HintSwitch::setOn(bool on)
{
    m_on = on;
    for (const Hint &hint : m_hints)
        apply(hint);
}

void HintSwitch::apply(const Hint &hint) const
{
    // The QPointer is null once its control is destroyed, so that hint is passed over.
    if (hint.control)
        hint.control->setToolTip(m_on ? hint.text : QString());
}

} // namespace kova::ui
