#include "settings/settingstext.h"

#include "settings/sectionedtext.h"
#include "settings/valuescrambler.h"
#include "text/bytetext.h"
#include "text/exceptions.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <optional>

namespace kova {

namespace {

// MergeSection when HasSection(name), else WriteSection. The two give the
// same text unless the section exists (its header, ignoring case) or the
// entries repeat a name, so only then does HasSection's substring test run.
void mergeOrReplace(SectionedText &target, const std::string &name, std::string header,
                    std::vector<std::string> entries)
{
    const std::optional<size_t> section = target.find(header);
    if ((section || repeatsName(entries)) && target.hasSection(name)) {
        std::vector<std::string> merged = section ? target.nonEmptyLines(*section) : std::vector<std::string>();
        mergeEntriesByName(merged, entries);
        entries = std::move(merged);
    }
    target.write(section, std::move(header), std::move(entries));
}

// The first line equal to header ignoring case, or the number of lines. A
// header begins with "[", which equals no other character ignoring case, so
// only lines that begin like it are compared; the empty header finds the
// first empty line.
size_t headerIndex(const std::vector<std::string> &all, const std::string &header)
{
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string_view line = all[i];
        if (line.substr(0, 1) == std::string_view(header).substr(0, 1) && sameTextIgnoringCase(line, header))
            return i;
    }
    return all.size();
}

void requireKey(const std::string &key)
{
    if (key.empty())
        throw ERangeError();
}

// The separator is read per call: the user's locale may change while running.
std::string userDecimalSeparator()
{
    return QLocale::system().decimalPoint().toLocal8Bit().toStdString();
}

size_t skipDigits(const std::string &text, size_t pos, bool &sawNonZero, size_t &digitCount)
{
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
        ++digitCount;
        sawNonZero = sawNonZero || text[pos] != '0';
    }
    return pos;
}

size_t skipSign(const std::string &text, size_t pos)
{
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

// Reads [sign] digits [separator digits] [e [sign] digits]; nothing when text is
// not such a number, else whether it is non-zero (decided by its digits alone,
// so no rounding can turn a tiny number into zero).
std::optional<bool> decimalIsNonZero(const std::string &text, const std::string &separator)
{
    bool nonZero = false;
    size_t mantissaDigits = 0;
    size_t pos = skipDigits(text, skipSign(text, 0), nonZero, mantissaDigits);
    if (!separator.empty() && text.compare(pos, separator.size(), separator) == 0)
        pos = skipDigits(text, pos + separator.size(), nonZero, mantissaDigits);
    if (mantissaDigits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        bool unused = false;
        size_t exponentDigits = 0;
        pos = skipDigits(text, skipSign(text, pos + 1), unused, exponentDigits);
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    return nonZero;
}

bool isOneOf(const std::string &word, const std::vector<std::string> &words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string &w) { return sameTextIgnoringCase(word, w); });
}

} // namespace

const std::vector<std::string> &TrueWords()
{
    static const std::vector<std::string> words{"True", "Oui", "Yes", "O", "Y", "Vrai", "1"};
    return words;
}

const std::vector<std::string> &FalseWords()
{
    static const std::vector<std::string> words{"False", "Non", "No", "N", "Faux", "0"};
    return words;
}

bool isSectionLine(std::string_view line)
{
    const auto first = std::find_if_not(line.begin(), line.end(), isBlankOrControl);
    return first != line.end() && *first == '[';
}

std::string sectionNameOf(std::string_view line)
{
    const std::string_view fromBracket = line.substr(std::min(line.find('['), line.size()));
    return fromBracket.size() > 2 ? std::string(fromBracket.substr(1, fromBracket.size() - 2)) : std::string();
}

void SettingsText::Changed(SettingsText &sender)
{
    m_modified = true;
    if (m_onChange)
        m_onChange(sender);
}

void SettingsText::setScrambler(std::shared_ptr<const ValueScrambler> scrambler)
{
    m_scrambler = std::move(scrambler);
}

std::string SettingsText::SectionHeader(const std::string &name)
{
    if (name.empty() || name.front() == '[')
        return name;
    return "[" + name + "]";
}

TextList SettingsText::ReadSection(const std::string &name) const
{
    const std::vector<std::string> &all = lines();
    TextList result;
    for (size_t i = headerIndex(all, SectionHeader(name)) + 1; i < all.size() && !isSectionLine(all[i]); ++i) {
        if (!all[i].empty())
            result.append(all[i]);
    }
    return result;
}

