#pragma once
// The process's environment, read through a lookup the caller may replace, so
// the rules that depend on it are tested without changing the process's own.
// The user's folders follow the XDG base directory rules.

#include <functional>
#include <optional>
#include <string>

namespace kova::platform {

// The value of a variable; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

EnvironmentLookup processEnvironment();

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is to be
// ignored), else $HOME/.config; empty when neither gives a folder.
std::string userConfigHome(const EnvironmentLookup &environment);

} // namespace kova::platform
