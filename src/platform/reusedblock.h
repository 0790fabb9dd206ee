#pragma once
// Memory blocks that each thread keeps for its next file. A worker filtering
// file after file writes into pages it touched before, instead of pages the
// kernel must map and zero again for every file (a freed block of a megabyte
// goes back to the system). A block larger than kLargestKept, a long line's,
// goes back to the system all the same, so that no thread holds it for good.

#include <cstddef>
#include <utility>

namespace kova::platform {

class ReusedBlock
{
public:
    static constexpr std::size_t kLargestKept = std::size_t{4} << 20;

    // At least size bytes, not zeroed: a block this thread kept when one is
    // large enough (std::bad_alloc when memory runs out).
    explicit ReusedBlock(std::size_t size);
    // Kept by the destroying thread for its next block.
    ~ReusedBlock();
    ReusedBlock(ReusedBlock &&other) noexcept
        : m_bytes(std::exchange(other.m_bytes, nullptr))
        , m_size(std::exchange(other.m_size, 0))
    {
    }
    ReusedBlock &operator=(ReusedBlock &&other) noexcept
    {
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_size, other.m_size);
        return *this;
    }

    char *data() const { return m_bytes; }
    std::size_t size() const { return m_size; }
    // To at least size bytes, its bytes kept; a large block moves its pages
    // rather than copying them (realloc of a mapped block is mremap).
    void grow(std::size_t size);

private:
    char *m_bytes;
    std::size_t m_size;
};

} // namespace kova::platform
