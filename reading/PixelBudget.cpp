#include "PixelBudget.h"

#include <chrono>

#include "MagickHandles.h"
#include "PictureFile.h"

#include <wand/MagickWand.h>

#include <algorithm>
#include <fstream>
#include <string>

std::uint64_t PixelBudget::AvailableMemory()
{
    std::ifstream info("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (info >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:")
            return kilobytes * 1024;
    }
    return 0;
}

std::uint64_t PixelBudget::LibraryMemoryLimit()
{
    // The library keeps pixels on its heap up to its memory limit and in anonymous
    // mappings, as fast, up to its map limit; only beyond both does it go to disk. Its
    // policy file sets both as ceilings that a program cannot raise. Of that, no more is
    // taken than half of what the machine has free, so a small machine does not swap.
    const std::uint64_t heap = MagickGetResourceLimit(MemoryResource);
    const std::uint64_t inMemory = heap + MagickGetResourceLimit(MapResource);
    return std::max(heap, std::min(inMemory, AvailableMemory() / 2));
}

std::uint64_t PixelBudget::DefaultCapacity()
{
    // More cores need not take more memory: the pictures beyond the budget wait, while
    // those within it keep the cores busy (each one's own decoding, filtering and
    // compressing); on a laptop of many cores and little memory, others stay out of swap.
    constexpr std::uint64_t kPixelBytes = std::uint64_t(512) << 20;
    constexpr std::uint64_t kAtLeast = std::uint64_t(192) << 20;
    std::uint64_t capacity = std::min(kPixelBytes, LibraryMemoryLimit());
    if (const std::uint64_t available = AvailableMemory())
        capacity = std::min(capacity, std::max(kAtLeast, available / 4));
    return capacity;
}

std::uint64_t PixelBudget::PixelBytes(std::uint64_t width, std::uint64_t height)
{
    return width * height * sizeof(PixelPacket);
}

bool PixelBudget::Reserve(std::uint64_t bytes)
{
    std::unique_lock lock(mutex_);
    ++waiting_;
    freed_.wait(lock, [&] { return stopped_ || reserved_ == 0 || reserved_ + bytes <= capacity_; });
    --waiting_;
    if (stopped_)
        return false;
    reserved_ += bytes;
    return true;
}

void PixelBudget::Stop()
{
    // Told under the lock: a waiter cannot miss it between its look and its wait.
    std::lock_guard lock(mutex_);
    stopped_ = true;
    freed_.notify_all();
}

bool PixelBudget::WaitUntilAlone(std::uint64_t bytes, const std::atomic<bool>& stop)
{
    std::unique_lock lock(mutex_);
    if (reserved_ <= bytes)
        return false;
    // Nobody tells this wait of a stop, so it looks again from time to time.
    while (reserved_ > bytes && !stop && !stopped_)
        freed_.wait_for(lock, std::chrono::milliseconds(50));
    return true;
}

int PixelBudget::WaitingCount()
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

void PixelBudget::Release(std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    reserved_ -= bytes;
    freed_.notify_all();
}

std::uint64_t PixelBytesOf(PictureFile& picture)
{
    const WandPtr wand = NewWand();
    if (!picture.Ping(wand.get()))
        return 0;
    std::uint64_t bytes = 0;
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue)
        bytes += PixelBudget::PixelBytes(MagickGetImageWidth(wand.get()), MagickGetImageHeight(wand.get()));
    return bytes;
}
