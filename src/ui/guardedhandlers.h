#pragma once
// The one way event handlers are run: an exception leaving a handler is shown
// in a message box and swallowed, so it never crosses into Qt and the event
// loop goes on.

#include <functional>
#include <utility>

class QWidget;

namespace kova::ui {

// Runs handler; true when it returned normally, false when it threw (the
// message was shown with owner as the box's parent).
bool runGuarded(QWidget *owner, const std::function<void()> &handler);

// A slot that runs handler guarded; arguments of the signal are dropped.
template <typename Handler>
auto guarded(QWidget *owner, Handler handler)
{
    return [owner, handler = std::move(handler)](auto &&...) { runGuarded(owner, handler); };
}

} // namespace kova::ui
