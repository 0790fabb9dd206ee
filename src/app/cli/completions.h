#pragma once
// The shell completions of kovafilter-cli for bash, zsh and fish, written
// from the option table so that they offer what the parser takes: after an
// option that takes the next argument, a value of its kind; after "--"
// files only; an option whose value comes only after "=" (--stats=json)
// leaves the next argument a file.

#include "app/cli/clioptions.h"

#include <string>
#include <vector>

namespace kova::cli {

std::string bashCompletion(const std::vector<OptionSyntax> &options);
std::string zshCompletion(const std::vector<OptionSyntax> &options);
std::string fishCompletion(const std::vector<OptionSyntax> &options);

} // namespace kova::cli
