#include "settings/settingsmerge.h"

#include "settings/sectionedtext.h"
#include "text/bytetext.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kova {

namespace {

bool sameEntryNames(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const std::string &x, const std::string &y) {
        return sameTextIgnoringCase(entryNameOf(x), entryNameOf(y));
    });
}

// The lines of now that differ from the line at their place in read; both
// have the same entry names.
std::vector<std::string> changedLines(const std::vector<std::string> &read, const std::vector<std::string> &now)
{
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] != read[i])
            changed.push_back(now[i]);
    }
    return changed;
}

} // namespace

TextList changesAppliedOver(const TextList &onDisk, const TInitData &read, const TInitData &now)
{
    TInitData result;
    result.assign(onDisk);
    const TextList names = now.SectionNames();
    for (const std::string &name : names.lines()) {
        const std::vector<std::string> readBody = read.ReadSection(name).lines();
        const std::vector<std::string> nowBody = now.ReadSection(name).lines();
        if (nowBody == readBody)
            continue;
        if (!sameEntryNames(readBody, nowBody)) {
            result.WriteSection(name, TextList(nowBody));
            continue;
        }
        std::vector<std::string> body = result.ReadSection(name).lines();
        mergeEntriesByName(body, changedLines(readBody, nowBody));
        result.WriteSection(name, TextList(body));
    }
    return result;
}

} // namespace kova
