#include "filter/linesource.h"
#include "memorystreams.h"
#include "text/exceptions.h"

#include "support/expectthrow.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The largest block of memory asked for while a measure is on: shows how far
// a buffer grows.
std::size_t *g_largestAllocation = nullptr;

} // namespace

void *operator new(std::size_t size)
{
    if (g_largestAllocation && size > *g_largestAllocation)
        *g_largestAllocation = size;
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace kova {
namespace {

using test::PrintTo;

using test::memoryReader;

std::vector<std::string> linesOf(const std::string &input, std::size_t blockSize, std::size_t chunk,
                                 std::size_t maxLineLength = kMaxLineLength)
{
    LineSource source(memoryReader(input, chunk), blockSize, maxLineLength);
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

// Whole plain lines in the buffer may be taken at once; the lines before and
// after a lone CR or a Ctrl-Z still go so.
TEST(LineSource, PlainLinesAroundASpecialByteAreTakenAtOnce)
{
    LineSource source(memoryReader("ab\nc\rd\ne\x1A" "f\ng\r\nh\ni", kBlockSize));
    const auto readLine = [&source] {
        const std::string line(source.readLine());
        EXPECT_FALSE(source.atEnd());
        return line;
    };
    EXPECT_EQ(readLine(), "ab");
    EXPECT_EQ(source.plainLines().text(), "");
    EXPECT_EQ(readLine(), "cd");
    EXPECT_EQ(source.plainLines().text(), "");
    EXPECT_EQ(readLine(), "e");
    EXPECT_EQ(source.plainLines().text(), "g\r\nh\n");
    source.skipPlainLines();
    EXPECT_EQ(source.plainLines().text(), "");
    EXPECT_EQ(source.readLine(), "i");
    EXPECT_TRUE(source.atEnd());
    EXPECT_EQ(source.linesRead(), 6u);
}

// The special byte is left behind when the unread bytes move to the front.
TEST(LineSource, PlainLinesComeBackInTheNextBlock)
{
    LineSource source(memoryReader("a\rb\ncd\ne", 4), 4);
    EXPECT_EQ(source.readLine(), "ab");
    EXPECT_FALSE(source.atEnd());
    EXPECT_EQ(source.plainLines().text(), "cd\n");
}

// Lines around the limit, here 10 bytes, through every block size.
struct LimitCase
{
    const char *name;
    std::string input;
    std::vector<std::string> lines;
    // The error instead of the lines, when not empty.
    std::string error;
};

constexpr std::size_t kTestLimit = 10;

std::string refusal(int lineNumber)
{
    return "Erreur de lecture du fichier « mémoire.lst » : la ligne " + std::to_string(lineNumber)
           + " dépasse 10 octets sans fin de ligne";
}

const LimitCase kLimitCases[] = {
    {"LineOfTheLimitPasses", "ab\n0123456789\ncd", {"ab", "0123456789", "cd"}, ""},
    {"LongerLineIsRefusedWithItsNumber", "ab\ncd\n0123456789X\nef", {}, refusal(3)},
    {"LongerLastLineWithoutLineEnd", "ab\n0123456789X", {}, refusal(2)},
    {"EndlessLineIsRefused", std::string(10000, '\0'), {}, refusal(1)},
    {"SkippedRestAfterCtrlZIsNotHeld", "ab\x1A" + std::string(100, 'x') + "\ncd", {"ab", "cd"}, ""},
};

class LineLimit : public testing::TestWithParam<std::tuple<LimitCase, std::size_t>>
{
};

TEST_P(LineLimit, RefusesLinesLongerThanTheLimit)
{
    const auto &[testCase, blockSize] = GetParam();
    if (testCase.error.empty())
        EXPECT_EQ(linesOf(testCase.input, blockSize, blockSize, kTestLimit), testCase.lines);
    else
        EXPECT_FILE_ERROR(linesOf(testCase.input, blockSize, blockSize, kTestLimit), Read, testCase.error);
}

INSTANTIATE_TEST_SUITE_P(
    BlockSizes, LineLimit,
    testing::Combine(testing::ValuesIn(kLimitCases), testing::Values(std::size_t{1}, std::size_t{3}, std::size_t{7}, kBlockSize)),
    [](const testing::TestParamInfo<LineLimit::ParamType> &row) {
        return std::string(std::get<0>(row.param).name) + "_Block" + std::to_string(std::get<1>(row.param));
    });

// Doubling from 400 would give 1600: the buffer stops at the limit and a block.
TEST(LineSource, BufferGrowsNoFurtherThanTheLimitAndABlock)
{
    constexpr std::size_t limit = 1000;
    constexpr std::size_t block = 400;
    BlockReader reader = memoryReader(std::string(5000, 'x'), block);
    std::size_t largest = 0;
    g_largestAllocation = &largest;
    try {
        LineSource source(std::move(reader), block, limit);
        source.readLine();
        ADD_FAILURE() << "no error";
    } catch (const FileError &) {
    }
    g_largestAllocation = nullptr;
    EXPECT_LE(largest, limit + block);
}

// What follows the Ctrl-Z that ends the input: every byte, and those that
// are not padding (NUL, CR, LF, Ctrl-Z, blank), the text the end drops. A
// Ctrl-Z inside a line ends that line's text only, not the input.
struct AfterEndCase
{
    const char *name;
    std::string input;
    std::uint64_t bytes;
    std::uint64_t notPadding;
};

const AfterEndCase kAfterEndCases[] = {
    {"NoCtrlZ", "ab\r\ncd\r\n", 0, 0},
    {"CtrlZLastInTheInput", "ab\r\n\x1A", 0, 0},
    {"CpmRecordPadding", "ab\r\n\x1A\x1A\x1A\0\0\r\n  "s, 8, 0},
    {"CpmRecordRestWithText", "ab\r\n\x1A\0X"s, 2, 1},
    {"CtrlZFirstInTheInput", "\x1AL1\nL2\n", 6, 4},
    {"CtrlZInsideALineEndsItsTextOnly", "L1 \x1ATAG\nL2\n", 0, 0},
    {"SecondCtrlZOnTheLineEndsTheInput", "L1\nL2 A \x1ATAG\x1A B\nL3 lost\n", 11, 7},
};

class AfterEnd : public testing::TestWithParam<std::tuple<AfterEndCase, std::size_t>>
{
};

TEST_P(AfterEnd, CountsTheBytesAndTheTextAfterTheEnd)
{
    const auto &[testCase, blockSize] = GetParam();
    LineSource source(memoryReader(testCase.input, blockSize), blockSize);
    do {
        source.readLine();
    } while (!source.atEnd());
    EXPECT_EQ(source.bytesAfterEnd(), testCase.bytes);
    EXPECT_EQ(source.notPaddingAfterEnd(), testCase.notPadding);
    EXPECT_EQ(source.bytesRead(), testCase.input.size());
}

INSTANTIATE_TEST_SUITE_P(
    BlockSizes, AfterEnd,
    testing::Combine(testing::ValuesIn(kAfterEndCases), testing::Values(std::size_t{1}, std::size_t{3}, kBlockSize)),
    [](const testing::TestParamInfo<AfterEnd::ParamType> &row) {
        return std::string(std::get<0>(row.param).name) + "_Block" + std::to_string(std::get<1>(row.param));
    });

// The text a source reads, as the walk's binary test looks at it: a NUL
// after the end, or in the skipped rest of a line, is no part of it.
struct TextAsReadCase
{
    const char *name;
    std::string bytes;
    std::string text;
};

const TextAsReadCase kTextAsReadCases[] = {
    {"Lines", "a\r\nb", "a\nb\n"},
    {"NulInALine", "a\0b\r\n"s, "a\0b\n"s},
    {"CpmRecordRestAfterTheEnd", "A\r\n\x1A\0X"s, "A\n"},
    {"SkippedRestOfALine", "L1 \x1A\0\0\nL2\n"s, "L1 \nL2\n"},
    {"CtrlZFirst", "\x1A\0"s, "\n"},
};

class TextAsRead : public testing::TestWithParam<TextAsReadCase>
{
};

TEST_P(TextAsRead, KeepsTheLinesUpToTheEnd)
{
    EXPECT_EQ(textAsRead(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAsRead, testing::ValuesIn(kTextAsReadCases),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova
