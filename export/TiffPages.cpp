/*
 * Turns the pictures of a wand into the pages of a TIFF, with libtiff reaching the caller's stream
 * through the callbacks below. For each picture a sample layout is chosen, the tags are set, the
 * pixels go through one reused band buffer into compressed strips, and a directory closes the
 * page. What libtiff reports lands in error_ and reaches the caller as the failure text. Append
 * may be called repeatedly, then Finish, which gives up the handle, so that later appends fail.
 */
#include "TiffPages.h"

#include "ExportTexts.h"
#include "MagickHandles.h"
#include "ReadErrorText.h"

#include <QByteArray>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <vector>

namespace {

// libtiff's access to the caller's stream.
tmsize_t ReadStream(thandle_t stream, void* buffer, tmsize_t size)
{
    // Needed although the file is being written: to link a new directory, libtiff reads back from
    // those already there.
    return static_cast<tmsize_t>(
        std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(stream)));
}

tmsize_t WriteStream(thandle_t stream, void* buffer, tmsize_t size)
{
    return static_cast<tmsize_t>(
        std::fwrite(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(stream)));
}

toff_t SeekStream(thandle_t stream, toff_t offset, int whence)
{
    auto* file = static_cast<std::FILE*>(stream);
    // libtiff expects the new absolute position, whatever `whence` was, which fseeko alone does
    // not give; all bits set is its sign of failure.
    if (fseeko(file, static_cast<off_t>(offset), whence) != 0)
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(ftello(file));
}

int CloseStream(thandle_t stream)
{
    // The stream is the caller's; only what it buffers goes out.
    return std::fflush(static_cast<std::FILE*>(stream)) == 0 ? 0 : -1;
}

toff_t StreamSize(thandle_t stream)
{
    auto* file = static_cast<std::FILE*>(stream);
    // The size is found by going to the end, so the position is put back for libtiff's next
    // access.
    const off_t here = ftello(file);
    fseeko(file, 0, SEEK_END);
    const off_t end = ftello(file);
    fseeko(file, here, SEEK_SET);
    return static_cast<toff_t>(end);
}

int NoMapping(thandle_t, void**, toff_t*)
{
    // Zero says that the stream cannot be mapped, which leaves libtiff to its read and seek
    // callbacks.
    return 0;
}

void NoUnmapping(thandle_t, void*, toff_t)
{}

// How a picture's samples are laid out in the file.
struct Layout {
    bool grey = false;
    bool alpha = false;
    int bits = 8;
    const char* map() const
    {
        // One letter for each sample, in file order, so its length must equal samples(): grey with
        // alpha is "IA" and 2, colour without is "RGB" and 3.
        if (grey)
            return alpha ? "IA" : "I";
        return alpha ? "RGBA" : "RGB";
    }
    int samples() const { return (grey ? 1 : 3) + (alpha ? 1 : 0); }
};

// Grey pictures stay grey; every other colour space is written as RGB, which the
// library converts to (a CMYK picture's own profile then no longer fits it).
Layout LayoutOf(MagickWand* wand, bool& converted)
{
    Layout layout;
    // Read before the conversion below, so that the choice between grey and colour rests on the
    // picture as it came.
    const ImageType type = MagickGetImageType(wand);
    layout.grey = type == BilevelType || type == GrayscaleType || type == GrayscaleMatteType;
    layout.alpha = MagickGetImageAlphaChannel(wand) == MagickTrue;
    // Depths between the two are widened: a 1-bit picture is written with 8 bits a sample, a
    // 10-bit one with 16.
    layout.bits = MagickGetImageDepth(wand) > 8 ? 16 : 8;
    const ColorspaceType space = MagickGetImageColorspace(wand);
    converted = !layout.grey && space != sRGBColorspace && space != RGBColorspace;
    if (converted)
        MagickTransformImageColorspace(wand, sRGBColorspace);
    return layout;
}

void SetResolution(TIFF* tiff, MagickWand* wand)
{
    double x = 0;
    double y = 0;
    // A picture without a usable resolution gets none of the three tags, rather than a density of
    // zero.
    if (MagickGetImageResolution(wand, &x, &y) != MagickTrue || x <= 0 || y <= 0)
        return;
    const ResolutionType units = MagickGetImageUnits(wand);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, x);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, y);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT,
                 units == PixelsPerCentimeterResolution ? RESUNIT_CENTIMETER
                 : units == PixelsPerInchResolution     ? RESUNIT_INCH
                                                        : RESUNIT_NONE);
}

void SetProfile(TIFF* tiff, MagickWand* wand)
{
    size_t length = 0;
    // libtiff copies the profile when the tag is set, so this memory may go at the end of the
    // function.
    const MagickMemoryPtr<unsigned char> profile(MagickGetImageProfile(wand, "icc", &length));
    if (profile && length > 0)
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(length), profile.get());
}

} // namespace

TiffPages::TiffPages(std::FILE* stream) : stream_(stream), options_(TIFFOpenOptionsAlloc())
{
    // Set before opening, so that an error in the opening itself is kept too; a null handle is
    // then noticed by the first append or by Finish.
    TIFFOpenOptionsSetErrorHandlerExtR(options_, &TiffPages::KeepError, this);
    tiff_ = TIFFClientOpenExt("the document", "w", stream, ReadStream, WriteStream, SeekStream, CloseStream,
                              StreamSize, NoMapping, NoUnmapping, options_);
}

