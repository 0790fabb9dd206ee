#include "filter/filterpass.h"

#include <algorithm>
#include <cstring>

namespace kova {

namespace {

void countCut(const KeywordMatch &match, CutCounts &cut)
{
    ++cut.lines;
    ++cut.byKeyword[match.keyword];
}

void filterLine(std::string_view line, const KeywordMatcher &matcher, LineSink &sink, CutCounts &cut)
{
    const KeywordMatch match = matcher.find(line);
    if (match.start > 0)
        countCut(match, cut);
    sink.writeLine(line.substr(match.start));
}

constexpr std::size_t kOnTheLineOfTheLastMatch = std::string_view::npos;

// The start of position's line, looking back only to from, the place after
// the last match, so each byte is looked at once.
std::size_t startOfLineFrom(std::string_view lines, std::size_t from, std::size_t position)
{
    const void *lineFeed = ::memrchr(lines.data() + from, '\n', position - from);
    if (lineFeed)
        return static_cast<std::size_t>(static_cast<const char *>(lineFeed) - lines.data()) + 1;
    return from == 0 ? 0 : kOnTheLineOfTheLastMatch;
}

// Filters plain lines, each ended by LF. Only the lines holding a keyword
// after their start change: the bytes between them go out as one span each,
// so a CR LF listing costs little more than a copy.
void filterPlainLines(PaddedLines padded, bool mayEndWithLineFeedAlone, const KeywordMatcher &matcher,
                      LineSink &sink, CutCounts &cut)
{
    const auto writeSpan = [&](PaddedLines span) {
        if (mayEndWithLineFeedAlone)
            sink.writeLinesEndingWithCrLf(span);
        else
            sink.writeText(span.text());
    };
    const std::string_view lines = padded.text();
    KeywordSearch keywords(matcher, lines);
    std::size_t unwritten = 0;
    std::size_t searchedBackTo = 0;
    for (KeywordMatch match = keywords.next(0); match.start != KeywordSearch::kNotFound;
         match = keywords.next(match.start + 1)) {
        const std::size_t lineStart = startOfLineFrom(lines, searchedBackTo, match.start);
        searchedBackTo = match.start + 1;
        // The rest of a line where a keyword was found keeps whatever it holds.
        if (lineStart == kOnTheLineOfTheLastMatch)
            continue;
        if (match.start > lineStart) {
            countCut(match, cut);
            writeSpan(padded.substr(unwritten, lineStart - unwritten));
            unwritten = match.start;
        }
    }
    writeSpan(padded.substr(unwritten));
}

} // namespace

BlockReader reportingProgress(BlockReader reader, const ProgressReport &progress)
{
    if (!progress)
        return reader;
    reader.read = [read = std::move(reader.read), &progress, total = std::uint64_t{0}](char *buffer,
                                                                                       std::size_t capacity) mutable {
        const std::size_t size = read(buffer, capacity);
        total += size;
        progress(total);
        return size;
    };
    return reader;
}

CutCounts filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink, std::size_t keywordCount)
{
    CutCounts cut{0, std::vector<std::size_t>(keywordCount)};
    do {
        // Most of a listing goes many lines at once; a line longer than the
        // bytes at hand, or with a Ctrl-Z or a lone CR near it, goes alone.
        if (const PaddedLines lines = source.plainLines(); !lines.empty()) {
            filterPlainLines(lines, source.plainLinesMayEndWithLineFeedAlone(), matcher, sink, cut);
            source.skipPlainLines();
        } else
            filterLine(source.readLine(), matcher, sink, cut);
    } while (!source.atEnd());
    sink.flush();
    return cut;
}

void addResult(FilterResult &total, const FilterResult &result)
{
    total.lines += result.lines;
    total.bytesRead += result.bytesRead;
    total.bytesWritten += result.bytesWritten;
    total.bytesAfterEnd += result.bytesAfterEnd;
    total.notPaddingAfterEnd += result.notPaddingAfterEnd;
    total.cut.lines += result.cut.lines;
    std::vector<std::size_t> &byKeyword = total.cut.byKeyword;
    byKeyword.resize(std::max(byKeyword.size(), result.cut.byKeyword.size()));
    for (std::size_t i = 0; i < result.cut.byKeyword.size(); ++i)
        byKeyword[i] += result.cut.byKeyword[i];
}

FilterResult filterBlocks(BlockReader source, BlockWriter destination, const TextList &keywords,
                          const ProgressReport &progress, const FilterStage &stage)
{
    return filterBlocks(std::move(source), std::move(destination), KeywordMatcher(keywords), keywords.lines().size(),
                        progress, stage);
}

FilterResult filterBlocks(BlockReader source, BlockWriter destination, const KeywordMatcher &matcher,
                          std::size_t keywordCount, const ProgressReport &progress, const FilterStage &stage)
{
    LineSource lines(reportingProgress(std::move(source), progress));
    LineSink sink(std::move(destination));
    FilterResult result;
    result.cut = stage(lines, matcher, sink, keywordCount);
    result.bytesAfterEnd = lines.bytesAfterEnd();
    result.notPaddingAfterEnd = lines.notPaddingAfterEnd();
    result.lines = lines.linesRead();
    result.bytesRead = lines.bytesRead() - result.bytesAfterEnd;
    result.bytesWritten = sink.bytesWritten();
    return result;
}

PassStopped::PassStopped()
    : Exception("pass stopped")
{
}

} // namespace kova
