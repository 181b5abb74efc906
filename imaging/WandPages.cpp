#include "WandPages.h"

#include "ErrorBox.h"
#include "ReadErrorText.h"

namespace {

// Pictures from `first` on were just read; the thumbnails show them upright, so must
// the pages.
void TurnUpright(MagickWand* wand, size_t first)
{
    const size_t count = MagickGetNumberImages(wand);
    for (size_t i = first; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        if (MagickAutoOrientImage(wand) == MagickFalse)
            ShowImagingError(wand);
    }
}

void AppendPictures(MagickWand* wand, const QByteArray& path)
{
    const size_t before = MagickGetNumberImages(wand);
    if (MagickReadImage(wand, path.constData()) == MagickFalse)
        ShowError(ReadErrorText(wand, path));
    else
        TurnUpright(wand, before);
    // Each report shows its own failure, never one left over from an earlier file.
    MagickClearException(wand);
    // The next file's pictures go after everything read so far.
    MagickSetLastIterator(wand);
}

} // namespace

WandPtr ReadPages(const QList<QByteArray>& paths)
{
    WandPtr wand = NewWand();
    for (const QByteArray& path : paths)
        AppendPictures(wand.get(), path);
    return wand;
}

bool WritePages(MagickWand* wand, const QByteArray& path)
{
    if (MagickWriteImages(wand, path.constData(), MagickTrue) == MagickTrue)
        return true;
    ShowImagingError(wand);
    return false;
}
