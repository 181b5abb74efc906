/*
 * Fills a LibraryPage from the wand's current picture, falling back to the picture's own size when
 * no canvas counts.
 */
#include "LibraryPage.h"

#include "PrivateCanvas.h"

LibraryPage LibraryPageOf(MagickWand* wand)
{
    const size_t width = MagickGetImageWidth(wand);
    const size_t height = MagickGetImageHeight(wand);
    size_t canvasWidth = 0;
    size_t canvasHeight = 0;
    ssize_t x = 0;
    ssize_t y = 0;
    // For a private canvas the zeros stay, so the page spans the picture without offset.
    if (!CanvasIsPrivate(wand))
        MagickGetImagePage(wand, &canvasWidth, &canvasHeight, &x, &y);
    LibraryPage page;
    const bool canvas = canvasWidth != 0 && canvasHeight != 0;
    page.columns = double(canvas ? canvasWidth : width);
    page.rows = double(canvas ? canvasHeight : height);
    // An 80x60 picture on a 100x60 canvas counts as placed even at offset 0,0.
    page.placedOnCanvas = x != 0 || y != 0 || (canvas && (canvasWidth != width || canvasHeight != height));
    MagickGetImageResolution(wand, &page.resolution.x, &page.resolution.y);
    const ResolutionType units = MagickGetImageUnits(wand);
    page.resolution.perCentimetre = units == PixelsPerCentimeterResolution;
    page.resolution.unitless = units == UndefinedResolution;
    return page;
}
