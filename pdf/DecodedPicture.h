#pragma once

#include "RecognisedText.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

// A picture the imaging library decoded, compressed again for its page: each stream is
// deflated rows led by their PNG filter types (see FlateRows.h), but for the colour
// samples of a lossy source, which are a JPEG file (see JpegEncoding.h).
struct DecodedPicture {
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8; // 1 (black and white), 8 or 16
    int components = 3; // of the colour space: 1 gray, 3 RGB, 4 CMYK
    QByteArray palette; // RGB triples; when set, each pixel is one 8-bit index into it
    QByteArray pixels; // the colour samples, interleaved
    bool jpeg = false; // `pixels` is a JPEG file (of a lossy source) rather than deflated rows
    QByteArray alpha; // the opacity, one 8-bit sample a pixel; empty when opaque
    QByteArray iccProfile; // the picture's colour profile, when it has one that fits

    // Where the compressed rows wait when memory is short: a file of the program's own
    // holding the colour samples' stream and then the opacity's, of these lengths;
    // `pixels` and `alpha` are then empty.
    QByteArray spilledTo;
    qsizetype spilledPixels = 0;
    qsizetype spilledAlpha = 0;

    QSizeF page; // in points
    QRectF placed; // where the picture lies on the page, in points from its bottom left
    int pdfMinorVersion = 3; // the PDF version 1.x the page needs
    RecognisedText text; // laid on the page, invisible, where it has words

    // Bytes held in memory until the document is written.
    qsizetype HeldBytes() const { return pixels.size() + alpha.size() + iccProfile.size() + palette.size(); }
    bool Translucent() const { return !alpha.isEmpty() || spilledAlpha > 0; }
};
