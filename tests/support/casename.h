#pragma once
// Names each row of a parametrised table after its case's `name`, so test
// lists and failure reports read as words, not bytes:
// INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::ValuesIn(kCases), test::caseName);
// A test file brings in the printer with `using test::PrintTo;` in the
// namespace of its cases, where GoogleTest looks for it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace kova::test {

inline constexpr auto caseName = [](const auto &row) { return std::string(row.param.name); };

template <typename Case>
concept NamedCase = requires(const Case &row) { std::string_view(row.name); };

// Prints a row as its name: its bytes would say nothing.
template <NamedCase Case>
void PrintTo(const Case &row, std::ostream *out)
{
    *out << row.name;
}

} // namespace kova::test
