#pragma once

#include <QSize>

// The size a picture of `size` takes on its tile: it fits 200 x 150 with its proportions
// kept, first by width, then by height, each quotient truncated; never enlarged.
QSize FitThumbnailBox(QSize size);
