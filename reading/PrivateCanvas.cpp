/*
 * Gives each picture whose format name begins with PNG, which takes in PNG8 and PNG24, a page of
 * its own size at offset zero.
 */
#include "PrivateCanvas.h"

#include "MagickHandles.h"

#include <cstring>

bool CanvasIsPrivate(MagickWand* wand)
{
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand));
    return format && std::strncmp(format.get(), "PNG", 3) == 0;
}

void DropPrivateCanvases(MagickWand* wand)
{
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue) {
        if (CanvasIsPrivate(wand))
            MagickSetImagePage(wand, MagickGetImageWidth(wand), MagickGetImageHeight(wand), 0, 0);
    }
}
