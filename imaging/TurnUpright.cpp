/*
 * Turns a wand's pictures upright from a given index on, adds the asked quarter turns, and
 * collects one report for each picture that fails while the others go on.
 */
#include "TurnUpright.h"

#include "ErrorBox.h"
#include "MagickHandles.h"

namespace {

bool TurnClockwise(MagickWand* wand, int quarterTurns)
{
    // C++ keeps the sign in a remainder, so -1 stays -1, then becomes 3.
    const int quarters = (quarterTurns % 4 + 4) % 4;
    if (quarters == 0)
        return true;
    // A quarter turn leaves no corner to fill, so the background never shows.
    const PixelWandPtr background(NewPixelWand());
    return MagickRotateImage(wand, background.get(), 90.0 * quarters) == MagickTrue;
}

} // namespace

QStringList TurnUpright(MagickWand* wand, std::size_t first, int quarterTurns)
{
    QStringList reports;
    const std::size_t count = MagickGetNumberImages(wand);
    for (std::size_t i = first; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        if (MagickAutoOrientImage(wand) == MagickFalse || !TurnClockwise(wand, quarterTurns)) {
            reports.append(ImagingErrorText(wand));
            MagickClearException(wand);
        }
    }
    return reports;
}
