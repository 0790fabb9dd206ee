#include "ui/startparameters.h"

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

struct Case
{
    const char *name;
    std::vector<std::string> parameters;
    std::optional<std::string> source;
    std::optional<std::string> destination;
    bool autoRun;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class StartParametersTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(StartParametersTest, SortsTheCommandLine)
{
    const StartParameters start = startParameters(GetParam().parameters);
    EXPECT_EQ(start.source, GetParam().source);
    EXPECT_EQ(start.destination, GetParam().destination);
    EXPECT_EQ(start.autoRun, GetParam().autoRun);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartParametersTest,
    ::testing::Values(
        Case{"None", {}, std::nullopt, std::nullopt, false},
        Case{"SourceAfterSettingsFile", {"IniFile=my.ini", "prog.lst"}, "prog.lst", std::nullopt, true},
        Case{"SettingsValueInItsOwnParameter", {"IniFile", "my.ini", "a.lst", "b.lst"}, "a.lst", "b.lst", true},
        Case{"SettingsFileOnly", {"INIFILE:my.ini"}, std::nullopt, std::nullopt, true},
        Case{"NoStartAnywhere", {"a.lst", "NOSTART", "b.lst"}, "a.lst", "b.lst", false},
        Case{"MixedCaseNoStartIsNoFileButRuns", {"NoStart", "a.lst"}, "a.lst", std::nullopt, true},
        Case{"WordsInsideAPath", {"/d/inifiles/nostart.lst"}, "/d/inifiles/nostart.lst", std::nullopt, true},
        Case{"ThirdFileIgnored", {"a", "b", "c"}, "a", "b", true}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova::ui
