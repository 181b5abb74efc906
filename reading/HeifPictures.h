#pragma once

#include <QByteArray>
#include <QString>

#include <wand/MagickWand.h>

// HEIF and AVIF pictures read with libheif itself (Debian `libheif-dev`): Debian's imaging
// library reads them through libheif too, but drops their opacity, their colour profile
// and every picture but the primary one. Here each picture comes as libheif's own
// decoder shows it: cropped, turned and mirrored as its container says, 10 and 12-bit
// samples kept in 16 bits, opacity (also premultiplied) as an alpha channel, its ICC
// profile kept, or one made from its colour code points where they are not sRGB's.

// Whether the name is one of a HEIF or AVIF picture, whatever its case.
bool IsHeifName(const QByteArray& path);

// How many copies of a picture's samples its decoding holds beside the imaging library's
// pixels, for the pixel budget: none but for a HEIF (libheif's picture), and for an AVIF
// one more (the AV1 decoder's own frames, measured at 30 MB more a 12-MP photo).
int HeifDecodingCopies(const QByteArray& path);

enum class HeifPictures { All, Primary };

// As the library's ping or read: the file's top-level pictures in the file's order (or
// its primary one alone) go into the wand after its current one, each as a picture of
// the format the name names. A ping gives their sizes without decoding them. On false
// the wand holds what it held before, and `failure` says why in the user's words.
// `only` (from 0) takes the one top-level picture at that place in the file's order.
bool LoadHeifPictures(MagickWand* wand, const QByteArray& path, HeifPictures pictures, bool ping,
                      QString& failure, int only = -1);
