#pragma once
// Files dragged onto the main window from a file manager. Files of one folder
// dropped on the source group (its fields included), or one folder dropped on
// the destination group, go to the group's take. Any other drag of addresses (a folder on the source, a file on the
// destination, a remote file) is refused while it is dragged, so the cursor
// tells, and no field takes its address as text; plain text dragged onto a
// field still goes into the field.

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QGroupBox;
class QMimeData;
class QWidget;

namespace kova::ui {

// A group that takes drops, and what it does with the paths dropped on it.
struct DropTarget
{
    QGroupBox *group;
    std::function<void(const std::vector<std::string> &paths)> take;
};

class FileDrops : public QObject
{
    Q_OBJECT

public:
    // Belongs to window, the parent of the message box of a take that fails.
    FileDrops(QWidget *window, DropTarget source, DropTarget destination);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QGroupBox *group);
    std::vector<std::string> droppedFiles(const QMimeData *data) const;
    std::vector<std::string> droppedFolder(const QMimeData *data) const;
    bool handle(QObject *watched, QDropEvent *event);

    QWidget *m_window;
    DropTarget m_source;
    DropTarget m_destination;
};

} // namespace kova::ui
