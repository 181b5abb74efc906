#include "ProcessWideMalloc.h"

#include <malloc.h>

#include <mutex>

namespace {

// Reused: the largest buffer the C library will take from its heap, and free room of
// twice that kept at the heap's end, so that two such buffers freed are not given back.
constexpr int kHeapBufferBytes = 32 << 20;
constexpr int kKeptTrimBytes = 2 * kHeapBufferBytes;

std::once_flag tuned;
std::mutex writersMutex;
int writers = 0;

} // namespace

void TuneMallocAtStartUp()
{
    // Once per process: a second session (as tests make) must not set them again while
    // other threads run.
    std::call_once(tuned, [] {
        mallopt(M_MMAP_THRESHOLD, kHeapBufferBytes);
        mallopt(M_TRIM_THRESHOLD, kKeptTrimBytes);
    });
}

void GiveBackKeptBuffers()
{
    malloc_trim(0);
}

ProcessWideHeapBufferReuse::ProcessWideHeapBufferReuse()
{
    std::lock_guard lock(writersMutex);
    ++writers;
}

ProcessWideHeapBufferReuse::~ProcessWideHeapBufferReuse()
{
    std::lock_guard lock(writersMutex);
    if (--writers == 0)
        GiveBackKeptBuffers();
}
