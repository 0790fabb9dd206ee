#pragma once
// In-memory ends for the line source and sink, so the filter's buffer
// boundaries can be tested with any block size.

#include "filter/linesink.h"
#include "filter/linesource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kova::test {

inline const std::string kMemoryInputName = "mémoire.lst";

// Hands out text at most chunk bytes a call, as a pipe may.
inline BlockReader memoryReader(std::string text, std::size_t chunk)
{
    return {[text = std::move(text), chunk, offset = std::size_t{0}](char *buffer, std::size_t capacity) mutable {
                const std::size_t count = std::min({capacity, chunk, text.size() - offset});
                std::memcpy(buffer, text.data() + offset, count);
                offset += count;
                return count;
            },
            kMemoryInputName};
}

// Appends every block written to written.
inline BlockWriter memoryWriter(std::string &written)
{
    return [&written](const char *data, std::size_t size) { written.append(data, size); };
}

} // namespace kova::test
