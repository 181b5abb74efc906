#include "Thumbnail.h"

#include "CalibratedToSrgb.h"
#include "CleanJpegReads.h"
#include "CmykToSrgb.h"
#include "FileNames.h"
#include "HeifThumbnailPicture.h"
#include "JpegDecodeSize.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PageGeometry.h"
#include "PdfThumbnail.h"
#include "PictureFile.h"
#include "PictureReaders.h"
#include "PixelBudget.h"
#include "ProcessWideLibraryThreads.h"
#include "RegularFile.h"
#include "StillPictureHeader.h"
#include "ThumbnailFit.h"
#include "WebpThumbnail.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The current picture's RGB pixels, one export for the whole w x h region.
QImage ExportRgb(MagickWand* wand, QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype stride = qsizetype(size.width()) * 3;
    // Zeroed, so a failed export shows black rather than stale memory.
    std::vector<uchar> buffer(static_cast<size_t>(stride * size.height()));
    MagickExportImagePixels(wand, 0, 0, static_cast<size_t>(size.width()), static_cast<size_t>(size.height()),
                            "RGB", CharPixel, buffer.data());
    return QImage(buffer.data(), size.width(), size.height(), stride, QImage::Format_RGB888).copy();
}

// The first picture of a file as its header describes it, before any pixel is decoded.
struct Cover {
    QSize stored; // as the file stores it
    bool turned; // its orientation tag turns it by a quarter
    bool jpeg;
    std::uint64_t laterBytes; // the pictures after it
    int pages; // the pictures of a TIFF, each a page by itself; 1 for any other file
    QSize Upright() const { return turned ? stored.transposed() : stored; }
};

QSize SizeOf(MagickWand* wand)
{
    return {static_cast<int>(MagickGetImageWidth(wand)), static_cast<int>(MagickGetImageHeight(wand))};
}

// A BMP as its header describes it: the library's ping of one reads all its rows, which
// cost a 12-megapixel picture's thumbnail half as much again as its decoding.
std::optional<Cover> BmpCover(const QByteArray& path)
{
    // Only a name the BMP reader takes is read as one: no other file is opened here.
    QFile file;
    if (!ReadersOf(path).readers.contains("BMP") || IsNoRegularFile(path) || !OpenForReading(file, path))
        return std::nullopt;
    const QByteArray head = file.read(kStillPictureHeaderBytes);
    const std::optional<StillPicture> still = head.startsWith("BM") ? StillPictureOfHeader(head)
                                                                    : std::nullopt;
    if (!still)
        return std::nullopt;
    return Cover{still->size, false, false, 0, 1};
}

std::optional<Cover> PingCover(PictureFile& picture, const QByteArray& path)
{
    if (std::optional<Cover> bmp = BmpCover(path))
        return bmp;
    const WandPtr wand = NewWand();
    // All pictures: the library's PNM reader loses memory when it pings only the first.
    if (!picture.Ping(wand.get()))
        return std::nullopt;
    std::uint64_t laterBytes = 0;
    for (MagickSetLastIterator(wand.get()); MagickGetIteratorIndex(wand.get()) > 0;
         MagickPreviousImage(wand.get()))
        laterBytes += PixelBudget::PixelBytes(MagickGetImageWidth(wand.get()),
                                              MagickGetImageHeight(wand.get()));
    MagickSetFirstIterator(wand.get());
    const OrientationType orientation = MagickGetImageOrientation(wand.get());
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand.get()));
    // A TIFF's pages, and an animation's frames, can be split into pages of their own.
    const bool tiff = format
                      && (qstrcmp(format.get(), "TIFF") == 0 || qstrcmp(format.get(), "GIF") == 0
                          || qstrcmp(format.get(), "WEBP") == 0);
    return Cover{SizeOf(wand.get()), TurnsAQuarter(static_cast<int>(orientation)),
                 format && qstrcmp(format.get(), "JPEG") == 0, laterBytes,
                 tiff ? std::max(1, static_cast<int>(MagickGetNumberImages(wand.get()))) : 1};
}

QSize PixelSize(QSize fitted, double pixelRatio)
{
    return {qRound(fitted.width() * pixelRatio), qRound(fitted.height() * pixelRatio)};
}

