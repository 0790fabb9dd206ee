#pragma once
// Well-formed UTF-8 as Unicode defines it (its table 3-7): no overlong form,
// no surrogate, nothing above U+10FFFF. The one rule of the program for
// telling UTF-8 text from other bytes, wherever a text must be shown or
// written as Unicode (the window's texts, JSON).

#include <cstddef>
#include <string_view>

namespace kova {

// The length of the well-formed sequence that starts bytes; 0 when its first
// byte starts none (or bytes is empty).
std::size_t utf8SequenceLength(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

} // namespace kova
