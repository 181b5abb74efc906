#pragma once

#include "WebpPictures.h"

#include <QImage>

// The picture decoded at `wanted` (a side of none taken as one, neither side beyond the
// picture's), scaled by libwebp as it decodes, as RGBA8888 with its opacity, in the
// colour space of its profile. `picture` tells what the file holds. A null image where
// it cannot be read, `failure` saying why.
QImage ScaledStillWebp(const QByteArray& path, QSize wanted, StillWebp& picture, QString& failure);
