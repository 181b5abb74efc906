#include "LargeBlocks.h"

#include <sys/mman.h>

#include <new>

namespace {

constexpr std::size_t kMappedBytes = std::size_t(1) << 20;

} // namespace

void* AcquireLargeBlock(std::size_t bytes)
{
    if (bytes < kMappedBytes)
        return ::operator new(bytes);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: where the system keeps no huge pages, the block has ordinary ones.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void ReleaseLargeBlock(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (bytes < kMappedBytes)
        ::operator delete(block);
    else
        munmap(block, bytes);
}
