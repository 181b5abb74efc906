#pragma once

#include <QString>

#include <wand/MagickWand.h>

#include <cstdio>
#include <functional>
#include <tiffio.h>

// A multi-page TIFF written a page at a time, so that a document of many large pictures
// never holds more than the picture being written: each picture becomes one more
// directory at the file's end, its pixels taken from the wand a band of rows at a time
// and LZW-compressed (8 or 16 bits a sample, grey or RGB, with its alpha where it has
// one, its resolution and colour profile). Shows nothing: any thread that owns the
// wands.
class TiffPages {
public:
    // Into `stream`, which must be readable, writable and positionable, and stays the
    // caller's.
    explicit TiffPages(std::FILE* stream);
    ~TiffPages();
    TiffPages(const TiffPages&) = delete;
    TiffPages& operator=(const TiffPages&) = delete;

    // Appends every picture of the wand, in order, as pages. Gives up, failing, as soon
    // as `stopped` says so. On failure `failure` holds libtiff's or the library's text.
    bool Append(MagickWand* wand, QString& failure, const std::function<bool()>& stopped = {});
    // Ends the file: everything written and the file's structure complete.
    bool Finish(QString& failure);

private:
    bool AppendCurrent(MagickWand* wand, QString& failure, const std::function<bool()>& stopped);
    bool Failed(QString& failure, const QString& fallback);
    static int KeepError(TIFF*, void* self, const char* module, const char* format, va_list arguments);

    std::FILE* stream_;
    TIFFOpenOptions* options_ = nullptr;
    TIFF* tiff_ = nullptr;
    QString error_; // libtiff's last error
};
