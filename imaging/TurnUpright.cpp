#include "TurnUpright.h"

#include "ErrorBox.h"

QStringList TurnUpright(MagickWand* wand, std::size_t first)
{
    QStringList reports;
    const std::size_t count = MagickGetNumberImages(wand);
    for (std::size_t i = first; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        if (MagickAutoOrientImage(wand) == MagickFalse) {
            reports.append(ImagingErrorText(wand));
            MagickClearException(wand);
        }
    }
    return reports;
}