// Gives the JPEG decoder a size hint where it reduces the picture: twice the pixels
// wanted, so the Lanczos filter still has detail to work with. Other decoders do not
// look at it. Reserves in the budget the pixels the read will decode.
std::optional<PixelReservation> PrepareRead(MagickWand* wand, const PictureFile& picture, const Cover& cover,
                                            double pixelRatio, PixelBudget* budget)
{
    const QSize upright = PixelSize(FitThumbnail(cover.Upright().width(), cover.Upright().height()),
                                    pixelRatio);
    const QSize wanted = cover.turned ? 2 * upright.transposed() : 2 * upright;
    const QSize hint = cover.jpeg ? ReducingJpegHint(cover.stored, wanted) : QSize();
    if (!hint.isEmpty()) {
        const QByteArray size = QByteArray::number(hint.width()) + 'x' + QByteArray::number(hint.height());
        MagickSetOption(wand, "jpeg:size", size.constData());
    }
    if (!budget)
        return std::nullopt;
    const QSize decoded = JpegDecodedSize(cover.stored, hint);
    return std::make_optional<PixelReservation>(
        *budget, PixelBudget::PixelBytes(static_cast<std::uint64_t>(decoded.width()),
                                         static_cast<std::uint64_t>(decoded.height()))
                     + (picture.ReadsFirstAlone() ? 0 : cover.laterBytes));
}

// The page shows what is transparent on white paper; so does the tile.
void LayOverWhite(MagickWand* wand)
{
    if (MagickGetImageAlphaChannel(wand) == MagickFalse)
        return;
    const PixelWandPtr white(NewPixelWand());
    PixelSetColor(white.get(), "white");
    MagickSetImageBackgroundColor(wand, white.get());
    MagickSetImageAlphaChannel(wand, RemoveAlphaChannel);
}

// A tile shows sRGB, as the screen takes it. A picture that carries a colour profile (a
// phone's wide-gamut photo, a print-ready CMYK file) is converted from it, so the tile
// shows its colours rather than its numbers, as the page does. One the colour engine
// cannot convert keeps its numbers.
void ConvertToSrgb(MagickWand* wand)
{
    // HEIF and AVIF pictures come as the luma and chroma their codecs store.
    if (MagickGetImageColorspace(wand) == YCbCrColorspace)
        MagickTransformImageColorspace(wand, sRGBColorspace);
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> own(MagickGetImageProfile(wand, "icc", &length));
    if (!own || length == 0)
        return;
    static const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
    if (MagickProfileImage(wand, "icc", srgb.constData(), static_cast<size_t>(srgb.size())) == MagickFalse)
        MagickClearException(wand);
}

// The first picture of the wand, read from `path`, upright and in RGB, fitted for its tile.
void Fit(MagickWand* wand, const QByteArray& path, const std::optional<Cover>& cover, double pixelRatio,
         DecodedThumbnail& thumbnail)
{
    // A PNG known by its gamma alone shows as its page does, not as its raw samples.
    CalibratedPngsToSrgb(wand, path);
    MagickSetFirstIterator(wand);
    // The read's deadline is behind it; the library would call the progress monitor row
    // by row under one lock for the whole process, in every worker at once.
    MagickSetImageProgressMonitor(wand, nullptr, nullptr);
    thumbnail.decoded = SizeOf(wand);
    MagickAutoOrientImage(wand);
    CmykToSrgb(wand);
    ConvertToSrgb(wand);
    // The export takes the first three channels as they are; for a print-ready CMYK
    // file those are cyan, magenta and yellow, so red would show as cyan.
    if (MagickGetImageColorspace(wand) == CMYKColorspace)
        MagickTransformImageColorspace(wand, sRGBColorspace);
    // A JPEG came out smaller than it is; the fit is that of its true size.
    const QSize upright = cover && cover->jpeg ? cover->Upright() : SizeOf(wand);
    thumbnail.upright = upright;
    thumbnail.size = FitThumbnail(upright.width(), upright.height());
    const QSize pixels = PixelSize(thumbnail.size, pixelRatio);
    // Lanczos over a picture many times the tile's size weighs dozens of pixels for each
    // one it makes (120 ms for 12 megapixels): averaged by areas to twice the tile's size
    // first, as a JPEG's reduced decoding gives it, it takes a third of that.
    const QSize held = SizeOf(wand);
    if (held.width() > 4 * pixels.width() && held.height() > 4 * pixels.height())
        MagickScaleImage(wand, 2 * static_cast<size_t>(pixels.width()),
                         2 * static_cast<size_t>(pixels.height()));
    // Also at an unchanged size; a failure shows in the pixels, not as a message.
    MagickResizeImage(wand, static_cast<size_t>(pixels.width()), static_cast<size_t>(pixels.height()),
                      LanczosFilter, 1.0);
    LayOverWhite(wand);
    thumbnail.pixels = ExportRgb(wand, pixels);
    thumbnail.pixels.setDevicePixelRatio(pixelRatio);
}

