#pragma once
// Every message box of the windows goes through showMessage(), so that tests
// can replace the modal box by a recorder and never wait on a user.

#include <QString>

#include <functional>

class QWidget;

namespace kova::ui {

using MessageShower = std::function<void(QWidget *parent, const QString &text)>;

// Shows the error text in a modal error box titled with the application title.
void showMessage(QWidget *parent, const QString &text);

// Replaces the shower for the lifetime of the object, restoring the previous one.
class ScopedMessageShower {
public:
    explicit ScopedMessageShower(MessageShower shower);
    ~ScopedMessageShower();
    ScopedMessageShower(const ScopedMessageShower &) = delete;
    ScopedMessageShower &operator=(const ScopedMessageShower &) = delete;

private:
    MessageShower m_previous;
};

} // namespace kova::ui
