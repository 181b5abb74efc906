#pragma once

#include "ReadingTexts.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <wand/MagickWand.h>

// The imaging library's text for the wand's last failure, as the library formed it but
// for the place in its source it names. The wand stays the caller's, untouched. Safe on any thread that owns the wand.
QString ImagingErrorText(MagickWand* wand);

// The library's text for what went wrong in reading the picture `image`, which it
// keeps with the picture rather than in a wand; empty when it kept none.
QString PictureErrorText(const Image* image);

// Whether the library's limits forbid decoding a picture of that size: a side longer
// than it takes, or more pixel bytes than its memory or, failing that, its disk
// cache may hold. False for an empty size. Safe on any thread.
bool BeyondLibraryLimits(QSize size);

// What to tell the user when the library could not read the picture at `path`, which
// it refused with `libraryText` (possibly empty), and whose header gives `size`
// (empty when unknown): for a picture larger than the library's limits allow (whose
// text says nothing of that, or nothing at all), TooLargeText; else the kind of failure
// the library's text tells, in the user's words (not a picture of its kind, damaged,
// of 12 bits a sample, holding no picture, coded in a way not read here), or, when it
// gives none, a sentence naming the file, since an empty box would tell the user
// nothing. Safe on any thread.
QString ReadErrorText(const QString& libraryText, const QByteArray& path, QSize size);
