#include "ProcessWideMalloc.h"

#include <malloc.h>

#include <mutex>

namespace {

// Buffers of this size and more are mapped on their own.
constexpr int kMappedBufferBytes = 1 << 20;

std::once_flag tuned;

} // namespace

void TuneMallocAtStartUp()
{
    // Once per process: a second session (as tests make) must not set it again while
    // other threads run. Fixed, unlike the C library's own threshold, which rises.
    std::call_once(tuned, [] { mallopt(M_MMAP_THRESHOLD, kMappedBufferBytes); });
}
