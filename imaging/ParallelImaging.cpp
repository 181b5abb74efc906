#include "ParallelImaging.h"

#include "LargeBuffers.h"

#include <wand/MagickWand.h>

#include <mutex>

namespace {

std::mutex settingsMutex;
int holders = 0;
MagickSizeType savedThreads = 0;

} // namespace

ParallelImaging::ParallelImaging(int threads)
{
    std::lock_guard lock(settingsMutex);
    if (holders++ == 0) {
        HandBackLargeBuffers();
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
