#include "settings/settingstext.h"

#include "settings/sectionedtext.h"
#include "settings/valuescrambler.h"
#include "text/bytetext.h"
#include "text/exceptions.h"
#include "text/namequoting.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <optional>

namespace kova {

namespace {

// mergeSection when hasSection(name), else writeSection. The two give the
// same text unless the section exists (its header, ignoring case) or the
// entries repeat a name, so only then does hasSection's substring test run.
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

// "la clé « k » de la section [S]", for the messages about a value.
std::string keyPlace(const std::string &section, const std::string &key)
{
    return "la clé " + quotedName(key) + " de la section " + quotedName(sectionHeader(section));
}

void requireKey(const std::string &section, const std::string &key)
{
    if (key.empty())
        throw ValueError("Nom de clé vide dans la section " + quotedName(sectionHeader(section)));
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

// The first line of a list written without a section name: its header.
const std::string &headerLineOf(const TextList &list)
{
    if (list.isEmpty())
        throw ValueError("Section sans nom ni ligne d'en-tête : rien à écrire");
    return list.at(0);
}

bool isOneOf(const std::string &word, const std::vector<std::string> &words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string &w) { return sameTextIgnoringCase(word, w); });
}

} // namespace

const std::vector<std::string> &trueWords()
{
    static const std::vector<std::string> words{"True", "Oui", "Yes", "O", "Y", "Vrai", "1"};
    return words;
}

const std::vector<std::string> &falseWords()
{
    static const std::vector<std::string> words{"False", "Non", "No", "N", "Faux", "0"};
    return words;
}

void SettingsText::setScrambler(std::shared_ptr<const ValueScrambler> scrambler)
{
    m_scrambler = std::move(scrambler);
}

TextList SettingsText::readSection(const std::string &name) const
{
    const std::vector<std::string> &all = m_lines.lines();
    TextList result;
    for (size_t i = headerIndex(all, sectionHeader(name)) + 1; i < all.size() && !isSectionLine(all[i]); ++i) {
        if (!all[i].empty())
            result.append(all[i]);
    }
    return result;
}

void SettingsText::writeSection(std::string name, TextList list)
{
    if (name.empty()) {
        name = headerLineOf(list);
        list.remove(0);
    }
    std::string header = sectionHeader(name);
    const std::vector<std::string> &old = m_lines.lines();
    const size_t begin = headerIndex(old, header);
    size_t end = begin == old.size() ? begin : begin + 1;
    while (end < old.size() && !isSectionLine(old[end]))
        ++end;
    std::vector<std::string> body = writtenBody(list.takeLines(), end < old.size());

    // Every allocation comes first: a failure leaves the text as it was.
    std::vector<std::string> result;
    result.reserve(old.size() - (end - begin) + body.size() + 2);
    std::vector<std::string> previous = m_lines.takeLines();
    std::move(previous.begin(), previous.begin() + begin, std::back_inserter(result));
    if (!result.empty() && !result.back().empty())
        result.emplace_back();
    result.push_back(std::move(header));
    std::move(body.begin(), body.end(), std::back_inserter(result));
    std::move(previous.begin() + end, previous.end(), std::back_inserter(result));
    m_lines.setLines(std::move(result));
    m_modified = true;
}

void SettingsText::mergeSection(const std::string &name, const TextList &list)
{
    const std::string sectionName = name.empty() ? headerLineOf(list) : name;
    std::vector<std::string> merged = readSection(sectionName).takeLines();
    mergeEntriesByName(merged, list.lines());
    writeSection(sectionName, TextList(std::move(merged)));
}

TextList SettingsText::sectionNames() const
{
    TextList names;
    for (const std::string &line : m_lines.lines()) {
        if (isSectionLine(line))
            names.append(sectionNameOf(line));
    }
    return names;
}

// A substring test over all the names ("KEY" finds [KEYWORD]), kept because
// stored files and callers rely on it.
bool SettingsText::hasSection(const std::string &name) const
{
    if (name.empty())
        return false;
    return sectionNames().text().find(name) != std::string::npos;
}

void SettingsText::mergeText(const TextList &list)
{
    SectionedText source(list.lines());
    SectionedText target(m_lines.lines());
    size_t merged = 0;
    for (size_t i = 0; i < source.sectionCount(); ++i) {
        const std::string name = sectionNameOf(source.header(i));
        // A nameless header ('[]') has no section of its own to merge.
        if (name.empty())
            continue;
        std::string header = sectionHeader(name);
        // A section standing twice is read from its first place both times, kept
        // because stored files and callers rely on it.
        const std::optional<size_t> first = source.find(header);
        mergeOrReplace(target, name, std::move(header),
                       first ? source.nonEmptyLines(*first) : std::vector<std::string>());
        ++merged;
    }
    std::vector<std::string> result;
    result.reserve(target.lineCount());
    std::vector<std::string> previous = m_lines.takeLines();
    target.moveLinesInto(result, previous);
    m_lines.setLines(std::move(result));
    if (merged > 0)
        m_modified = true;
}

bool SettingsText::isScrambledKey(const std::string &key) const
{
    return m_scrambler && startsWith(key, "+");
}

void SettingsText::writeString(const std::string &section, const std::string &key, std::string value)
{
    requireKey(section, key);
    TextList entries = readSection(section);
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
    // kept because stored files and callers rely on it.
    mergeSection(section, entries);
    m_modified = true;
}

std::string SettingsText::readEntry(const std::string &section, const std::string &key)
{
    requireKey(section, key);
    std::string value = readSection(section).value(key);
    // A plain "+" value is stored scrambled by this read, kept because stored
    // files and callers rely on it.
    if (isScrambledKey(key)) {
        if (m_scrambler->isScrambled(value))
            value = m_scrambler->unscramble(value);
        else
            writeString(section, key, value);
    }
    return value.empty() ? std::string() : key + "=" + value;
}

void SettingsText::writeValue(const std::string &section, const std::string &key,
                           const std::string &value)
{
    writeString(section, key, trimControls(value));
}

std::string SettingsText::readValue(const std::string &section, const std::string &key)
{
    const std::string entry = readEntry(section, key);
    const size_t equals = entry.find('=');
    return equals == std::string::npos ? std::string() : trimControls(entry.substr(equals + 1));
}

void SettingsText::writeBool(const std::string &section, const std::string &key, bool value)
{
    writeString(section, key, value ? trueWords().front() : falseWords().front());
}

bool SettingsText::readBool(const std::string &section, const std::string &key)
{
    const std::string value = readValue(section, key);
    if (value.empty())
        return false;
    if (const auto nonZero = decimalIsNonZero(value, userDecimalSeparator()))
        return *nonZero;
    if (isOneOf(value, trueWords()))
        return true;
    if (isOneOf(value, falseWords()))
        return false;
    throw ValueError("Valeur booléenne invalide : " + quotedName(value) + " pour " + keyPlace(section, key)
                     + " (True, False, Oui, Non, 1, 0…)");
}

void SettingsText::normaliseEntryNames()
{
    for (int i = 0; i < m_lines.count(); ++i) {
        const std::string &line = m_lines.at(i);
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals < 2 || line[equals - 1] != ' ')
            continue;
        std::string name = line.substr(0, equals);
        std::erase(name, ' ');
        m_lines.set(i, name + line.substr(equals));
    }
}

} // namespace kova
