#include "ShownPictures.h"

#include "FirstPictureName.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "RegularFile.h"
#include "StopWhenCancelled.h"
#include "TesseractHandles.h"
#include "TurnUpright.h"

#include <QFile>

#include <optional>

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

// The wand's pictures, or only its picture `only` (from 0; -1: all). Where only one is
// handed over, the wand goes before it is, and its pixels' reservation with it: while a
// page is read, its recogniser holds the gray picture alone, not the library's copy of
// it (eight bytes a pixel).
bool HandOver(WandPtr wand, PixelReservation& pixels, int quarterTurns, int only,
              const std::function<void(GrayPicture&&)>& take)
{
    TurnUpright(wand.get(), 0, quarterTurns);
    const auto count = int(MagickGetNumberImages(wand.get()));
    if (only >= count)
        return true;
    if (count == 1 || only >= 0) {
        MagickSetIteratorIndex(wand.get(), only >= 0 ? only : 0);
        GrayPicture picture = GrayOf(wand.get());
        wand.reset();
        pixels.GiveBack(~std::uint64_t(0));
        if (picture.pixels.isEmpty())
            return false;
        take(std::move(picture));
        return true;
    }
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue) {
        GrayPicture picture = GrayOf(wand.get());
        if (picture.pixels.isEmpty())
            return false;
        take(std::move(picture));
    }
    return true;
}

// A PNG read by Leptonica rather than the imaging library, whose PNG reader takes its
// pictures one at a time across the process: pages read side by side would wait for it
// most of their time. Nothing for any other file, or a PNG Leptonica cannot read.
std::optional<GrayPicture> ShownPng(const QByteArray& path, int quarterTurns)
{
    if (IsNoRegularFile(path))
        return std::nullopt;
    QFile file;
    if (!OpenForReading(file, path))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (!data.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    PixPtr read(pixReadMemPng(reinterpret_cast<const l_uint8*>(data.constData()), size_t(data.size())));
    if (!read)
        return std::nullopt;
    // Transparency shows on white, as on the page.
    PixPtr opaque(pixGetSpp(read.get()) == 4 ? pixRemoveAlpha(read.get()) : pixClone(read.get()));
    PixPtr gray(opaque ? pixConvertTo8(opaque.get(), 0) : nullptr);
    const int quarters = (quarterTurns % 4 + 4) % 4;
    PixPtr turned(gray && quarters != 0 ? pixRotateOrth(gray.get(), quarters) : nullptr);
    Pix* shown = turned ? turned.get() : gray.get();
    if (!shown || pixGetDepth(shown) != 8)
        return std::nullopt;
    GrayPicture picture;
    picture.width = int(pixGetWidth(shown));
    picture.height = int(pixGetHeight(shown));
    picture.dotsPerInch = pixGetXRes(shown);
    picture.pixels.resize(qsizetype(picture.width) * picture.height);
    const l_uint32* lines = pixGetData(shown);
    const int wordsPerLine = pixGetWpl(shown);
    auto* samples = reinterpret_cast<unsigned char*>(picture.pixels.data());
    for (int y = 0; y < picture.height; ++y) {
        const l_uint32* line = lines + qsizetype(y) * wordsPerLine;
        for (int x = 0; x < picture.width; ++x)
            samples[qsizetype(y) * picture.width + x] = static_cast<unsigned char>(GET_DATA_BYTE(line, x));
    }
    return picture;
}

} // namespace

bool ForEachShownPicture(const QByteArray& path, int quarterTurns, int page,
                         const std::function<void(GrayPicture&&)>& take, QString& failure,
                         PixelBudget& budget, const std::atomic<bool>* cancelled)
{
    std::optional<GrayPicture> png = page <= 0 ? ShownPng(path, quarterTurns) : std::nullopt;
    if (png) {
        take(std::move(*png));
        return true;
    }
    PictureFile file(path);
    int count = 1;
    QList<std::uint64_t> bytes; // each picture's pixels in the library
    {
        const WandPtr pinged = NewWand();
        if (!file.Ping(pinged.get())) {
            failure = file.FailureText();
            return false;
        }
        count = int(MagickGetNumberImages(pinged.get()));
        MagickResetIterator(pinged.get());
        while (MagickNextImage(pinged.get()) == MagickTrue)
            bytes.append(PixelBudget::PixelBytes(MagickGetImageWidth(pinged.get()),
                                                 MagickGetImageHeight(pinged.get())));
    }
    // A file of several pictures that can be read one by one is, so that only one is held.
    const bool oneByOne = count > 1 && SelectedPictureName(path, 0).has_value();
    if (page >= count)
        return false;
    for (int index = 0; index < (oneByOne ? count : 1); ++index) {
        if (oneByOne && page >= 0 && index != page)
            continue;
        // Read within the budget, as the drop's and the save's pictures are: recognisers
        // starting side by side would otherwise pass the library's memory limit together.
        std::uint64_t needed = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            needed += !oneByOne || i == index ? bytes[i] : 0;
        PixelReservation pixels(budget, needed);
        if (!pixels.Held())
            return false;
        WandPtr wand = NewWand();
        if (cancelled)
            StopWhenCancelled(wand.get(), *cancelled);
        if (!(oneByOne ? file.ReadOne(wand.get(), index) : file.Read(wand.get()))) {
            failure = file.FailureText();
            return false;
        }
        if (!HandOver(std::move(wand), pixels, quarterTurns, oneByOne ? -1 : page, take))
            return false;
    }
    return true;
}
