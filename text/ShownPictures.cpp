#include "ShownPictures.h"

#include "FirstPictureName.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "StopWhenCancelled.h"
#include "TurnUpright.h"

namespace {

// The wand's current picture in gray, any transparency shown on white as the page does.
GrayPicture GrayOf(MagickWand* wand)
{
    GrayPicture picture;
    picture.width = int(MagickGetImageWidth(wand));
    picture.height = int(MagickGetImageHeight(wand));
    double x = 0, y = 0;
    MagickGetImageResolution(wand, &x, &y);
    if (MagickGetImageUnits(wand) == PixelsPerCentimeterResolution)
        x *= 2.54;
    picture.dotsPerInch = MagickGetImageUnits(wand) == UndefinedResolution ? 0 : x;
    if (MagickGetImageAlphaChannel(wand) == MagickTrue) {
        const PixelWandPtr white(NewPixelWand());
        PixelSetColor(white.get(), "white");
        MagickSetImageBackgroundColor(wand, white.get());
        MagickSetImageAlphaChannel(wand, RemoveAlphaChannel);
    }
    picture.pixels.resize(qsizetype(picture.width) * picture.height);
    if (MagickExportImagePixels(wand, 0, 0, size_t(picture.width), size_t(picture.height), "I", CharPixel,
                                picture.pixels.data())
        == MagickFalse)
        return {};
    return picture;
}

bool HandOver(MagickWand* wand, int quarterTurns, const std::function<void(GrayPicture&&)>& take)
{
    TurnUpright(wand, 0, quarterTurns);
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue) {
        GrayPicture picture = GrayOf(wand);
        if (picture.pixels.isEmpty())
            return false;
        take(std::move(picture));
    }
    return true;
}

} // namespace

bool ForEachShownPicture(const QByteArray& path, int quarterTurns,
                         const std::function<void(GrayPicture&&)>& take, QString& failure,
                         const std::atomic<bool>* cancelled)
{
    PictureFile file(path);
    int count = 1;
    {
        const WandPtr pinged = NewWand();
        if (!file.Ping(pinged.get())) {
            failure = file.FailureText();
            return false;
        }
        count = int(MagickGetNumberImages(pinged.get()));
    }
    // A file of several pictures that can be read one by one is, so that only one is held.
    const bool oneByOne = count > 1 && SelectedPictureName(path, 0).has_value();
    for (int index = 0; index < (oneByOne ? count : 1); ++index) {
        const WandPtr wand = NewWand();
        if (cancelled)
            StopWhenCancelled(wand.get(), *cancelled);
        if (!(oneByOne ? file.ReadOne(wand.get(), index) : file.Read(wand.get()))) {
            failure = file.FailureText();
            return false;
        }
        if (!HandOver(wand.get(), quarterTurns, take))
            return false;
    }
    return true;
}
