#pragma once
// Memory blocks that each thread keeps for its next file. A worker filtering
// file after file writes into pages it touched before, instead of pages the
// kernel must map and zero again for every file (a freed block of a megabyte
// goes back to the system). A block larger than kLargestKept, a long line's,
// goes back to the system all the same, so that no thread holds it for good.
// Blocks are not zeroed.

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
        , m_reserved(std::exchange(other.m_reserved, 0))
    {
    }
    ReusedBlock &operator=(ReusedBlock &&other) noexcept
    {
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_size, other.m_size);
        std::swap(m_reserved, other.m_reserved);
        return *this;
    }

    char *data() const { return m_bytes; }
    std::size_t size() const { return m_size; }
    // To at least size bytes, its bytes kept, for a block that never needs
    // more than most bytes. Past kLargestKept the block moves once into
    // address space reserved for most bytes, where it then grows in place,
    // touching only the pages it fills, in large pages where the system has
    // them: a long line is neither copied nor moved as it grows, and takes a
    // fault per 2 MiB instead of per 4 KiB.
    void grow(std::size_t size, std::size_t most);

private:
    void moveToReservedSpace(std::size_t most);

    char *m_bytes;
    std::size_t m_size;
    // The address space reserved for the block; 0 while it comes from malloc.
    std::size_t m_reserved = 0;
};

} // namespace kova::platform
