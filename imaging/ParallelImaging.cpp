#include "ParallelImaging.h"

#include <malloc.h>

#include <mutex>

namespace {

// Buffers of this size and more are mapped on their own and unmapped when freed.
constexpr int kReturnedBufferBytes = 1 << 20;

void ReturnLargeBuffers()
{
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, kReturnedBufferBytes); });
}

} // namespace

ParallelImaging::ParallelImaging(int threads)
    : libraryThreads(GetMagickResourceLimit(ThreadResource))
{
    ReturnLargeBuffers();
    if (threads > 1)
        SetMagickResourceLimit(ThreadResource, 1);
}

ParallelImaging::~ParallelImaging()
{
    SetMagickResourceLimit(ThreadResource, libraryThreads);
}
