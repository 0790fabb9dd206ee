/*
 * Joins and splits paths purely as text, without asking the file system. The flavour passed in
 * decides which characters separate and which one joins. Splitting hangs on the position just
 * after the last separator: the name follows it, the folder precedes it.
 */
#include "text/paths.h"

namespace kova {

namespace {

bool isSeparator(char c, const PathFlavour &flavour)
{
    return flavour.separators.find(c) != std::string_view::npos;
}

// Count of characters up to and including the last separator; 0 when none.
size_t lastSeparatorPosition(std::string_view path, const PathFlavour &flavour)
{
    const size_t index = path.find_last_of(flavour.separators);
    return index == std::string_view::npos ? 0 : index + 1;
}

} // namespace

std::string joinPath(std::string_view folder, std::string_view name, const PathFlavour &flavour)
{
    std::string result(folder);
    result += flavour.joiner;
    result += name;
    return result;
}

std::string pathInFolder(std::string_view folder, std::string_view name, const PathFlavour &flavour)
{
    // Only the joiner counts here, not every separator: with Windows paths, 'C:' and 'x.lst' give
    // 'C:\x.lst'.
    if (!folder.empty() && folder.back() == flavour.joiner)
        return std::string(folder) + std::string(name);
    return joinPath(folder, name, flavour);
}

std::string filePart(std::string_view path, const PathFlavour &flavour)
{
    return std::string(path.substr(lastSeparatorPosition(path, flavour)));
}

std::string folderPart(std::string_view path, const PathFlavour &flavour)
{
    size_t p = lastSeparatorPosition(path, flavour);
    // For '/a/x.lst' p goes from 3 to 2, giving '/a'; '/a//x.lst' keeps '/a//', since another
    // separator comes before the last.
    if (p > 1 && path[p - 1] == flavour.joiner && !isSeparator(path[p - 2], flavour))
        --p;
    return std::string(path.substr(0, p));
}

std::string withoutTrailingJoiner(std::string_view folder, const PathFlavour &flavour)
{
    const size_t n = folder.size();
    // Never true for POSIX paths, whose one separator is the joiner: 'a//' loses a single slash
    // and becomes 'a/'.
    const bool followsDriveMark = n > 1 && folder[n - 2] != flavour.joiner
        && isSeparator(folder[n - 2], flavour);
    if (n > 1 && folder[n - 1] == flavour.joiner && !followsDriveMark)
        return std::string(folder.substr(0, n - 1));
    return std::string(folder);
}

} // namespace kova
