#pragma once
// The command line of kovafilter-cli, as Unix programs read theirs: short
// options bundled ("-rq", "-j4", "-o DIR"), long ones with their value after
// "=" or as the next argument ("--keywords=FILE", "--keywords FILE") and
// shortened to any prefix that names one option only ("--rec"), "--"
// ending the options. Every operand is a source; "-" alone stands for
// standard input, filtered to standard output. --files-from names more
// sources, read from a list once the command line is parsed. One destination
// file is named by --output, for one source only. --preview shows the cuts
// and writes no file: the options of writing do not go with it. Wrong usage
// raises UsageError. One table describes every option, for the parser and
// for the shell completions made from it.

#include "platform/backups.h"
#include "text/exceptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::cli {

class UsageError : public Exception
{
    using Exception::Exception;
};

enum class StatsFormat { None, Text, Json };

// --color, as grep takes it: Auto colours a terminal only.
enum class ColorChoice { Auto, Always, Never };

enum class ValueUse {
    None,
    // "--opt=VALUE", "--opt VALUE", "-xVALUE" or "-x VALUE".
    Required,
    // "--opt" alone or "--opt=VALUE": the next argument is never its value.
    AfterEqualsOnly,
};

// What an option's value names, so that a shell completes it.
enum class ValueKind { None, File, Folder, Number, Words };

struct OptionSyntax
{
    const char *longName;
    // '\0': none.
    char shortName;
    ValueUse value;
    ValueKind kind;
    // What the value is, for the message when it is missing.
    const char *valueWords;
    // The words a Words value may be, separated by blanks; empty: any.
    const char *choices;
    // One line for the menus of shell completions.
    const char *description;
};

// Every option, in the order --help gives them.
std::vector<OptionSyntax> optionSyntaxes();

struct CliOptions
{
    bool help = false;
    bool version = false;
    std::vector<std::string> sources;
    // A list of more sources ("-": standard input), one a line or, with
    // nullSeparated, each ended by a NUL byte.
    std::string filesFrom;
    bool nullSeparated = false;
    // --output: the one source's destination ("-": standard output).
    std::optional<std::string> output;
    std::string keywordsFile;
    std::string iniFile;
    bool recursive = false;
    // The search filter of a walk; none: the settings' one.
    std::optional<std::string> filter;
    // A walk also takes hidden files and folders.
    bool hidden = false;
    // Empty: each result beside its source.
    std::string outputFolder;
    bool inPlace = false;
    platform::BackupControl backup = platform::BackupControl::None;
    std::string backupSuffix = ".bak";
    // --backup was given, so that -S keeps its choice.
    bool backupChosen = false;
    // A source replaced by its result loses the bytes after the Ctrl-Z that
    // ends its text, even when they are more than padding.
    bool dropAfterCtrlZ = false;
    // Prints the plan, writes nothing.
    bool dryRun = false;
    // 0: as many as the machine has cores.
    unsigned jobs = 0;
    // Results take their sources' access and modification times.
    bool keepTimes = false;
    StatsFormat stats = StatsFormat::None;
    bool quiet = false;
    // Shows the lines a run would cut, and the counts; writes no file.
    bool preview = false;
    // Given with --color: only a preview has colours.
    std::optional<ColorChoice> color;

    bool operator==(const CliOptions &) const = default;
};

inline constexpr unsigned kMostJobs = 1024;

// -r, -o or --in-place: results go elsewhere than --output says.
bool hasBatchOption(const CliOptions &options);

CliOptions parseArguments(const std::vector<std::string> &arguments);
// Adds the names of a --files-from list to the operands and checks them
// together, as parseArguments checks operands alone. Empty names are passed
// over; "-" is refused, a list being no place for standard input.
void addListedSources(CliOptions &options, std::string_view list);

} // namespace kova::cli
