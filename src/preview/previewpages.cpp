/*
 * Reads a source page by page and serves its lines by index. findMore() goes forward one page and
 * records where the next one starts; line() turns an index into a page and a place in it, taking
 * the page from the held ones or reading it again from its recorded offset. Both get lines from
 * readPage(), which changes no member, and store the page through hold(), which keeps the latest
 * used in front.
 */
#include "preview/previewpages.h"

#include "filter/linesource.h"

#include <algorithm>
#include <utility>

namespace kova::preview {

namespace {

// A page of short lines fits in one read.
constexpr std::size_t kPageBlockSize = std::size_t{64} << 10;

} // namespace

std::size_t heldStart(std::string_view line, const LineCut &cut)
{
    // For a line of 5000 bytes with 3000 before a keyword of 4, 3004 is past 2048, so the held
    // bytes start at 3000 - 256 = 2744.
    if (line.size() <= kMostShownBytes || cut.cutLength + cut.keywordLength <= kMostShownBytes)
        return 0;
    // The min keeps the unsigned subtraction from wrapping when a very long keyword follows a
    // short cut.
    return cut.cutLength - std::min(cut.cutLength, kCutBytesBeforeKeyword);
}

PreviewPages::PreviewPages(const platform::SourceFile &source, std::shared_ptr<const LineCutter> cutter,
                           std::size_t linesPerPage)
    : m_source(source)
    , m_cutter(std::move(cutter))
    , m_linesPerPage(std::max<std::size_t>(linesPerPage, 1))
{
}

bool PreviewPages::findMore()
{
    if (m_endFound)
        return false;
    // Until the end is found, the last offset is that of a page not yet counted. A throw here
    // leaves the offsets and counts as they were, so the call can be repeated.
    ReadPage read = readPage(m_pageOffsets.size() - 1);
    m_linesFound += read.page.lines.size();
    if (read.nextOffset)
        m_pageOffsets.push_back(*read.nextOffset);
    else
        m_endFound = true;
    hold(std::move(read.page));
    return true;
}

const PreviewLine &PreviewPages::line(std::uint64_t index)
{
    const Page &page = heldPage(static_cast<std::size_t>(index / m_linesPerPage));
    return page.lines.at(static_cast<std::size_t>(index % m_linesPerPage));
}

void PreviewPages::setCutter(std::shared_ptr<const LineCutter> cutter)
{
    // Set first, since readPage() below cuts with m_cutter.
    m_cutter = std::move(cutter);
    for (Page &page : m_held) {
        // A line held whole is cut again here; a longer one is read again.
        const bool allWhole = std::ranges::all_of(page.lines, [](const PreviewLine &line) {
            // A cut found on part of a line could miss its keyword, and heldFrom depends on the
            // cut, so a page with any shortened line is read anew.
            return line.text.size() == line.length;
        });
        if (!allWhole) {
            page = readPage(page.number).page;
            continue;
        }
        for (PreviewLine &line : page.lines)
            line.cut = m_cutter->cutOf(line.text);
    }
}

PreviewPages::ReadPage PreviewPages::readPage(std::size_t number) const
{
    const std::uint64_t start = m_pageOffsets.at(number);
    LineSource lines(m_source.readerAt(start), kPageBlockSize);
    ReadPage read;
    read.page.number = number;
    const std::uint64_t firstNumber = std::uint64_t{number} * m_linesPerPage + 1;
    // The test comes last, so even an empty source gives a page of one line.
    do {
        const std::string_view text = lines.readLine();
        const LineCut cut = m_cutter->cutOf(text);
        const std::size_t from = heldStart(text, cut);
        read.page.lines.push_back(
            {firstNumber + lines.linesRead() - 1, std::string(text.substr(from, kMostShownBytes)), from, text.size(), cut});
    } while (read.page.lines.size() < m_linesPerPage && !lines.atEnd());
    // The reader began at start, so its offset is relative and start is added back.
    if (!lines.atEnd())
        read.nextOffset = start + lines.nextLineOffset();
    return read;
}

const PreviewPages::Page &PreviewPages::heldPage(std::size_t number)
{
    const auto held = std::ranges::find(m_held, number, &Page::number);
    if (held == m_held.end())
        return hold(readPage(number).page);
    // With pages 5, 4, 3 held, asking for 3 leaves 3, 5, 4.
    if (held != m_held.begin())
        std::rotate(m_held.begin(), held, held + 1);
    return m_held.front();
}

const PreviewPages::Page &PreviewPages::hold(Page page)
{
    m_held.push_front(std::move(page));
    if (m_held.size() > kPagesHeld)
        m_held.pop_back();
    return m_held.front();
}

} // namespace kova::preview
