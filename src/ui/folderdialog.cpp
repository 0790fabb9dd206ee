/*
 * Runs a FolderChooser behind the file-open dialog's interface, keeping the folder as a file name
 * with a dummy last part. Two free functions convert between the forms; while a chooser is up, its
 * folder is reported instead of the stored name.
 */
#include "ui/folderdialog.h"

#include "ui/dialogpath.h"
#include "ui/folderchooser.h"
#include "ui/textconv.h"

#include <QDir>
#include <QScopeGuard>

namespace kova::ui {

std::string directoryOfFileName(std::string_view name, const PathFlavour &flavour)
{
    if (filePart(name, flavour) == FolderDialog::kDummyName)
        return folderPart(name, flavour);
    return std::string(name);
}

std::string fileNameOfDirectory(std::string_view folder, const PathFlavour &flavour)
{
    std::string name(folder);
    // With "/" as joiner, "/a" and "/a/" both give "/a/Dummy.dat", while an empty folder gives
    // "/Dummy.dat", which reads back as the root.
    if (name.empty() || name.back() != flavour.joiner)
        name += flavour.joiner;
    return name + FolderDialog::kDummyName;
}

FolderDialog::FolderDialog(QWidget *owner)
    : OpenDialog(owner)
{
    setFileName(kDummyName);
    setFilter("*.|*.");
}

std::string FolderDialog::directory() const
{
    if (m_activeChooser)
        return realPathOf(m_activeChooser->folder());
    return directoryOfFileName(fileName());
}

void FolderDialog::setDirectory(const std::string &folder)
{
    setFileName(fileNameOfDirectory(folder));
}

bool FolderDialog::runDialog()
{
    if (title().empty())
        setTitle(kDefaultTitle);
    FolderChooser chooser(owner(), toQString(title()), QDir(toQString(startFolder())).absolutePath());
    connect(&chooser, &FolderChooser::folderShown, this, [this] { onFolderChanged(); });
    // Set before exec, since folderShown is raised while it runs and a listener may then ask for
    // directory().
    m_activeChooser = &chooser;
    // The chooser lives on this stack frame, so the pointer is cleared on every way out, an
    // exception included.
    const auto noChooser = qScopeGuard([this] { m_activeChooser = nullptr; });
    if (chooser.exec() != QDialog::Accepted)
        return false;
    setDirectory(realPathOf(chooser.folder()));
    return true;
}

} // namespace kova::ui
