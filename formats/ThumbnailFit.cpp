#include "ThumbnailFit.h"

QSize FitThumbnail(qint64 width, qint64 height)
{
    // 64-bit products: a tall picture's height times 200 must not overflow.
    qint64 w = width;
    qint64 h = height;
    if (w > 200) {
        h = h * 200 / w;
        w = 200;
    }
    if (h > 150) {
        w = w * 150 / h;
        h = 150;
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}
