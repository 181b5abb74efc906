#include "ProcessWideLibraryThreads.h"

#include <wand/MagickWand.h>

#include <mutex>

namespace {

std::mutex settingsMutex;
int holders = 0;
MagickSizeType savedThreads = 0;

} // namespace

ProcessWideLibraryThreads::ProcessWideLibraryThreads(int threads)
{
    std::lock_guard lock(settingsMutex);
    if (holders++ == 0)
        savedThreads = GetMagickResourceLimit(ThreadResource);
    if (threads > 1)
        SetMagickResourceLimit(ThreadResource, 1);
}

ProcessWideLibraryThreads::~ProcessWideLibraryThreads()
{
    std::lock_guard lock(settingsMutex);
    // The library's own number of threads comes back when the last parallel work ends.
    if (--holders == 0)
        SetMagickResourceLimit(ThreadResource, savedThreads);
}
