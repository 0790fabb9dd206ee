/*
 * Checks raising the soft descriptor limit to the hard one, and counting the descriptors still
 * available. Both tests first set a small soft limit, which keeps the numbers predictable.
 */
#include "platform/process.h"

#include "support/descriptorlimit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace kova::platform {
namespace {

rlimit descriptorLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit;
}

TEST(DescriptorLimit, TheSoftLimitIsRaisedToTheHardOne)
{
    // With a hard limit of 64 or less, a soft limit of 64 could not be below it.
    if (descriptorLimit().rlim_max <= 64)
        GTEST_SKIP() << "the hard limit leaves nothing to raise";
    const test::SoftDescriptorLimit lowered(64);
    ASSERT_EQ(descriptorLimit().rlim_cur, 64u);
    raiseDescriptorLimit();
    EXPECT_EQ(descriptorLimit().rlim_cur, descriptorLimit().rlim_max);
}

// What is left is the soft limit less every descriptor open, those opened
// last included.
TEST(DescriptorLimit, LeftAreTheOnesNotOpenUnderTheSoftLimit)
{
    const test::SoftDescriptorLimit lowered(128);
    const std::size_t before = descriptorsLeft();
    // More than 10 must be left for take(10) to fit. The count must also be below 128, as
    // descriptors already open use up part of the limit.
    ASSERT_GT(before, 10u);
    ASSERT_LT(before, 128u);
    test::HeldDescriptors held;
    held.take(10);
    EXPECT_EQ(descriptorsLeft(), before - 10);
    held.takeAllLeft();
    EXPECT_EQ(descriptorsLeft(), 0u);
}

} // namespace
} // namespace kova::platform
