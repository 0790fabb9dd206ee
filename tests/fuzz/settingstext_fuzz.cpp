// The settings text as a program start uses it: the defaults (their names
// already normal, as the program's are) with a loaded text merged over them,
// then normalised. Normalising only drops the blanks of an entry name that
// ends with a blank; values stay byte for byte. Every entry reads as a value
// and as a boolean or fails with the program's own errors. A value written
// with writeValue reads back with readValue as its trimmed self (an empty one
// leaves the old value, but for a "+" key), at once and after the text is
// saved and merged over the defaults at the next start, unless its key stands
// twice in its section.
// Input: defaults, loaded text, section, key and value, split at NUL bytes.

#include "fuzzinput.h"
#include "settings/settingsfile.h"
#include "settings/settingsscrambler.h"
#include "text/bytetext.h"
#include "text/exceptions.h"

#include <optional>

namespace {

using namespace kova;
using namespace kova::fuzz;

constexpr std::size_t kLongestScrambledValue = 32763;

// The program's settings object, without a path so that it never writes to disk.
class PathlessSettingsFile : public SettingsFile
{
public:
    PathlessSettingsFile()
    {
        setIniPath({});
        setScrambler(makeSettingsScrambler());
    }
};

SettingsFile &settingsFile()
{
    static PathlessSettingsFile file;
    return file;
}

bool holdsLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A section given bare, as the program names its own.
bool isUsableSection(std::string_view section)
{
    return !section.empty() && section.front() != '[' && section.find('=') == std::string_view::npos
        && !holdsLineBreakOrNul(section);
}

// A key whose line cannot read as a section line and keeps its name when normalised.
bool isUsableKey(std::string_view key)
{
    return !key.empty() && static_cast<unsigned char>(key.front()) > 32 && key.front() != '['
        && key.back() != ' ' && key.find('=') == std::string_view::npos && !holdsLineBreakOrNul(key);
}

std::string normalizedLine(const std::string &line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || equals < 2 || line[equals - 1] != ' ')
        return line;
    std::string name = line.substr(0, equals);
    std::erase(name, ' ');
    return name + line.substr(equals);
}

TextList normalizedLines(const TextList &lines)
{
    TextList result;
    for (const std::string &line : lines.lines())
        result.append(normalizedLine(line));
    return result;
}

void checkNormalizing(SettingsFile &file)
{
    const std::vector<std::string> before = file.lines();
    file.normaliseEntryNames();
    expect(file.lines().size() == before.size(), "normalising keeps every line");
    for (std::size_t i = 0; i < before.size(); ++i)
        expectEqual(file.lines()[i], normalizedLine(before[i]), "normalising changes entry names only");
}

void startWith(SettingsFile &file, const TextList &defaults, std::string_view loadedText)
{
    TextList loaded;
    loaded.setText(loadedText);
    file.assign(defaults);
    file.mergeText(loaded);
    checkNormalizing(file);
}

void checkEveryEntryReads(SettingsFile &file)
{
    const TextList sections = file.sectionNames();
    for (const std::string &section : sections.lines()) {
        const TextList entries = file.readSection(section);
        for (const std::string &entry : entries.lines()) {
            const std::string key = entry.substr(0, entry.find('='));
            if (key.empty() || key.size() == entry.size())
                continue;
            try {
                file.readValue(section, key);
                file.readBool(section, key);
            } catch (const Exception &) {
                // Not a boolean, or a damaged scrambled value: refused with a message.
            }
        }
    }
}

std::optional<std::string> readValue(SettingsFile &file, const std::string &section, const std::string &key)
{
    try {
        return file.readValue(section, key);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

int entriesNamed(const SettingsText &data, const std::string &section, const std::string &key)
{
    TextList entries = data.readSection(section);
    int count = 0;
    for (int found = entries.indexOfName(key); found >= 0; found = entries.indexOfName(key)) {
        entries.remove(found);
        ++count;
    }
    return count;
}

void checkWrittenValueReadsBack(SettingsFile &file, const TextList &defaults, const std::string &section,
                                const std::string &key, const std::string &value)
{
    const std::string trimmed = trimControls(value);
    const bool scrambledKey = key.front() == '+';
    if (scrambledKey && trimmed.size() > kLongestScrambledValue)
        return;
    // Merging a section gives equal names the last line's text, so a write to
    // a key that stands twice is lost by the rule itself.
    if (entriesNamed(file, section, key) > 1)
        return;
    // An empty value is not stored, but the scrambled text of an empty value is.
    if (trimmed.empty() && !scrambledKey) {
        const std::optional<std::string> before = readValue(file, section, key);
        file.writeValue(section, key, value);
        if (before)
            expectEqual(file.readValue(section, key), *before, "an empty value leaves the old one");
        return;
    }
    file.writeValue(section, key, value);
    expectEqual(file.readValue(section, key), trimmed, "a written value reads back");
    startWith(file, defaults, file.text());
    expectEqual(file.readValue(section, key), trimmed, "a written value reads back at the next start");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    TextList defaults;
    defaults.setText(input.takeUntil('\0'));
    defaults = normalizedLines(defaults);
    const std::string_view loadedText = input.takeUntil('\0');
    const std::string section(input.takeUntil('\0'));
    const std::string key(input.takeUntil('\0'));
    const std::string value(input.rest());

    SettingsFile &file = settingsFile();
    startWith(file, defaults, loadedText);
    checkEveryEntryReads(file);
    // Reading stores plain "+" values scrambled: the write starts from the loaded text again.
    startWith(file, defaults, loadedText);
    if (isUsableSection(section) && isUsableKey(key) && !holdsLineBreakOrNul(value))
        checkWrittenValueReadsBack(file, defaults, section, key, value);
    // Lines kept after the run would look like a leak, which libFuzzer checks at great cost.
    file.clear();
    return 0;
}
