#pragma once

#include "DecodedPicture.h"

#include "JpegEncoding.h"
#include "LargeBlocks.h"
#include "PageGeometry.h"

#include <QByteArray>
#include <QSize>

#include <functional>

#include <wand/MagickWand.h>

class PixelReservation;

// The wand's current picture, as the library decoded it, compressed again without loss
// for its page: gray pictures as one component, a picture of a palette of at most 256
// colours as indices into it, 16 bits a sample only where the
// picture's samples need them, its opacity apart where it is not opaque, its colour
// profile kept where it fits. The page is the library's writer's for it (its size from
// the picture's canvas and resolution, within the largest page), the picture placed on
// it where its canvas says. Pixel buffers are each thread's own and serve picture
// after picture. Safe on several threads at once, each with its own wand. The library's
// pixels are let go once ours are taken, and given back to `reservation`, where given,
// so that another picture may be decoded while this one is compressed.
DecodedPicture DecodedPictureOf(MagickWand* wand, PixelReservation* reservation = nullptr);

// Samples we decoded ourselves (a still WebP's, a PNG's), each pixel's colour followed
// by its opacity (straight) where it has one.
struct DecodedSamples {
    QSize size;
    bool alpha = false;
    bool lossy = false; // coded lossily, its chroma halved: stored as JPEG again
    QByteArray iccProfile;
    int components = 3; // 1 gray, 3 RGB
    bool sixteen = false; // 16-bit samples, in the machine's byte order
    // As the library reads an opaque PNG of a palette: its colours stored as indices
    // where it has no more than 256 (a picture of gray pixels in RGB stays RGB).
    bool palette = false;
    PictureResolution resolution; // none: 72 pixels to the inch, as for a WebP
};

// Their page as the library's writer would make it for the same picture, turned
// clockwise by `quarterTurns`; compressed as DecodedPictureOf does.
// `samples` is taken (it may come back holding another buffer).
DecodedPicture DecodedPictureOfSamples(LargeBytes& samples, const DecodedSamples& what, int quarterTurns);

// An opaque lossy picture's 8-bit RGB samples (rows one right after the other), held by
// their decoder (a HEIF's, by libheif): coded as JPEG again in `chroma`, their source's,
// for a page as DecodedPictureOfSamples makes it, turned clockwise by `quarterTurns`
// into a copy first. `release` is called as soon as the samples are read no more.
DecodedPicture DecodedPictureOfRgb(const unsigned char* rgb, QSize size, JpegChroma chroma,
                                   const QByteArray& iccProfile, int quarterTurns,
                                   const std::function<void()>& release);
