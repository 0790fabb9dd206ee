/*
 * Carries this program's edits over to the file's current text, section by section. The text last
 * read is the baseline: comparing it with the present text shows what changed here, and the result
 * starts as the file's text. Only section names of the present text are visited, so a section
 * found only in the file stays.
 */
#include "settings/settingsmerge.h"

#include "settings/sectionedtext.h"
#include "settings/settingstext.h"
#include "text/bytetext.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kova {

namespace {

bool sameEntryNames(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    // Order counts too: the same names in another order compare as different, and the section is
    // then written whole.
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
        // Indexing read by i is in range only because sameEntryNames has already found equal
        // lengths.
        if (now[i] != read[i])
            changed.push_back(now[i]);
    }
    return changed;
}

} // namespace

TextList changesAppliedOver(const TextList &onDisk, const TextList &read, const TextList &now)
{
    SettingsText result;
    result.assign(onDisk);
    const TextList resultNames = result.sectionNames();
    SettingsText readText;
    readText.assign(read);
    SettingsText nowText;
    nowText.assign(now);
    const TextList names = nowText.sectionNames();
    for (const std::string &name : names.lines()) {
        const std::vector<std::string> readBody = readText.readSection(name).lines();
        const std::vector<std::string> nowBody = nowText.readSection(name).lines();
        const bool onDiskToo = std::any_of(resultNames.lines().begin(), resultNames.lines().end(),
                                           [&](const std::string &other) { return sameTextIgnoringCase(name, other); });
        if (nowBody == readBody && onDiskToo)
            continue;
        if (!onDiskToo || !sameEntryNames(readBody, nowBody)) {
            result.writeSection(name, TextList(nowBody));
            continue;
        }
        // With A=1, B=2 read, B=3 now and A=9 in the file, only B=3 is merged, giving A=9, B=3.
        std::vector<std::string> body = result.readSection(name).lines();
        mergeEntriesByName(body, changedLines(readBody, nowBody));
        result.writeSection(name, TextList(body));
    }
    return result.textList();
}

} // namespace kova
