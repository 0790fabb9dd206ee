#pragma once
// The names of listings: which files a search offers by default, and the
// extension a filtered listing's derived name ends with (see NamingRule).

namespace kova {

inline constexpr const char *kDefaultExtension = ".lst";
// The files offered as sources: listings and texts.
inline constexpr const char *kSourceFilePattern = "*.LST;*.TXT;*.ASM";

} // namespace kova
