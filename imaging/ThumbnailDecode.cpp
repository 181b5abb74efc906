#include "ThumbnailDecode.h"

#include "MagickHandles.h"
#include "PixelBudget.h"
#include "ThumbnailFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString LastFailure(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

struct Header {
    QSize size;
    bool jpeg = false;
};

// The size of the picture the wand would show, from the file's header alone.
std::optional<Header> PingHeader(const QByteArray& path)
{
    WandPtr wand = NewWand();
    if (MagickPingImage(wand.get(), path.constData()) != MagickTrue)
        return std::nullopt;
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand.get()));
    return Header{QSize(static_cast<int>(MagickGetImageWidth(wand.get())),
                        static_cast<int>(MagickGetImageHeight(wand.get()))),
                  format && qstrcmp(format.get(), "JPEG") == 0};
}

// The pixel bytes the read will hold: a JPEG decodes at a scale of n/8, the smallest
// not below twice the fit; other pictures at their own size.
std::uint64_t DecodedBytes(const Header& header, QSize fitted)
{
    double scale = 1.0;
    if (header.jpeg && !fitted.isEmpty()) {
        const double needed = std::max(2.0 * fitted.width() / header.size.width(),
                                       2.0 * fitted.height() / header.size.height());
        scale = std::min(1.0, std::ceil(needed * 8.0) / 8.0);
    }
    return PixelBudget::PixelBytes(static_cast<std::uint64_t>(std::ceil(header.size.width() * scale)),
                                   static_cast<std::uint64_t>(std::ceil(header.size.height() * scale)));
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

DecodedThumbnail DecodeThumbnail(const QByteArray& path, PixelBudget* budget)
{
    // A file the header reader cannot take is read in full below, so its failure, if
    // any, is the one a plain read gives.
    const std::optional<Header> header = PingHeader(path);
    const std::optional<QSize> trueSize = header ? std::optional(header->size) : std::nullopt;
    WandPtr wand = NewWand();
    std::optional<PixelReservation> reservation;
    if (header) {
        const QSize fitted = FitThumbnailBox(header->size);
        HintDecodeSize(wand.get(), fitted);
        if (budget)
            reservation.emplace(*budget, DecodedBytes(*header, fitted));
    }
    if (MagickReadImage(wand.get(), path.constData()) != MagickTrue)
        return {false, {}, {}, LastFailure(wand.get())};
    const QSize decoded(static_cast<int>(MagickGetImageWidth(wand.get())),
                        static_cast<int>(MagickGetImageHeight(wand.get())));
    const QSize fitted = FitThumbnailBox(trueSize.value_or(decoded));
    MagickResizeImage(wand.get(), static_cast<size_t>(fitted.width()),
                      static_cast<size_t>(fitted.height()), LanczosFilter, 1.0);
    return {true, fitted, ExportPixels(wand.get(), fitted), {}};
}
