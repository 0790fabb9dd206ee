#include "platform/reusedblock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace kova::platform {

namespace {

// A worker's line source and the two blocks of its sink.
constexpr std::size_t kMostKept = 4;

struct KeptBlock
{
    char *bytes;
    std::size_t size;
};

// The blocks given back on this thread, freed when it ends.
class KeptBlocks
{
public:
    ~KeptBlocks()
    {
        for (const KeptBlock &block : m_blocks)
            std::free(block.bytes);
    }

    // One of at least size bytes; null when none is kept.
    KeptBlock take(std::size_t size)
    {
        const auto found =
            std::find_if(m_blocks.begin(), m_blocks.end(), [size](const KeptBlock &block) { return block.size >= size; });
        if (found == m_blocks.end())
            return {nullptr, 0};
        const KeptBlock block = *found;
        m_blocks.erase(found);
        return block;
    }

    void giveBack(KeptBlock block)
    {
        if (block.size > ReusedBlock::kLargestKept || m_blocks.size() >= kMostKept) {
            std::free(block.bytes);
            return;
        }
        m_blocks.push_back(block);
    }

private:
    std::vector<KeptBlock> m_blocks;
};

KeptBlocks &keptBlocks()
{
    thread_local KeptBlocks kept;
    return kept;
}

char *allocatedBytes(std::size_t size)
{
    auto *bytes = static_cast<char *>(std::malloc(std::max<std::size_t>(size, 1)));
    if (bytes == nullptr)
        throw std::bad_alloc();
    return bytes;
}

} // namespace

ReusedBlock::ReusedBlock(std::size_t size)
{
    const KeptBlock kept = keptBlocks().take(size);
    m_bytes = kept.bytes ? kept.bytes : allocatedBytes(size);
    m_size = kept.bytes ? kept.size : size;
}

ReusedBlock::~ReusedBlock()
{
    if (m_reserved > 0)
        ::munmap(m_bytes, m_reserved);
    else if (m_bytes)
        keptBlocks().giveBack({m_bytes, m_size});
}

void ReusedBlock::grow(std::size_t size, std::size_t most)
{
    if (size <= m_size)
        return;
    if (m_reserved == 0 && size > kLargestKept)
        moveToReservedSpace(std::max(size, most));
    if (m_reserved > 0) {
        if (size > m_reserved)
            throw std::bad_alloc();
        m_size = size;
        return;
    }
    char *larger = static_cast<char *>(std::realloc(m_bytes, size));
    if (larger == nullptr)
        throw std::bad_alloc();
    m_bytes = larger;
    m_size = size;
}

// Where the system refuses to reserve the space (a strict overcommit
// policy), the block stays with malloc and grows by realloc.
void ReusedBlock::moveToReservedSpace(std::size_t most)
{
    void *space = ::mmap(nullptr, most, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (space == MAP_FAILED)
        return;
    ::madvise(space, most, MADV_HUGEPAGE);
    std::memcpy(space, m_bytes, m_size);
    std::free(m_bytes);
    m_bytes = static_cast<char *>(space);
    m_reserved = most;
}

} // namespace kova::platform
