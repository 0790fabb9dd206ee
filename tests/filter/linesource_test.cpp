#include "filter/linesource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kova {
namespace {

// A reader over an in-memory text that hands out at most chunk bytes a call,
// as a pipe may.
BlockReader memoryReader(std::string text, std::size_t chunk)
{
    return [text = std::move(text), chunk, offset = std::size_t{0}](char *buffer, std::size_t capacity) mutable {
        const std::size_t count = std::min({capacity, chunk, text.size() - offset});
        std::memcpy(buffer, text.data() + offset, count);
        offset += count;
        return count;
    };
}

std::vector<std::string> linesOf(const std::string &input, std::size_t blockSize, std::size_t chunk)
{
    LineSource source(memoryReader(input, chunk), blockSize);
    std::vector<std::string> lines;
    do {
        lines.emplace_back(source.readLine());
    } while (!source.atEnd());
    return lines;
}

struct Case
{
    const char *name;
    std::string input;
    std::vector<std::string> lines;
};

using namespace std::string_literals;

const Case kCases[] = {
    {"EmptyInputGivesOneEmptyLine", "", {""}},
    {"LastLineWithoutLineEnd", "ab\r\ncd", {"ab", "cd"}},
    {"FinalLineEndMakesNoExtraLine", "ab\r\ncd\r\n", {"ab", "cd"}},
    {"BareLineFeedEndsALine", "ab\ncd\n\n", {"ab", "cd", ""}},
    {"LoneCarriageReturnIsDroppedInsideTheLine", "AB\rCD\r\n", {"ABCD"}},
    {"LinesEndingWithCarriageReturnAloneMakeOneLine", "a\rb\rc\r", {"abc"}},
    {"CarriageReturnsBeforeTheLineEndAreAllDropped", "a\r\r\nb", {"a", "b"}},
    {"CtrlZCutsItsLineAndTheNextLinesFollow", "ab\x1A" "cd\r\nef\r\n", {"ab", "ef"}},
    {"CtrlZFirstOnALineEndsTheInput", "ab\r\n\x1A" "cd\r\nef\r\n", {"ab"}},
    {"InputBeginningWithCtrlZGivesOneEmptyLine", "\x1A" "ab\r\ncd", {""}},
    {"SecondCtrlZInTheSkippedRestEndsTheInput", "ab\x1A" "c\x1A" "d\r\nef\r\n", {"ab"}},
    {"CtrlZInTheLastLineWithoutLineEnd", "ab\r\ncd\x1A" "ef", {"ab", "cd"}},
    {"NulAndHighBytesPassUnchanged", "a\0b\xE9\xFF\r\n"s, {"a\0b\xE9\xFF"s}},
};

class LineRules : public testing::TestWithParam<std::tuple<Case, std::size_t>>
{
};

TEST_P(LineRules, SplitsTheInputIntoLines)
{
    const auto &[testCase, blockSize] = GetParam();
    EXPECT_EQ(linesOf(testCase.input, blockSize, blockSize), testCase.lines);
}

// 1 and 3 put block ends everywhere, inside CR LF and after a Ctrl-Z; the
// default size reads each case at once.
INSTANTIATE_TEST_SUITE_P(
    BlockSizes, LineRules,
    testing::Combine(testing::ValuesIn(kCases), testing::Values(std::size_t{1}, std::size_t{3}, kBlockSize)),
    [](const testing::TestParamInfo<LineRules::ParamType> &row) {
        return std::string(std::get<0>(row.param).name) + "_Block" + std::to_string(std::get<1>(row.param));
    });

TEST(LineSource, LineLongerThanManyBlocksArrivesWhole)
{
    const std::string longLine(10000, 'x');
    const std::vector<std::string> expected{"a", longLine, "b"};
    EXPECT_EQ(linesOf("a\r\n" + longLine + "\r\nb", 64, 64), expected);
}

TEST(LineSource, ShortReadsLikeAPipeGiveTheSameLines)
{
    const std::vector<std::string> expected{"first", "second", "third"};
    EXPECT_EQ(linesOf("first\r\nsecond\nthird\r\n", kBlockSize, 2), expected);
}

} // namespace
} // namespace kova
