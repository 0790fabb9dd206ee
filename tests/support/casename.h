#pragma once
// Names each row of a parametrised table after its case's `name`, so test
// lists and failure reports read as words, not bytes:
// INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::ValuesIn(kCases), test::caseName);

#include <gtest/gtest.h>

#include <string>

namespace kova::test {

inline constexpr auto caseName = [](const auto &row) { return std::string(row.param.name); };

} // namespace kova::test
