#pragma once

#include "PageGeometry.h"

#include <wand/MagickWand.h>

// The page of the wand's current picture: as the library's PDF writer makes it, but
// for a PNG's private canvas, which is left out (see PrivateCanvas.h), and a resolution
// without a unit, which gives the pixels' shape alone.
struct LibraryPage {
    // The pixels the page spans: the picture's canvas where it has one, else the picture.
    double columns = 0;
    double rows = 0;
    // The canvas is offset or of another size than the picture, which the writer then
    // places on it.
    bool placedOnCanvas = false;
    PictureResolution resolution;

    QSizeF Points() const { return LibraryPageSize(columns, rows, resolution); }
};

LibraryPage LibraryPageOf(MagickWand* wand);
