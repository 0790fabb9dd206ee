#pragma once
// Drives a running OpenDialog from inside its modal loop: the action runs on
// the QFileDialog once the dialog has shown its first folder (and, for the
// folder chooser, been customised), and should end the dialog.

#include "ui/opendialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kova::ui::testing {

using DialogAction = std::function<void(QFileDialog &)>;

inline void whenShown(OpenDialog &owner, DialogAction action)
{
    QObject::connect(
        &owner, &OpenDialog::folderChange, &owner,
        [&owner, action = std::move(action)] {
            // Queued, so the folder-change step finishes first.
            QTimer::singleShot(0, &owner, [&owner, action] {
                if (QFileDialog *dialog = owner.activeDialog())
                    action(*dialog);
            });
        },
        Qt::SingleShotConnection);
}

// Runs the dialog with action and returns what the run reported. An action
// that leaves the dialog up fails the test instead of hanging it.
inline bool runWith(OpenDialog &owner, DialogAction action)
{
    whenShown(owner, [action = std::move(action)](QFileDialog &dialog) {
        action(dialog);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the action left the dialog up";
            dialog.reject();
        }
    });
    return owner.execute();
}

// As a user pressing the confirm button.
inline void confirm(QFileDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->click();
}

// As a user going up one folder with the dialog's own button.
inline void goToParent(QFileDialog &dialog)
{
    if (auto *button = dialog.findChild<QToolButton *>(QStringLiteral("toParentButton")))
        button->click();
}

inline QString shownFolder(const QFileDialog &dialog)
{
    return QDir(dialog.directory()).absolutePath();
}

} // namespace kova::ui::testing
