#include "PixelBudget.h"

#include "MagickHandles.h"
#include "PictureFile.h"

#include <wand/MagickWand.h>

std::uint64_t PixelBudget::LibraryMemoryLimit()
{
    return MagickGetResourceLimit(MemoryResource);
}

std::uint64_t PixelBudget::PixelBytes(std::uint64_t width, std::uint64_t height)
{
    return width * height * sizeof(PixelPacket);
}

void PixelBudget::Reserve(std::uint64_t bytes)
{
    std::unique_lock lock(mutex);
    ++waiting;
    freed.wait(lock, [&] { return reserved == 0 || reserved + bytes <= capacity; });
    --waiting;
    reserved += bytes;
}

int PixelBudget::WaitingCount()
{
    std::lock_guard lock(mutex);
    return waiting;
}

void PixelBudget::Release(std::uint64_t bytes)
{
    {
        std::lock_guard lock(mutex);
        reserved -= bytes;
    }
    freed.notify_all();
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
