/*
 * Edits settings held as a plain list of lines, in which a header starts a section and "key=value"
 * lines fill it. Nothing is indexed: a read scans from one header to the next, and a write takes
 * the old section out and inserts it anew. Writes by key pass through MergeSection to
 * WriteSection, which reports them to Changed. ReadBool, ReadValue and ReadEntry build on one
 * another, and ReadEntry may itself write.
 */
#include "settings/initdata.h"

#include "settings/initfile.h"
#include "settings/valuescrambler.h"
#include "text/bytetext.h"
#include "text/exceptions.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <optional>

namespace kova {

namespace {

bool isSectionLine(const std::string &line)
{
    return line.find('[') != std::string::npos;
}

bool isEntry(const std::string &line)
{
    return line.find('=') != std::string::npos;
}

// The text before the first "="; empty when the line has none.
std::string entryName(const std::string &line)
{
    const size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

// An empty key would make a line such as "=value" with no name to look up, so reads and writes by
// key refuse it with ERangeError.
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

// Adds to digitCount and sawNonZero without resetting them, so the calls before and after the
// separator give one result for the whole mantissa.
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
    // Digits on either side of the separator will do: with "." as separator, ".5" and "5." pass,
    // while "." or "-" alone is no number.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // Exponent digits must not decide the result: "0e5" is zero, and "1e-999" is non-zero.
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

void TInitData::Changed(TInitData &sender)
{
    m_modified = true;
    if (m_onChange)
        m_onChange(sender);
}

// Null turns scrambling off, as isScrambledKey is then false. Stored lines are not converted here;
// ReadEntry does that when their key is read.
void TInitData::SetScrambler(std::shared_ptr<const ValueScrambler> scrambler)
{
    m_scrambler = std::move(scrambler);
}

std::string TInitData::SectionHeader(const std::string &name)
{
    if (name.empty() || name.front() == '[')
        return name;
    return "[" + name + "]";
}

TextList TInitData::ReadSection(const std::string &name) const
{
    TextList result;
    const int header = indexOf(SectionHeader(name));
    if (header < 0)
        return result;
    for (int i = header + 1; i < count() && !isSectionLine(at(i)); ++i) {
        if (!at(i).empty())
            result.append(at(i));
    }
    return result;
}

// Replaces the section, or adds it at the end; lines without "=" are dropped. With an empty name
// the first line of list names the section, so list must then have one. Example: writing y=2 to A
// in "[A]", "x=1", "[B]" first leaves "[B]" with p = 0, and ends as "[A]", "y=2", "", "[B]".
void TInitData::WriteSection(std::string name, TextList list)
{
    if (name.empty()) {
        name = list.at(0);
        list.remove(0);
    }
    const std::string header = SectionHeader(name);
    int p = indexOf(header);
    if (p >= 0) {
        remove(p);
        while (p < count() && !isSectionLine(at(p)))
            remove(p);
        if (p < count())
            insert(p, std::string());
    } else {
        p = count();
    }
    // p stays at the section's start while next moves on, so the header can go in before the
    // entries afterwards.
    int next = p;
    for (const std::string &line : list.lines()) {
        if (isEntry(line))
            insert(next++, line);
    }
    insert(p, header);
    if (p > 0 && !at(p - 1).empty())
        insert(p, std::string());
    Changed(*this);
}

// Overwrites entries of the same name in place and appends new ones; the others keep their order.
// Example: a=1, b=2 merged with b=3, c=4 gives a=1, b=3, c=4.
void TInitData::MergeSection(const std::string &name, const TextList &list)
{
    const std::string sectionName = name.empty() ? list.at(0) : name;
    TextList merged = ReadSection(sectionName);
    for (const std::string &line : list.lines()) {
        const int found = merged.indexOfName(entryName(line));
        if (found >= 0)
            merged.set(found, line);
        else
            merged.append(line);
    }
    WriteSection(sectionName, std::move(merged));
}

TextList TInitData::SectionNames() const
{
    TextList names;
    for (const std::string &line : lines()) {
        if (isSectionLine(line))
            names.append(line.size() > 2 ? line.substr(1, line.size() - 2) : std::string());
    }
    return names;
}

// Looks for name as a part of the joined names, so "KEY" is found when only "KEYWORD" exists.
// MergeText can live with that, because MergeSection starts from an empty list when the exact
// header is absent.
bool TInitData::HasSection(const std::string &name) const
{
    if (name.empty())
        return false;
    return SectionNames().text().find(name) != std::string::npos;
}

void TInitData::MergeText(const TextList &list)
{
    TInitData source;
    source.assign(list);
    const TextList names = source.SectionNames();
    for (const std::string &name : names.lines()) {
        // A nameless header ('[]') has no section of its own to merge.
        if (name.empty())
            continue;
        TextList entries = source.ReadSection(name);
        if (HasSection(name))
            MergeSection(name, entries);
        else
            WriteSection(name, std::move(entries));
    }
}

bool TInitData::isScrambledKey(const std::string &key) const
{
    return m_scrambler && startsWith(key, "+");
}

// Takes the plain value: for a scrambled key it is scrambled here, before the line is built, so
// callers must not do it first.
void TInitData::WriteString(const std::string &section, const std::string &key, std::string value)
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
    MergeSection(section, entries);
    Changed(*this);
}

// Not const, because a plain value found under a scrambled key is written back scrambled, which
// marks the settings as modified. The caller gets the plain value either way, and an empty string
// when the value is empty.
std::string TInitData::ReadEntry(const std::string &section, const std::string &key)
{
    requireKey(key);
    std::string value = ReadSection(section).value(key);
    if (isScrambledKey(key)) {
        if (m_scrambler->isScrambled(value))
            value = m_scrambler->unscramble(value);
        else
            WriteString(section, key, value);
    }
    return value.empty() ? std::string() : key + "=" + value;
}

void TInitData::WriteValue(const std::string &section, const std::string &key,
                           const std::string &value)
{
    WriteString(section, key, trimControls(value));
}

std::string TInitData::ReadValue(const std::string &section, const std::string &key)
{
    const std::string entry = ReadEntry(section, key);
    // Only the first "=" divides the entry, so a value may hold more of them: "a=b=c" gives "b=c".
    const size_t equals = entry.find('=');
    return equals == std::string::npos ? std::string() : trimControls(entry.substr(equals + 1));
}

void TInitData::WriteBool(const std::string &section, const std::string &key, bool value)
{
    WriteString(section, key, value ? TrueWords().front() : FalseWords().front());
}

// An absent or empty value is false. Numbers are tried before the words, and text that is neither
// raises EConvertError rather than passing for false.
bool TInitData::ReadBool(const std::string &section, const std::string &key)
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
