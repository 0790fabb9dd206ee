#pragma once
// Named temporary files must not outlive an interrupted program. The files
// listed here are removed by SIGINT, SIGTERM and SIGHUP before the signal ends
// the program as it would have; the handler is set for each of these signals
// whose action is still the default one (an ignored signal stays ignored, a
// handler of the program's own stays). SIGKILL cannot be caught: only files
// without a name are safe from it.

#include <string>

#include <signal.h>

namespace kova::platform {

// Holds SIGINT, SIGTERM and SIGHUP in the calling thread while the list
// changes, so that the handler never sees a file made but not yet listed, or
// renamed away but still listed. Create the file (or rename or remove it)
// while the update lives, then add (or remove) its path. Updates nest: only
// the outermost one holds and releases the signals, so that a caller holding
// one over many files changes the mask once.
class RemovalListUpdate
{
public:
    RemovalListUpdate();
    ~RemovalListUpdate();
    RemovalListUpdate(const RemovalListUpdate &) = delete;
    RemovalListUpdate &operator=(const RemovalListUpdate &) = delete;

    // A full list (more files than any program here keeps open at once)
    // leaves path out: it is then only removed by its owner.
    void add(const std::string &path);
    void remove(const std::string &path);

private:
    sigset_t m_previousMask;
};

// For program entries: a write past the file size limit (ulimit -f) then fails
// with EFBIG, which the writer reports and cleans up after, instead of
// SIGXFSZ ending the program with its temporary file left behind.
void ignoreFileSizeLimitSignal();

} // namespace kova::platform
