#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

// A HEIF's or AVIF's primary picture for its thumbnail, at the least cost: the thumbnail
// the file stores beside it (a phone's) where one is at least as large as the tile
// needs, else the picture decoded once by libheif in 8 bits, with no copy of its samples.
struct HeifThumbnailPicture {
    // At the pixels the tile needs, as the picture shows (libheif's turns and crops),
    // in sRGB (RGBA8888, opaque).
    QImage image;
    QSize upright; // the primary picture's own size, as it shows
    QSize decoded; // the size decoded: the stored thumbnail's, or the picture's own
};

// `pixelsFor` gives the pixels the tile needs for a picture of a size. Nothing where
// libheif would show the picture otherwise than its page does (mirrored, or with an
// opacity, which the usual read lays out itself), or where
// the file cannot be read this way: the usual read then makes the thumbnail, or tells
// why it cannot.
std::optional<HeifThumbnailPicture> HeifPictureForThumbnail(const QByteArray& path,
                                                            const std::function<QSize(QSize)>& pixelsFor);
