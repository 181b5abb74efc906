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
    if (!thumbnail.read) {
        if (!thumbnail.errorText.isEmpty())
            ShowError(thumbnail.errorText);
        return;
    }
    imageThumb->resize(thumbnail.size);
    if (!thumbnail.pixels.isNull())
        imageThumb->setPixmap(QPixmap::fromImage(thumbnail.pixels));
}
