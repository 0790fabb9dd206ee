#pragma once
// A temporary tree of listings for the engine's tests: files, folders,
// links and FIFOs made by relative path, and what is left in it afterwards.

#include "platform/filesystem.h"

#include "support/tempfolder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kova::test {

inline const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n0002 C9     RET\n";
inline const std::string kFiltered = "\\TITRE; Essai\r\n0002 C9     RET\r\n";

class ListingTree
{
public:
    std::string root() const { return m_folder.root(); }
    std::string path(const std::string &relative) const { return m_folder.path(relative); }
    // The path relative to the tree, for paths inside it.
    std::string relative(const std::string &path) const
    {
        return path.starts_with(root() + "/") ? path.substr(root().size() + 1) : path;
    }

    void write(const std::string &relative, const std::string &content = kListing) const
    {
        folder(std::filesystem::path(relative).parent_path().string());
        platform::writeWholeFileAtomically(path(relative), content);
    }
    void folder(const std::string &relative) const
    {
        if (!relative.empty())
            std::filesystem::create_directories(path(relative));
    }
    void symlink(const std::string &relative, const std::string &target) const
    {
        std::filesystem::create_symlink(path(target), path(relative));
    }
    void hardLink(const std::string &relative, const std::string &existing) const
    {
        std::filesystem::create_hard_link(path(existing), path(relative));
    }
    void fifo(const std::string &relative) const
    {
        if (::mkfifo(path(relative).c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + relative);
    }

    std::string read(const std::string &relative) const { return platform::readWholeFile(path(relative)); }
    bool exists(const std::string &relative) const
    {
        return std::filesystem::exists(std::filesystem::symlink_status(path(relative)));
    }

    // Every path under the tree, relative and sorted, folders included.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root()))
            names.push_back(relative(entry.path().string()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TempFolder m_folder;
};

} // namespace kova::test
