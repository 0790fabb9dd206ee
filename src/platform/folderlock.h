#pragma once
// An advisory lock (flock) on a folder, held while the object lives, so that
// programs that replace a file of that folder take turns: each one reads the
// file, changes it and renames the new text into place before the next one
// reads. A file replaced by a rename cannot carry the lock itself, its folder
// does. A folder that cannot be opened gives no lock; the caller goes on
// without, as before locks existed.

#include <string>

namespace kova::platform {

class FolderLock
{
public:
    explicit FolderLock(const std::string &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool held() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

} // namespace kova::platform
