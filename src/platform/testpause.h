#pragma once
// Moments of a run at which a test of the built programs stops the process,
// changes the files around it as another program would, then lets it go on
// with SIGCONT: races driven without sleeps. The process stops itself
// (SIGSTOP) the first time it reaches the moment named by KOVA_TEST_PAUSE in
// its environment ("reading" or "replacing"); without it, nothing happens.

namespace kova::platform {

enum class PauseMoment {
    // A source's first block has been read, the rest not yet.
    ReadingSource,
    // A result is whole and on the disk, about to take its name.
    BeforeReplacing,
};

void pauseForTest(PauseMoment moment);

} // namespace kova::platform
