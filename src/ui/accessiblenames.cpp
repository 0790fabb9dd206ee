/*
 * Gives the controls reached by Tab a name for assistive tools, taken from the visible captions.
 * Controls are first grouped by caption, and names are set in a second pass, because whether a
 * caption is shared is known only once all have been collected.
 */
#include "ui/accessiblenames.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <map>
#include <vector>

namespace kova::ui {
namespace {

QString enclosingGroupTitle(const QWidget *control)
{
    // Climbs from the parent, so the innermost group box wins, even if its title is empty.
    for (const QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (const auto *group = qobject_cast<const QGroupBox *>(parent))
            return captionWithoutMnemonic(group->title()).trimmed();
    }
    return {};
}

// The controls of form that the focus reaches, in its own window.
std::vector<QWidget *> focusableControls(QWidget *form)
{
    std::vector<QWidget *> controls;
    for (QWidget *control : form->findChildren<QWidget *>()) {
        // findChildren also descends into child dialogs; the window test leaves their controls
        // out.
        if (control->window() == form->window() && (control->focusPolicy() & Qt::TabFocus))
            controls.push_back(control);
    }
    return controls;
}

} // namespace

QString captionWithoutMnemonic(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the '&' and takes the next character as it is: "&Save && quit" reads "Save &
        // quit". A lone '&' at the very end is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

QString captionOf(const QWidget *control)
{
    // A button without text yields an empty caption here; labels are not searched for it.
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    const QWidget *form = control->window();
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        if (label->buddy() == control)
            return label->text();
    }
    return {};
}

void nameControlsForAccessibility(QWidget *form)
{
    std::map<QString, std::vector<QWidget *>> byCaption;
    for (QWidget *control : focusableControls(form)) {
        const QString caption = captionWithoutMnemonic(captionOf(control));
        // Controls that already have a name are left as they are and do not count towards a shared
        // caption.
        if (control->accessibleName().isEmpty() && !caption.isEmpty())
            byCaption[caption].push_back(control);
    }
    for (const auto &[caption, controls] : byCaption) {
        for (QWidget *control : controls) {
            const QString group = enclosingGroupTitle(control);
            // A shared caption outside a titled group box stays bare, so such controls can still
            // have equal names.
            control->setAccessibleName(controls.size() > 1 && !group.isEmpty()
                                           ? caption + QStringLiteral(" (") + group + QLatin1Char(')')
                                           : caption);
        }
    }
}

} // namespace kova::ui
