#include "ParallelImaging.h"

#include <wand/MagickWand.h>

#include <malloc.h>

#include <mutex>

namespace {

// Buffers of this size and more are mapped on their own and unmapped when freed.
constexpr int kReturnedBufferBytes = 1 << 20;

std::mutex settingsMutex;
int holders = 0;
MagickSizeType savedThreads = 0;

} // namespace

ParallelImaging::ParallelImaging(int threads)
{
    std::lock_guard lock(settingsMutex);
    if (holders++ == 0) {
        mallopt(M_MMAP_THRESHOLD, kReturnedBufferBytes);
        savedThreads = GetMagickResourceLimit(ThreadResource);
    }
    if (threads > 1)
        SetMagickResourceLimit(ThreadResource, 1);
}

ParallelImaging::~ParallelImaging()
{
    std::lock_guard lock(settingsMutex);
    // The library's own number of threads comes back when the last parallel work ends.
    if (--holders == 0)
        SetMagickResourceLimit(ThreadResource, savedThreads);
}
