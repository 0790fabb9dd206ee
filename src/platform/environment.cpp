#include "platform/environment.h"

#include "text/paths.h"

#include <cstdlib>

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
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

std::string userConfigHome(const EnvironmentLookup &environment)
{
    const std::string configHome = valueOf(environment, "XDG_CONFIG_HOME");
    if (configHome.starts_with('/'))
        return configHome;
    const std::string home = valueOf(environment, "HOME");
    if (!home.starts_with('/'))
        return std::string();
    return pathInFolder(home, ".config");
}

} // namespace kova::platform
