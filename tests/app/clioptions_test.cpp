/*
 * Tests the command-line parser through tables of cases. A row gives an argument list with either
 * the complete options it must yield or the text of the usage error it must raise, and
 * parameterized suites turn each row into a test of its own. Rows about file lists go through two
 * steps: the arguments are parsed, then the names of the list are added to the resulting options,
 * and the merged sources or the error are checked. Expected options start from the defaults, so a
 * row states only what its arguments change.
 */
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
    // Optional fields print a marker when unset, "(none)" for output and filter and -1 for color,
    // so that a failure message tells an absent value from a given one. The enums are cast and
    // appear as their numbers. A new field of the options needs a place here too, or two values
    // that differ in it alone would print alike.
    for (const std::string &source : options.sources)
        *out << " " << source;
    *out << " output: " << options.output.value_or("(none)") << " keywords: " << options.keywordsFile
         << " ini: " << options.iniFile << " output-dir: " << options.outputFolder
         << " filter: " << options.filter.value_or("(none)") << " backup: " << static_cast<int>(options.backup)
         << (options.backupChosen ? " (chosen)" : "") << " suffix: " << options.backupSuffix
         << " jobs: " << options.jobs << " stats: " << static_cast<int>(options.stats)
         << " flags:" << (options.help ? " help" : "") << (options.version ? " version" : "")
         << (options.recursive ? " recursive" : "") << (options.hidden ? " hidden" : "")
         << (options.inPlace ? " in-place" : "") << (options.dryRun ? " dry-run" : "")
         << (options.quiet ? " quiet" : "") << (options.keepTimes ? " keep-times" : "")
         << (options.dropAfterCtrlZ ? " drop-after-ctrl-z" : "")
         << " files-from: " << options.filesFrom << (options.nullSeparated ? " (null)" : "")
         << (options.preview ? " preview" : "")
         << " color: " << (options.color ? static_cast<int>(*options.color) : -1);
}

