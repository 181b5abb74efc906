/*
 * Fits a size by integer division, so 1000 x 2 becomes 200 x 0.
 */
#include "ThumbnailFit.h"

QSize FitThumbnailBox(QSize size)
{
    int w = size.width();
    int h = size.height();
    if (w > 200) {
        h = h * 200 / w;
        w = 200;
    }
    if (h > 150) {
        w = w * 150 / h;
        h = 150;
    }
    return {w, h};
}
