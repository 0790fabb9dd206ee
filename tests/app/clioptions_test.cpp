#include "app/cli/clioptions.h"

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace kova::cli {

// Where gtest finds it, beside the type.
void PrintTo(const CliOptions &options, std::ostream *out)
{
    *out << "sources:";
    for (const std::string &source : options.sources)
        *out << " " << source;
    *out << " destination: " << options.destination << " keywords: " << options.keywordsFile
         << " ini: " << options.iniFile << " output: " << options.outputFolder
         << " filter: " << options.filter.value_or("(none)") << " backup: " << options.backupSuffix.value_or("(none)")
         << " jobs: " << options.jobs << " stats: " << static_cast<int>(options.stats)
         << " flags:" << (options.help ? " help" : "") << (options.version ? " version" : "")
         << (options.recursive ? " recursive" : "") << (options.inPlace ? " in-place" : "")
         << (options.quiet ? " quiet" : "");
}

namespace {

// The options that files alone give, changed by adjust.
CliOptions optionsFor(std::vector<std::string> sources, const std::function<void(CliOptions &)> &adjust = {})
{
    CliOptions options;
    options.sources = std::move(sources);
    if (adjust)
        adjust(options);
    return options;
}

CliOptions helpOnly()
{
    CliOptions options;
    options.help = true;
    return options;
}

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
    {"SourceOnly", {"a.lst"}, optionsFor({"a.lst"})},
    {"SourceAndDestination", {"a.lst", "b.lst"}, optionsFor({"a.lst"}, [](auto &o) { o.destination = "b.lst"; })},
    {"StandardStreams", {"-", "-"}, optionsFor({"-"}, [](auto &o) { o.destination = "-"; })},
    {"KeywordsFileAnywhere",
     {"a.lst", "--keywords", "k.txt", "b"},
     optionsFor({"a.lst"}, [](auto &o) { o.destination = "b", o.keywordsFile = "k.txt"; })},
    {"KeywordsFileAfterEquals",
     {"--keywords=k=1.txt", "a.lst"},
     optionsFor({"a.lst"}, [](auto &o) { o.keywordsFile = "k=1.txt"; })},
    {"SettingsFile", {"--ini", "kf.Ini", "a.lst"}, optionsFor({"a.lst"}, [](auto &o) { o.iniFile = "kf.Ini"; })},
    {"DashedFileAfterDoubleDash", {"--", "-x.lst"}, optionsFor({"-x.lst"})},
    {"HelpNeedsNoSource", {"--help"}, helpOnly()},
    {"HelpWinsOverOtherMistakes",
     {"a", "b", "c", "-h", "--in-place", "-o", "d"},
     optionsFor({}, [](auto &o) { o.help = true, o.inPlace = true, o.outputFolder = "d"; })},
    {"Version", {"-V"}, optionsFor({}, [](auto &o) { o.version = true; })},
    {"ThreeFilesAreSources", {"a", "b", "c"}, optionsFor({"a", "b", "c"})},
    {"TwoFilesWithABatchOptionAreSources", {"-i", "a", "b"}, optionsFor({"a", "b"}, [](auto &o) { o.inPlace = true; })},
    {"RecursiveWithFilter",
     {"-r", "--filter", "*.s;*.a", "tree"},
     optionsFor({"tree"}, [](auto &o) { o.recursive = true, o.filter = "*.s;*.a"; })},
    {"BundledShortOptions",
     {"-rqj4", "tree"},
     optionsFor({"tree"}, [](auto &o) { o.recursive = true, o.quiet = true, o.jobs = 4; })},
    {"ShortValueInTheNextArgument",
     {"-o", "out", "-j", "2", "a"},
     optionsFor({"a"}, [](auto &o) { o.outputFolder = "out", o.jobs = 2; })},
    {"ShortValueGlued", {"-oout", "a"}, optionsFor({"a"}, [](auto &o) { o.outputFolder = "out"; })},
    {"LongValuesAfterEquals",
     {"--output-dir=out", "--jobs=3", "a"},
     optionsFor({"a"}, [](auto &o) { o.outputFolder = "out", o.jobs = 3; })},
    {"BackupWithItsDefaultSuffix",
     {"--in-place", "--backup", "a"},
     optionsFor({"a"}, [](auto &o) { o.inPlace = true, o.backupSuffix = ".bak"; })},
    {"BackupSuffixOnlyAfterEquals",
     {"-i", "--backup=.orig", "a"},
     optionsFor({"a"}, [](auto &o) { o.inPlace = true, o.backupSuffix = ".orig"; })},
    {"BackupTakesNoNextArgument",
     {"-i", "--backup", ".orig", "a"},
     optionsFor({".orig", "a"}, [](auto &o) { o.inPlace = true, o.backupSuffix = ".bak"; })},
    {"StatsInWords", {"--stats", "a"}, optionsFor({"a"}, [](auto &o) { o.stats = StatsFormat::Text; })},
    {"StatsInJson", {"--stats=json", "a"}, optionsFor({"a"}, [](auto &o) { o.stats = StatsFormat::Json; })},
};

class ValidArguments : public testing::TestWithParam<Case>
{
};

TEST_P(ValidArguments, GiveTheirOptions)
{
    EXPECT_EQ(parseArguments(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidArguments, testing::ValuesIn(kValid), test::caseName);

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
    {"UnknownOption", {"a", "--verbose"}, "option inconnue « --verbose »"},
    {"OptionWithoutItsFile", {"a", "--keywords"}, "l'option --keywords attend un nom de fichier"},
    {"TwoKeywordSources", {"a", "--keywords", "k", "--ini", "i"}, "--keywords et --ini ne vont pas ensemble"},
    {"UnknownShortOptionInABundle", {"-rx", "a"}, "option inconnue « -x »"},
    {"ShortOptionWithoutItsValue", {"a", "-j"}, "l'option -j attend un nombre"},
    {"FlagWithAValue", {"--quiet=yes", "a"}, "l'option --quiet ne prend pas de valeur"},
    {"NoJobs", {"-j0", "a"}, "l'option --jobs attend un nombre de 1 à 1024, pas « 0 »"},
    {"JobsNotANumber", {"--jobs=4x", "a"}, "l'option --jobs attend un nombre de 1 à 1024, pas « 4x »"},
    {"UnknownStatsFormat", {"--stats=xml", "a"}, "l'option --stats prend json ou rien, pas « xml »"},
    {"InPlaceIntoAFolder", {"-i", "-o", "d", "a"}, "--in-place et --output-dir ne vont pas ensemble"},
    {"BackupWithoutInPlace", {"--backup", "a"}, "--backup ne va qu'avec --in-place"},
    {"EmptyBackupSuffix", {"-i", "--backup=", "a"}, "--backup= attend un suffixe"},
    {"FilterWithoutRecursion", {"--filter=*.s", "a"}, "--filter ne va qu'avec --recursive"},
    {"QuietStats", {"-q", "--stats", "a"}, "--quiet et --stats ne vont pas ensemble"},
    {"StandardInputAmongSources", {"a", "-", "c"}, "« - » ne va qu'avec une source seule"},
    {"StandardInputInABatch", {"-o", "d", "-"}, "« - » ne va pas avec -r, -o ou --in-place"},
};

class WrongArguments : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(WrongArguments, RaiseAUsageError)
{
    EXPECT_THROW_MSG(parseArguments(GetParam().arguments), UsageError, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongArguments, testing::ValuesIn(kWrong), test::caseName);

} // namespace
} // namespace kova::cli
