/*
 * Holds an exclusive flock through an open descriptor of the folder, from the constructor, which
 * waits for it, until the destructor closes the descriptor.
 */
#include "platform/folderlock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kova::platform {

FolderLock::FolderLock(const std::string &folder)
    : m_descriptor(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_descriptor < 0)
        return;
    int result = 0;
    do {
        result = ::flock(m_descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(m_descriptor);
        // Makes held() false and keeps the destructor from closing the descriptor again.
        m_descriptor = -1;
    }
}

FolderLock::~FolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace kova::platform
