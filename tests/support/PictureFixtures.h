#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Picture files made for a test with the imaging library itself; the format is the one
// the path's extension names. Each returns whether the file was written.

// One picture of one colour.
bool WriteSolidPicture(const QString& path, const QColor& colour, int width, int height);

// One file holding several pictures of one colour each, in order: frames of a GIF,
// pages of a TIFF.
bool WritePictureFrames(const QString& path, const QList<QColor>& colours, int width, int height);

// A JPEG whose stored pixels are `width` x `height`, the left half `left` and the right
// half `right`, carrying an EXIF block whose Orientation tag is `orientation`.
bool WriteOrientedJpeg(const QString& path, int width, int height, const QColor& left,
                       const QColor& right, int orientation);
