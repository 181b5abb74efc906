#include "ProcessWideMalloc.h"

#include <malloc.h>

#include <mutex>

namespace {

// Handed back: buffers of this size and more are mapped on their own.
constexpr int kMappedBufferBytes = 1 << 20;
// The C library's own default for giving back the free end of its heap.
constexpr int kDefaultTrimBytes = 128 << 10;
// Reused: the largest buffer the C library will take from its heap, and free room of
// twice that kept at the heap's end, so that two such buffers freed are not given back.
constexpr int kHeapBufferBytes = 32 << 20;
constexpr int kKeptTrimBytes = 2 * kHeapBufferBytes;

std::mutex settingsMutex;
int reusers = 0;

void HandBack()
{
    mallopt(M_MMAP_THRESHOLD, kMappedBufferBytes);
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimBytes);
}

} // namespace

void MapLargeBuffersProcessWide()
{
    std::lock_guard lock(settingsMutex);
    // Set when the writing ends.
    if (reusers == 0)
        HandBack();
}

ProcessWideHeapBufferReuse::ProcessWideHeapBufferReuse()
{
    std::lock_guard lock(settingsMutex);
    if (reusers++ == 0) {
        mallopt(M_MMAP_THRESHOLD, kHeapBufferBytes);
        mallopt(M_TRIM_THRESHOLD, kKeptTrimBytes);
    }
}

ProcessWideHeapBufferReuse::~ProcessWideHeapBufferReuse()
{
    std::lock_guard lock(settingsMutex);
    if (--reusers == 0) {
        HandBack();
        malloc_trim(0);
    }
}
