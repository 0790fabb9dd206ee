#pragma once
// The lines of a source for a preview that scrolls: read a page of lines at
// a time, on demand, each line with its cut. For the whole source only where
// each page starts is kept, and a few pages of lines, so that a source of any
// size costs little memory; a page no longer held is read again when asked
// for. Used from one thread at a time.

#include "platform/sourcefile.h"
#include "preview/linecut.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::preview {

inline constexpr std::size_t kLinesPerPage = 512;
inline constexpr std::size_t kPagesHeld = 8;
// Of a longer line only this many bytes are held; its cut is found on the
// whole line.
inline constexpr std::size_t kMostShownBytes = 2048;
// Of a longer line whose keyword lies past them, the held bytes start this
// far into the cut before the keyword, so that what is written shows.
inline constexpr std::size_t kCutBytesBeforeKeyword = 256;

struct PreviewLine
{
    // From 1.
    std::uint64_t number = 0;
    // The line as a run reads it (line end and CRs dropped, up to a Ctrl-Z),
    // kMostShownBytes bytes at most, from heldFrom on.
    std::string text;
    // Bytes of the line before text: 0 but for a long line cut far in (see
    // heldStart()).
    std::size_t heldFrom = 0;
    // Of the whole line.
    std::size_t length = 0;
    LineCut cut;
};

// Where the bytes held of a line start: at its start, unless it is longer
// than kMostShownBytes and its keyword ends past them.
std::size_t heldStart(std::string_view line, const LineCut &cut);

class PreviewPages
{
public:
    // source: a regular file, which must outlive the pages.
    PreviewPages(const platform::SourceFile &source, std::shared_ptr<const LineCutter> cutter,
                 std::size_t linesPerPage = kLinesPerPage);

    // The lines of the pages found so far; all of them once endFound().
    std::uint64_t linesFound() const { return m_linesFound; }
    bool endFound() const { return m_endFound; }
    // Reads the page after those found; false when the end was found before.
    // A FileError when the source cannot be read, or holds a line too long.
    bool findMore();
    // One of the lines found, from 0; its page is read again when no longer
    // held.
    const PreviewLine &line(std::uint64_t index);
    // Other keywords: the lines stay where they are, their cuts change.
    void setCutter(std::shared_ptr<const LineCutter> cutter);

private:
    struct Page
    {
        std::size_t number = 0;
        std::vector<PreviewLine> lines;
    };
    struct ReadPage
    {
        Page page;
        // Where the next page starts; none when this one ends the source.
        std::optional<std::uint64_t> nextOffset;
    };

    ReadPage readPage(std::size_t number) const;
    const Page &heldPage(std::size_t number);
    const Page &hold(Page page);

    const platform::SourceFile &m_source;
    std::shared_ptr<const LineCutter> m_cutter;
    std::size_t m_linesPerPage;
    // Where each page found starts, and the next one while the end is not
    // found.
    std::vector<std::uint64_t> m_pageOffsets{0};
    std::uint64_t m_linesFound = 0;
    bool m_endFound = false;
    // The latest used first.
    std::deque<Page> m_held;
};

} // namespace kova::preview