void SettingsText::WriteSection(std::string name, TextList list)
{
    if (name.empty()) {
        name = list.at(0);
        list.remove(0);
    }
    std::string header = SectionHeader(name);
    const std::vector<std::string> &old = lines();
    const size_t begin = headerIndex(old, header);
    size_t end = begin == old.size() ? begin : begin + 1;
    while (end < old.size() && !isSectionLine(old[end]))
        ++end;
    std::vector<std::string> body = writtenBody(list.takeLines(), end < old.size());

    // Every allocation comes first: a failure leaves the text as it was.
    std::vector<std::string> result;
    result.reserve(old.size() - (end - begin) + body.size() + 2);
    std::vector<std::string> previous = takeLines();
    std::move(previous.begin(), previous.begin() + begin, std::back_inserter(result));
    if (!result.empty() && !result.back().empty())
        result.emplace_back();
    result.push_back(std::move(header));
    std::move(body.begin(), body.end(), std::back_inserter(result));
    std::move(previous.begin() + end, previous.end(), std::back_inserter(result));
    setLines(std::move(result));
    Changed(*this);
}

void SettingsText::MergeSection(const std::string &name, const TextList &list)
{
    const std::string sectionName = name.empty() ? list.at(0) : name;
    std::vector<std::string> merged = ReadSection(sectionName).takeLines();
    mergeEntriesByName(merged, list.lines());
    WriteSection(sectionName, TextList(std::move(merged)));
}

TextList SettingsText::SectionNames() const
{
    TextList names;
    for (const std::string &line : lines()) {
        if (isSectionLine(line))
            names.append(sectionNameOf(line));
    }
    return names;
}

// A substring test over all the names ("KEY" finds [KEYWORD]), kept because
// stored files and callers rely on it.
bool SettingsText::HasSection(const std::string &name) const
{
    if (name.empty())
        return false;
    return SectionNames().text().find(name) != std::string::npos;
}

void SettingsText::MergeText(const TextList &list)
{
    SectionedText source(list.lines());
    SectionedText target(lines());
    size_t merged = 0;
    for (size_t i = 0; i < source.sectionCount(); ++i) {
        const std::string name = sectionNameOf(source.header(i));
        // A nameless header ('[]') has no section of its own to merge.
        if (name.empty())
            continue;
        std::string header = SectionHeader(name);
        // A section standing twice is read from its first place both times, kept
        // because stored files and callers rely on it.
        const std::optional<size_t> first = source.find(header);
        mergeOrReplace(target, name, std::move(header),
                       first ? source.nonEmptyLines(*first) : std::vector<std::string>());
        ++merged;
    }
    std::vector<std::string> result;
    result.reserve(target.lineCount());
    std::vector<std::string> previous = takeLines();
    target.moveLinesInto(result, previous);
    setLines(std::move(result));
    // As many changes as section writes.
    for (size_t i = 0; i < merged; ++i)
        Changed(*this);
}

bool SettingsText::isScrambledKey(const std::string &key) const
{
    return m_scrambler && startsWith(key, "+");
}

void SettingsText::WriteString(const std::string &section, const std::string &key, std::string value)
{
    requireKey(key);
    TextList entries = ReadSection(section);
    if (isScrambledKey(key))
        value = m_scrambler->scramble(value);
    const int found = entries.indexOfName(key);
    if (!value.empty()) {
        std::string line = key + "=" + value;
        if (found >= 0)
            entries.set(found, std::move(line));
        else
            entries.append(std::move(line));
    } else if (found >= 0) {
        entries.remove(found);
    }
    // The merge never removes an entry, so an empty value keeps the old one;
    // kept, as is the second change notice, because stored files and callers rely on them.
    MergeSection(section, entries);
    Changed(*this);
}

std::string SettingsText::ReadEntry(const std::string &section, const std::string &key)
{
    requireKey(key);
    std::string value = ReadSection(section).value(key);
    // A plain "+" value is stored scrambled by this read, kept because stored
    // files and callers rely on it.
    if (isScrambledKey(key)) {
        if (m_scrambler->isScrambled(value))
            value = m_scrambler->unscramble(value);
        else
            WriteString(section, key, value);
    }
    return value.empty() ? std::string() : key + "=" + value;
}

void SettingsText::WriteValue(const std::string &section, const std::string &key,
                           const std::string &value)
{
    WriteString(section, key, trimControls(value));
}

std::string SettingsText::ReadValue(const std::string &section, const std::string &key)
{
    const std::string entry = ReadEntry(section, key);
    const size_t equals = entry.find('=');
    return equals == std::string::npos ? std::string() : trimControls(entry.substr(equals + 1));
}

void SettingsText::WriteBool(const std::string &section, const std::string &key, bool value)
{
    WriteString(section, key, value ? TrueWords().front() : FalseWords().front());
}

bool SettingsText::ReadBool(const std::string &section, const std::string &key)
{
    const std::string value = ReadValue(section, key);
    if (value.empty())
        return false;
    if (const auto nonZero = decimalIsNonZero(value, userDecimalSeparator()))
        return *nonZero;
    if (isOneOf(value, TrueWords()))
        return true;
    if (isOneOf(value, FalseWords()))
        return false;
    throw EConvertError("'" + value + "' is not a valid boolean value");
}

} // namespace kova
