/*
 * Reads environment variables and the password database, and derives the user's configuration
 * folder from them. userConfigHome goes through the two lookups it is given, and consults the
 * account only when HOME is not an absolute path.
 */
#include "platform/environment.h"

#include "text/paths.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace kova::platform {
namespace {

std::string valueOf(const EnvironmentLookup &environment, const std::string &name)
{
    return environment(name).value_or(std::string());
}

} // namespace

EnvironmentLookup processEnvironment()
{
    return [](const std::string &name) -> std::optional<std::string> {
        const char *value = std::getenv(name.c_str());
        // Unset and set-but-empty stay distinct here; valueOf makes them the same.
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::string> processAccountHome()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr)
        return std::nullopt;
    // Copied, as pw_dir points into buffer, which ends with this call.
    return std::string(found->pw_dir);
}

std::string userConfigHome(const EnvironmentLookup &environment, const AccountHomeLookup &accountHome)
{
    const std::string configHome = valueOf(environment, "XDG_CONFIG_HOME");
    if (configHome.starts_with('/'))
        return configHome;
    std::string home = valueOf(environment, "HOME");
    if (!home.starts_with('/'))
        home = accountHome().value_or(std::string());
    if (!home.starts_with('/'))
        return std::string();
    return pathInFolder(home, ".config");
}

} // namespace kova::platform
