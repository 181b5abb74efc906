#include "TurnUpright.h"

#include "MagickHandles.h"
#include "PageGeometry.h"
#include "ReadErrorText.h"

namespace {

// What the library's turning leaves behind for the PDF writer: a quarter turn by
// transposing keeps the canvas of the picture as stored, so the writer draws the turned
// picture on a page of the old shape; a quarter turn by rotating keeps the resolution,
// so a picture of unequal resolutions comes out stretched. The page follows the picture.
struct Placement {
    size_t width = 0;
    size_t height = 0;
    size_t canvasWidth = 0;
    size_t canvasHeight = 0;
    ssize_t x = 0;
    ssize_t y = 0;
    double xResolution = 0;
    double yResolution = 0;
};

Placement PlacementOf(MagickWand* wand)
{
    Placement placement;
    placement.width = MagickGetImageWidth(wand);
    placement.height = MagickGetImageHeight(wand);
    MagickGetImagePage(wand, &placement.canvasWidth, &placement.canvasHeight, &placement.x, &placement.y);
    MagickGetImageResolution(wand, &placement.xResolution, &placement.yResolution);
    return placement;
}

void TurnPlacementAQuarter(MagickWand* wand, const Placement& before)
{
    const bool plainCanvas = before.x == 0 && before.y == 0
                             && ((before.canvasWidth == 0 && before.canvasHeight == 0)
                                 || (before.canvasWidth == before.width
                                     && before.canvasHeight == before.height));
    if (plainCanvas)
        MagickSetImagePage(wand, before.height, before.width, 0, 0);
    MagickSetImageResolution(wand, before.yResolution, before.xResolution);
}

// The page's own turns, after the tag's: a rotation, whose quarter turn carries the page
// and resolution along as the tag's does.
bool TurnClockwise(MagickWand* wand, int quarterTurns)
{
    const int quarters = (quarterTurns % 4 + 4) % 4;
    if (quarters == 0)
        return true;
    const Placement before = PlacementOf(wand);
    // A quarter turn leaves no corner to fill, so the background never shows.
    const PixelWandPtr background(NewPixelWand());
    if (MagickRotateImage(wand, background.get(), 90.0 * quarters) == MagickFalse)
        return false;
    if (quarters % 2 != 0)
        TurnPlacementAQuarter(wand, before);
    return true;
}

} // namespace

QStringList TurnUpright(MagickWand* wand, std::size_t first, int quarterTurns)
{
    QStringList reports;
    const std::size_t count = MagickGetNumberImages(wand);
    for (std::size_t i = first; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        const OrientationType orientation = MagickGetImageOrientation(wand);
        const Placement before = PlacementOf(wand);
        if (MagickAutoOrientImage(wand) == MagickFalse) {
            reports.append(ImagingErrorText(wand));
            MagickClearException(wand);
        } else if (TurnsAQuarter(static_cast<int>(orientation))) {
            TurnPlacementAQuarter(wand, before);
        }
        // Turned by the user, whatever the tag did.
        if (!TurnClockwise(wand, quarterTurns)) {
            reports.append(ImagingErrorText(wand));
            MagickClearException(wand);
        }
    }
    return reports;
}
