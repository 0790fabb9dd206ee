/*
 * Converts setting values to their stored form and back with a generator seeded anew in each call,
 * so no result depends on earlier calls.
 */
#include "settings/settingsscrambler.h"

#include "scramble/keystreamscrambler.h"
#include "text/bytetext.h"

#include <limits>

namespace kova {

namespace {

constexpr bool fitsInt32(long long value)
{
    // The long long parameter keeps an oversized seed intact for this test, so the build stops
    // before it reaches a 32-bit field.
    return value >= std::numeric_limits<std::int32_t>::min()
        && value <= std::numeric_limits<std::int32_t>::max();
}

static_assert(fitsInt32((KOVA_SCRAMBLE_SEED1)) && fitsInt32((KOVA_SCRAMBLE_SEED2)),
              "the scramble seeds must be 32-bit signed integers");

} // namespace

SeedPair builtInSeedPair()
{
    return {KOVA_SCRAMBLE_SEED1, KOVA_SCRAMBLE_SEED2};
}

std::string SettingsScrambler::scramble(const std::string &plain) const
{
    KeystreamScrambler generator;
    generator.setSeeds(m_seeds.first, m_seeds.second);
    return generator.scrambleToText(plain);
}

bool SettingsScrambler::isScrambled(const std::string &stored) const
{
    // The prefix alone decides: SettingsText::readEntry unscrambles a value that has it and stores
    // any other one scrambled.
    return startsWith(stored, "<CRH>");
}

std::string SettingsScrambler::unscramble(const std::string &stored) const
{
    KeystreamScrambler generator;
    generator.setSeeds(m_seeds.first, m_seeds.second);
    return generator.unscramble(stored);
}

std::shared_ptr<const ValueScrambler> makeSettingsScrambler()
{
    return std::make_shared<const SettingsScrambler>(builtInSeedPair());
}

} // namespace kova
