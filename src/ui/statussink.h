#pragma once
// Where a job's transient messages go (the main window's status line), and
// how long each stays up.

#include <string>

namespace kova::ui {

class StatusSink
{
public:
    virtual ~StatusSink() = default;
    // Shows message for milliseconds at least, after the messages given
    // before it have had their time; returns at once.
    virtual void showStatus(const std::string &message, int milliseconds) = 0;
};

// How long each message of a job stays up.
inline constexpr int kStatusTime = 1000;
inline constexpr int kStartStatusTime = 500;

} // namespace kova::ui
