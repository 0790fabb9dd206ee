/*
 * Splits a list of lines into sections so that many reads and writes need not shift the whole list
 * each time. SectionedText keeps the lines before the first header as a prefix and each section as
 * a header with a range of the original lines, until write gives it a body of its own.
 * moveLinesInto finally puts everything together in order. NameIndex is the hash table behind the
 * lookups of headers and, through EntryIndex, of entry names in the merges.
 */
#include "settings/sectionedtext.h"

#include <algorithm>
#include <bit>

namespace kova {

namespace {

// The entries of a list by name, for the merges.
class EntryIndex
{
public:
    explicit EntryIndex(const std::vector<std::string> &lines, std::size_t expected) : m_names(expected)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            add(i, lines[i]);
    }

    void add(std::size_t position, std::string_view line)
    {
        if (isEntry(line))
            m_names.add(position, entryNameOf(line));
    }

    // The first entry of lines named name ignoring case. An entry that a line
    // without "=" took the place of is no entry any more, for good.
    std::optional<std::size_t> find(const std::vector<std::string> &lines, std::string_view name)
    {
        return m_names.find(
            name, [&](std::size_t position) { return isEntry(lines[position]); },
            [&](std::size_t position) { return sameTextIgnoringCase(entryNameOf(lines[position]), name); });
    }

private:
    NameIndex m_names;
};

} // namespace

bool isSectionLine(std::string_view line)
{
    const auto first = std::find_if_not(line.begin(), line.end(), isBlankOrControl);
    return first != line.end() && *first == '[';
}

std::string sectionNameOf(std::string_view line)
{
    // Clamped because substr throws when the start is past the end, as npos would be for a line
    // without "[".
    const std::string_view fromBracket = line.substr(std::min(line.find('['), line.size()));
    return fromBracket.size() > 2 ? std::string(fromBracket.substr(1, fromBracket.size() - 2)) : std::string();
}

std::string sectionHeader(const std::string &name)
{
    if (name.empty() || name.front() == '[')
        return name;
    return "[" + name + "]";
}

bool isEntry(std::string_view line)
{
    return line.find('=') != std::string_view::npos;
}

std::string_view entryNameOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

// Empty lines go too, as they hold no "=", so the separator before a following section is added
// anew and never doubles.
std::vector<std::string> writtenBody(std::vector<std::string> lines, bool followed)
{
    std::erase_if(lines, [](const std::string &line) { return !isEntry(line); });
    if (followed)
        lines.emplace_back();
    return lines;
}

// A replaced entry keeps its place but takes the new line's spelling, and the index stays right
// because the names are equal ignoring case. Example: a=1, b=2 merged with B=3, c=4 gives a=1,
// B=3, c=4.
void mergeEntriesByName(std::vector<std::string> &target, const std::vector<std::string> &lines)
{
    EntryIndex index(target, target.size() + lines.size());
    for (const std::string &line : lines) {
        if (const auto found = index.find(target, entryNameOf(line))) {
            target[*found] = line;
        } else {
            index.add(target.size(), line);
            target.push_back(line);
        }
    }
}

// Each line is looked up before it is added, so it can match only an earlier one.
bool repeatsName(const std::vector<std::string> &lines)
{
    EntryIndex index({}, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (index.find(lines, entryNameOf(lines[i])))
            return true;
        index.add(i, lines[i]);
    }
    return false;
}

// The size must be a power of two for the mask and shift in slotFor. Room for twice the expected
// names avoids growing: 10 names give 28, rounded up to 32.
NameIndex::NameIndex(std::size_t expected)
    : m_slots(std::bit_ceil(2 * expected + 8))
{
    m_next.reserve(expected);
}

// Positions of equal hash form a chain from first to last through m_next, so they must be added in
// rising order for the earliest to be found first.
void NameIndex::add(std::size_t position, std::string_view name)
{
    // At least half the slots stay empty, which ends the probing in slotFor. Growing comes first
    // because it would invalidate the slot reference taken below.
    if (2 * (m_used + 1) > m_slots.size())
        grow();
    if (m_next.size() <= position)
        m_next.resize(position + 1, kNone);
    Slot &slot = slotFor(caseFoldHash(name));
    if (slot.last == kNone) {
        ++m_used;
        slot.first = position;
    } else if (slot.first == kNone) {
        slot.first = position;  // every earlier position was dropped
    } else {
        m_next[slot.last] = position;
    }
    slot.last = position;
}

// The slot of hash, or the empty one where it goes (linear probing). Texts
// that differ in their last characters differ little in the hash's low
// bits: the slot comes from the high bits of a Fibonacci product.
NameIndex::Slot &NameIndex::slotFor(std::uint64_t hash)
{
    const std::size_t mask = m_slots.size() - 1;
    // Keeps as many high bits as a slot number needs: 32 slots give a shift of 59, so 5 bits and
    // the range 0 to 31.
    const int shift = 64 - std::countr_zero(m_slots.size());
    for (std::size_t i = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15u) >> shift);; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.last == kNone) {
            slot.hash = hash;
            return slot;
        }
        if (slot.hash == hash)
            return slot;
    }
}

// The slot numbers depend on the table size, so each used slot is placed again. Positions do not
// change, and m_next stays as it is.
void NameIndex::grow()
{
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    for (const Slot &slot : old) {
        if (slot.last != kNone)
            slotFor(slot.hash) = slot;
    }
}

