// The line sink: every line it is given comes out once, in order, ending with
// CR LF, whatever the block size, a line longer than a block included; lines
// taken many at once gain a CR before each LF that has none and nothing of
// the padding read past them; nothing reaches the writer before a block is
// full or flushed.
#include "filter/linesink.h"
#include "memorystreams.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace kova {
namespace {

using test::PrintTo;

// The many-lines path reads past the end of its text: only the padded text a
// line source hands out may reach it, never a plain view or string.
static_assert(!std::is_constructible_v<PaddedLines, std::string_view>);
static_assert(!std::is_convertible_v<std::string_view, PaddedLines>);
static_assert(!std::is_constructible_v<PaddedLines, const char *>);
static_assert(!std::is_constructible_v<PaddedLines, std::string>);
static_assert(!std::is_default_constructible_v<PaddedLines>);

// Block sizes that end blocks inside lines, between a CR and its LF, and in
// the middle of a chunk; and the real size.
const std::size_t kSinkBlockSizes[] = {2, 3, 5, 64, 100, kBlockSize};

std::string testName(std::size_t blockSize)
{
    return blockSize == kBlockSize ? "RealBlock" : "Block" + std::to_string(blockSize);
}

struct LinesCase
{
    const char *name;
    std::string lines;
    std::string written;
};

const std::string kChunkLine(63, 'x');

const LinesCase kLinesCases[] = {
    {"LineFeedsGainACarriageReturn", "a\nbc\n", "a\r\nbc\r\n"},
    {"CrLfStaysAsItIs", "a\r\nbc\r\n", "a\r\nbc\r\n"},
    {"MixedLineEnds", "a\r\n\nb\n\r\n", "a\r\n\r\nb\r\n\r\n"},
    {"NothingButLineFeeds", std::string(130, '\n'), [] {
         std::string crLf;
         for (int i = 0; i < 130; ++i)
             crLf += "\r\n";
         return crLf;
     }()},
    // Line ends on both sides of the 64-byte chunks the copy works in, and a
    // CR last in one chunk before the LF first in the next.
    {"LineEndsAtChunkEdges", kChunkLine + "\n" + kChunkLine + "\r\n" + kChunkLine + "\r\nz\n",
     kChunkLine + "\r\n" + kChunkLine + "\r\n" + kChunkLine + "\r\nz\r\n"},
    {"LineLongerThanEveryBlock", std::string(300, 'y') + "\n", std::string(300, 'y') + "\r\n"},
};

class SinkLines : public testing::TestWithParam<std::tuple<LinesCase, std::size_t>>
{
};

// Lines between a line and a text, as the pass writes them: the lines are
// taken as a line source hands them out, padding after them.
TEST_P(SinkLines, WriteEveryLineWithCrLfAndNothingOfThePadding)
{
    const auto &[testCase, blockSize] = GetParam();
    LineSource source(test::memoryReader(testCase.lines, testCase.lines.size() + 1));
    ASSERT_FALSE(source.atEnd());
    const PaddedLines lines = source.plainLines();
    ASSERT_EQ(lines.text(), testCase.lines);

    std::string written;
    LineSink sink(test::memoryWriter(written), blockSize);
    sink.writeLine("avant");
    sink.writeLinesEndingWithCrLf(lines);
    sink.writeText("après\r\n");
    sink.flush();
    const std::string expected = "avant\r\n" + testCase.written + "après\r\n";
    EXPECT_EQ(written, expected);
    EXPECT_EQ(sink.bytesWritten(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, SinkLines,
                         testing::Combine(testing::ValuesIn(kLinesCases), testing::ValuesIn(kSinkBlockSizes)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                 testName(std::get<1>(row.param));
                         });

class SinkBlocks : public testing::TestWithParam<std::size_t>
{
};

// Lines and texts of every length against the block: empty, filling it,
// longer than it; each comes out once and in order.
TEST_P(SinkBlocks, WriteLinesAndTextsInOrder)
{
    const std::string longLine(250, 'L');
    std::string written;
    LineSink sink(test::memoryWriter(written), GetParam());
    sink.writeLine("");
    sink.writeLine("abc");
    sink.writeText("deja\r\nvu\r\n");
    sink.writeLine(longLine);
    sink.writeText(longLine);
    sink.writeLine("fin");
    sink.flush();
    const std::string expected = "\r\nabc\r\ndeja\r\nvu\r\n" + longLine + "\r\n" + longLine + "fin\r\n";
    EXPECT_EQ(written, expected);
    EXPECT_EQ(sink.bytesWritten(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SinkBlocks, testing::ValuesIn(kSinkBlockSizes),
                         [](const auto &row) { return testName(row.param); });

TEST(LineSink, NothingReachesTheWriterBeforeABlockIsFullOrFlushed)
{
    std::string written;
    LineSink sink(test::memoryWriter(written), 16);
    sink.writeLine("abc");
    sink.writeText("def\r\n");
    EXPECT_EQ(written, "");
    EXPECT_EQ(sink.bytesWritten(), 0u);
    sink.flush();
    EXPECT_EQ(written, "abc\r\ndef\r\n");
    EXPECT_EQ(sink.bytesWritten(), 10u);
    sink.flush();
    EXPECT_EQ(written, "abc\r\ndef\r\n") << "a second flush writes nothing again";
}

} // namespace
} // namespace kova
