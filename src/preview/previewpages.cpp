#include "preview/previewpages.h"

#include "filter/linesource.h"

#include <algorithm>
#include <utility>

namespace kova::preview {

namespace {

// A page of short lines fits in one read.
constexpr std::size_t kPageBlockSize = std::size_t{64} << 10;

} // namespace

PreviewPages::PreviewPages(const platform::SourceFile &source, std::shared_ptr<const LineCutter> cutter)
    : m_source(source)
    , m_cutter(std::move(cutter))
{
}

bool PreviewPages::findMore()
{
    if (m_endFound)
        return false;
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
    const Page &page = heldPage(static_cast<std::size_t>(index / kLinesPerPage));
    return page.lines.at(static_cast<std::size_t>(index % kLinesPerPage));
}

void PreviewPages::setCutter(std::shared_ptr<const LineCutter> cutter)
{
    m_cutter = std::move(cutter);
    for (Page &page : m_held) {
        // A line held whole is cut again here; a longer one is read again.
        const bool allWhole = std::ranges::all_of(page.lines, [](const PreviewLine &line) {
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
    const std::uint64_t firstNumber = std::uint64_t{number} * kLinesPerPage + 1;
    do {
        const std::string_view text = lines.readLine();
        read.page.lines.push_back({firstNumber + lines.linesRead() - 1, std::string(text.substr(0, kMostShownBytes)),
                                   text.size(), m_cutter->cutOf(text)});
    } while (read.page.lines.size() < kLinesPerPage && !lines.atEnd());
    if (!lines.atEnd())
        read.nextOffset = start + lines.nextLineOffset();
    return read;
}

const PreviewPages::Page &PreviewPages::heldPage(std::size_t number)
{
    const auto held = std::ranges::find(m_held, number, &Page::number);
    if (held == m_held.end())
        return hold(readPage(number).page);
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
