#pragma once
// The command line of kovafilter-cli, as Unix programs read theirs: short
// options bundled ("-rq", "-j4", "-o DIR"), long ones with their value after
// "=" or as the next argument ("--keywords=FILE", "--keywords FILE"), "--"
// ending the options, "-" standing for standard input or output. One or two
// files without a batch option (-r, -o, --in-place) are SOURCE [DESTINATION],
// as ever; otherwise every file is a source. Wrong usage raises UsageError.

#include "text/exceptions.h"

#include <optional>
#include <string>
#include <vector>

namespace kova::cli {

inline constexpr const char *kStandardStream = "-";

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
    // Empty: derived from the source. Only with a single source.
    std::string destination;
    std::string keywordsFile;
    std::string iniFile;
    bool recursive = false;
    // The search filter of a walk; none: the settings' one.
    std::optional<std::string> filter;
    // Empty: each result beside its source.
    std::string outputFolder;
    bool inPlace = false;
    std::optional<std::string> backupSuffix;
    // 0: as many as the machine has cores.
    unsigned jobs = 0;
    StatsFormat stats = StatsFormat::None;
    bool quiet = false;

    bool operator==(const CliOptions &) const = default;
};

inline constexpr unsigned kMostJobs = 1024;
inline constexpr const char *kDefaultBackupSuffix = ".bak";

// -r, -o or --in-place: every file given is a source.
bool hasBatchOption(const CliOptions &options);

CliOptions parseArguments(const std::vector<std::string> &arguments);
std::string usageText();
std::string versionText();

} // namespace kova::cli
