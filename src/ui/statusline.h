#pragma once
// The main window's status line. Each message stays up for its time and the
// next one waits its turn, without holding up the event loop; once they are
// all done the line shows the lasting text (a job's progress), or hides. The
// line is as wide as its text, within the room it is given, and a longer text
// wraps onto a second line.

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class QLabel;

namespace kova::ui {

class StatusLine : public QObject
{
    Q_OBJECT

public:
    // label: the line, at its place; maxWidth: the room it may take.
    StatusLine(QLabel *label, int maxWidth);

    void show(const QString &message, int milliseconds);
    // Shown whenever no message is up; empty hides the line then.
    void setLasting(const QString &text);
    // No message is up or waiting.
    bool isIdle() const;
    // Runs action once every message given so far has had its time (at once when idle).
    void whenIdle(std::function<void()> action);
    // Takes down the message up and those waiting, as if they had had their
    // time: the lasting text shows, and the actions waiting for idle run.
    void dropMessages();

signals:
    // message went up on the line.
    void shown(const QString &message);

private:
    struct Message
    {
        QString text;
        int milliseconds;
    };
    void showNext();
    void display(const QString &text);
    void fit();

    QLabel *m_label;
    int m_maxWidth;
    int m_height;
    QTimer m_timer;
    std::deque<Message> m_waiting;
    QString m_lasting;
    std::vector<std::function<void()>> m_idleActions;
};

// Replaces every status message's time for the lifetime of the object, so
// tests need not wait on them.
class ScopedStatusTimes
{
public:
    explicit ScopedStatusTimes(int milliseconds);
    ~ScopedStatusTimes();
    ScopedStatusTimes(const ScopedStatusTimes &) = delete;
    ScopedStatusTimes &operator=(const ScopedStatusTimes &) = delete;

private:
    int m_previous;
};

} // namespace kova::ui
