#include "StopWhenCancelled.h"

#include "ReadDeadline.h"

void StopWhenCancelled(MagickWand* wand, const std::atomic<bool>& cancelled)
{
    // The library takes the monitor's data as writable; it only hands it back to us.
    void* flag = const_cast<std::atomic<bool>*>(&cancelled);
    MagickSetProgressMonitor(wand, GoOnReading, flag);
    // Moving over an empty wand would leave an exception in it, told as the next read's.
    if (MagickGetNumberImages(wand) == 0)
        return;
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue)
        MagickSetImageProgressMonitor(wand, GoOnReading, flag);
}
