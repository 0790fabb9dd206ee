#pragma once
// The sources of a run: paths as given, and with a walk the files under the
// folders given whose names a search filter matches. A walk reports what it
// leaves out (a folder it cannot read, a dangling link, a linked folder, a
// FIFO or device) and goes on with the rest.

#include "jobs/outcome.h"

#include <string>
#include <string_view>
#include <vector>

namespace kova::jobs {

// A search filter such as "*.LST;*.TXT;*.ASM": patterns separated by ";",
// blanks around them ignored, "*" any run of bytes, "?" one byte, ASCII case
// ignored. An empty filter matches every name.
class NamePatterns
{
public:
    explicit NamePatterns(std::string_view patterns);
    bool matches(std::string_view name) const;

private:
    std::vector<std::string> m_patterns;
};

struct WalkRule
{
    bool enabled = false;
    NamePatterns patterns{""};
    // Names starting with "." (.git and the like) are left out unless set.
    bool includeHidden = false;
};

struct FoundSource
{
    std::string path;
    // The folders from the walked folder down to the file; empty for a path
    // named on its own.
    std::string relativeFolder;
    bool foundByWalk = false;
};

struct FoundSources
{
    std::vector<FoundSource> sources;
    std::vector<Issue> leftOut;
};

// Every path as given, except that with a walk a folder becomes the files
// under it, sorted by name.
FoundSources findSources(const std::vector<std::string> &paths, const WalkRule &walk);

} // namespace kova::jobs
