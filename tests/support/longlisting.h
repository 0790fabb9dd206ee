#pragma once
// A regular listing so long that a pass over it lasts until the test ends it,
// at no cost of disk: its lines are holes of NUL bytes, each ended by a
// keyword line, so a filtered copy holds the keyword lines alone.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace kova::test {

class LongListing
{
public:
    static constexpr std::uint64_t kLineSpacing = std::uint64_t{32} << 20;
    static constexpr std::uint64_t kSize = std::uint64_t{256} << 30;
    static constexpr const char *kLineEnd = "\\ROUT: go\r\n";

    explicit LongListing(std::string path)
        : m_path(std::move(path))
    {
        const int descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0 || ::ftruncate(descriptor, static_cast<off_t>(kSize)) != 0)
            throw std::runtime_error("cannot make " + m_path);
        const std::string end = kLineEnd;
        for (std::uint64_t at = kLineSpacing; at < kSize; at += kLineSpacing)
            if (::pwrite(descriptor, end.data(), end.size(), static_cast<off_t>(at - end.size())) < 0)
                throw std::runtime_error("cannot write " + m_path);
        ::close(descriptor);
    }

    // Cuts the listing to two lines: a pass still reading it soon meets its end.
    void endSoon() const
    {
        if (::truncate(m_path.c_str(), static_cast<off_t>(2 * kLineSpacing)) != 0)
            throw std::runtime_error("cannot truncate " + m_path);
    }

private:
    std::string m_path;
};

} // namespace kova::test
