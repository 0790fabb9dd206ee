#include "filter/filterpass.h"

#include "platform/blockfiles.h"
#include "text/paths.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kova {

namespace {

platform::BlockReader readerOf(const FilterEnd &source, std::optional<platform::InputFile> &file)
{
    if (const auto *stream = std::get_if<OpenStream>(&source))
        return platform::descriptorReader(stream->descriptor, stream->name);
    return file.emplace(std::get<std::string>(source)).reader();
}

platform::BlockReader reportingProgress(platform::BlockReader reader, const ProgressReport &progress)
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

platform::BlockWriter writerOf(const FilterEnd &destination, std::optional<platform::OutputFile> &file)
{
    if (const auto *stream = std::get_if<OpenStream>(&destination))
        return platform::descriptorWriter(stream->descriptor, stream->name);
    return file.emplace(std::get<std::string>(destination)).writer();
}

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

// Bit i tells whether bytes[i] is byte, for count bytes up to 64.
std::uint64_t byteBits(const char *bytes, std::size_t count, char byte)
{
#if defined(__SSE2__)
    if (count == 64) {
        const __m128i wanted = _mm_set1_epi8(byte);
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * i));
            const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, wanted)));
            bits |= std::uint64_t{found} << (16 * i);
        }
        return bits;
    }
#endif
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i)
        bits |= std::uint64_t{bytes[i] == byte} << i;
    return bits;
}

// The LFs without a CR before them, found 64 bytes at a time: in an LF
// listing that is every line, so no search is started per line.
class BareLineFeeds
{
public:
    explicit BareLineFeeds(std::string_view lines)
        : m_lines(lines)
    {
    }

    // The first at or after from, which never goes back; npos when none.
    std::size_t next(std::size_t from)
    {
        for (std::size_t chunk = from / kChunk * kChunk; chunk < m_lines.size(); chunk += kChunk, from = chunk) {
            if (chunk != m_chunk) {
                m_chunk = chunk;
                m_lineFeeds = byteBits(m_lines.data() + chunk, std::min(kChunk, m_lines.size() - chunk), '\n');
            }
            const unsigned skipped = static_cast<unsigned>(from - chunk);
            for (std::uint64_t ahead = m_lineFeeds >> skipped << skipped; ahead != 0; ahead &= ahead - 1) {
                const std::size_t lineFeed = chunk + static_cast<std::size_t>(std::countr_zero(ahead));
                if (lineFeed == 0 || m_lines[lineFeed - 1] != '\r')
                    return lineFeed;
            }
        }
        return std::string_view::npos;
    }

private:
    static constexpr std::size_t kChunk = 64;

    std::string_view m_lines;
    // Of the chunk last looked at: a bit for each LF.
    std::size_t m_chunk = std::string_view::npos;
    std::uint64_t m_lineFeeds = 0;
};

std::size_t startOfLine(std::string_view lines, std::size_t position)
{
    const void *lineFeed = ::memrchr(lines.data(), '\n', position);
    return lineFeed ? static_cast<std::size_t>(static_cast<const char *>(lineFeed) - lines.data()) + 1 : 0;
}

// Filters plain lines, each ended by LF. Only the lines holding a keyword
// after their start and those ending with LF alone change: the bytes between
// them go out as one span each, so a CR LF listing costs little more than a
// copy.
void filterPlainLines(std::string_view lines, bool mayEndWithLineFeedAlone, const KeywordMatcher &matcher,
                      LineSink &sink, CutCounts &cut)
{
    constexpr std::size_t kNone = std::string_view::npos;
    KeywordSearch keywords(matcher, lines);
    KeywordMatch match = keywords.next(0);
    BareLineFeeds bareLineFeeds(mayEndWithLineFeedAlone ? lines : std::string_view());
    std::size_t bareLineFeed = bareLineFeeds.next(0);
    std::size_t unwritten = 0;
    while (match.start != kNone || bareLineFeed != kNone) {
        if (match.start < bareLineFeed) {
            const std::size_t lineStart = startOfLine(lines, match.start);
            if (match.start > lineStart) {
                countCut(match, cut);
                sink.writeText(lines.substr(unwritten, lineStart - unwritten));
                unwritten = match.start;
            }
            // The rest of the line keeps whatever it holds.
            match = keywords.next(lines.find('\n', match.start) + 1);
        } else {
            sink.writeLine(lines.substr(unwritten, bareLineFeed - unwritten));
            unwritten = bareLineFeed + 1;
            bareLineFeed = bareLineFeeds.next(unwritten);
        }
    }
    sink.writeText(lines.substr(unwritten));
}

} // namespace

CutCounts filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink, std::size_t keywordCount)
{
    CutCounts cut{0, std::vector<std::size_t>(keywordCount)};
    do {
        // Most of a listing goes many lines at once; a line longer than the
        // bytes at hand, or with a Ctrl-Z or a lone CR near it, goes alone.
        if (const std::string_view lines = source.plainLines(); !lines.empty()) {
            filterPlainLines(lines, source.plainLinesMayEndWithLineFeedAlone(), matcher, sink, cut);
            source.skipPlainLines(lines.size(), source.plainLineCount());
        } else
            filterLine(source.readLine(), matcher, sink, cut);
    } while (!source.atEnd());
    sink.flush();
    return cut;
}

FilterResult filterText(const FilterEnd &source, const FilterEnd &destination, const TextList &keywords,
                        const ProgressReport &progress, const FilterStage &stage)
{
    std::optional<platform::InputFile> inputFile;
    std::optional<platform::OutputFile> outputFile;
    LineSource lines(reportingProgress(readerOf(source, inputFile), progress));
    LineSink sink(writerOf(destination, outputFile));
    CutCounts cut = stage(lines, KeywordMatcher(keywords), sink, keywords.lines().size());
    if (outputFile)
        outputFile->commit();
    return {lines.linesRead(), lines.bytesRead(), sink.bytesWritten(), std::move(cut)};
}

FilterResult FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                        const std::string &destinationFolder, const std::string &destinationName,
                        const TextList &keywords)
{
    return filterText(joinPath(sourceFolder, sourceName), joinPath(destinationFolder, destinationName), keywords);
}

EJobCancelled::EJobCancelled()
    : Exception(kCancelledText)
{
}

EMissingSource::EMissingSource(const std::string &path)
    : Exception(std::string(kMissingSourceText) + " : « " + path + " »")
{
}

} // namespace kova
