#pragma once
// Drives a running OpenDialog from inside its modal loop: the action runs on
// the QFileDialog once the dialog has shown its first folder (and, for the
// folder chooser, been customised), and should end the dialog.

#include "ui/opendialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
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

// The view of the folder shown, once it lists name.
inline QAbstractItemView *viewListing(QFileDialog &dialog, const QString &name)
{
    for (auto *view : dialog.findChildren<QAbstractItemView *>()) {
        auto *model = qobject_cast<QFileSystemModel *>(view->model());
        if (!view->isVisible() || model == nullptr)
            continue;
        const QString path = QDir(dialog.directory()).filePath(name);
        if (QTest::qWaitFor([&] { return view->visualRect(model->index(path)).isValid(); }))
            return view;
    }
    return nullptr;
}

// As a user clicking a name in the list of the folder shown.
inline void clickName(QFileDialog &dialog, const QString &name, Qt::KeyboardModifiers modifiers = {})
{
    QAbstractItemView *view = viewListing(dialog, name);
    ASSERT_NE(view, nullptr) << name.toStdString();
    const auto *model = static_cast<QFileSystemModel *>(view->model());
    const QRect place = view->visualRect(model->index(QDir(dialog.directory()).filePath(name)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, place.center());
}

// As a user opening a folder of the list with a double click.
inline void openFolder(QFileDialog &dialog, const QString &name)
{
    QAbstractItemView *view = viewListing(dialog, name);
    ASSERT_NE(view, nullptr) << name.toStdString();
    const QString folder = QDir(dialog.directory()).filePath(name);
    const auto *model = static_cast<QFileSystemModel *>(view->model());
    const QPoint place = view->visualRect(model->index(folder)).center();
    // A double click comes after the press and release of a first click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(dialog.directory()).absolutePath() == folder; }));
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
