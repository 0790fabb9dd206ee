#include "app/cli/clioptions.h"

#include "support/expectthrow.h"

#include <gtest/gtest.h>

namespace kova::cli {
namespace {

struct Case
{
    const char *name;
    std::vector<std::string> arguments;
    CliOptions expected;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const Case kValid[] = {
    {"SourceOnly", {"a.lst"}, {false, "a.lst", "", "", ""}},
    {"SourceAndDestination", {"a.lst", "b.lst"}, {false, "a.lst", "b.lst", "", ""}},
    {"StandardStreams", {"-", "-"}, {false, "-", "-", "", ""}},
    {"KeywordsFileAnywhere", {"a.lst", "--keywords", "k.txt", "b"}, {false, "a.lst", "b", "k.txt", ""}},
    {"SettingsFile", {"--ini", "kf.Ini", "a.lst"}, {false, "a.lst", "", "", "kf.Ini"}},
    {"DashedFileAfterDoubleDash", {"--", "-x.lst"}, {false, "-x.lst", "", "", ""}},
    {"HelpNeedsNoSource", {"--help"}, {true, "", "", "", ""}},
    {"HelpWinsOverOtherMistakes", {"a", "b", "c", "-h"}, {true, "", "", "", ""}},
};

class ValidArguments : public testing::TestWithParam<Case>
{
};

TEST_P(ValidArguments, GiveTheirOptions)
{
    const CliOptions options = parseArguments(GetParam().arguments);
    const CliOptions &expected = GetParam().expected;
    EXPECT_EQ(options.help, expected.help);
    EXPECT_EQ(options.source, expected.source);
    EXPECT_EQ(options.destination, expected.destination);
    EXPECT_EQ(options.keywordsFile, expected.keywordsFile);
    EXPECT_EQ(options.iniFile, expected.iniFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidArguments, testing::ValuesIn(kValid),
                         [](const testing::TestParamInfo<Case> &row) { return std::string(row.param.name); });

struct ErrorCase
{
    const char *name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const ErrorCase &c, std::ostream *out)
{
    *out << c.name;
}

const ErrorCase kWrong[] = {
    {"NoSource", {}, "précisez un fichier source"},
    {"OnlyAnOption", {"--keywords", "k.txt"}, "précisez un fichier source"},
    {"ThreeFiles", {"a", "b", "c"}, "trop de fichiers : une source et une destination au plus"},
    {"UnknownOption", {"a", "--verbose"}, "option inconnue « --verbose »"},
    {"OptionWithoutItsFile", {"a", "--keywords"}, "l'option --keywords attend un nom de fichier"},
    {"TwoKeywordSources", {"a", "--keywords", "k", "--ini", "i"}, "--keywords et --ini ne vont pas ensemble"},
};

class WrongArguments : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(WrongArguments, RaiseAUsageError)
{
    EXPECT_THROW_MSG(parseArguments(GetParam().arguments), UsageError, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongArguments, testing::ValuesIn(kWrong),
                         [](const testing::TestParamInfo<ErrorCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova::cli