namespace {

using test::PrintTo;

using namespace std::string_literals;

// The options that files alone give, changed by adjust.
CliOptions optionsFor(std::vector<std::string> sources, const std::function<void(CliOptions &)> &adjust = {})
{
    CliOptions options;
    options.sources = std::move(sources);
    // An omitted adjust is an empty std::function, and calling one throws std::bad_function_call.
    if (adjust)
        adjust(options);
    return options;
}

// The sources stay empty: help is the one thing asked for, so the parser must not insist on a
// file.
CliOptions helpOnly()
{
    CliOptions options;
    options.help = true;
    return options;
}

struct Case
{
    // Names the row's test. gtest accepts only letters, digits and underscores there, and no two
    // alike within one instantiation.
    const char *name;
    std::vector<std::string> arguments;
    // Compared as a whole, so an option that also changed some other compared field would fail its
    // row.
    CliOptions expected;
};

// Every operand is a source; --output names the one source's destination.
const Case kOperands[] = {
    {"SourceOnly", {"a.lst"}, optionsFor({"a.lst"})},
    {"TwoFilesAreTwoSources", {"a.lst", "b.lst"}, optionsFor({"a.lst", "b.lst"})},
    {"ThreeFilesAreSources", {"a", "b", "c"}, optionsFor({"a", "b", "c"})},
    {"TwoFilesWithABatchOptionAreSources", {"-i", "a", "b"}, optionsFor({"a", "b"}, [](auto &o) { o.inPlace = true; })},
    {"OutputAfterEquals", {"--output=b.lst", "a.lst"}, optionsFor({"a.lst"}, [](auto &o) { o.output = "b.lst"; })},
    {"OutputInTheNextArgument",
     {"a.lst", "--output", "b.lst"},
     optionsFor({"a.lst"}, [](auto &o) { o.output = "b.lst"; })},
    {"OutputToStandardOutput", {"--output=-", "a.lst"}, optionsFor({"a.lst"}, [](auto &o) { o.output = "-"; })},
    {"StandardInputAlone", {"-"}, optionsFor({"-"})},
    {"StandardInputIntoAFile", {"--output", "out.lst", "-"}, optionsFor({"-"}, [](auto &o) { o.output = "out.lst"; })},
    {"DashedFileAfterDoubleDash", {"--", "-x.lst"}, optionsFor({"-x.lst"})},
};

// A long option's value starts after the first "=" and may hold others: "--keywords=k=1.txt" gives
// "k=1.txt". A bundle is read letter by letter until one takes a value, which is then the rest: in
// "-rqnj4", r, q and n are flags and j gets "4"; "-oout" works alike. With help, combinations
// refused elsewhere pass, such as --in-place with an output folder; the options around "-h" are
// kept, but the operands a, b and c are not. Repeating a name in --preserve does no harm.
const Case kValid[] = {
    {"KeywordsFileAnywhere",
     {"a.lst", "--keywords", "k.txt", "b"},
     optionsFor({"a.lst", "b"}, [](auto &o) { o.keywordsFile = "k.txt"; })},
    {"KeywordsFileAfterEquals",
     {"--keywords=k=1.txt", "a.lst"},
     optionsFor({"a.lst"}, [](auto &o) { o.keywordsFile = "k=1.txt"; })},
    {"SettingsFile", {"--ini", "kf.Ini", "a.lst"}, optionsFor({"a.lst"}, [](auto &o) { o.iniFile = "kf.Ini"; })},
    {"HelpNeedsNoSource", {"--help"}, helpOnly()},
    {"HelpWinsOverOtherMistakes",
     {"a", "b", "c", "-h", "--in-place", "-o", "d", "--output=e"},
     optionsFor({}, [](auto &o) { o.help = true, o.inPlace = true, o.outputFolder = "d", o.output = "e"; })},
    {"Version", {"-V"}, optionsFor({}, [](auto &o) { o.version = true; })},
    {"RecursiveWithFilter",
     {"-r", "--filter", "*.s;*.a", "tree"},
     optionsFor({"tree"}, [](auto &o) { o.recursive = true, o.filter = "*.s;*.a"; })},
    {"RecursiveWithHiddenFiles",
     {"--hidden", "-r", "tree"},
     optionsFor({"tree"}, [](auto &o) { o.recursive = true, o.hidden = true; })},
    {"BundledShortOptions",
     {"-rqnj4", "tree"},
     optionsFor({"tree"}, [](auto &o) { o.recursive = true, o.quiet = true, o.dryRun = true, o.jobs = 4; })},
    {"DryRunLong", {"--dry-run", "a", "b"}, optionsFor({"a", "b"}, [](auto &o) { o.dryRun = true; })},
    {"ShortValueInTheNextArgument",
     {"-o", "out", "-j", "2", "a"},
     optionsFor({"a"}, [](auto &o) { o.outputFolder = "out", o.jobs = 2; })},
    {"ShortValueGlued", {"-oout", "a"}, optionsFor({"a"}, [](auto &o) { o.outputFolder = "out"; })},
    {"LongValuesAfterEquals",
     {"--output-dir=out", "--jobs=3", "a"},
     optionsFor({"a"}, [](auto &o) { o.outputFolder = "out", o.jobs = 3; })},
    {"StatsInWords", {"--stats", "a"}, optionsFor({"a"}, [](auto &o) { o.stats = StatsFormat::Text; })},
    {"StatsInJson", {"--stats=json", "a"}, optionsFor({"a"}, [](auto &o) { o.stats = StatsFormat::Json; })},
    {"KeepTimes", {"--keep-times", "a"}, optionsFor({"a"}, [](auto &o) { o.keepTimes = true; })},
    {"PreserveTimestampsAsCpSpellsIt",
     {"--preserve=timestamps,timestamps", "a"},
     optionsFor({"a"}, [](auto &o) { o.keepTimes = true; })},
    {"KeepTimesOfStandardInputIntoAFile",
     {"--keep-times", "--output=out.lst", "a"},
     optionsFor({"a"}, [](auto &o) { o.keepTimes = true, o.output = "out.lst"; })},
};

// The sources of --files-from come later: the operands alone are kept, and
// none is needed.
const Case kListed[] = {
    {"ListAlone", {"--files-from=list"}, optionsFor({}, [](auto &o) { o.filesFrom = "list"; })},
    {"ListWithOperands",
     {"a", "--files-from", "-", "-0", "b"},
     optionsFor({"a", "b"}, [](auto &o) { o.filesFrom = "-", o.nullSeparated = true; })},
    {"ListAndStandardInputAsSource",
     {"--files-from=list", "--null", "-"},
     optionsFor({"-"}, [](auto &o) { o.filesFrom = "list", o.nullSeparated = true; })},
};

// --backup[=CONTROL] and -S/--suffix as GNU cp spells them.
CliOptions inPlaceWithBackup(platform::BackupControl backup, bool chosen, const std::string &suffix = ".bak",
                             std::vector<std::string> sources = {"a"})
{
    // Capturing by reference is sound because optionsFor calls the lambda before it returns and
    // does not keep it. chosen stands for --backup having been given: a suffix alone turns simple
    // backups on and leaves it false.
    return optionsFor(std::move(sources), [&](CliOptions &o) {
        o.inPlace = true, o.backup = backup, o.backupChosen = chosen, o.backupSuffix = suffix;
    });
}

using platform::BackupControl;

// The control word is read only after "=": in "-i --backup numbered a", "numbered" becomes a
// source and the control stays Simple. Mind the words: "never" means Simple, while "off" and
// "none" mean None. A suffix brings Simple only where no control was given; next to
// "--backup=numbered" it changes the suffix alone, and next to "--backup=none" it is still stored
// though backups are off. The last row has no backup option, hence its expected value comes from
// optionsFor and keeps the default backup fields.
const Case kBackups[] = {
    {"BackupAloneIsSimple", {"--in-place", "--backup", "a"}, inPlaceWithBackup(BackupControl::Simple, true)},
    {"BackupTakesNoNextArgument",
     {"-i", "--backup", "numbered", "a"},
     inPlaceWithBackup(BackupControl::Simple, true, ".bak", {"numbered", "a"})},
    {"Numbered", {"-i", "--backup=numbered", "a"}, inPlaceWithBackup(BackupControl::Numbered, true)},
    {"NumberedShortWord", {"-i", "--backup=t", "a"}, inPlaceWithBackup(BackupControl::Numbered, true)},
    {"ExistingShortWord", {"-i", "--backup=nil", "a"}, inPlaceWithBackup(BackupControl::Existing, true)},
    {"NeverIsSimple", {"-i", "--backup=never", "a"}, inPlaceWithBackup(BackupControl::Simple, true)},
    {"Off", {"-i", "--backup=off", "a"}, inPlaceWithBackup(BackupControl::None, true)},
    {"SuffixImpliesSimpleBackup", {"-i", "-S", ".orig", "a"}, inPlaceWithBackup(BackupControl::Simple, false, ".orig")},
    {"SuffixKeepsTheChosenControl",
     {"-i", "--backup=numbered", "--suffix=.orig", "a"},
     inPlaceWithBackup(BackupControl::Numbered, true, ".orig")},
    {"NoneAfterSuffixTurnsBackupsOff",
     {"-i", "-S.orig", "--backup=none", "a"},
     inPlaceWithBackup(BackupControl::None, true, ".orig")},
    {"InPlaceDroppingTheBytesAfterACtrlZ",
     {"-i", "--drop-after-ctrl-z", "a"},
     optionsFor({"a"}, [](auto &o) { o.inPlace = true, o.dropAfterCtrlZ = true; })},
};

// A preview writes nothing; --color is a preview's, "--color" alone auto, as grep reads it.
const Case kPreviews[] = {
    {"Preview", {"--preview", "a", "b"}, optionsFor({"a", "b"}, [](auto &o) { o.preview = true; })},
    {"PreviewOfAWalk",
     {"--preview", "-r", "--filter=*.s", "tree"},
     optionsFor({"tree"}, [](auto &o) { o.preview = true, o.recursive = true, o.filter = "*.s"; })},
    {"PreviewOfStandardInput", {"--preview", "-"}, optionsFor({"-"}, [](auto &o) { o.preview = true; })},
    {"PreviewOfStandardInputAmongSources",
     {"--preview", "a", "-", "c"},
     optionsFor({"a", "-", "c"}, [](auto &o) { o.preview = true; })},
    {"PreviewCounts",
     {"--preview", "--stats=json", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.stats = StatsFormat::Json; })},
    {"ColorAlone",
     {"--preview", "--color", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Auto; })},
    {"ColorAlways",
     {"--preview", "--color=always", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Always; })},
    {"ColorAuto",
     {"--color=auto", "--preview", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Auto; })},
    {"ColorNever",
     {"--preview", "--color=never", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Never; })},
    {"ColorAlonePassesTheNextArgumentOver",
     {"--preview", "--color", "never"},
     optionsFor({"never"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Auto; })},
};

