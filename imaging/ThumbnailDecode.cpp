#include "ThumbnailDecode.h"

#include "MagickHandles.h"
#include "ThumbnailFit.h"

#include <optional>

namespace {

QString LastFailure(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

// The size of the picture the wand would show, from the file's header alone.
std::optional<QSize> PingSize(const QByteArray& path)
{
    WandPtr wand = NewWand();
    if (MagickPingImage(wand.get(), path.constData()) != MagickTrue)
        return std::nullopt;
    return QSize(static_cast<int>(MagickGetImageWidth(wand.get())),
                 static_cast<int>(MagickGetImageHeight(wand.get())));
}

// Asks the JPEG decoder for a picture no smaller than twice the thumbnail; other
// decoders do not look at the hint.
void HintDecodeSize(MagickWand* wand, QSize fitted)
{
    if (fitted.isEmpty())
        return;
    const QByteArray hint = QByteArray::number(2 * fitted.width()) + 'x'
        + QByteArray::number(2 * fitted.height());
    MagickSetOption(wand, "jpeg:size", hint.constData());
}

QImage ExportPixels(MagickWand* wand, QSize size)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB888);
    // Row by row, because the image pads its rows to whole words.
    for (int y = 0; y < size.height(); ++y)
        MagickExportImagePixels(wand, 0, y, static_cast<size_t>(size.width()), 1, "RGB", CharPixel,
                             image.scanLine(y));
    return image;
}

} // namespace

DecodedThumbnail DecodeThumbnail(const QByteArray& path)
{
    // A file the header reader cannot take is read in full below, so its failure, if
    // any, is the one a plain read gives.
    const std::optional<QSize> trueSize = PingSize(path);
    WandPtr wand = NewWand();
    if (trueSize)
        HintDecodeSize(wand.get(), FitThumbnailBox(*trueSize));
    if (MagickReadImage(wand.get(), path.constData()) != MagickTrue)
        return {false, {}, {}, LastFailure(wand.get())};
    const QSize decoded(static_cast<int>(MagickGetImageWidth(wand.get())),
                        static_cast<int>(MagickGetImageHeight(wand.get())));
    const QSize fitted = FitThumbnailBox(trueSize.value_or(decoded));
    MagickResizeImage(wand.get(), static_cast<size_t>(fitted.width()),
                      static_cast<size_t>(fitted.height()), LanczosFilter, 1.0);
    return {true, fitted, ExportPixels(wand.get(), fitted), {}};
}
