/*
 * Asks the system about the running process and adjusts its descriptors. descriptorsLeft takes the
 * soft limit and subtracts what openDescriptors finds, which comes from the /proc listing or,
 * without one, from probing the numbers one by one. Calling raiseDescriptorLimit first lets a
 * later descriptorsLeft count against the higher limit.
 */
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kova::platform {

std::vector<std::string> parametersOf(int argc, char **argv)
{
    // With argc 3 the range runs from argv + 1 to argv + 3, two strings; with argc 0 it is empty,
    // where starting at argv + 1 would begin past its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string executablePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

void reserveClosedStandardDescriptors()
{
    // Goes upwards because open returns the lowest free number: once 0 is taken, opening for 1
    // lands on 1. If an earlier open failed, a later one can land on the lower number and is
    // closed again.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int placeholder = ::open("/dev/null", (descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (placeholder >= 0 && placeholder != descriptor)
            ::close(placeholder);
    }
}

namespace {

// Where the process's descriptors are listed; none where /proc is not mounted.
std::optional<std::size_t> listedDescriptors()
{
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return std::nullopt;
    std::size_t count = 0;
    // With 0, 1 and 2 open, the listing shows them and its own descriptor besides the dot entries:
    // 4 are counted and 3 returned.
    while (const dirent *entry = ::readdir(folder))
        count += entry->d_name[0] != '.';
    ::closedir(folder);
    // The listing's own descriptor was in it.
    return count > 0 ? count - 1 : 0;
}

// Beyond this, a limit is so large that descriptors not looked at hardly count.
constexpr rlim_t kMostDescriptorsTried = 65536;

std::size_t openDescriptors(rlim_t limit)
{
    if (const std::optional<std::size_t> listed = listedDescriptors())
        return *listed;
    std::size_t count = 0;
    for (rlim_t descriptor = 0; descriptor < std::min(limit, kMostDescriptorsTried); ++descriptor)
        count += ::fcntl(static_cast<int>(descriptor), F_GETFD) != -1;
    return count;
}

} // namespace

void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::size_t descriptorsLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= std::numeric_limits<std::size_t>::max())
        return std::numeric_limits<std::size_t>::max();
    const std::size_t open = openDescriptors(limit.rlim_cur);
    // More descriptors can be open than a limit lowered later allows; the unsigned subtraction
    // would then wrap, hence 0. A limit of 1024 with 3 open leaves 1021.
    return open < limit.rlim_cur ? static_cast<std::size_t>(limit.rlim_cur) - open : 0;
}

bool meansNoDescriptorLeft(int errorNumber)
{
    return errorNumber == EMFILE || errorNumber == ENFILE;
}

} // namespace kova::platform
