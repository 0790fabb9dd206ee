#include "ui/filedrops.h"

#include "platform/filesystem.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/textconv.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace kova::ui {
namespace {

// The path's own bytes: a name that is not UTF-8 survives, where
// QUrl::toLocalFile would replace its bytes.
std::string localPathOf(const QUrl &url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

bool isDragOrDrop(const QEvent *event)
{
    return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove
           || event->type() == QEvent::Drop;
}

} // namespace

FileDrops::FileDrops(TForm1 &window)
    : QObject(&window)
    , m_window(window)
{
    watch(window.GroupBox1);
    watch(window.GroupBox2);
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

// True when the drag is ours: accepted while it moves, taken when dropped.
bool FileDrops::handle(QObject *watched, QDropEvent *event)
{
    const bool onSource = watched == m_window.GroupBox1 || watched->parent() == m_window.GroupBox1;
    const std::optional<std::string> path = droppedPath(event->mimeData(), onSource ? Kind::File : Kind::Folder);
    if (!path)
        return false;
    event->acceptProposedAction();
    if (event->type() != QEvent::Drop)
        return true;
    runGuarded(&m_window, [&] {
        if (onSource)
            m_window.takeSourceFile(*path);
        else
            m_window.Edit2->setText(toQString(*path));
    });
    return true;
}

std::optional<std::string> FileDrops::droppedPath(const QMimeData *data, Kind kind) const
{
    if (data == nullptr || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    const std::string path = localPathOf(data->urls().front());
    const bool fits = kind == Kind::File ? platform::fileExists(path) : platform::folderExists(path);
    return fits ? std::optional(path) : std::nullopt;
}

} // namespace kova::ui
