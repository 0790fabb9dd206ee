#include "platform/reusedblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <thread>

namespace kova::platform {
namespace {

constexpr std::size_t kBlock = std::size_t{64} << 10;

// On a thread of its own, which keeps no block yet.
void onNewThread(const std::function<void()> &steps)
{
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
        const ReusedBlock next(1);
        EXPECT_EQ(next.size(), 1u);
    });
}

TEST(ReusedBlockTest, GrowingKeepsTheBytes)
{
    ReusedBlock block(4);
    std::memcpy(block.data(), "abcd", 4);
    block.grow(ReusedBlock::kLargestKept);
    EXPECT_GE(block.size(), ReusedBlock::kLargestKept);
    EXPECT_EQ(std::string_view(block.data(), 4), "abcd");
}

} // namespace
} // namespace kova::platform
