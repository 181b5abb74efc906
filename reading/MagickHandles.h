#pragma once

#include "ReadDeadline.h"

#include <wand/MagickWand.h>

#include <memory>

// Owning handles for what the imaging library hands out, so every path releases it.

struct WandDeleter {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};
using WandPtr = std::unique_ptr<MagickWand, WandDeleter>;

// Every wand's reads keep to the read's deadline (see ReadDeadline.h).
inline WandPtr NewWand()
{
    WandPtr wand(NewMagickWand());
    MagickSetProgressMonitor(wand.get(), GoOnReading, nullptr);
    return wand;
}

struct PixelWandDeleter {
    void operator()(PixelWand* colour) const { DestroyPixelWand(colour); }
};
using PixelWandPtr = std::unique_ptr<PixelWand, PixelWandDeleter>;

struct MagickMemoryDeleter {
    void operator()(void* memory) const { MagickRelinquishMemory(memory); }
};
template <typename T>
using MagickMemoryPtr = std::unique_ptr<T, MagickMemoryDeleter>;

// Takes the pictures from `first` on out of the wand again.
inline void RemovePicturesFrom(MagickWand* wand, size_t first)
{
    while (MagickGetNumberImages(wand) > first) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(first));
        MagickRemoveImage(wand);
    }
}
