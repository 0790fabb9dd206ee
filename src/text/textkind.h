#pragma once
// Whether bytes look like the 8-bit text the filter is for. A text that
// starts with a UTF-16 or UTF-32 byte order mark is wide text: filtering it
// byte by byte would mangle it. A NUL byte means binary data, except in the
// padding that DOS-era files carry after their last line up to a sector's
// end (NUL, CR, LF, Ctrl-Z or blanks, to the end of the file): such files are
// text.

#include <cstddef>
#include <string_view>

namespace kova {

enum class TextKind { EightBit, Utf16, Utf32, Binary };

// How many bytes from the start the guess looks at.
inline constexpr std::size_t kTextKindSample = std::size_t{64} << 10;

// head: the first bytes of a file (up to kTextKindSample). A NUL followed by
// nothing but padding bytes to the end of head counts as padding: in a longer
// file the padding goes on past the sample.
TextKind textKindOf(std::string_view head);

} // namespace kova
