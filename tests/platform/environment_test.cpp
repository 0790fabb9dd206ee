/*
 * Finds the user's configuration folder from variables and a home folder that the test supplies,
 * so the real environment has no say in the table's results. A lookup is a function from a name to
 * an optional value, and one is built here over a map. The last test alone uses the lookup over
 * the process's real variables.
 */
#include "platform/environment.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace kova::platform {
namespace {

using test::PrintTo;

using Variables = std::map<std::string, std::string>;

// The lookup owns its map, so it stays usable after the argument is gone. A variable that is
// absent gives no value, which differs from one that is set to an empty text.
EnvironmentLookup environmentOf(Variables variables)
{
    return [variables = std::move(variables)](const std::string &name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

struct ConfigHomeCase
{
    const char *name;
    Variables variables;
    std::string expected;
    // The password database's home folder for the user.
    std::optional<std::string> accountHome = std::nullopt;
};

class UserConfigHome : public testing::TestWithParam<ConfigHomeCase> {};

TEST_P(UserConfigHome, FollowsTheBaseDirectoryRules)
{
    const std::optional<std::string> accountHome = GetParam().accountHome;
    EXPECT_EQ(userConfigHome(environmentOf(GetParam().variables), [&] { return accountHome; }),
              GetParam().expected);
}

// The order is XDG_CONFIG_HOME, then HOME, then the account's home. An empty or relative one is
// passed over for the next, and an empty result means that none was left. The two homes get
// "/.config" added with a single slash: "/home/u/" gives "/home/u/.config", and "/" gives
// "/.config".
INSTANTIATE_TEST_SUITE_P(
    Cases, UserConfigHome,
    testing::Values(
        ConfigHomeCase{"ConfigHomeWins", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg"},
        ConfigHomeCase{"HomeWithoutConfigHome", {{"HOME", "/home/u"}}, "/home/u/.config"},
        ConfigHomeCase{"EmptyConfigHomeIsUnset", {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config"},
        ConfigHomeCase{"RelativeConfigHomeIgnored", {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}}, "/home/u/.config"},
        ConfigHomeCase{"HomeEndingInSlash", {{"HOME", "/home/u/"}}, "/home/u/.config"},
        ConfigHomeCase{"RootHome", {{"HOME", "/"}}, "/.config"},
        ConfigHomeCase{"RelativeHomeGivesNone", {{"HOME", "home"}}, ""},
        ConfigHomeCase{"NothingSet", {}, ""},
        ConfigHomeCase{"AccountHomeWithoutHome", {}, "/var/lib/u/.config", "/var/lib/u"},
        ConfigHomeCase{"AccountHomeForRelativeHome", {{"HOME", "home"}}, "/var/lib/u/.config", "/var/lib/u"},
        ConfigHomeCase{"AbsoluteHomeBeforeAccount", {{"HOME", "/home/u"}}, "/home/u/.config", "/var/lib/u"},
        ConfigHomeCase{"ConfigHomeBeforeAccount", {{"XDG_CONFIG_HOME", "/cfg"}}, "/cfg", "/var/lib/u"},
        ConfigHomeCase{"RelativeAccountHomeGivesNone", {}, "", "home"},
        ConfigHomeCase{"EmptyAccountHomeGivesNone", {}, "", ""}),
    test::caseName);

TEST(ProcessEnvironment, ReadsTheProcessVariables)
{
    ::setenv("KOVA_TEST_VARIABLE", "valeur", 1);
    ::unsetenv("KOVA_TEST_UNSET");
    // Made after the variables are set, so the test holds whether the lookup reads them now or at
    // the call.
    const EnvironmentLookup environment = processEnvironment();
    EXPECT_EQ(environment("KOVA_TEST_VARIABLE"), "valeur");
    EXPECT_EQ(environment("KOVA_TEST_UNSET"), std::nullopt);
}

} // namespace
} // namespace kova::platform
