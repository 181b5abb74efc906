#pragma once

#include <wand/MagickWand.h>

// Takes every picture of the wand that is a PNG seen by its gamma (and chromaticities)
// alone, a gAMA without an sRGB or iCCP chunk, to sRGB, as a colour-managed viewer
// shows it: the PDF writer stores samples as they are, which readers take for sRGB's.
// Other pictures stay as they are. Shows nothing: safe on worker threads.
void CalibratedPngsToSrgb(MagickWand* wand);
