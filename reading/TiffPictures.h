#pragma once

#include "LargeBlocks.h"
#include "PageGeometry.h"

#include <QByteArray>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <memory>

// Plain TIFF pages decoded by libtiff itself (Debian `libtiff-dev`), the decoder the
// imaging library uses for them too, straight into the samples their page is made
// from: the library's pixel cache of 8 bytes a pixel, zeroed and then exported, cost
// four times libtiff's own decoding.
//
// Only a page the library reads as plainly as this goes this way: 8 bits a sample,
// RGB or gray (min-is-black or min-is-white) without extra samples, contiguous, stored
// upright, placed at no offset, uncompressed or compressed by LZW, Deflate or PackBits,
// in a file whose name names the TIFF format alone. Any other page is left to the
// library, and so is any page libtiff finds fault with, even one it only warns of:
// the library then reads it as before and tells what it tells, in the same words.

// A TIFF page as decoded here.
struct DecodedTiff {
    QSize size;
    int components = 3; // 1 gray, 3 RGB (even of gray pixels alone, as the library keeps them)
    PictureResolution resolution; // as the library takes the resolution tags
    QByteArray iccProfile; // empty where it has none
};

enum class TiffRead {
    Decoded,
    ForTheLibrary, // not a page this reader takes, or one libtiff found fault with
    TookTooLong, // the read's deadline passed (see ReadDeadline.h)
    Cancelled, // `cancelled` was set
};

// The page at `page` (from 0) of the file at `path`, opened once: its size for the
// budget known before its rows are read. Reads the directories up to its own; nothing
// of libtiff's reaches standard error.
class PlainTiffPage {
public:
    PlainTiffPage(const QByteArray& path, int page);
    ~PlainTiffPage();
    PlainTiffPage(const PlainTiffPage&) = delete;
    PlainTiffPage& operator=(const PlainTiffPage&) = delete;

    // The bytes it decodes into here, or 0 where it is not a page this reader takes.
    std::uint64_t Bytes() const;
    // Whether the file has no page after it.
    bool Last() const;
    // Decodes it into `samples` (resized to fit), within the read's deadline and
    // `cancelled` (where given), asked between strips or tiles. Once.
    TiffRead Decode(DecodedTiff& picture, LargeBytes& samples, const std::atomic<bool>* cancelled = nullptr);

private:
    struct Opened;
    std::unique_ptr<Opened> opened_;
};

// How many TIFF pages this process has decoded here: what the tests check to know the
// way a page took.
std::uint64_t TiffPagesDecodedByLibtiff();
