#pragma once
// A temporary folder for tests, removed with the object: paths inside it and
// the names it holds, to show what an operation created or left behind.

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kova::test {

class TempFolder
{
public:
    std::string root() const { return m_dir.path().toStdString(); }
    std::string path(const std::string &relative) const { return root() + "/" + relative; }

    // The names directly in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(root()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace kova::test
