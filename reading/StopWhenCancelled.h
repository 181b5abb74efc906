#pragma once

#include <wand/MagickWand.h>

#include <atomic>

// Has the imaging library give up reading or writing the pictures of `wand` at its next
// report of progress (every few rows) once `cancelled` is set, so that a Cancel does
// not wait for a large picture. Pictures read into the wand from now on, and copies of
// them, carry the same stop. A read given up may leave part of a picture in the wand:
// after it, the caller asks `cancelled`, not the read's result. The flag must outlive
// the wand and every picture taken from it.
void StopWhenCancelled(MagickWand* wand, const std::atomic<bool>& cancelled);
