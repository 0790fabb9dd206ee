#pragma once
// Files dragged onto the main window from a file manager. One file dropped on
// the source group (its fields included) is taken as "Explorer" takes a chosen
// file; one folder dropped on the destination group becomes the destination
// folder. Anything else is refused while it is dragged, so the cursor tells,
// and text dragged onto a field still goes into the field.

#include <QObject>

#include <optional>
#include <string>

class QDropEvent;
class QGroupBox;
class QMimeData;

namespace kova::ui {

class TForm1;

class FileDrops : public QObject
{
    Q_OBJECT

public:
    // Belongs to window.
    explicit FileDrops(TForm1 &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { File, Folder };
    void watch(QGroupBox *group);
    std::optional<std::string> droppedPath(const QMimeData *data, Kind kind) const;
    bool handle(QObject *watched, QDropEvent *event);

    TForm1 &m_window;
};

} // namespace kova::ui
