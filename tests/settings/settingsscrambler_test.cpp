#include "settings/settingsscrambler.h"

#include "platform/clock.h"
#include "scramble/keystreamscrambler.h"
#include "settings/settingstext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace kova {
namespace {

using test::PrintTo;

// The default seed pair of the build; the pins below hold for it forever.
constexpr SeedPair kDefaultSeeds{1511506921, 745443767};
// The pair this build was configured with.
constexpr SeedPair kConfiguredSeeds{KOVA_SCRAMBLE_SEED1, KOVA_SCRAMBLE_SEED2};

bool samePair(SeedPair a, SeedPair b)
{
    return a.first == b.first && a.second == b.second;
}

class SettingsScramblerTest : public testing::Test
{
};

struct PinCase
{
    const char *name;
    std::string plain;
    std::uint32_t ticks;
    std::string stored;
};

class StoredFormat : public SettingsScramblerTest, public testing::WithParamInterface<PinCase>
{
};

// Every "+" value in a settings file depends on the seeds and the generator
// tables: a change to either must fail here, not in a user's file. The
// program's own scrambler is pinned, as the settings store gets it.
TEST_P(StoredFormat, IsPinned)
{
    if (!samePair(kConfiguredSeeds, kDefaultSeeds))
        GTEST_SKIP() << "the pins hold for the default seed pair";
    const PinCase &c = GetParam();
    const auto scrambler = makeSettingsScrambler();
    platform::FixedClock clock(c.ticks);
    platform::ScopedClock useClock(clock);
    EXPECT_EQ(scrambler->scramble(c.plain), c.stored);
    EXPECT_EQ(scrambler->unscramble(c.stored), c.plain);
}

TEST_F(SettingsScramblerTest, BuiltInPairIsTheConfiguredOne)
{
    EXPECT_TRUE(samePair(builtInSeedPair(), kConfiguredSeeds));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFormat,
    testing::Values(PinCase{"EmptyText", "", 0x1234, "<CRH>122AAC34"},
                    PinCase{"ShortText", "abc", 0x1234, "<CRH>128B0E943FFC34"},
                    PinCase{"NulHighByteAndMarker", "\0\xff<CRH>"s, 0xBEEF, "<CRH>BE37FE5ACBB997A96CCDEF"},
                    PinCase{"LongTicks", "Mot de passe", 0x7'FFFF, "<CRH>FFABBC99FAC09D2E03C8AE9570D00EFF"}),
    test::caseName);

TEST_F(SettingsScramblerTest, TakesOnlyTheHexFormForScrambled)
{
    const SettingsScrambler scrambler(kDefaultSeeds);
    EXPECT_TRUE(scrambler.isScrambled("<CRH>122AAC34"));
    EXPECT_TRUE(scrambler.isScrambled("<CRH>"));
    EXPECT_FALSE(scrambler.isScrambled("<CR6>EosOlD/8NA=="));
    EXPECT_FALSE(scrambler.isScrambled("<crh>122AAC34"));
    EXPECT_FALSE(scrambler.isScrambled(" <CRH>122AAC34"));
    EXPECT_FALSE(scrambler.isScrambled(""));
}

TEST_F(SettingsScramblerTest, EachValueGetsAFreshGenerator)
{
    // The stored form depends on the clock: hold it, or a tick between the
    // two calls makes them differ for a reason this test is not about.
    platform::FixedClock clock(0x1234);
    platform::ScopedClock useClock(clock);
    const SettingsScrambler scrambler(kDefaultSeeds);
    const std::string first = scrambler.scramble("abc");
    EXPECT_EQ(scrambler.scramble("abc"), first);
    EXPECT_EQ(scrambler.unscramble(first), "abc");
    EXPECT_EQ(scrambler.unscramble(first), "abc");
}

TEST_F(SettingsScramblerTest, ProgramScramblerUsesTheBuiltInPair)
{
    const auto scrambler = makeSettingsScrambler();
    const SettingsScrambler sameSeeds(builtInSeedPair());
    const SettingsScrambler otherSeeds({builtInSeedPair().first, builtInSeedPair().second + 1});
    const std::string stored = scrambler->scramble("valeur");
    EXPECT_EQ(sameSeeds.unscramble(stored), "valeur");
    EXPECT_THROW(otherSeeds.unscramble(stored), ScrambledValueError);
}

// A settings text with the program's scrambler and a fixed tick count.
class ScrambledKeys : public SettingsScramblerTest
{
protected:
    ScrambledKeys()
    {
        m_data.setScrambler(makeSettingsScrambler());
        m_data.setText("[S]\r\n+x=abc\r\ny=plain\r\n");
        m_data.setModified(false);
    }

    std::string storedValue(const std::string &key) const
    {
        return m_data.readSection("S").value(key);
    }

    platform::FixedClock m_clock{0x4321};
    platform::ScopedClock m_useClock{m_clock};
    SettingsText m_data;
};

TEST_F(ScrambledKeys, PlainValueIsReadAndStoredScrambled)
{
    EXPECT_EQ(m_data.readEntry("S", "+x"), "+x=abc");
    EXPECT_TRUE(m_data.isModified());
    EXPECT_EQ(storedValue("+x"), makeSettingsScrambler()->scramble("abc"));
    EXPECT_EQ(storedValue("+x").substr(0, 5), "<CRH>");

    m_data.setModified(false);
    EXPECT_EQ(m_data.readEntry("S", "+x"), "+x=abc");
    EXPECT_EQ(m_data.readValue("S", "+X"), "abc");
    EXPECT_EQ(storedValue("y"), "plain");
}

TEST_F(ScrambledKeys, WrittenValueIsStoredScrambled)
{
    m_data.writeString("S", "+pw", "\0secret\xff"s);
    EXPECT_NE(storedValue("+pw").find("<CRH>"), std::string::npos);
    EXPECT_EQ(m_data.readEntry("S", "+pw"), "+pw=\0secret\xff"s);

    m_data.writeString("S", "+pw", "");  // the empty text has a scrambled form too
    EXPECT_EQ(storedValue("+pw"), makeSettingsScrambler()->scramble(""));
    EXPECT_EQ(m_data.readEntry("S", "+pw"), "");
}

TEST_F(ScrambledKeys, DamagedValueFailsAndLeavesTheTextAlone)
{
    m_data.setText("[S]\r\n+x=<CRH>128B0E943FFD34\r\n");
    const std::string before = m_data.text();
    EXPECT_THROW(m_data.readEntry("S", "+x"), ScrambledValueError);
    EXPECT_EQ(m_data.text(), before);
}

} // namespace
} // namespace kova
