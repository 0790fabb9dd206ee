/*
 * Checks two ways of reading the IniFile keyword from a command line. KeywordValue searches one
 * text, joined from the parameters by CommandLineText, so the borders between parameters are lost
 * to it. FindIniFileParameter goes by the separate parameters, which lets it keep blanks in a file
 * name, pass over names that merely contain the keyword, and report which parameters it took.
 */
#include "settings/myutils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kova {
namespace {

using Parameters = std::vector<std::string>;

TEST(CommandLineTextTest, EveryParameterFollowedByOneBlank)
{
    EXPECT_EQ(CommandLineText({}), "");
    // The last parameter gets its blank too, and the result is the same as for {"a", "b", "c"}.
    EXPECT_EQ(CommandLineText({"a", "b c"}), "a b c ");
}

struct KeywordCase
{
    Parameters parameters;
    std::string expected;
    // Rows leave this out unless case matters; with false, "inifile=x" does not match "IniFile".
    bool ignoreCase = true;
};

class KeywordValueTable : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordValueTable, FindsWordAfterKeyword)
{
    const KeywordCase &c = GetParam();
    // "d" is the default, expected back when the keyword is not found or no word follows it.
    EXPECT_EQ(KeywordValue("IniFile", CommandLineText(c.parameters), "d", c.ignoreCase), c.expected);
}

// The value ends at the next blank, so "IniFile=C:\My Files\a.ini" gives "C:\My". The keyword also
// matches inside a longer word: in "C:\inifiles\src.lst" the value starts right after "inifile"
// and is "s\src.lst".
INSTANTIATE_TEST_SUITE_P(
    KeywordValueTest, KeywordValueTable,
    testing::Values(KeywordCase{{"IniFile=C:\\a.ini"}, "C:\\a.ini"},
                    KeywordCase{{"IniFile", "C:\\a.ini"}, "C:\\a.ini"},
                    KeywordCase{{"INIFILE:C:\\a.ini"}, "C:\\a.ini"},
                    KeywordCase{{"IniFile=:x"}, "x"},
                    KeywordCase{{"IniFile", "=", "C:\\a.ini"}, "="},
                    KeywordCase{{"IniFile:", "C:\\a.ini"}, ":"},
                    KeywordCase{{"a.lst", "IniFile"}, "d"},
                    KeywordCase{{"C:\\inifiles\\src.lst"}, "s\\src.lst"},
                    KeywordCase{{"IniFile=C:\\My Files\\a.ini"}, "C:\\My"},
                    KeywordCase{{"a.lst", "IniFile=x.ini", "IniFile=y.ini"}, "x.ini"},
                    KeywordCase{{"inifile=x"}, "d", false}));

// An ordinary search finds an empty text at position 0, so this case has to yield the default
// instead.
TEST(KeywordValueTest, EmptyKeywordIsNeverFound)
{
    EXPECT_EQ(KeywordValue("", "IniFile=x", "d", true), "d");
}

struct IniFileCase
{
    Parameters parameters;
    std::optional<std::string> value;
    std::vector<size_t> indexes;
};

class IniFileParameterRule : public testing::TestWithParam<IniFileCase> {};

TEST_P(IniFileParameterRule, KeywordOnlyAtStartOfParameter)
{
    const IniFileCase &c = GetParam();
    const IniFileParameter found = FindIniFileParameter(c.parameters);
    EXPECT_EQ(found.value, c.value);
    EXPECT_EQ(found.parameterIndexes, c.indexes);
}

// Rows have no names, so GoogleTest numbers them from 0, and a row put in the middle renumbers
// those after it. Blanks are cut around the value but kept within it: "IniFile = /home/u/My
// Files/a.ini " gives "/home/u/My Files/a.ini". With two keywords the first wins, and the second
// parameter is not among the indexes.
INSTANTIATE_TEST_SUITE_P(
    FindIniFileParameterTest, IniFileParameterRule,
    testing::Values(IniFileCase{{"IniFile=/etc/a.ini"}, "/etc/a.ini", {0}},
                    IniFileCase{{"src.lst", "IniFile", "/etc/a.ini", "dst.lst"}, "/etc/a.ini", {1, 2}},
                    IniFileCase{{"INIFILE:/etc/a.ini"}, "/etc/a.ini", {0}},
                    IniFileCase{{"IniFile", "=", ":", "=a.ini"}, "a.ini", {0, 1, 2, 3}},
                    IniFileCase{{"IniFile = /home/u/My Files/a.ini "}, "/home/u/My Files/a.ini", {0}},
                    IniFileCase{{"/data/inifiles/src.lst", "inifiles.lst"}, std::nullopt, {}},
                    IniFileCase{{"src.lst", "IniFile", "="}, std::nullopt, {1, 2}},
                    IniFileCase{{"IniFile=x.ini", "IniFile=y.ini"}, "x.ini", {0}},
                    // Marks with nothing after them name no file, and take no other parameter.
                    IniFileCase{{"IniFile=", "prog.lst"}, std::nullopt, {0}},
                    IniFileCase{{"IniFile:", "prog.lst"}, std::nullopt, {0}},
                    IniFileCase{{"src.lst", "IniFile==", "dst.lst"}, std::nullopt, {1}},
                    IniFileCase{{"IniFile==x", "prog.lst"}, "x", {0}}));

} // namespace
} // namespace kova
