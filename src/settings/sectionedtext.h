#pragma once
// The layout rules of a settings text that SettingsText's operations share,
// and a settings text split at its section lines, so that a whole text merges
// in one pass: the lines before the first section line, then every section
// line with the lines up to the next one. Headers and entry names are found
// through a hash of their case-folded text, each candidate checked with
// sameTextIgnoringCase, so a lookup costs about one comparison instead of a
// scan of the text.

#include "text/bytetext.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

// Its first character that is not a blank (codes 0 to 32) is "[".
bool isSectionLine(std::string_view line);
// The name a section line gives: from its "[" on, less the first and last
// characters; empty for '[' and '[]'.
std::string sectionNameOf(std::string_view line);
// The header line of the section name: "[name]", or name itself when it is
// empty or begins with "[".
std::string sectionHeader(const std::string &name);

// A line holding "=".
bool isEntry(std::string_view line);
// The text before the first "="; empty when the line has none.
std::string_view entryNameOf(std::string_view line);

// What follows a written header: the entries of lines, in order, and one
// empty line when another section follows.
std::vector<std::string> writtenBody(std::vector<std::string> lines, bool followed);

// Merges lines into target as mergeSection does: each line takes the place of
// the first entry of target with the same name ignoring case (a line without
// "=" has the empty name), or is appended.
void mergeEntriesByName(std::vector<std::string> &target, const std::vector<std::string> &lines);
// Whether merging lines into an empty list would put a line in the place of
// an earlier one, so that merging differs from keeping them all.
bool repeatsName(const std::vector<std::string> &lines);

// Positions by the case-fold hash of a name, in the order they were added.
class NameIndex
{
public:
    explicit NameIndex(std::size_t expected = 0);
    void add(std::size_t position, std::string_view name);
    // The first position with the hash of name that accepted() takes. Leading
    // positions that live() refuses are dropped for good.
    template <typename Live, typename Accepted>
    std::optional<std::size_t> find(std::string_view name, Live live, Accepted accepted);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Slot
    {
        std::uint64_t hash = 0;
        std::size_t first = kNone;
        std::size_t last = kNone;
    };

    Slot &slotFor(std::uint64_t hash);
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<std::size_t> m_next;  // by position: the next one of the same hash
};

template <typename Live, typename Accepted>
std::optional<std::size_t> NameIndex::find(std::string_view name, Live live, Accepted accepted)
{
    Slot &slot = slotFor(caseFoldHash(name));
    while (slot.first != kNone && !live(slot.first))
        slot.first = m_next[slot.first];
    for (std::size_t position = slot.first; position != kNone; position = m_next[position]) {
        if (live(position) && accepted(position))
            return position;
    }
    return std::nullopt;
}

class SectionedText
{
public:
    // Keeps a pointer to lines, which must outlive the object.
    explicit SectionedText(const std::vector<std::string> &lines);

    std::size_t sectionCount() const { return m_sections.size(); }
    const std::string &header(std::size_t section) const { return m_sections[section].header; }
    // The first section whose header equals header ignoring case.
    std::optional<std::size_t> find(const std::string &header);
    std::vector<std::string> nonEmptyLines(std::size_t section) const;
    // hasSection's test: name is part of the section names joined with CR LF.
    bool hasSection(const std::string &name);

    // What writeSection does with the section found (or none): the header
    // becomes header, the body the entries of lines, an empty line goes
    // before the header when the line there is not empty.
    void write(std::optional<std::size_t> section, std::string header, std::vector<std::string> lines);

    // The whole text, its unchanged lines moved from original (the lines
    // given at construction). Cannot fail once result has lineCount() room.
    std::size_t lineCount() const;
    void moveLinesInto(std::vector<std::string> &result, std::vector<std::string> &original);

private:
    // Lines of the text that stay in the original list until written.
    struct Part
    {
        std::string header;  // empty for the lines before the first section
        std::size_t begin = 0;
        std::size_t end = 0;
        std::optional<std::vector<std::string>> written;
        bool emptyLineAdded = false;
    };

    void addSection(Part part);
    void addEmptyLineBefore(std::size_t section);
    const std::string *lastLine(const Part &part) const;
    std::size_t bodySize(const Part &part) const;

    const std::vector<std::string> *m_original;
    Part m_prefix;
    std::vector<Part> m_sections;
    NameIndex m_headers;
    // The section names joined with CR LF, kept up to date as sections are
    // added; built again after a header changes.
    std::string m_joinedNames;
    bool m_joinedNamesValid = true;
};

} // namespace kova
