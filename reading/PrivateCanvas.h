#pragma once

#include <wand/MagickWand.h>

// A PNG's canvas and offset are the library's own chunks (or an oFFs, which viewers
// ignore), left there by a crop or an append: a viewer shows the picture alone, and so
// its page is the picture, never the picture drawn small on a canvas of white.

// Whether a canvas of the wand's current picture would be of that kind.
bool CanvasIsPrivate(MagickWand* wand);

// Makes the canvas of every picture of the wand that has such a canvas the picture
// itself.
void DropPrivateCanvases(MagickWand* wand);
