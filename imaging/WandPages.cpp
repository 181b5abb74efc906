#include "WandPages.h"

#include "ErrorBox.h"
#include "PictureFile.h"
#include "ReadErrorText.h"
#include "TurnUpright.h"

namespace {

void AppendPictures(MagickWand* wand, const QByteArray& path)
{
    const size_t before = MagickGetNumberImages(wand);
    if (!PictureFile(path).Read(wand)) {
        ShowError(ReadErrorText(wand, path));
    } else {
        for (const QString& report : TurnUpright(wand, before))
            ShowError(report);
    }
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
