#pragma once

#include <QImage>
#include <QSize>

struct DecodedThumbnail;
class QLabel;

// The pixels of a fitted thumbnail for showing at `shown` (VisibleThumbnailSize of its
// fit): a tiny picture enlarged with every pixel a sharp block; others unchanged.
QImage EnlargedToShow(const QImage& pixels, QSize shown);

// The device pixel ratio thumbnails are decoded at: the highest of the screens', so a
// tile is sharp wherever its window goes. User-interface thread only.
double ThumbnailPixelRatio();

// Gives the image control the thumbnail's size and picture (a tiny one enlarged); for a file that could not
// be read, shows the library's text in the "Error" box (none when its text is empty: it
// is told elsewhere) and leaves the control as it was.
// A side of 0 sizes the control but paints nothing. User-interface thread only.
void ShowThumbnail(QLabel* imageThumb, const DecodedThumbnail& thumbnail);
