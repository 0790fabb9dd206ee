#pragma once
// The seam through which the settings store keeps the values of keys whose
// name begins with "+" in a scrambled text form. Without a scrambler such
// keys behave like any other.

#include <string>

namespace kova {

class ValueScrambler
{
public:
    virtual ~ValueScrambler() = default;
    // The stored text form of a plain value (never empty).
    virtual std::string scramble(const std::string &plain) const = 0;
    // Whether a stored value is in the scrambled text form (else it is plain).
    virtual bool isScrambled(const std::string &stored) const = 0;
    // The plain value of a scrambled text form; throws when it cannot be read back.
    virtual std::string unscramble(const std::string &stored) const = 0;
};

} // namespace kova
