#pragma once
// The process's environment, read through a lookup the caller may replace, so
// the rules that depend on it are tested without changing the process's own.
// The user's folders follow the XDG base directory rules; without a usable
// $HOME the account's home folder from the password database stands in.

#include <functional>
#include <optional>
#include <string>

namespace kova::platform {

// The value of a variable; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

EnvironmentLookup processEnvironment();

// The home folder of an account; none when it has none.
using AccountHomeLookup = std::function<std::optional<std::string>()>;

// The running user's home folder in the password database.
std::optional<std::string> processAccountHome();

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is to be
// ignored), else <home>/.config, the home being $HOME when it is absolute,
// else the account's; empty when none of them gives a folder.
std::string userConfigHome(const EnvironmentLookup &environment,
                           const AccountHomeLookup &accountHome = processAccountHome);

} // namespace kova::platform
