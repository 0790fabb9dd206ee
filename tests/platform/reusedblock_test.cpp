/*
 * Checks how ReusedBlock hands a thread's released block to its next request, and how a block
 * grows without losing its bytes. Reuse shows through the data pointer and through size(), which
 * tells the real size of the block rather than the size asked for. Those tests run on a fresh
 * thread, so blocks kept by earlier tests can't change the result.
 */
#include "platform/reusedblock.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

namespace kova::platform {
namespace {

using test::PrintTo;

constexpr std::size_t kBlock = std::size_t{64} << 10;

// On a thread of its own, which keeps no block yet.
void onNewThread(const std::function<void()> &steps)
{
    // The join makes the steps finish before the test returns, so what they capture or check is
    // still there.
    std::thread(steps).join();
}

TEST(ReusedBlockTest, TheBlockGivenBackServesTheNextOfTheThread)
{
    onNewThread([] {
        const char *first = nullptr;
        {
            const ReusedBlock block(kBlock);
            first = block.data();
        }
        // Asks for 32 KiB and gets the kept block whole, so size() is 64 KiB.
        const ReusedBlock smaller(kBlock / 2);
        EXPECT_EQ(smaller.data(), first);
        EXPECT_EQ(smaller.size(), kBlock);
    });
}

TEST(ReusedBlockTest, ATooSmallBlockIsNotGivenForALargerOne)
{
    onNewThread([] {
        { const ReusedBlock block(kBlock); }
        const ReusedBlock larger(2 * kBlock);
        EXPECT_EQ(larger.size(), 2 * kBlock);
    });
}

// A long line's block goes back to the system, not to the thread.
TEST(ReusedBlockTest, ABlockLargerThanTheLargestKeptIsFreed)
{
    onNewThread([] {
        { const ReusedBlock block(ReusedBlock::kLargestKept + 1); }
        // A kept block would show its own larger size here; a size of 1 proves a new one was made.
        const ReusedBlock next(1);
        EXPECT_EQ(next.size(), 1u);
    });
}

struct GrowCase
{
    const char *name;
    std::size_t grownTo;
};

const GrowCase kGrowCases[] = {
    {"WithinTheLargestKept", ReusedBlock::kLargestKept},
    {"PastTheLargestKept", 2 * ReusedBlock::kLargestKept},
};

class ReusedBlockGrowth : public testing::TestWithParam<GrowCase>
{
};

TEST_P(ReusedBlockGrowth, KeepsTheBytes)
{
    ReusedBlock block(4);
    std::memcpy(block.data(), "abcd", 4);
    // The second argument is the most the block may grow to, well above both sizes tried.
    block.grow(GetParam().grownTo, 4 * ReusedBlock::kLargestKept);
    EXPECT_GE(block.size(), GetParam().grownTo);
    EXPECT_EQ(std::string_view(block.data(), 4), "abcd");
    // Writes the last byte, since size() may exceed the size asked for and all of it must be
    // usable.
    block.data()[block.size() - 1] = 'z';
}

INSTANTIATE_TEST_SUITE_P(ReusedBlockTest, ReusedBlockGrowth, testing::ValuesIn(kGrowCases),
                         [](const testing::TestParamInfo<GrowCase> &row) { return std::string(row.param.name); });

// A long line's block, once past the largest kept, grows where it is: its
// bytes are never copied again.
TEST(ReusedBlockTest, PastTheLargestKeptItGrowsInPlaceUpToTheMost)
{
    ReusedBlock block(1);
    // This first growth may move the bytes, so the pointer to compare is taken after it.
    block.grow(2 * ReusedBlock::kLargestKept, 8 * ReusedBlock::kLargestKept);
    const char *grown = block.data();
    block.grow(8 * ReusedBlock::kLargestKept, 8 * ReusedBlock::kLargestKept);
    EXPECT_EQ(block.data(), grown);
    // Growing to exactly the most succeeded above; one byte more must throw.
    EXPECT_THROW(block.grow(8 * ReusedBlock::kLargestKept + 1, 8 * ReusedBlock::kLargestKept), std::bad_alloc);
}

} // namespace
} // namespace kova::platform
