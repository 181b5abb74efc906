#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Pictures and documents made by the imaging library itself, for the tests of big
// batches. Every helper fails the calling test (QFAIL-style, via the returned flag)
// rather than handing back a half-made fixture.

struct FixturePicture {
    QSize size;
    QColor colour;
};

// Writes the pictures, in order, as one file whose format the name's extension picks
// (several pictures make a multi-page file where the format allows it).
bool WritePictures(const QByteArray& path, const QList<FixturePicture>& pictures);

// Writes a photograph-like picture: smooth colour ramps over the whole area, so a JPEG of
// it is a fair stand-in for a camera picture. The same seed gives the same picture.
bool WritePhotoLike(const QByteArray& path, QSize size, int seed);

// Writes a picture in four quarters: red top left, green top right, blue bottom left,
// white bottom right, so that both colour order and placement show after scaling.
bool WriteQuarters(const QByteArray& path, QSize size);
extern const QColor kQuarterColours[4];

// The pages of a PDF as the poppler reader sees them.
int PdfPageCount(const QString& path);
QSizeF PdfPageSize(const QString& path, int page);
QImage RenderPdfPage(const QString& path, int page, double dpi = 72.0);

// Colour distance, the largest of the three channel differences.
int ColourDistance(QColor a, QColor b);

// The colour distance that all but five pixels in a hundred of two pictures of one size
// stay within: a photo encoded again differs from its original a little everywhere
// and more along sharp edges.
int DifferenceOfMostPixels(const QImage& a, const QImage& b);
