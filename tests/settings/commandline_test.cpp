/*
 * Runs findIniFileParameter over a table of parameter lists and compares both halves of its
 * answer: the file name, and the positions of the parameters that the keyword, its marks and its
 * value take up. The halves are compared apart because a keyword without a value still takes up
 * parameters while naming no file.
 */
#include "settings/commandline.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using Parameters = std::vector<std::string>;

struct IniFileCase
{
    const char *name;
    Parameters parameters;
    // Holds std::nullopt when no file is named; indexes can still be filled then, as {"src.lst",
    // "IniFile", "="} gives {1, 2}.
    std::optional<std::string> value;
    std::vector<size_t> indexes;
};

class IniFileParameterRule : public testing::TestWithParam<IniFileCase> {};

TEST_P(IniFileParameterRule, KeywordOnlyAtStartOfParameter)
{
    const IniFileCase &c = GetParam();
    const IniFileParameter found = findIniFileParameter(c.parameters);
    EXPECT_EQ(found.value, c.value);
    EXPECT_EQ(found.parameterIndexes, c.indexes);
}

// A bare "IniFile" takes its value from a later parameter, across marks standing alone: "IniFile",
// "=", ":", "=a.ini" takes up all four. A mark attached to the keyword ends the search there, so
// "IniFile=" leaves prog.lst alone.
INSTANTIATE_TEST_SUITE_P(
    FindIniFileParameterTest, IniFileParameterRule,
    testing::Values(IniFileCase{"EqualsMark", {"IniFile=/etc/a.ini"}, "/etc/a.ini", {0}},
                    IniFileCase{"SeparateValue", {"src.lst", "IniFile", "/etc/a.ini", "dst.lst"}, "/etc/a.ini", {1, 2}},
                    IniFileCase{"ColonInCapitals", {"INIFILE:/etc/a.ini"}, "/etc/a.ini", {0}},
                    IniFileCase{"MarksInSeparateParameters", {"IniFile", "=", ":", "=a.ini"}, "a.ini", {0, 1, 2, 3}},
                    IniFileCase{"BlanksAroundEquals", {"IniFile = /home/u/My Files/a.ini "}, "/home/u/My Files/a.ini", {0}},
                    IniFileCase{"KeywordInsideAName", {"/data/inifiles/src.lst", "inifiles.lst"}, std::nullopt, {}},
                    IniFileCase{"MarkWithoutValue", {"src.lst", "IniFile", "="}, std::nullopt, {1, 2}},
                    IniFileCase{"FirstOfTwo", {"IniFile=x.ini", "IniFile=y.ini"}, "x.ini", {0}},
                    // Marks with nothing after them name no file, and take no other parameter.
                    IniFileCase{"EmptyAfterEquals", {"IniFile=", "prog.lst"}, std::nullopt, {0}},
                    IniFileCase{"EmptyAfterColon", {"IniFile:", "prog.lst"}, std::nullopt, {0}},
                    IniFileCase{"DoubleEqualsAlone", {"src.lst", "IniFile==", "dst.lst"}, std::nullopt, {1}},
                    IniFileCase{"DoubleEqualsWithValue", {"IniFile==x", "prog.lst"}, "x", {0}}),
    test::caseName);

} // namespace
} // namespace kova
