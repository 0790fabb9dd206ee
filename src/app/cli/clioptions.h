#pragma once
// The command line of kovafilter-cli: SOURCE [DESTINATION], "-" standing for
// standard input or output, with --keywords FILE or --ini FILE choosing the
// keyword list, and --help. Wrong usage raises UsageError.

#include "text/exceptions.h"

#include <string>
#include <vector>

namespace kova::cli {

inline constexpr const char *kStandardStream = "-";

class UsageError : public Exception
{
    using Exception::Exception;
};

struct CliOptions
{
    bool help = false;
    std::string source;
    // Empty: derived from the source.
    std::string destination;
    std::string keywordsFile;
    std::string iniFile;
};

CliOptions parseArguments(const std::vector<std::string> &arguments);
std::string usageText();

} // namespace kova::cli