// A HEIF's or AVIF's thumbnail from the one the file stores, or from a single decoding
// of the picture in 8 bits: through the imaging library it was decoded in 16, copied
// twice and filtered at full size, about a second for a 12-megapixel photo.
std::optional<DecodedThumbnail> HeifThumbnail(const QByteArray& path, PixelBudget* budget, double pixelRatio)
{
    std::optional<PixelReservation> reservation;
    DecodedThumbnail thumbnail;
    const std::optional<HeifThumbnailPicture> heif = HeifPictureForThumbnail(path, [&](QSize upright) {
        thumbnail.size = FitThumbnail(upright.width(), upright.height());
        if (budget && !reservation)
            reservation.emplace(*budget, PixelBudget::PixelBytes(std::uint64_t(upright.width()),
                                                                 std::uint64_t(upright.height())));
        return PixelSize(thumbnail.size, pixelRatio);
    });
    if (!heif)
        return std::nullopt;
    thumbnail.read = true;
    thumbnail.decoded = heif->decoded;
    thumbnail.upright = heif->upright;
    thumbnail.size = FitThumbnail(heif->upright.width(), heif->upright.height());
    const QSize pixels = PixelSize(thumbnail.size, pixelRatio);
    if (pixels.isEmpty())
        return thumbnail;
    QImage onWhite(pixels, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), heif->image);
    }
    thumbnail.pixels = onWhite.convertToFormat(QImage::Format_RGB888);
    thumbnail.pixels.setDevicePixelRatio(pixelRatio);
    return thumbnail;
}

} // namespace

DecodedThumbnail DecodeThumbnail(const QByteArray& path, PixelBudget* budget, double pixelRatio)
{
    if (std::optional<DecodedThumbnail> webp = DecodeWebpThumbnail(path, budget, pixelRatio))
        return *webp;
    DecodedThumbnail thumbnail;
    PictureFile picture(path);
    if (picture.ReadByLibheif()) {
        if (std::optional<DecodedThumbnail> heif = HeifThumbnail(path, budget, pixelRatio))
            return *heif;
    }
    const WandPtr wand = NewWand();
    // A file whose header cannot be read alone is read in full, so that any failure is
    // the one the full read gives.
    const std::optional<Cover> cover = PingCover(picture, path);
    const std::optional<PixelReservation> reservation =
        cover ? PrepareRead(wand.get(), picture, *cover, pixelRatio, budget) : std::nullopt;
    // A JPEG's decoding reads all its coded data at any scale: read without a warning,
    // the file need not be decoded again to be saved as it is, while it stays the same
    // file (the same before the read as after it).
    const std::optional<FileIdentity> before = cover && cover->jpeg ? IdentityOfFile(path) : std::nullopt;
    if (!picture.Read(wand.get(), PictureFile::Pictures::First)) {
        thumbnail.errorText = picture.FailureText();
        thumbnail.failureText = thumbnail.errorText;
        return thumbnail;
    }
    if (before && picture.ReadWithoutWarning() && IdentityOfFile(path) == before)
        RememberCleanJpegRead(*before);
    thumbnail.read = true;
    thumbnail.pages = cover ? cover->pages : 1;
    Fit(wand.get(), path, cover, pixelRatio, thumbnail);
    return thumbnail;
}

namespace {

// An animation's frame as a viewer shows it: composed over those before it.
WandPtr ComposedFrame(PictureFile& picture, int index)
{
    const WandPtr all = NewWand();
    if (!picture.Read(all.get()) || index >= static_cast<int>(MagickGetNumberImages(all.get())))
        return {};
    MagickSetFirstIterator(all.get());
    const MagickMemoryPtr<char> format(MagickGetImageFormat(all.get()));
    const bool animation = format
                           && (qstrcmp(format.get(), "GIF") == 0 || qstrcmp(format.get(), "WEBP") == 0);
    WandPtr composed(animation ? MagickCoalesceImages(all.get()) : CloneMagickWand(all.get()));
    if (!composed || MagickSetIteratorIndex(composed.get(), index) == MagickFalse)
        return {};
    return WandPtr(MagickGetImage(composed.get()));
}

// One picture of a file of several: a TIFF's page read by itself, an animation's frame
// composed.
DecodedThumbnail DecodeOnePicture(const QByteArray& path, int index, double pixelRatio)
{
    DecodedThumbnail thumbnail;
    PictureFile picture(path);
    WandPtr wand = NewWand();
    const bool separate = picture.ReadOne(wand.get(), index) && MagickGetNumberImages(wand.get()) > 0 && [&] {
        const MagickMemoryPtr<char> format(MagickGetImageFormat(wand.get()));
        return format
               && (qstrcmp(format.get(), "TIFF") == 0 || qstrcmp(format.get(), "HEIC") == 0
                   || qstrcmp(format.get(), "AVIF") == 0);
    }();
    if (!separate)
        wand = ComposedFrame(picture, index);
    if (!wand) {
        thumbnail.errorText = picture.FailureText();
        return thumbnail;
    }
    thumbnail.read = true;
    Fit(wand.get(), path, std::nullopt, pixelRatio, thumbnail);
    return thumbnail;
}

} // namespace

