#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

class QIODevice;

// What a PDF reader needs to know of a JPEG file to show its data as it is.
struct JpegStructure {
    int width = 0;
    int height = 0;
    int components = 0; // 1 gray, 3 colour, 4 CMYK
    // The Adobe marker says how the components are stored; a CMYK file with it holds
    // its ink values inverted, as Adobe's programs write them.
    bool adobeMarker = false;
    // The bytes of the first image, from its SOI marker to the end of its EOI marker;
    // what follows (a depth map, a second frame, a preview) is not part of it.
    qint64 length = 0;
};

// The structure of the JPEG image that starts the bytes, when every PDF reader can
// decode its data unchanged: 8-bit samples, Huffman coding, a baseline, extended or
// progressive frame of 1, 3 or 4 components, and a whole marker structure (segments in
// their order, at least one scan, an EOI). Nothing for anything else: 12-bit or
// arithmetic coding, lossless or hierarchical frames, a truncated or damaged file, a
// colour file whose components a reader might take for other colours, another format.
// Reads the file from where it stands through a small buffer, passing over what need
// not be read, so that a file of any size costs little memory. `arithmetic`, when given,
// says whether the file was refused for an arithmetic-coded frame.
std::optional<JpegStructure> ReadJpegStructure(QIODevice& file, bool* arithmetic = nullptr);
std::optional<JpegStructure> ReadJpegStructure(QByteArrayView bytes);
