#include "Thumbnail.h"

#include "ErrorBox.h"
#include "MagickHandles.h"
#include "ReadErrorText.h"
#include "ThumbnailFit.h"

#include <QLabel>
#include <QPixmap>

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

} // namespace

DecodedThumbnail DecodeThumbnail(const QByteArray& path)
{
    DecodedThumbnail thumbnail;
    const WandPtr wand = NewWand();
    if (MagickReadImage(wand.get(), path.constData()) == MagickFalse) {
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
    thumbnail.Size = FitThumbnail(static_cast<qint64>(MagickGetImageWidth(wand.get())),
                                  static_cast<qint64>(MagickGetImageHeight(wand.get())));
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
