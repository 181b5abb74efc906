/*
 * Turns a still WebP file into a tile picture. The header gives the size, the fitted size times
 * the pixel ratio gives the pixels to decode to, and the result is painted over white in sRGB. A
 * file it does not take yields nothing, while a failed decode yields a thumbnail that carries the
 * error text.
 */
#include "WebpThumbnail.h"

#include "OpenForReading.h"
#include "PixelBudget.h"
#include "ScaledWebp.h"
#include "StillPictureHeader.h"
#include "ThumbnailFit.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>

#include <cstdint>

std::optional<DecodedThumbnail> DecodeWebpThumbnail(const QByteArray& path, PixelBudget* budget,
                                                    double pixelRatio)
{
    if (!IsStillWebp(path))
        return std::nullopt;
    QFile file;
    if (!OpenForReading(file, path))
        return std::nullopt;
    const std::optional<StillPicture> still = StillPictureOfHeader(file.read(kStillPictureHeaderBytes));
    if (!still)
        return std::nullopt;
    DecodedThumbnail thumbnail;
    thumbnail.size = FitThumbnail(still->size.width(), still->size.height());
    // At a ratio of 1.5 a fitted size of 100 x 67 asks for 150 x 101 pixels, since 100.5 rounds
    // up.
    const QSize pixels(qRound(thumbnail.size.width() * pixelRatio),
                       qRound(thumbnail.size.height() * pixelRatio));
    // Lives until the function returns, so decoding and painting both happen within the
    // reservation; a null budget reserves nothing.
    std::optional<PixelReservation> reservation;
    if (budget)
        reservation.emplace(
            *budget, PixelBudget::PixelBytes(std::uint64_t(pixels.width()), std::uint64_t(pixels.height())));
    StillWebp picture;
    QString failure;
    QImage decoded = ScaledStillWebp(path, pixels, picture, failure);
    if (decoded.isNull()) {
        // Starts afresh, so that the size fitted above does not go out with the failure.
        thumbnail = DecodedThumbnail();
        thumbnail.errorText = failure;
        thumbnail.failureText = failure;
        return thumbnail;
    }
    thumbnail.read = true;
    thumbnail.decoded = decoded.size();
    thumbnail.upright = picture.size;
    if (pixels.isEmpty())
        return thumbnail;
    // The tile shows the colours the profile gives, as the page does.
    if (decoded.colorSpace().isValid() && decoded.colorSpace() != QColorSpace(QColorSpace::SRgb))
        decoded.convertToColorSpace(QColorSpace::SRgb);
    QImage onWhite(pixels, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        // The inner block ends the painter before onWhite is converted below.
        QPainter painter(&onWhite);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), decoded);
    }
    thumbnail.pixels = onWhite.convertToFormat(QImage::Format_RGB888);
    thumbnail.pixels.setDevicePixelRatio(pixelRatio);
    return thumbnail;
}
