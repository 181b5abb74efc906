#pragma once

#include "Thumbnail.h"

#include <QByteArray>

#include <optional>

class PixelBudget;

// A still WebP's thumbnail, decoded by libwebp at the thumbnail's own size as it decodes
// (see ScaledWebp.h): the library would decode it whole twice, once for its size and
// once for its pixels, and shrink it afterwards. Over white and in sRGB, as
// DecodeThumbnail gives any other. Nothing for a file that is no still WebP.
std::optional<DecodedThumbnail> DecodeWebpThumbnail(const QByteArray& path, PixelBudget* budget,
                                                    double pixelRatio);
