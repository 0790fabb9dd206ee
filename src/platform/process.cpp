#include "platform/process.h"

#include <filesystem>
#include <system_error>

namespace kova::platform {

std::vector<std::string> parametersOf(int argc, char **argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string executablePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace kova::platform
