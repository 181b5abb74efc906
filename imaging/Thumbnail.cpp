#include "Thumbnail.h"

#include "ErrorBox.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "PixelBudget.h"
#include "ReadErrorText.h"
#include "ThumbnailFit.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cmath>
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
    MagickExportImagePixels(wand, 0, 0, static_cast<size_t>(size.width()),
                            static_cast<size_t>(size.height()), "RGB", CharPixel, buffer.data());
    return QImage(buffer.data(), size.width(), size.height(), stride, QImage::Format_RGB888).copy();
}

// The first picture of a file as its header describes it, before any pixel is decoded.
struct Cover {
    QSize stored;     // as the file stores it
    bool turned;      // its orientation tag turns it by a quarter
    bool jpeg;
    QSize Upright() const { return turned ? stored.transposed() : stored; }
};

std::optional<Cover> PingCover(const PictureFile& picture)
{
    const WandPtr wand = NewWand();
    if (!picture.Ping(wand.get()))
        return std::nullopt;
    MagickSetFirstIterator(wand.get());
    const OrientationType orientation = MagickGetImageOrientation(wand.get());
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand.get()));
    return Cover{QSize(static_cast<int>(MagickGetImageWidth(wand.get())),
                       static_cast<int>(MagickGetImageHeight(wand.get()))),
                 orientation >= LeftTopOrientation && orientation <= LeftBottomOrientation,
                 format && qstrcmp(format.get(), "JPEG") == 0};
}

// The JPEG decoder scales by n/8; it takes the smallest scale whose result is not below
// the hint, which is twice the thumbnail, so the Lanczos filter still has detail to
// work with. Other decoders do not look at the hint.
QSize DecodeHint(const Cover& cover, QSize fitted)
{
    const QSize hint = 2 * fitted;
    return cover.turned ? hint.transposed() : hint;
}

// The pixel bytes the read will hold, for the budget of parallel decoding.
std::uint64_t DecodedBytes(const Cover& cover, QSize hint)
{
    double scale = 1.0;
    if (cover.jpeg && !hint.isEmpty()) {
        const double needed = std::max(static_cast<double>(hint.width()) / cover.stored.width(),
                                       static_cast<double>(hint.height()) / cover.stored.height());
        scale = std::min(1.0, std::ceil(needed * 8.0) / 8.0);
    }
    return PixelBudget::PixelBytes(
        static_cast<std::uint64_t>(std::ceil(cover.stored.width() * scale)),
        static_cast<std::uint64_t>(std::ceil(cover.stored.height() * scale)));
}

} // namespace

DecodedThumbnail DecodeThumbnail(const QByteArray& path, PixelBudget* budget)
{
    DecodedThumbnail thumbnail;
    const WandPtr wand = NewWand();
    // A file whose header cannot be read alone is read in full, so that any failure is
    // the one the full read gives.
    const PictureFile picture(path);
    const std::optional<Cover> cover = PingCover(picture);
    std::optional<PixelReservation> reservation;
    if (cover) {
        const QSize hint = DecodeHint(*cover, FitThumbnail(cover->Upright().width(),
                                                           cover->Upright().height()));
        if (!hint.isEmpty()) {
            const QByteArray size = QByteArray::number(hint.width()) + 'x' + QByteArray::number(hint.height());
            MagickSetOption(wand.get(), "jpeg:size", size.constData());
        }
        if (budget)
            reservation.emplace(*budget, DecodedBytes(*cover, hint));
    }
    if (!picture.Read(wand.get())) {
        thumbnail.ErrorText = ReadErrorText(wand.get(), path);
        return thumbnail;
    }
    thumbnail.Read = true;
    // After the read the wand stands on the last picture; the cover is the first.
    MagickSetFirstIterator(wand.get());
    MagickAutoOrientImage(wand.get());
    // The export takes the first three channels as they are; for a print-ready CMYK
    // file those are cyan, magenta and yellow, so red would show as cyan.
    if (MagickGetImageColorspace(wand.get()) == CMYKColorspace)
        MagickTransformImageColorspace(wand.get(), sRGBColorspace);
    // A JPEG came out smaller than it is; the fit is that of its true size.
    const QSize upright = cover && cover->jpeg
        ? cover->Upright()
        : QSize(static_cast<int>(MagickGetImageWidth(wand.get())),
                static_cast<int>(MagickGetImageHeight(wand.get())));
    thumbnail.Size = FitThumbnail(upright.width(), upright.height());
    // Also at an unchanged size; a failure shows in the pixels, not as a message.
    MagickResizeImage(wand.get(), static_cast<size_t>(thumbnail.Size.width()),
                      static_cast<size_t>(thumbnail.Size.height()), LanczosFilter, 1.0);
    thumbnail.Pixels = ExportRgb(wand.get(), thumbnail.Size);
    return thumbnail;
}

void ShowThumbnail(QLabel* imageThumb, const DecodedThumbnail& thumbnail)
{
    if (!thumbnail.Read) {
        ShowError(thumbnail.ErrorText);
        return;
    }
    imageThumb->resize(thumbnail.Size);
    if (!thumbnail.Pixels.isNull())
        imageThumb->setPixmap(QPixmap::fromImage(thumbnail.Pixels));
}

void MakeThumbnail(QLabel* imageThumb, const QByteArray& path)
{
    ShowThumbnail(imageThumb, DecodeThumbnail(path));
}