// Long options as getopt_long reads them: any prefix that names one option;
// --colour is grep's spelling of --color.
const Case kAbbreviations[] = {
    {"PrefixOfAFlag", {"--rec", "tree"}, optionsFor({"tree"}, [](auto &o) { o.recursive = true; })},
    {"PrefixWithItsValueAfterEquals",
     {"--keyw=k.txt", "a"},
     optionsFor({"a"}, [](auto &o) { o.keywordsFile = "k.txt"; })},
    {"PrefixWithItsValueInTheNextArgument",
     {"--files", "list"},
     optionsFor({}, [](auto &o) { o.filesFrom = "list"; })},
    {"PrefixOfAValueAfterEqualsOnly",
     {"--st", "a"},
     optionsFor({"a"}, [](auto &o) { o.stats = StatsFormat::Text; })},
    {"Colour",
     {"--preview", "--colour=never", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Never; })},
    {"ColourAlone",
     {"--preview", "--colour", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Auto; })},
    {"PrefixOfBothSpellingsOfColor",
     {"--preview", "--col=always", "a"},
     optionsFor({"a"}, [](auto &o) { o.preview = true, o.color = ColorChoice::Always; })},
};

// Adds nothing to its base; it exists so that one test body can serve all the tables of valid
// arguments instantiated below.
class ValidArguments : public testing::TestWithParam<Case>
{
};

