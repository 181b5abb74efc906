#pragma once

#include <QByteArray>
#include <QString>

#include <wand/MagickWand.h>

#include <optional>

// TIFF pictures the imaging library reads wrong, read through libtiff's own RGBA
// reading (Debian `libtiff-dev`) instead: old-style JPEG (compression 6), whose YCbCr the
// library shows green and magenta, and gray pictures with an opacity sample, whose
// transparent part it prints black. Every other TIFF stays the library's.

// Whether the TIFF file at `path` holds such a picture (in any of its directories).
bool NeedsTiffRgbaReading(const QByteArray& path);

// As the library's read: the file's pictures (all, or the one at `index` from 0) go into
// the wand after its current one, upright, with their resolution and colour profile, in
// 8 bits a sample with straight opacity. libtiff's own messages never reach standard
// error. On false the wand holds what it held before and `failure` says why in the
// user's words; `tookTooLong`, whether the read was given up at its deadline (see
// ReadDeadline.h), asked between bands of rows.
bool LoadTiffRgbaPictures(MagickWand* wand, const QByteArray& path, std::optional<int> index,
                          QString& failure, bool& tookTooLong);
