#include "ProcessWideMalloc.h"

#include <wand/MagickWand.h>

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

// Buffers of this size and more are mapped on their own.
constexpr int kMappedBufferBytes = 1 << 20;

// The heaps the threads allocate from, at most. Each new one takes 64 MB of address
// space at once (eight for each core by default): on 15 cores a save of seven TIFFs of
// 1000 pages ran out of memory under a limit of 768 MB of address space, and within it
// with four. The threads' large buffers are mapped on their own, so their small ones
// hardly wait for each other: 120 photos and 40 BMPs on 15 cores took the same time
// (medians of five, 0.87 s and 0.52 s by default, 0.88 s and 0.42 s with four).
constexpr int kMostHeaps = 4;

// The imaging library's aligned blocks (a picture's pixels, a coder's rows) start at
// least this far into their allocation, behind what says how to give them back.
constexpr std::size_t kLeadBytes = 64;
constexpr std::uint64_t kMappedMark = 0x4d41505045445049; // "MAPPEDPI"
constexpr std::uint64_t kHeapMark = 0x48454150504958; // "HEAPPIX"

// Just before the block.
struct Lead {
    std::uint64_t mark;
    std::size_t length; // of the whole mapping
    std::size_t offset; // of the block from the allocation's start
};
static_assert(sizeof(Lead) <= kLeadBytes);

// A block of the library's from the heap, or, from a megabyte on, a mapping of its own
// in huge pages: a 12-megapixel picture's pixels then cost 50 page faults instead of
// 24,000, and, unmapped when freed, still go back to the system at once. The library
// asks for a block's size in bytes and its alignment (a cache line), not for a count
// of quanta: taken as their product, every block it asked for had been 64 times its
// size (a picture's structure of 8.5 KB took 548 KB of the heap, and 15 threads
// reading a TIFF's pages ran out of address space).
void* AcquireLibraryBlock(const size_t size, const size_t alignment)
{
    if (size == 0 || alignment > 4096 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    const std::size_t lead = std::max(kLeadBytes, alignment);
    if (size > SIZE_MAX - lead)
        return nullptr;
    const std::size_t bytes = size + lead;
    void* base = nullptr;
    std::uint64_t mark = kHeapMark;
    if (bytes >= std::size_t(kMappedBufferBytes)) {
        base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        madvise(base, bytes, MADV_HUGEPAGE);
        mark = kMappedMark;
    } else if (posix_memalign(&base, lead, bytes) != 0) {
        return nullptr;
    }
    unsigned char* block = static_cast<unsigned char*>(base) + lead;
    *reinterpret_cast<Lead*>(block - sizeof(Lead)) = Lead{mark, bytes, lead};
    return block;
}

void RelinquishLibraryBlock(void* block)
{
    if (!block)
        return;
    const Lead lead = *reinterpret_cast<const Lead*>(static_cast<unsigned char*>(block) - sizeof(Lead));
    void* base = static_cast<unsigned char*>(block) - lead.offset;
    if (lead.mark == kMappedMark)
        munmap(base, lead.length);
    else
        std::free(base);
}

std::once_flag tuned;

} // namespace

void TuneMallocAtStartUp()
{
    // Once per process: a second session (as tests make) must not set it again while
    // other threads run. Fixed, unlike the C library's own threshold, which rises.
    std::call_once(tuned, [] {
        mallopt(M_MMAP_THRESHOLD, kMappedBufferBytes);
        mallopt(M_ARENA_MAX, kMostHeaps);
        // Before the library starts: every block it frees must have come from here.
        SetMagickAlignedMemoryMethods(AcquireLibraryBlock, RelinquishLibraryBlock);
    });
}
