/*
 * Checks that a FolderLock keeps others from locking its folder until it is destroyed, and holds
 * nothing when the folder can't be opened. lockFree probes from outside with a descriptor of its
 * own.
 */
#include "platform/folderlock.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kova::platform {
namespace {

// Whether another open of the folder could take the lock now.
bool lockFree(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // An flock belongs to the open file description, so this second open conflicts even within one
    // process. LOCK_NB fails at once instead of waiting, and the close drops a lock just won.
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return free;
}

TEST(FolderLock, IsHeldWhileTheObjectLives)
{
    const test::TempFolder folder;
    std::optional<FolderLock> lock(std::in_place, folder.root());
    EXPECT_TRUE(lock->held());
    EXPECT_FALSE(lockFree(folder.root()));
    lock.reset();
    EXPECT_TRUE(lockFree(folder.root()));
}

TEST(FolderLock, AFolderThatCannotBeOpenedGivesNoLock)
{
    const test::TempFolder folder;
    EXPECT_FALSE(FolderLock(folder.path("missing")).held());
}

} // namespace
} // namespace kova::platform
