#pragma once
// Whether bytes look like the 8-bit text the filter is for. A text that
// starts with a UTF-16 or UTF-32 byte order mark is wide text: filtering it
// byte by byte would mangle it; one that starts with UTF-16's mark but is no
// UTF-16 text (an odd length, NUL or control characters, lone surrogates, LF
// bytes but no LF character) is neither, and is told apart so that it is not
// called UTF-16. A NUL byte
// means binary data, except in the padding that DOS-era files carry after
// their last line up to a sector's end (NUL, CR, LF, Ctrl-Z or blanks, to the
// end of the file): such files are text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kova {

enum class TextKind { EightBit, Utf16, Utf32, MarkWithoutWideText, Binary };

// How many bytes from the start the guess looks at.
inline constexpr std::size_t kTextKindSample = std::size_t{64} << 10;

// head: the first bytes of a file (up to kTextKindSample). A NUL followed by
// nothing but padding bytes to the end of head counts as padding: in a longer
// file the padding goes on past the sample.
TextKind textKindOf(std::string_view head);
// The same, the byte order mark looked for in head, NUL bytes in text: the
// part of head that is read as text.
TextKind textKindOf(std::string_view head, std::string_view text);

// The byte order mark head starts with, as hexadecimal bytes ("FF FE"); empty
// when there is none.
std::string byteOrderMarkText(std::string_view head);

// The bytes among bytes that are not padding (see above).
std::uint64_t notPaddingCount(std::string_view bytes);

} // namespace kova