TEST_P(ValidArguments, GiveTheirOptions)
{
    // On a mismatch gtest prints both values through PrintTo above. An exception from the parser
    // fails the row as well, so these rows also check that nothing is refused.
    EXPECT_EQ(parseArguments(GetParam().arguments), GetParam().expected);
}

// The first argument is a prefix of the test's full name and must differ between the
// instantiations of one suite; it also keeps rows of the same name in different tables apart.
// Among the operands, a lone "-" counts as a source and not as an option, and after "--" even
// "-x.lst" does.
INSTANTIATE_TEST_SUITE_P(Operands, ValidArguments, testing::ValuesIn(kOperands), test::caseName);
INSTANTIATE_TEST_SUITE_P(Cases, ValidArguments, testing::ValuesIn(kValid), test::caseName);
INSTANTIATE_TEST_SUITE_P(Backups, ValidArguments, testing::ValuesIn(kBackups), test::caseName);
// Parsing only records the list's name, so "ListAlone" must pass with no source at all. "-" can be
// a source here because the list comes from a file; with "--files-from=-" both would want standard
// input, and kWrong expects a refusal.
INSTANTIATE_TEST_SUITE_P(Listed, ValidArguments, testing::ValuesIn(kListed), test::caseName);
// Under --preview, "-" may stand among several sources, which kWrongOperands refuses without it.
// Like --backup, --color leaves the next argument alone: "--color never" yields the source "never"
// and the choice Auto.
INSTANTIATE_TEST_SUITE_P(Previews, ValidArguments, testing::ValuesIn(kPreviews), test::caseName);
// "--files" is long enough to leave --filter out. "--st" stands for --stats, whose value comes
// only after "=", so "a" remains a source. "--col" fits both --color and --colour, yet is not
// ambiguous, since the two spell one option.
INSTANTIATE_TEST_SUITE_P(Abbreviations, ValidArguments, testing::ValuesIn(kAbbreviations), test::caseName);

struct ErrorCase
{
    const char *name;
    std::vector<std::string> arguments;
    // The text expected in the UsageError. It is what the user reads, so rewording a message in
    // the parser means changing its rows here.
    std::string message;
};

