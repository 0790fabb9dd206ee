#pragma once
// Files dragged onto the main window from a file manager. Files of one folder
// dropped on the source group (its fields included) are taken as "Explorer"
// takes chosen files; one folder dropped on the destination group becomes the destination
// folder. Any other drag of addresses (a folder on the source, a file on the
// destination, a remote file) is refused while it is dragged, so the cursor
// tells, and no field takes its address as text; plain text dragged onto a
// field still goes into the field.

#include <QObject>

#include <string>
#include <vector>

class QDropEvent;
class QGroupBox;
class QMimeData;

namespace kova::ui {

class MainWindow;

class FileDrops : public QObject
{
    Q_OBJECT

public:
    // Belongs to window.
    explicit FileDrops(MainWindow &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QGroupBox *group);
    std::vector<std::string> droppedFiles(const QMimeData *data) const;
    std::vector<std::string> droppedFolder(const QMimeData *data) const;
    bool handle(QObject *watched, QDropEvent *event);

    MainWindow &m_window;
};

} // namespace kova::ui
