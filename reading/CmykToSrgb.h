#pragma once

#include <wand/MagickWand.h>

// Takes the wand's current picture from CMYK to sRGB, as a page shows it: through its
// own colour profile where it has one that fits (as a colour-managed viewer takes it),
// otherwise as libtiff's RGBA reading does, each colour its ink's complement times
// black's. A PDF reader shows CMYK samples by its own default profile, each a different
// one, so stored as they are a picture shows in as many colours as there are readers.
// Opacity stays. Other pictures stay as they are. Shows nothing: safe on worker threads.
void CmykToSrgb(MagickWand* wand);