// A message names the smallest part at fault: "-rx" is blamed on "-x" alone,
// "--preserve=timestamps,mode" on "mode". A short option lacking its value is named as typed,
// "-j", whereas a bad value is reported under the long name, "--jobs". Numbers must be whole and
// within 1 to 1024, so "4x" is not read as 4 and "0" is refused. Keeping times needs dates at both
// ends, hence the two rows refusing it for standard output and for standard input.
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
    {"FilterWithoutRecursion", {"--filter=*.s", "a"}, "--filter ne va qu'avec --recursive"},
    {"HiddenWithoutRecursion", {"--hidden", "a"}, "--hidden ne va qu'avec --recursive"},
    {"QuietStats", {"-q", "--stats", "a"}, "--quiet et --stats ne vont pas ensemble"},
    {"NullWithoutAList", {"-0", "a"}, "--null ne va qu'avec --files-from"},
    {"StandardInputAsListAndSource",
     {"--files-from=-", "-"},
     "l'entrée standard ne peut être à la fois la liste de --files-from et une source"},
    {"PreserveOtherAttributes",
     {"--preserve=timestamps,mode", "a"},
     "--preserve ne garde que timestamps, pas « mode »"},
    {"PreserveNothing", {"--preserve=", "a"}, "--preserve ne garde que timestamps, pas «  »"},
    {"KeepTimesOnStandardOutput",
     {"--keep-times", "--output=-", "a"},
     "--keep-times ne va pas avec la sortie standard, qui n'a pas de dates"},
    {"KeepTimesOfStandardInput",
     {"--keep-times", "-"},
     "--keep-times ne va pas avec l'entrée standard, qui n'a pas de dates"},
};

// Operands that --output and "-" cannot take.
const ErrorCase kWrongOperands[] = {
    {"OutputWithTwoSources",
     {"--output=o.lst", "a", "b"},
     "--output nomme la destination d'une seule source, pas de 2"},
    {"OutputWithAWalk", {"-r", "--output=o.lst", "tree"}, "--output ne va pas avec -r, -o ou --in-place"},
    {"OutputWithAnOutputFolder", {"-o", "d", "--output=o.lst", "a"}, "--output ne va pas avec -r, -o ou --in-place"},
    {"OutputInPlace", {"-i", "--output=o.lst", "a"}, "--output ne va pas avec -r, -o ou --in-place"},
    {"EmptyOutput", {"--output=", "a"}, "--output attend un fichier"},
    {"OutputWithoutItsFile", {"a", "--output"}, "l'option --output attend un fichier"},
    {"StandardInputIntoAFileAsOnce",
     {"-", "out.lst"},
     "« - » ne va qu'avec une source seule : pour écrire l'entrée standard dans « out.lst », utilisez "
     "--output=out.lst"},
    {"StandardStreamsAsOnce",
     {"-", "-"},
     "« - » ne va qu'avec une source seule : pour écrire l'entrée standard dans « - », utilisez --output=-"},
    {"StandardInputSecond", {"a", "-"}, "« - » ne va qu'avec une source seule"},
    {"StandardInputAmongSources", {"a", "-", "c"}, "« - » ne va qu'avec une source seule"},
    {"StandardInputInABatch", {"-o", "d", "-"}, "« - » ne va pas avec -r, -o ou --in-place"},
};

// An unknown control such as ".orig" is answered with the same word put after --suffix=, and an
// empty control gets the same message with nothing after it. The suffix itself must be non-empty
// and free of "/": "/old" added to "a" would make "a/old", a file in another folder. Without
// --in-place either option is refused with one shared message.
const ErrorCase kWrongBackups[] = {
    {"BackupWithoutInPlace", {"--backup", "a"}, "--backup et --suffix ne vont qu'avec --in-place"},
    {"SuffixWithoutInPlace", {"-S", ".orig", "a"}, "--backup et --suffix ne vont qu'avec --in-place"},
    {"SuffixAsTheOldBackupValue",
     {"-i", "--backup=.orig", "a"},
     "--backup=.orig : le contrôle des sauvegardes est none, simple, numbered ou existing ; un suffixe se donne par "
     "--suffix=.orig"},
    {"EmptyBackupControl",
     {"-i", "--backup=", "a"},
     "--backup= : le contrôle des sauvegardes est none, simple, numbered ou existing ; un suffixe se donne par "
     "--suffix="},
    {"EmptySuffix", {"-i", "--suffix=", "a"}, "--suffix attend un suffixe sans « / », pas «  »"},
    {"SuffixWithAFolder", {"-i", "-S", "/old", "a"}, "--suffix attend un suffixe sans « / », pas « /old »"},
    {"SuffixWithoutItsValue", {"-i", "a", "-S"}, "l'option -S attend un suffixe"},
};