// Keeps a pointer to lines, which must outlive this object and stay unchanged while it is read.
// Example: "x=1", "[A]", "a=1", "[B]" gives the prefix 0 to 1, A the body 2 to 3 and B the empty
// body 4 to 4, ends excluded.
SectionedText::SectionedText(const std::vector<std::string> &lines) : m_original(&lines)
{
    const auto sections = static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), isSectionLine));
    m_sections.reserve(sections);
    m_headers = NameIndex(sections);
    std::size_t i = 0;
    while (i < lines.size() && !isSectionLine(lines[i]))
        ++i;
    m_prefix.end = i;
    while (i < lines.size()) {
        Part part;
        part.header = lines[i];
        part.begin = ++i;
        while (i < lines.size() && !isSectionLine(lines[i]))
            ++i;
        part.end = i;
        addSection(std::move(part));
    }
}

void SectionedText::addSection(Part part)
{
    m_headers.add(m_sections.size(), part.header);
    if (m_joinedNamesValid)
        m_joinedNames += sectionNameOf(part.header) + "\r\n";
    m_sections.push_back(std::move(part));
}

std::optional<std::size_t> SectionedText::find(const std::string &header)
{
    // Sections are never removed, so no indexed position is ever stale.
    return m_headers.find(
        header, [](std::size_t) { return true; },
        [&](std::size_t section) { return sameTextIgnoringCase(m_sections[section].header, header); });
}

std::vector<std::string> SectionedText::nonEmptyLines(std::size_t section) const
{
    const Part &part = m_sections[section];
    std::vector<std::string> result;
    const auto keep = [&](const std::string &line) {
        if (!line.empty())
            result.push_back(line);
    };
    if (part.written)
        std::for_each(part.written->begin(), part.written->end(), keep);
    else
        std::for_each(m_original->begin() + part.begin, m_original->begin() + part.end, keep);
    return result;
}

// A section named name exactly is found by its header first; other names
// that hold name need the scan.
bool SectionedText::hasSection(const std::string &name)
{
    if (name.empty())
        return false;
    const std::optional<std::size_t> section = find(sectionHeader(name));
    if (section && sectionNameOf(header(*section)) == name)
        return true;
    if (!m_joinedNamesValid) {
        m_joinedNames.clear();
        // The line end between names stops a match from running across two of them: "AB" and "CD"
        // do not contain "BC".
        for (const Part &part : m_sections)
            m_joinedNames += sectionNameOf(part.header) + "\r\n";
        m_joinedNamesValid = true;
    }
    return m_joinedNames.find(name) != std::string::npos;
}

void SectionedText::write(std::optional<std::size_t> section, std::string header, std::vector<std::string> lines)
{
    if (section) {
        // The new header equals the old one ignoring case: its hash stays.
        Part &part = m_sections[*section];
        // The joined names hold the old spelling, so they survive only an identical header; the
        // comparison must come before the move below.
        m_joinedNamesValid = m_joinedNamesValid && part.header == header;
        part.header = std::move(header);
        part.written = writtenBody(std::move(lines), *section + 1 < m_sections.size());
        // An empty line added earlier belonged to the old body; writtenBody has put in its own
        // where a section follows.
        part.emptyLineAdded = false;
        addEmptyLineBefore(*section);
    } else {
        Part part;
        part.header = std::move(header);
        part.written = writtenBody(std::move(lines), false);
        addSection(std::move(part));
        addEmptyLineBefore(m_sections.size() - 1);
    }
}

// Nothing is added at the very top of the text or after a line that is already empty.
void SectionedText::addEmptyLineBefore(std::size_t section)
{
    Part &previous = section == 0 ? m_prefix : m_sections[section - 1];
    const std::string *line = lastLine(previous);
    if (line && !line->empty())
        previous.emptyLineAdded = true;
}

// Null for the lines before the first section when there are none.
const std::string *SectionedText::lastLine(const Part &part) const
{
    static const std::string kEmptyLine;
    if (part.emptyLineAdded)
        return &kEmptyLine;
    if (part.written && !part.written->empty())
        return &part.written->back();
    if (!part.written && part.end > part.begin)
        return &(*m_original)[part.end - 1];
    // A section with an empty body ends in its header. The prefix is told by its address, so part
    // must be the stored object and not a copy.
    return &part == &m_prefix ? nullptr : &part.header;
}

std::size_t SectionedText::bodySize(const Part &part) const
{
    return (part.written ? part.written->size() : part.end - part.begin) + (part.emptyLineAdded ? 1 : 0);
}

// Counts the same lines that moveLinesInto appends, headers and added empty lines included.
std::size_t SectionedText::lineCount() const
{
    std::size_t count = bodySize(m_prefix);
    for (const Part &part : m_sections)
        count += 1 + bodySize(part);
    return count;
}

// original must be the list given to the constructor, as the ranges are positions in it, and
// result must be another vector. The strings are moved out of both original and the sections, so
// neither is fit for reading afterwards.
void SectionedText::moveLinesInto(std::vector<std::string> &result, std::vector<std::string> &original)
{
    const auto moveBody = [&](Part &part) {
        if (part.written)
            std::move(part.written->begin(), part.written->end(), std::back_inserter(result));
        else
            std::move(original.begin() + part.begin, original.begin() + part.end, std::back_inserter(result));
        if (part.emptyLineAdded)
            result.emplace_back();
    };
    moveBody(m_prefix);
    for (Part &part : m_sections) {
        result.push_back(std::move(part.header));
        moveBody(part);
    }
}

} // namespace kova
