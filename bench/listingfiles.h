#pragma once
// Generated input files for the benchmarks, kept between runs: a file of
// the asked size is made once and used again.

#include "listingtext.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace kova::bench {

inline constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// Writes exactly bytes made by nextChunk, unless a file of that size is
// there from an earlier run.
template <typename NextChunk>
std::filesystem::path generated(const std::filesystem::path &path, std::size_t bytes, NextChunk nextChunk)
{
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == bytes)
        return path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < bytes;) {
        const std::string chunk = nextChunk();
        const std::size_t count = std::min(chunk.size(), bytes - written);
        out.write(chunk.data(), static_cast<std::streamsize>(count));
        written += count;
    }
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

// Listing lines (see listingLine), each ended by lineEnd.
inline std::filesystem::path listing(const std::filesystem::path &path, std::size_t bytes, const std::string &lineEnd)
{
    std::minstd_rand random(2024);
    unsigned address = 0;
    return generated(path, bytes, [&] {
        std::string chunk;
        while (chunk.size() < kMebibyte)
            chunk += listingLine(random, address++) + lineEnd;
        return chunk;
    });
}

} // namespace kova::bench
