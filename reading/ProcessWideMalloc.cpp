#include "ProcessWideMalloc.h"

#include <wand/MagickWand.h>

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

// Buffers of this size and more are mapped on their own.
constexpr int kMappedBufferBytes = 1 << 20;

// The imaging library's aligned blocks (a picture's pixels, a coder's rows) start this
// far into their allocation, behind what says how to give them back.
constexpr std::size_t kLeadBytes = 64;
constexpr std::uint64_t kMappedMark = 0x4d41505045445049; // "MAPPEDPI"
constexpr std::uint64_t kHeapMark = 0x48454150504958; // "HEAPPIX"

struct Lead {
    std::uint64_t mark;
    std::size_t length; // of the whole mapping
};

// A block of the library's from the heap, or, from a megabyte on, a mapping of its own
// in huge pages: a 12-megapixel picture's pixels then cost 50 page faults instead of
// 24,000, and, unmapped when freed, still go back to the system at once.
void* AcquireLibraryBlock(const size_t count, const size_t quantum)
{
    if (count == 0 || quantum == 0 || count > (SIZE_MAX - kLeadBytes) / quantum)
        return nullptr;
    const std::size_t bytes = count * quantum + kLeadBytes;
    void* base = nullptr;
    std::uint64_t mark = kHeapMark;
    if (bytes >= std::size_t(kMappedBufferBytes)) {
        base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        madvise(base, bytes, MADV_HUGEPAGE);
        mark = kMappedMark;
    } else if (posix_memalign(&base, kLeadBytes, bytes) != 0) {
        return nullptr;
    }
    *static_cast<Lead*>(base) = Lead{mark, bytes};
    return static_cast<unsigned char*>(base) + kLeadBytes;
}

void RelinquishLibraryBlock(void* block)
{
    if (!block)
        return;
    void* base = static_cast<unsigned char*>(block) - kLeadBytes;
    const Lead lead = *static_cast<const Lead*>(base);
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
        // Before the library starts: every block it frees must have come from here.
        SetMagickAlignedMemoryMethods(AcquireLibraryBlock, RelinquishLibraryBlock);
    });
}
