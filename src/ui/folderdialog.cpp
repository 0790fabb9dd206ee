#include "ui/folderdialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>

#include <algorithm>

namespace kova::ui {

namespace {

// Without the name and type rows the folder list would shrink to its own
// minimum and cut the path short; it takes the room of the rows instead.
void widenFolderList(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    auto *folders = dialog.findChild<QWidget *>(QStringLiteral("lookInCombo"));
    if (!grid || !folders)
        return;
    // The column of the folder list and of the (hidden) name field.
    grid->setColumnStretch(1, 1);
    folders->setSizePolicy(QSizePolicy::Expanding, folders->sizePolicy().verticalPolicy());
}

void hideControl(QFileDialog &dialog, const char *name)
{
    if (auto *control = dialog.findChild<QWidget *>(QLatin1String(name)))
        control->hide();
}

// Through the dialog's own labels, so Qt's later updates keep the new text.
void relabel(QFileDialog &dialog, const char *name, QFileDialog::DialogLabel label,
             const QString &text)
{
    if (dialog.findChild<QWidget *>(QLatin1String(name)))
        dialog.setLabelText(label, text);
}

bool hasAcceptButton(QFileDialog &dialog)
{
    const auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!box)
        return false;
    const QList<QAbstractButton *> buttons = box->buttons();
    return std::any_of(buttons.cbegin(), buttons.cend(), [box](QAbstractButton *button) {
        return box->buttonRole(button) == QDialogButtonBox::AcceptRole;
    });
}

} // namespace

std::string directoryOfFileName(std::string_view name, const PathFlavour &flavour)
{
    if (filePart(name, flavour) == FolderDialog::kDummyName)
        return folderPart(name, flavour);
    return std::string(name);
}

std::string fileNameOfDirectory(std::string_view folder, const PathFlavour &flavour)
{
    std::string name(folder);
    if (name.empty() || name.back() != flavour.joiner)
        name += flavour.joiner;
    return name + FolderDialog::kDummyName;
}

FolderDialog::FolderDialog(QWidget *owner) : OpenDialog(owner)
{
    setFileName(kDummyName);
    setFilter("*.|*.");
}

std::string FolderDialog::Directory() const
{
    return directoryOfFileName(fileName());
}

void FolderDialog::setDirectory(const std::string &folder)
{
    setFileName(fileNameOfDirectory(folder));
}

bool FolderDialog::RunDialog()
{
    m_customizePending = true;
    if (title().empty())
        setTitle(kDefaultTitle);
    return OpenDialog::RunDialog();
}

void FolderDialog::FolderChanged()
{
    OpenDialog::FolderChanged();
    if (!m_customizePending)
        return;
    m_customizePending = false;
    customize();
}

void FolderDialog::customize()
{
    QFileDialog *dialog = activeDialog();
    if (!dialog)
        return;
    hideControl(*dialog, "fileTypeCombo");
    hideControl(*dialog, "fileNameEdit");
    widenFolderList(*dialog);
    relabel(*dialog, "fileTypeLabel", QFileDialog::FileType, QString());
    relabel(*dialog, "fileNameLabel", QFileDialog::FileName, QString());
    relabel(*dialog, "lookInLabel", QFileDialog::LookIn, QStringLiteral("Répertoire :"));
    if (hasAcceptButton(*dialog))
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
}

} // namespace kova::ui
