#pragma once

#include <QSize>
#include <QtGlobal>

// The thumbnail size for a picture of the given size: first, when wider than 200, the
// height is scaled to a width of 200; then, when still higher than 150, the width is
// scaled to a height of 150. Each quotient truncates, so 201 x 151 gives 200 x 150 and
// 2 x 1000 gives 0 x 150. A picture that fits keeps its size; none is enlarged.
QSize FitThumbnail(qint64 width, qint64 height);

// The size a fitted thumbnail is shown at: one whose longer side is below 48 is enlarged
// by the largest whole factor that keeps that side within 48, so a tiny picture (1 x 1,
// an icon) is seen as blocks of its pixels rather than as a dot. Others, and those with a
// side of 0, keep their size.
QSize VisibleThumbnailSize(QSize fitted);
