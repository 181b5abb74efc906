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

// Why a JPEG's data cannot go into a PDF as it is.
enum class JpegRefusal {
    // A kind of JPEG that not every reader decodes (12-bit samples, a lossless or
    // hierarchical frame, colours readers take differently), or no JPEG at all.
    Unsupported,
    // Its frame is arithmetic-coded: it can be coded again with Huffman codes.
    Arithmetic,
    // Its markers are incomplete or inconsistent: a table missing, damaged or used
    // before it is defined, a second frame, a scan that does not match the frame, a
    // segment of the wrong length, no end marker. Readers would draw a broken page.
    Damaged,
};

// The structure of the JPEG image that starts the bytes, when every PDF reader can
// decode its data unchanged: 8-bit samples, Huffman coding, a baseline, extended or
// progressive frame of 1, 3 or 4 components, and a whole, consistent marker structure
// (segments in their order, every quantisation and Huffman table well formed and
// defined before a scan uses it, one frame, scans of its components, an EOI). Nothing
// for anything else, and `refusal`, when given, says why. The coded data itself is
// not decoded here. Reads the file from where it stands through a small buffer,
// passing over what need not be read, so that a file of any size costs little memory.
std::optional<JpegStructure> ReadJpegStructure(QIODevice& file, JpegRefusal* refusal = nullptr);
std::optional<JpegStructure> ReadJpegStructure(QByteArrayView bytes, JpegRefusal* refusal = nullptr);
