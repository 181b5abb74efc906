/*
 * Shrinks picture sizes to thumbnail bounds and, separately, enlarges tiny results, all in
 * integers.
 */
#include "ThumbnailFit.h"

#include <algorithm>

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

QSize VisibleThumbnailSize(QSize fitted)
{
    constexpr int kSmallestVisible = 48;
    const int longer = std::max(fitted.width(), fitted.height());
    // An empty size leaves here, so the division below never meets 0.
    if (fitted.isEmpty() || longer >= kSmallestVisible)
        return fitted;
    // A longer side of 20 gives 2, shown at 40; 30 gives 1.
    const int factor = kSmallestVisible / longer;
    return fitted * factor;
}
