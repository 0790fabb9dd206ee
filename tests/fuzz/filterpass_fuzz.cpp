// The filter pass through LineSource and LineSink with small blocks on both
// sides and short reads, against a line-by-line model of the rule: lines end
// at LF or CR LF and lose every CR; a Ctrl-Z first on a line ends the input,
// later on it ends its line's text and the rest of that line is skipped (a
// second Ctrl-Z there ends the input); a line starts at the leftmost keyword
// found, ASCII case ignored; every line written ends with CR LF, and at least
// one line is written, each line read once. A line is cut when its start is
// past its first byte, and counts for the first listed keyword found there.
// The bytes after the Ctrl-Z that ends the input are counted, and apart
// those that are not padding (NUL, CR, LF, Ctrl-Z, blank).
// Input: the source block size, the sink block size (0xFF: the real size of
// 1 MiB), the largest read, the keyword count, that many keywords each ended
// by a NUL byte, then the text.

#include "filter/filterpass.h"
#include "fuzzinput.h"
#include "text/bytetext.h"

#include <algorithm>

namespace {

using namespace kova;
using namespace kova::fuzz;

constexpr char kCtrlZ = 26;
constexpr std::size_t kLargestSmallBlock = 23;
constexpr unsigned kMostKeywords = 4;

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

KeywordMatch modelLineStart(std::string_view line, const std::vector<std::string> &keywords)
{
    for (std::size_t position = 0; position < line.size(); ++position) {
        for (std::size_t index = 0; index < keywords.size(); ++index) {
            const std::string &keyword = keywords[index];
            if (!keyword.empty() && sameIgnoringAsciiCase(line.substr(position, keyword.size()), keyword))
                return {position, index};
        }
    }
    return {};
}

struct ModelLines
{
    std::vector<std::string> lines;
    // After the Ctrl-Z that ended the input.
    std::string_view afterEnd;
};

ModelLines modelLines(std::string_view text)
{
    ModelLines model;
    std::vector<std::string> &lines = model.lines;
    std::size_t pos = 0;
    const auto at = [&](char c) { return pos < text.size() && text[pos] == c; };
    bool endedInALine = false;
    // A Ctrl-Z first on a line ends the input.
    while (!at(kCtrlZ)) {
        std::string line;
        for (; pos < text.size() && !at('\n') && !at(kCtrlZ); ++pos) {
            if (!at('\r'))
                line += text[pos];
        }
        bool inputEnds = false;
        if (at(kCtrlZ)) {
            // The rest of the line is skipped; a second Ctrl-Z in it ends the input.
            do {
                ++pos;
            } while (pos < text.size() && !at('\n') && !at(kCtrlZ));
            inputEnds = at(kCtrlZ);
        }
        lines.push_back(std::move(line));
        ++pos; // past the LF or the second Ctrl-Z
        endedInALine = inputEnds;
        if (inputEnds)
            model.afterEnd = text.substr(pos);
        if (inputEnds || pos >= text.size())
            break;
    }
    // Not when a second Ctrl-Z in a line ended it: a Ctrl-Z right after that
    // one is a byte after the end.
    if (!endedInALine && at(kCtrlZ))
        model.afterEnd = text.substr(pos + 1);
    if (lines.empty())
        lines.emplace_back();
    return model;
}

std::uint64_t modelNotPadding(std::string_view bytes)
{
    return static_cast<std::uint64_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        return std::string_view("\0\r\n\x1A ", 5).find(c) == std::string_view::npos;
    }));
}

struct Filtered
{
    std::string text;
    std::size_t lines = 0;
    CutCounts cut;
    std::uint64_t bytesAfterEnd = 0;
    std::uint64_t notPaddingAfterEnd = 0;
};

Filtered modelFilter(std::string_view text, const std::vector<std::string> &keywords)
{
    const ModelLines model = modelLines(text);
    const std::vector<std::string> &lines = model.lines;
    Filtered filtered{"", lines.size(), {0, std::vector<std::size_t>(keywords.size())}, model.afterEnd.size(),
                      modelNotPadding(model.afterEnd)};
    for (const std::string &line : lines) {
        const KeywordMatch match = modelLineStart(line, keywords);
        if (match.start > 0) {
            ++filtered.cut.lines;
            ++filtered.cut.byKeyword[match.keyword];
        }
        filtered.text += std::string_view(line).substr(match.start);
        filtered.text += "\r\n";
    }
    return filtered;
}

// 0 to 23 bytes (0 and 1 are rounded up by the source and the sink), or the real size.
std::size_t blockSize(unsigned char byte)
{
    return byte == 0xFF ? kBlockSize : byte % (kLargestSmallBlock + 1);
}

// Hands the text out in reads of at most largestRead bytes (0: as many as asked).
BlockReader textReader(std::string_view text, std::size_t largestRead)
{
    return {[text, largestRead](char *buffer, std::size_t capacity) mutable {
                const std::size_t count = std::min({capacity, text.size(), largestRead ? largestRead : capacity});
                std::copy_n(text.begin(), count, buffer);
                text.remove_prefix(count);
                return count;
            },
            "fuzz input"};
}

Filtered realFilter(std::string_view text, const std::vector<std::string> &keywords, std::size_t sourceBlock,
                    std::size_t sinkBlock, std::size_t largestRead)
{
    Filtered filtered;
    LineSource source(textReader(text, largestRead), sourceBlock);
    LineSink sink([&filtered](const char *data, std::size_t size) { filtered.text.append(data, size); }, sinkBlock);
    filtered.cut = filterLines(source, KeywordMatcher(TextList(keywords)), sink, keywords.size());
    filtered.lines = source.linesRead();
    filtered.bytesAfterEnd = source.bytesAfterEnd();
    filtered.notPaddingAfterEnd = source.notPaddingAfterEnd();
    return filtered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t sourceBlock = blockSize(input.takeByte());
    const std::size_t sinkBlock = blockSize(input.takeByte());
    const std::size_t largestRead = input.takeByte() % (kLargestSmallBlock + 1);
    std::vector<std::string> keywords(input.takeByte() % (kMostKeywords + 1));
    for (std::string &keyword : keywords)
        keyword = input.takeUntil('\0');
    const std::string_view text = input.rest();

    const Filtered real = realFilter(text, keywords, sourceBlock, sinkBlock, largestRead);
    const Filtered model = modelFilter(text, keywords);
    expectEqual(real.text, model.text, "the filtered text equals the model's");
    expect(real.lines == model.lines, "every line is read once");
    expect(real.cut.lines == model.cut.lines && real.cut.byKeyword == model.cut.byKeyword,
           "the cut lines are counted as the model counts them");
    expect(real.bytesAfterEnd == model.bytesAfterEnd && real.notPaddingAfterEnd == model.notPaddingAfterEnd,
           "the bytes after the end, and the text among them, are counted as the model counts them");
    return 0;
}
