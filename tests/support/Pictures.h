#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

// Picture files for tests, written by the imaging library itself (or, where the library
// refuses to write one, by hand), so every test makes its own fixtures. Each returns
// false when the file could not be written. The library must have been started.

// A w x h picture of one colour ("red", "#00ff00", ...); the format follows the name.
bool WriteCanvas(const QString& path, int width, int height, const char* colour = "red");

// A w x h picture from rows of colours, top row first; with `cmyk`, stored in the
// CMYK colour space as print-ready files are. Where a colour is not opaque the picture
// keeps each colour's alpha, as far as the format can hold it.
bool WritePixels(const QString& path, const QList<QList<QColor>>& rows, bool cmyk = false);

// One file holding several one-colour pictures, in this order (an animated GIF, a
// multi-page TIFF, or one picture alone); each is given as its size and colour.
struct Frame {
    QSize size;
    QColor colour;
};
bool WriteFrames(const QString& path, const QList<Frame>& frames);

// A photograph-like picture: smooth colour ramps over the whole area, so a JPEG of it is
// a fair stand-in for a camera picture. The same seed gives the same picture.
bool WritePhotoLike(const QByteArray& path, QSize size, int seed);

// A picture in four quarters: red top left, green top right, blue bottom left, white
// bottom right, so that both colour order and placement show after scaling.
bool WriteQuarters(const QByteArray& path, QSize size);
extern const QColor kQuarterColours[4];

// A white picture whose top-left third is red, so a turn shows where the corner went.
bool WriteMarkedCorner(const QString& path, int width, int height);

// A JPEG whose left half is red and right half blue, tagged with the EXIF orientation
// (1 to 8) that viewers apply before showing it.
bool WriteOrientedJpeg(const QString& path, int width, int height, int orientation);

// A little-endian EXIF block (as the library stores it, "Exif" first) with one entry:
// the orientation.
QByteArray ExifWithOrientation(int orientation);

// The EXIF orientation the library reads back from a file, 0 when it has none.
int ReadOrientation(const QString& path);

// A side x side picture of random colours, which no compression makes small.
bool WriteNoise(const QString& path, int side);

// A valid 1-bit PNG of side x side pixels, all black; tiny on disk whatever its side.
bool WriteBlackPng(const QString& path, int side);

// A PNG made chunk by chunk, as no library would write it: its header (width, height,
// bit depth, colour type; not interlaced), then `chunks` (type and data, in order),
// then `rows` (each row's filter byte first) as its one IDAT chunk, compressed at zlib's
// `level` (0: stored as they are).
struct HandMadeChunk {
    QByteArray type;
    QByteArray data;
};
bool WriteHandMadePng(const QString& path, QSize size, int bitDepth, int colourType,
                      const QList<HandMadeChunk>& chunks, const QByteArray& rows, int level = 9);

// The library's reader a file of that name is read with ("JPEG" for "x.jpg").
QByteArray ReaderNamedBy(const QByteArray& path);

// Whether the library reads the file with the reader its name names, and the text it
// gives when it does not (which may be empty).
bool LibraryReads(const QByteArray& path);
QString LibraryReadError(const QByteArray& path);

// The text a box shows for a file that cannot be read: the system's reason for one
// that cannot be opened, or that it is a folder; else the kind of failure the library's
// own words tell, in the program's words.
QString ExpectedReadError(const QByteArray& path);

// A TIFF of `pages` ramps of 40 x 30, LZW-compressed, one strip a page, at `path`; the
// same with the strip of the page at `damaged` (from 0) garbled at `damagedPath`; and
// each page as libtiff's own `tiff2rgba` reads the whole file, `<reference>-<page>.png`.
bool WriteTiffWithDamagedPage(const QString& path, const QString& damagedPath, const QString& reference,
                              int pages, int damaged);
