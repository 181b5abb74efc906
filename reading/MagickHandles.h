#pragma once

#include <wand/MagickWand.h>

#include <memory>

// Owning handles for what the imaging library hands out, so every path releases it.

struct WandDeleter {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};
using WandPtr = std::unique_ptr<MagickWand, WandDeleter>;

inline WandPtr NewWand()
{
    return WandPtr(NewMagickWand());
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
