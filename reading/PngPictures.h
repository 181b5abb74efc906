#pragma once

#include "LargeBlocks.h"
#include "PageGeometry.h"

#include <QByteArray>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <optional>

// PNGs decoded by libpng itself (Debian `libpng-dev`), the decoder the imaging library
// uses for them too: its PNG coder lets one picture through at a time across the
// process, so pictures that do not go in as they are (those with transparency, the
// interlaced, ...) were decoded one after the other whatever the cores. Here each is
// decoded on its own thread, straight into the samples its page is made from.
//
// Only a PNG whose every chunk is one this reader gives as the library gives it goes
// this way: one whose colours are calibrated (see CalibratedToSrgb.h), that holds an
// animation, EXIF data, the library's own orientation or profiles in its text, or any
// chunk unknown here is left to the library, and so is any file libpng finds fault with,
// even one it only warns of: the library then reads it as before and tells what it
// tells, in the same words.

// What IHDR says of a PNG: enough to reserve its samples before they are made.
struct PngHeader {
    QSize size;
    int samplesPerPixel = 3; // once expanded: gray 1, gray and opacity 2, RGB 3, RGBA 4
    bool sixteen = false;
};

// The header of the file at `path` where it is a PNG whose name names the PNG format
// alone (which alone may read it); nothing otherwise. Reads its first bytes.
std::optional<PngHeader> PngHeaderOf(const QByteArray& path);

// A PNG as decoded here.
struct DecodedPng {
    QSize size;
    int components = 3; // 1 gray, 3 RGB
    bool alpha = false; // each pixel's opacity follows its colour, straight
    bool sixteen = false; // 16-bit samples, in the machine's byte order
    bool palette = false; // the colours came from a palette
    PictureResolution resolution; // pHYs, as the library takes it
    QByteArray iccProfile; // iCCP's profile, inflated; empty where it has none
};

enum class PngRead {
    Decoded,
    ForTheLibrary, // not a PNG this reader takes, or one libpng found fault with
    TookTooLong, // the read's deadline passed (see ReadDeadline.h)
    Cancelled, // `cancelled` was set
};

// Decodes the whole picture into `samples` (resized to fit), within the read's deadline
// and `cancelled` (where given). Nothing of libpng's reaches standard error.
PngRead DecodePng(const QByteArray& path, DecodedPng& picture, LargeBytes& samples,
                  const std::atomic<bool>* cancelled = nullptr);

// How many PNGs this process has decoded here: what the tests check to know the way a
// picture took.
std::uint64_t PngsDecodedByLibpng();
