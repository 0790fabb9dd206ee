#pragma once
// The keyword list's 26 built-in documentation markers, used until the user
// stores a list of their own.

#include "text/textlist.h"

namespace kova {

const TextList &defaultKeywords();

} // namespace kova
