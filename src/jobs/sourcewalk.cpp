/*
 * Turns the paths given into the files to filter, along with issues for what was passed over. With
 * the walk on, findSources gives each folder to a Walker, whose walk and take call each other down
 * the tree and add to one shared FoundSources. Other paths go into the list unchecked, even
 * missing ones.
 */
#include "jobs/sourcewalk.h"

#include "platform/filesystem.h"
#include "platform/folderentries.h"
#include "text/bytetext.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <algorithm>

namespace kova::jobs {

namespace {

// "*" and "?" against name, ASCII case ignored; on a mismatch after a "*",
// that star takes one byte more.
bool globMatches(std::string_view pattern, std::string_view name)
{
    // Only the last star is ever retried, which is enough: an earlier one that took as little as
    // it could leaves the most for the rest. With *.LST against A.L.LST, the star first takes A,
    // fails at the second dot where S is due, then grows to A.L and the rest matches.
    size_t p = 0;
    size_t n = 0;
    size_t starAt = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars: A* matches A, A? does
    // not.
    return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

class Walker
{
public:
    Walker(const WalkRule &rule, FoundSources &found)
        : m_rule(rule)
        , m_found(found)
    {
    }

    void walk(const std::string &folder, const std::string &relativeFolder)
    {
        std::vector<platform::FolderEntry> entries;
        try {
            entries = platform::folderEntries(folder);
        } catch (const FileError &error) {
            // Only this folder is given up; the walk of its parent goes on with the next entry.
            m_found.leftOut.push_back({Problem::UnreadableFolder, folder, {}, {}, error.reason()});
            return;
        }
        for (const platform::FolderEntry &entry : entries) {
            if (!m_rule.includeHidden && entry.name.starts_with('.'))
                continue;
            // A file x in a/b under the walked folder gets a and b joined as its relativeFolder;
            // one directly in the walked folder gets an empty one.
            take(entry, pathInFolder(folder, entry.name),
                 relativeFolder.empty() ? entry.name : joinPath(relativeFolder, entry.name), relativeFolder);
        }
    }

private:
    void take(const platform::FolderEntry &entry, const std::string &path, const std::string &relativePath,
              const std::string &relativeFolder)
    {
        using platform::EntryKind;
        // Folders are entered before the patterns are tried, so *.LST also finds files in a folder
        // named OLD.
        if (entry.kind == EntryKind::Folder)
            return walk(path, relativePath);
        // Not entered, so a link back to a parent folder cannot keep the walk going round.
        if (entry.kind == EntryKind::LinkedFolder)
            return leaveOut(Problem::LinkedFolder, path);
        if (!m_rule.patterns.matches(entry.name))
            return;
        if (entry.kind == EntryKind::DanglingLink)
            return leaveOut(Problem::DanglingLink, path);
        if (entry.kind == EntryKind::Other)
            return leaveOut(Problem::NotRegularFile, path);
        m_found.sources.push_back({path, relativeFolder, true});
    }

    void leaveOut(Problem problem, const std::string &path) { m_found.leftOut.push_back({problem, path, {}, {}, {}}); }

    const WalkRule &m_rule;
    FoundSources &m_found;
};

} // namespace

NamePatterns::NamePatterns(std::string_view patterns)
{
    // The last piece ends at the text's end, which puts start one past it and stops the loop.
    // Empty pieces are dropped, so a filter of semicolons alone matches every name.
    for (size_t start = 0; start <= patterns.size();) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        std::string pattern = trimControls(patterns.substr(start, end - start));
        if (!pattern.empty())
            m_patterns.push_back(std::move(pattern));
        start = end + 1;
    }
}

bool NamePatterns::matches(std::string_view name) const
{
    return m_patterns.empty() || std::any_of(m_patterns.begin(), m_patterns.end(), [name](const std::string &pattern) {
               return globMatches(pattern, name);
           });
}

FoundSources findSources(const std::vector<std::string> &paths, const WalkRule &walk)
{
    FoundSources found;
    for (const std::string &path : paths) {
        if (walk.enabled && platform::folderExists(path))
            Walker(walk, found).walk(path, {});
        else
            found.sources.push_back({path, {}, false});
    }
    return found;
}

} // namespace kova::jobs