QList<DecodedThumbnail> DecodeEachPicture(const QByteArray& path, int count, double pixelRatio)
{
    QList<DecodedThumbnail> thumbnails;
    if (count <= 0)
        return thumbnails;
    // Called beside any batch of thumbnails or save, as DecodeThumbnailBesideOthers.
    const ProcessWideLibraryThreads libraryThreads(2);
    PictureFile picture(path);
    std::vector<std::uint64_t> pixels;
    bool animation = false;
    {
        const WandPtr pinged = NewWand();
        if (picture.Ping(pinged.get()) && MagickGetNumberImages(pinged.get()) > 0) {
            MagickResetIterator(pinged.get());
            while (MagickNextImage(pinged.get()) == MagickTrue)
                pixels.push_back(std::uint64_t(MagickGetImageWidth(pinged.get()))
                                 * MagickGetImageHeight(pinged.get()));
            MagickSetFirstIterator(pinged.get());
            const MagickMemoryPtr<char> format(MagickGetImageFormat(pinged.get()));
            animation = format && (qstrcmp(format.get(), "GIF") == 0 || qstrcmp(format.get(), "WEBP") == 0);
        }
    }
    const auto fitted = [&](MagickWand* wand, int index) {
        DecodedThumbnail thumbnail;
        WandPtr one;
        if (wand && index < static_cast<int>(MagickGetNumberImages(wand))
            && MagickSetIteratorIndex(wand, index) == MagickTrue)
            one.reset(MagickGetImage(wand));
        if (!one) {
            thumbnail.errorText = picture.FailureText();
        } else {
            thumbnail.read = true;
            Fit(one.get(), path, std::nullopt, pixelRatio, thumbnail);
        }
        return thumbnail;
    };
    if (animation) {
        // Composed once for all its frames: composing it again for each frame made a
        // split cost the square of its frames.
        const WandPtr all = NewWand();
        WandPtr composed;
        if (picture.Read(all.get()))
            composed.reset(MagickCoalesceImages(all.get()));
        for (int index = 0; index < count; ++index)
            thumbnails.append(fitted(composed.get(), index));
        return thumbnails;
    }
    // Pictures that stand alone, read in runs of neighbours: the library walks a TIFF's
    // pages before the one it reads, so each read alone would cost the square of the
    // pages. A run holds at most 64 pictures or 8 million pixels; one that cannot be
    // read whole is read a picture at a time, so a damaged page costs only itself.
    const bool sized = static_cast<int>(pixels.size()) == count;
    if (count > 1)
        picture.HoldForRuns(); // no run walks the pages before its own
    for (int first = 0; first < count;) {
        int run = 1;
        std::uint64_t held = sized ? pixels[size_t(first)] : 0;
        while (sized && first + run < count && run < 64 && held + pixels[size_t(first + run)] <= (8u << 20))
            held += pixels[size_t(first + run++)];
        const WandPtr wand = NewWand();
        const bool whole = run > 1 && picture.ReadRun(wand.get(), first, run)
                           && static_cast<int>(MagickGetNumberImages(wand.get())) == run;
        for (int index = first; index < first + run; ++index)
            thumbnails.append(whole ? fitted(wand.get(), index - first)
                                    : DecodeOnePicture(path, index, pixelRatio));
        first += run;
    }
    return thumbnails;
}

DecodedThumbnail DecodeThumbnail(const ThumbnailSource& source, PixelBudget* budget, double pixelRatio)
{
    if (IsPdfName(source.path))
        return DecodePdfThumbnail(source.path, std::max(source.page, 0), source.password, pixelRatio);
    if (source.page >= 0)
        return DecodeOnePicture(source.path, source.page, pixelRatio);
    return DecodeThumbnail(source.path, budget, pixelRatio);
}

DecodedThumbnail DecodeThumbnailBesideOthers(const ThumbnailSource& source, double pixelRatio)
{
    // More than one, so that the library keeps to one thread of its own meanwhile.
    const ProcessWideLibraryThreads libraryThreads(2);
    return DecodeThumbnail(source, nullptr, pixelRatio);
}
