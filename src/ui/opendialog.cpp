#include "ui/opendialog.h"

#include "platform/filesystem.h"
#include "text/paths.h"
#include "ui/dialogpath.h"
#include "ui/textconv.h"
#include "ui/windowplacement.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMetaObject>

#include <vector>

namespace kova::ui {

namespace {

std::vector<std::string> splitAt(const std::string &text, char delimiter)
{
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t end = text.find(delimiter); end != std::string::npos;
         start = end + 1, end = text.find(delimiter, start))
        items.push_back(text.substr(start, end - start));
    items.push_back(text.substr(start));
    return items;
}

QString nameFilter(const std::string &description, const std::string &patterns)
{
    QStringList list;
    for (const std::string &pattern : splitAt(patterns, ';'))
        if (!pattern.empty())
            list << toQString(pattern);
    return toQString(description) + QStringLiteral(" (") + list.join(QLatin1Char(' '))
        + QLatin1Char(')');
}

// Resets the running dialog even when the run ends by an exception.
class ActiveDialogScope
{
public:
    ActiveDialogScope(QFileDialog *&slot, QFileDialog &dialog) : m_slot(slot) { m_slot = &dialog; }
    ~ActiveDialogScope() { m_slot = nullptr; }
    ActiveDialogScope(const ActiveDialogScope &) = delete;
    ActiveDialogScope &operator=(const ActiveDialogScope &) = delete;

private:
    QFileDialog *&m_slot;
};

} // namespace

QStringList nameFiltersOf(const std::string &filter)
{
    QStringList filters;
    if (filter.empty())
        return filters;
    const std::vector<std::string> items = splitAt(filter, '|');
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        filters << nameFilter(items[i], items[i + 1]);
    return filters;
}

OpenDialog::OpenDialog(QWidget *owner) : QObject(owner), m_owner(owner) {}

OpenDialog::~OpenDialog() = default;

void OpenDialog::setInitialDir(const std::string &folder)
{
    m_initialDir = withoutTrailingJoiner(folder, kNativePaths);
}

std::string OpenDialog::fileName() const
{
    if (!m_activeDialog)
        return m_fileName;
    return realPathOf(m_activeDialog->selectedFiles().value(0));
}

std::vector<std::string> OpenDialog::fileNames() const
{
    std::vector<std::string> names{m_fileName};
    names.insert(names.end(), m_moreFileNames.begin(), m_moreFileNames.end());
    return names;
}

std::string OpenDialog::startFolder() const
{
    const std::string nameFolder = folderPart(m_fileName, kNativePaths);
    if (!nameFolder.empty() && platform::folderExists(nameFolder))
        return nameFolder;
    if (!m_initialDir.empty() && platform::folderExists(m_initialDir))
        return m_initialDir;
    return toBytes(QDir::currentPath());
}

void OpenDialog::configure(QFileDialog &dialog) const
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's dialog lets one choose several files only of existing ones; its
    // views of the files (those over a file system model, not the side bar
    // of places) are opened to several here, so that any name is still accepted.
    for (auto *view : dialog.findChildren<QAbstractItemView *>())
        if (qobject_cast<QFileSystemModel *>(view->model()))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(m_title.empty() ? QStringLiteral("Ouvrir") : toQString(m_title));

    const QStringList filters = nameFiltersOf(m_filter);
    if (!filters.isEmpty()) {
        // Listings also come as .PRN, .LIS and more: every file stays one choice away.
        dialog.setNameFilters(filters + QStringList{QStringLiteral("Tous les fichiers (*)")});
        if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(m_filterIndex - 1));
    }

    const QString folder = QDir(toQString(startFolder())).absolutePath();
    dialog.setDirectory(folder);
    const std::string name = filePart(m_fileName, kNativePaths);
    // An absolute name keeps Qt from resolving it against the process's folder.
    if (!name.empty())
        dialog.selectFile(QDir(folder).filePath(toQString(name)));
}

void OpenDialog::watchFolders(QFileDialog &dialog)
{
    connect(&dialog, &QFileDialog::directoryEntered, this, [this] { onFolderChanged(); });
    // Qt announces no folder when the dialog opens: announce the first one as
    // soon as the dialog's loop runs, that is once it is shown. Tied to the
    // dialog, the call is dropped if the dialog goes first.
    QMetaObject::invokeMethod(
        &dialog, [this] { onFolderChanged(); }, Qt::QueuedConnection);
}

bool OpenDialog::runDialog()
{
    QFileDialog dialog(m_owner);
    configure(dialog);
    keepWholeOnScreen(&dialog);
    watchFolders(dialog);
    const ActiveDialogScope scope(m_activeDialog, dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.value(0).isEmpty())
        return false;
    takeChosen(chosen);
    return true;
}

void OpenDialog::takeChosen(const QStringList &chosen)
{
    m_fileName = realPathOf(chosen.front());
    m_moreFileNames.clear();
    for (qsizetype i = 1; i < chosen.size(); ++i)
        m_moreFileNames.push_back(realPathOf(chosen.at(i)));
}

void OpenDialog::onFolderChanged()
{
    emit folderChange();
}

} // namespace kova::ui
