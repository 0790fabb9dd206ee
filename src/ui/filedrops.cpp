#include "ui/filedrops.h"

#include "platform/filesystem.h"
#include "text/paths.h"
#include "ui/guardedhandlers.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace kova::ui {
namespace {

// The path's own bytes: a name that is not UTF-8 survives, where
// QUrl::toLocalFile would replace its bytes.
std::string localPathOf(const QUrl &url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// Every path of a drag of local files; none when any is no local file.
std::vector<std::string> localPaths(const QMimeData *data)
{
    if (data == nullptr)
        return {};
    std::vector<std::string> paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.push_back(localPathOf(url));
    }
    return paths;
}

bool isDragOrDrop(const QEvent *event)
{
    return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove
           || event->type() == QEvent::Drop;
}

} // namespace

FileDrops::FileDrops(QWidget *window, DropTarget source, DropTarget destination)
    : QObject(window)
    , m_window(window)
    , m_source(std::move(source))
    , m_destination(std::move(destination))
{
    watch(m_source.group);
    watch(m_destination.group);
}

// The group and its fields, which would otherwise take the file's address as text.
void FileDrops::watch(QGroupBox *group)
{
    group->setAcceptDrops(true);
    group->installEventFilter(this);
    for (QLineEdit *field : group->findChildren<QLineEdit *>())
        field->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject *watched, QEvent *event)
{
    if (!isDragOrDrop(event))
        return QObject::eventFilter(watched, event);
    return handle(watched, static_cast<QDropEvent *>(event));
}

// True when the drag is ours: accepted while it moves, taken when dropped,
// or refused when it carries addresses of the wrong kind, which a field would
// otherwise paste as text. Plain text goes on to the field.
bool FileDrops::handle(QObject *watched, QDropEvent *event)
{
    const bool onSource = watched == m_source.group || watched->parent() == m_source.group;
    const std::vector<std::string> paths = onSource ? droppedFiles(event->mimeData()) : droppedFolder(event->mimeData());
    if (paths.empty()) {
        if (event->mimeData() == nullptr || !event->mimeData()->hasUrls())
            return false;
        event->ignore();
        return true;
    }
    event->acceptProposedAction();
    if (event->type() != QEvent::Drop)
        return true;
    runGuarded(m_window, [&] { (onSource ? m_source : m_destination).take(paths); });
    return true;
}

// Files of one folder, as the source fields can name them; none otherwise.
std::vector<std::string> FileDrops::droppedFiles(const QMimeData *data) const
{
    std::vector<std::string> paths = localPaths(data);
    for (const std::string &path : paths)
        if (!platform::fileExists(path) || folderPart(path) != folderPart(paths.front()))
            return {};
    return paths;
}

std::vector<std::string> FileDrops::droppedFolder(const QMimeData *data) const
{
    std::vector<std::string> paths = localPaths(data);
    if (paths.size() != 1 || !platform::folderExists(paths.front()))
        return {};
    return paths;
}

} // namespace kova::ui
