#pragma once
// What every fuzz harness shares: cutting the fuzzer's bytes into the pieces
// a harness needs, and stopping with a readable report when a property fails
// (the abort makes libFuzzer keep the input and the replay test fail).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kova::fuzz {

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_rest(reinterpret_cast<const char *>(data), size)
    {
    }

    // The next byte; 0 once every byte is taken.
    unsigned char takeByte()
    {
        if (m_rest.empty())
            return 0;
        const auto byte = static_cast<unsigned char>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

    // The bytes up to the next separator, which is dropped; the rest when none is left.
    std::string_view takeUntil(char separator)
    {
        const std::size_t end = m_rest.find(separator);
        const std::string_view piece = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return piece;
    }

    std::string_view rest() const { return m_rest; }
    bool empty() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

// Bytes as C escapes, so that a report shows CR, NUL and Ctrl-Z.
inline std::string escaped(std::string_view bytes)
{
    std::string result;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127 && c != '\\' && c != '"') {
            result += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            result += code;
        }
    }
    return "\"" + result + "\"";
}

[[noreturn]] inline void fail(std::string_view property, const std::string &details = {})
{
    std::fprintf(stderr, "Property failed: %.*s\n%s\n", static_cast<int>(property.size()),
                 property.data(), details.c_str());
    std::abort();
}

inline void expect(bool holds, std::string_view property)
{
    if (!holds)
        fail(property);
}

inline void expectEqual(std::string_view actual, std::string_view expected, std::string_view property)
{
    if (actual != expected)
        fail(property, "  actual:   " + escaped(actual) + "\n  expected: " + escaped(expected));
}

} // namespace kova::fuzz
