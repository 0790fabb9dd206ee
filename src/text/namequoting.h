#pragma once
// How messages show a file name: « name ». A name holding a control byte (a
// newline, a CR from a CR LF list, an escape) would break the message's line
// or hide part of it: such a name is shown as a shell reads it, in the
// shell-escape style of GNU ls and cp ('a'$'\n''b.lst'), still between « ».

#include <string>
#include <string_view>

namespace kova {

std::string quotedName(std::string_view name);

// name in the shell-escape style when it holds a control byte (0 to 31 and
// 127); otherwise name unchanged.
std::string shellEscapedIfNeeded(std::string_view name);

} // namespace kova
