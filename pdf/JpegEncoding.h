#pragma once

#include <QByteArray>

#include <cstdint>

// Pictures whose source was lossy (a HEIC, an AVIF, a lossy WebP, a JPEG the library
// decoded) stored again as JPEG with libjpeg-turbo rather than without loss: a page
// near the size of its file, not several times it, at a quality where the new losses
// hide under the source's own.

// How much of the colour's chroma is kept: all of it, half across (4:2:2), or half both
// ways (4:2:0), as the source kept it.
enum class JpegChroma { Full, HalvedAcross, HalvedBoth };

// The JPEG file of the samples: `components` 1 (gray) or 3 (RGB), 8 bits each, row after
// row, its chroma as `chroma` says. Empty where libjpeg failed.
QByteArray JpegOf(const unsigned char* samples, int width, int height, int components, JpegChroma chroma);

// What the coding holds beside the samples until it ends: every quantised coefficient of
// the picture, two bytes each (36 MB for a 12-MP photo of halved chroma, 72 MB of full),
// kept to make Huffman codes fitted to the picture, which make a photo's page a tenth
// smaller.
std::uint64_t JpegCodingBytes(int width, int height, int components, JpegChroma chroma);

// The quality the samples are coded at.
constexpr int kLossyQuality = 92;
