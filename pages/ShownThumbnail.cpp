/*
 * Puts a decoded thumbnail on its label, or its error text in a box.
 */
#include "ShownThumbnail.h"

#include "ErrorBox.h"
#include "Thumbnail.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

double ThumbnailPixelRatio()
{
    return qGuiApp->devicePixelRatio();
}

void ShowThumbnail(QLabel* imageThumb, const DecodedThumbnail& thumbnail)
{
    if (!thumbnail.Read) {
        if (!thumbnail.ErrorText.isEmpty())
            ShowError(thumbnail.ErrorText);
        return;
    }
    imageThumb->resize(thumbnail.Size);
    // The label already has its size here, which the tile's layout reads even without a picture.
    if (!thumbnail.Pixels.isNull())
        imageThumb->setPixmap(QPixmap::fromImage(thumbnail.Pixels));
}
