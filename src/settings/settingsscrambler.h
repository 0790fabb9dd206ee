#pragma once
// The settings store's scrambler: every value of a "+" key goes through a fresh
// KeystreamScrambler given one seed pair, the same for every write and read, so stored
// values read back. The pair is a built-in key chosen at build time
// (KOVA_SCRAMBLE_SEED1/2): it obfuscates values, it does not encrypt them.

#include "settings/valuescrambler.h"

#include <cstdint>
#include <memory>

namespace kova {

struct SeedPair
{
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// The pair this program was built with.
SeedPair builtInSeedPair();

class SettingsScrambler : public ValueScrambler
{
public:
    explicit SettingsScrambler(SeedPair seeds) : m_seeds(seeds) {}

    std::string scramble(const std::string &plain) const override;
    bool isScrambled(const std::string &stored) const override;
    std::string unscramble(const std::string &stored) const override;

private:
    SeedPair m_seeds;
};

// The scrambler the program entry gives the settings store (built-in pair).
std::shared_ptr<const ValueScrambler> makeSettingsScrambler();

} // namespace kova