// The options of writing name their clash with a preview, before any other.
const ErrorCase kWrongPreviews[] = {
    {"PreviewIntoAFile",
     {"--preview", "--output=o", "a"},
     "--output ne va pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewIntoAFolder",
     {"--preview", "-o", "d", "a"},
     "--output-dir ne va pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewInPlace", {"-i", "--preview", "a"}, "--in-place ne va pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewWithABackup",
     {"--preview", "--backup=none", "a"},
     "--backup et --suffix ne vont pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewWithASuffix",
     {"--preview", "-S", ".o", "a"},
     "--backup et --suffix ne vont pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewKeepingTimes",
     {"--preview", "--preserve=timestamps", "a"},
     "--keep-times et --preserve ne vont pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewDroppingTheBytesAfterACtrlZ",
     {"--preview", "--drop-after-ctrl-z", "a"},
     "--drop-after-ctrl-z ne va pas avec --preview, qui n'écrit aucun fichier"},
    {"PreviewDryRun", {"-n", "--preview", "a"}, "--dry-run ne va pas avec --preview"},
    {"PreviewWithJobs",
     {"--preview", "-j2", "a"},
     "--jobs ne va pas avec --preview, qui lit les fichiers l'un après l'autre"},
    {"PreviewQuiet", {"--preview", "-q", "a"}, "--quiet ne va pas avec --preview"},
    {"ColorWithoutPreview", {"--color=never", "a"}, "--color ne va qu'avec --preview"},
    {"UnknownColor", {"--preview", "--color=yes", "a"}, "l'option --color prend auto, always ou never, pas « yes »"},
    {"PreviewWithoutSource", {"--preview"}, "précisez un fichier source"},
    {"PreviewOfStandardInputTwice", {"--preview", "-", "a", "-"}, "« - » ne se lit qu'une fois"},
};

// A prefix of several options names them; the messages name the option in full.
const ErrorCase kWrongAbbreviations[] = {
    {"PrefixOfTwoOptions", {"--pre", "a"}, "option ambiguë « --pre » : --preserve, --preview"},
    {"PrefixOfTwoOptionsWithAValue", {"--out=o.lst", "a"}, "option ambiguë « --out » : --output, --output-dir"},
    {"PrefixOfAFlagWithAValue", {"--rec=yes", "tree"}, "l'option --recursive ne prend pas de valeur"},
    {"PrefixWithoutItsValue", {"a", "--keyw"}, "l'option --keywords attend un nom de fichier"},
    {"NoNameBeforeEquals", {"--=a", "a"}, "option inconnue « -- »"},
    {"UnknownColour", {"--preview", "--colour=yes", "a"}, "l'option --color prend auto, always ou never, pas « yes »"},
};

