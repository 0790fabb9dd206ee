#pragma once
// The command line of kovafilter-cli, as Unix programs read theirs: short
// options bundled ("-rq", "-j4", "-o DIR"), long ones with their value after
// "=" or as the next argument ("--keywords=FILE", "--keywords FILE"), "--"
// ending the options. Every operand is a source; "-" alone stands for
// standard input, filtered to standard output. One destination file is named
// by --output, for one source only. Wrong usage raises UsageError.

#include "platform/backups.h"
#include "text/exceptions.h"

#include <optional>
#include <string>
#include <vector>

namespace kova::cli {

class UsageError : public Exception
{
    using Exception::Exception;
};

enum class StatsFormat { None, Text, Json };

struct CliOptions
{
    bool help = false;
    bool version = false;
    std::vector<std::string> sources;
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
    // Prints the plan, writes nothing.
    bool dryRun = false;
    // 0: as many as the machine has cores.
    unsigned jobs = 0;
    StatsFormat stats = StatsFormat::None;
    bool quiet = false;

    bool operator==(const CliOptions &) const = default;
};

inline constexpr unsigned kMostJobs = 1024;

// -r, -o or --in-place: results go elsewhere than --output says.
bool hasBatchOption(const CliOptions &options);

CliOptions parseArguments(const std::vector<std::string> &arguments);
std::string usageText();
std::string versionText();

} // namespace kova::cli
