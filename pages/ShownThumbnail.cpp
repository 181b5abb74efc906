/*
 * Puts a decoded thumbnail on its label, sizing the label in logical pixels and scaling the
 * picture to that size times its own pixel ratio.
 */
#include "ShownThumbnail.h"

#include "ErrorBox.h"
#include "Thumbnail.h"
#include "ThumbnailFit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

QImage EnlargedToShow(const QImage& pixels, QSize shown)
{
    const qreal ratio = pixels.devicePixelRatio();
    // At ratio 2, a label of 100 x 50 wants 200 x 100 pixels.
    const QSize wanted = (QSizeF(shown) * ratio).toSize();
    if (pixels.size() == wanted || pixels.isNull())
        return pixels;
    // Every pixel a sharp block, as the picture is.
    QImage enlarged = pixels.scaled(wanted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Without the ratio, those 200 pixels would show 200 wide and overflow the label.
    enlarged.setDevicePixelRatio(ratio);
    return enlarged;
}

double ThumbnailPixelRatio()
{
    return qGuiApp->devicePixelRatio();
}

void ShowThumbnail(QLabel* imageThumb, const DecodedThumbnail& thumbnail)
{
    if (!thumbnail.read) {
        if (!thumbnail.errorText.isEmpty())
            ShowError(thumbnail.errorText);
        return;
    }
    const QSize shown = VisibleThumbnailSize(thumbnail.size);
    imageThumb->resize(shown);
    if (thumbnail.pixels.isNull())
        return;
    imageThumb->setPixmap(QPixmap::fromImage(EnlargedToShow(thumbnail.pixels, shown)));
}