// Kept apart from ValidArguments because its parameter type differs: a row here carries a message
// in place of options.
class WrongArguments : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(WrongArguments, RaiseAUsageError)
{
    EXPECT_THROW_MSG(parseArguments(GetParam().arguments), UsageError, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongArguments, testing::ValuesIn(kWrong), test::caseName);
// A second operand is not a destination, so "- out.lst" is refused with advice built from that
// operand, "--output=out.lst"; where "-" comes second after a file, or among three operands, the
// message stops short of advice. An empty value, "--output=", and a missing one, "--output" as the
// last argument, are distinct errors with distinct texts.
INSTANTIATE_TEST_SUITE_P(Operands, WrongArguments, testing::ValuesIn(kWrongOperands), test::caseName);
INSTANTIATE_TEST_SUITE_P(Backups, WrongArguments, testing::ValuesIn(kWrongBackups), test::caseName);
// "--preview --backup=none a" breaks two rules, as --in-place is absent too, and must report the
// clash with the preview. It also shows that giving the option is what counts, even when it asks
// for no backup. "-" is allowed once among a preview's sources, so only the second one in "- a -"
// is at fault.
INSTANTIATE_TEST_SUITE_P(Previews, WrongArguments, testing::ValuesIn(kWrongPreviews), test::caseName);
// "--out" fits --output and --output-dir and is ambiguous, while "--output" written in full is
// accepted in kOperands: an exact name wins over a longer one it begins. "--=a" leaves an empty
// name, which begins every option, and must be reported as unknown instead of ambiguous.
INSTANTIATE_TEST_SUITE_P(Abbreviations, WrongArguments, testing::ValuesIn(kWrongAbbreviations), test::caseName);

struct ListCase
{
    const char *name;
    std::vector<std::string> arguments;
    // The content of the list itself, handed straight to addListedSources; the "l" in the
    // arguments is only a name.
    std::string list;
    // The sources expected after the merge, operands first. In kWrongLists it holds a single item
    // instead, the expected error message.
    std::vector<std::string> sources;
};

// Names as find -print and find -print0 write them: every byte but the
// separator belongs to a name.
const ListCase kLists[] = {
    {"OneNameALine", {"--files-from=l"}, "a.lst\nb c.lst\n", {"a.lst", "b c.lst"}},
    {"LastLineWithoutItsEnd", {"--files-from=l"}, "a.lst\nb.lst", {"a.lst", "b.lst"}},
    {"EmptyLinesPassedOver", {"--files-from=l"}, "\n\na.lst\n\n", {"a.lst"}},
    {"CarriageReturnKept", {"--files-from=l"}, "a.lst\r\n", {"a.lst\r"}},
    {"AfterTheOperands", {"z.lst", "--files-from=l"}, "a.lst\n", {"z.lst", "a.lst"}},
    {"NulSeparated", {"--files-from=l", "-0"}, "a\nb.lst\0c.lst\0\0"s, {"a\nb.lst", "c.lst"}},
    {"LastNameWithoutItsNul", {"--files-from=l", "-0"}, "a.lst\0b.lst"s, {"a.lst", "b.lst"}},
    {"EmptyListWithoutOperands", {"--files-from=l"}, "", {}},
};

class ListedSources : public testing::TestWithParam<ListCase>
{
};

TEST_P(ListedSources, FollowTheOperands)
{
    CliOptions options = parseArguments(GetParam().arguments);
    // Must follow the parsing, which fills the options this call extends: the operands already in
    // sources, and nullSeparated, which sets whether a newline or a NUL ends a name.
    addListedSources(options, GetParam().list);
    EXPECT_EQ(options.sources, GetParam().sources);
}

// The s suffix matters for lists with NULs: it keeps the literal's full length, where a plain
// literal would end at the first NUL. "a\nb.lst\0c.lst\0\0"s thus yields two names, the first with
// its newline inside, and the empty name before the last NUL is passed over. When adding a row,
// keep digits 0 to 7 from directly following \0, as they would be read as part of the escape. An
// empty list without operands gives no sources and no error.
INSTANTIATE_TEST_SUITE_P(Cases, ListedSources, testing::ValuesIn(kLists), test::caseName);

// The names listed meet the rules of operands.
const ListCase kWrongLists[] = {
    {"StandardInputListed",
     {"--files-from=l"},
     "a.lst\n-\n",
     {"« - » dans la liste de --files-from : un fichier de ce nom s'écrit ./-"}},
    {"TwoSourcesForOneOutput",
     {"--output=o.lst", "--files-from=l"},
     "a.lst\nb.lst\n",
     {"--output nomme la destination d'une seule source, pas de 2"}},
    {"StandardInputOperandWithListedNames",
     {"-", "--files-from=l"},
     "a.lst\n",
     {"« - » ne va qu'avec une source seule"}},
};

class WrongListedSources : public testing::TestWithParam<ListCase>
{
};

TEST_P(WrongListedSources, RaiseAUsageError)
{
    // Parsing stays outside the assertion on purpose: these arguments are valid by themselves, and
    // an error raised already here fails the test instead of satisfying it.
    CliOptions options = parseArguments(GetParam().arguments);
    // front() needs every row of kWrongLists to carry its message.
    EXPECT_THROW_MSG(addListedSources(options, GetParam().list), UsageError, GetParam().sources.front());
}

// The rules on the number of sources apply again once the list is merged. "--output=o.lst" parses
// with no source yet, then two listed names make it fail with the count 2; "-" is the only source
// until "a.lst" joins it. A listed "-" is refused whatever else is there, and the message gives
// "./-" as the way to name such a file.
INSTANTIATE_TEST_SUITE_P(Cases, WrongListedSources, testing::ValuesIn(kWrongLists), test::caseName);

} // namespace
} // namespace kova::cli
