#pragma once

#include <QByteArray>
#include <QImage>

// CMYK JPEGs written by libjpeg as Adobe's programs write them: each ink's value
// inverted, the Adobe marker saying so and how the components are coded.
enum class CmykJpegCoding {
    Cmyk, // the four inks as they are (the marker's transform 0)
    Ycck, // colour inks as YCbCr, black apart (transform 2)
    Unmarked, // as Cmyk, but without the Adobe marker
};

// The picture's colours as CMYK inks (black the darkest part of each pixel), coded at
// quality 95, with `iccProfile` (a CMYK profile) where given. Empty on failure.
QByteArray CmykJpegOf(const QImage& picture, CmykJpegCoding coding, const QByteArray& iccProfile = {});