TiffPages::~TiffPages()
{
    // Frees the handle without writing what is pending, unlike TIFFClose; after Finish the pointer
    // is null and nothing is freed twice.
    if (tiff_)
        TIFFCleanup(tiff_);
    TIFFOpenOptionsFree(options_);
}

int TiffPages::KeepError(TIFF*, void* self, const char* module, const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    // A first pass into no buffer only measures the text. It uses up its argument list, hence the
    // copy, which leaves `arguments` fresh for the real pass.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    QByteArray text(std::max(length, 0), '\0');
    // The extra byte is for the terminating null, for which QByteArray keeps room beyond its size.
    std::vsnprintf(text.data(), static_cast<size_t>(text.size()) + 1, format, arguments);
    static_cast<TiffPages*>(self)->error_ = QString::fromLocal8Bit(
        module && *module ? QByteArray(module) + ": " + text : text);
    return 1; // told here alone: nothing else of the process hears of it
}

bool TiffPages::Failed(QString& failure, const QString& fallback)
{
    // libtiff's own words win over the fallback. The result is false in every case, so that
    // callers can return the call itself.
    failure = error_.isEmpty() ? fallback : error_;
    return false;
}

bool TiffPages::Append(MagickWand* wand, QString& failure, const std::function<bool()>& stopped)
{
    // After a reset the next step lands on the first picture, not the second; a wand without
    // pictures succeeds and adds no page.
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue) {
        if (!AppendCurrent(wand, failure, stopped))
            return false;
    }
    return true;
}

bool TiffPages::AppendCurrent(MagickWand* wand, QString& failure, const std::function<bool()>& stopped)
{
    if (!tiff_)
        return Failed(failure, TiffNotBegunText());
    bool converted = false;
    const Layout layout = LayoutOf(wand, converted);
    const auto width = static_cast<uint32_t>(MagickGetImageWidth(wand));
    const auto height = static_cast<uint32_t>(MagickGetImageHeight(wand));
    // For 1000 pixels of RGBA at 16 bits a row takes 1000 * 4 * 2 = 8000 bytes, and a band 262144
    // / 8000 = 32 rows. A row longer than the band size still gets a band of one row.
    const size_t rowBytes = size_t(width) * layout.samples() * (layout.bits / 8);
    // Bands of about a quarter of a megabyte: small in memory, large enough to compress well.
    const auto bandRows = static_cast<uint32_t>(
        std::clamp<size_t>((256u << 10) / std::max<size_t>(rowBytes, 1), 1, height));
    TIFFSetField(tiff_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff_, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff_, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff_, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, layout.samples());
    TIFFSetField(tiff_, TIFFTAG_PHOTOMETRIC, layout.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff_, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff_, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The predictor belongs to the LZW codec, so libtiff knows this tag only once the compression
    // is set.
    TIFFSetField(tiff_, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff_, TIFFTAG_ROWSPERSTRIP, bandRows);
    if (layout.alpha) {
        // The colours are exported as they are, not multiplied by the alpha. The sample count set
        // above already includes this extra one.
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff_, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    SetResolution(tiff_, wand);
    if (!converted)
        SetProfile(tiff_, wand);
    std::vector<unsigned char> band(rowBytes * bandRows);
    const StorageType storage = layout.bits == 16 ? ShortPixel : CharPixel;
    // With 100 rows in bands of 32, strips 0 to 3 start at rows 0, 32, 64 and 96, and the last
    // holds 4 rows. Strip numbers must follow the rows-per-strip tag in this way.
    for (uint32_t top = 0, strip = 0; top < height; top += bandRows, ++strip) {
        // Asked once per band, so a stop takes effect within a large picture; its directory is
        // then not written.
        if (stopped && stopped())
            return Failed(failure, WritingStoppedText());
        const uint32_t rows = std::min(bandRows, height - top);
        if (MagickExportImagePixels(wand, 0, top, width, rows, layout.map(), storage, band.data())
            != MagickTrue) {
            // This failure is the imaging library's, so its text comes from the wand and not from
            // error_.
            failure = ImagingErrorText(wand);
            return false;
        }
        if (TIFFWriteEncodedStrip(tiff_, strip, band.data(), static_cast<tmsize_t>(rowBytes * rows)) < 0)
            return Failed(failure, TiffStripFailedText());
    }
    // Closes the page and clears the handle's tags for the next one, which is why each picture
    // sets all of its own again.
    if (TIFFWriteDirectory(tiff_) != 1)
        return Failed(failure, TiffPageFailedText());
    return true;
}

bool TiffPages::Finish(QString& failure)
{
    if (!tiff_)
        return Failed(failure, TiffNotBegunText());
    // The result is taken before the cleanup, which gives up the handle whether or not the flush
    // worked. The stream itself stays open for the caller.
    const bool flushed = TIFFFlush(tiff_) == 1;
    TIFFCleanup(tiff_);
    tiff_ = nullptr;
    return flushed || Failed(failure, TiffNotEndedText());
}
