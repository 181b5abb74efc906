/*
 * Decodes simple TIFF pages with libtiff and hands every doubtful one back to the imaging library.
 * The constructor opens the file, moves to the page and checks its tags; Bytes and Last then
 * answer from what it found, and Decode reads the rows, inverts min-is-white samples and adds
 * resolution and profile. One flag, `said`, runs through all of it: libtiff's handlers set it at
 * any message and nothing clears it, so it is asked again after steps that may raise one.
 */
#include "TiffPictures.h"

#include "OpenForReading.h"
#include "PictureReaders.h"
#include "ReadDeadline.h"
#include "ReadErrorText.h"
#include "RegularFile.h"

#include <QFile>

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

namespace {

std::atomic<std::uint64_t> decodedByLibtiff{0};

// Any word of libtiff's, warning or error, leaves the page to the library.
int Noted(TIFF*, void* said, const char*, const char*, va_list)
{
    *static_cast<bool*>(said) = true;
    // Not zero tells libtiff that the message is dealt with, so it does not go on to its global
    // handlers, which print.
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// The file opened by libtiff, at its page `page`; nothing where its name does not name
// the TIFF format alone, or it cannot be opened or has no such page.
TiffPtr OpenAtPage(const QByteArray& path, int page, bool& said)
{
    if (page < 0 || ReadersOf(path).readers != QList<QByteArray>{"TIFF"} || IsNoRegularFile(path))
        return nullptr;
    QFile file;
    if (!OpenForReading(file, path))
        return nullptr;
    const QByteArray head = file.read(4);
    if (head != QByteArrayView("II*\0", 4) && head != QByteArrayView("MM\0*", 4))
        return nullptr;
    // libtiff closes what it is given, and reads its header from where the file stands.
    const int descriptor = dup(file.handle());
    if (descriptor < 0)
        return nullptr;
    // The copy shares its position with the QFile, which has just read from it, so it must be set
    // back to the start.
    if (lseek(descriptor, 0, SEEK_SET) != 0) {
        close(descriptor);
        return nullptr;
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        close(descriptor);
        return nullptr;
    }
    // Set before opening, so that words about the header are caught too. `said` is kept by address
    // and must outlive the handle.
    TIFFOpenOptionsSetErrorHandlerExtR(options, Noted, &said);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Noted, &said);
    TiffPtr tiff(TIFFFdOpenExt(descriptor, path.constData(), "r", options));
    TIFFOpenOptionsFree(options);
    // A failed open leaves the descriptor with the caller; after a good one TIFFClose closes it.
    if (!tiff) {
        close(descriptor);
        return nullptr;
    }
    // `said` is asked twice, because moving to the page can itself raise a warning. Page 0 is
    // current from the opening.
    if (said || (page > 0 && !TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(page))) || said)
        return nullptr;
    return tiff;
}

struct Plain {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int samples = 3;
    bool minIsWhite = false;
};

// Whether the current page is one this reader takes, and what it is.
bool PlainPage(TIFF* tiff, Plain& plain)
{
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t photometric = 0xffff;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    float position = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &plain.width)
        || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &plain.height)
        || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    // These calls fill in the standard's default for a missing tag: a page without BitsPerSample
    // thus counts as 1 bit and is refused below.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples == 3;
    const bool gray = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
                      && samples == 1;
    const bool libtiffDecodes = compression == COMPRESSION_NONE || compression == COMPRESSION_LZW
                                || compression == COMPRESSION_ADOBE_DEFLATE
                                || compression == COMPRESSION_DEFLATE || compression == COMPRESSION_PACKBITS;
    // A page placed at an offset is placed on its canvas by the library.
    const bool placed = TIFFGetField(tiff, TIFFTAG_XPOSITION, &position)
                        || TIFFGetField(tiff, TIFFTAG_YPOSITION, &position);
    // The bound of 2^24 a side is asked before the casts to int, which it keeps in range. It also
    // keeps width x height x samples, at most 3 x 2^48, within 64 bits.
    if (bits != 8 || !(rgb || gray) || extraCount != 0 || planar != PLANARCONFIG_CONTIG || !libtiffDecodes
        || orientation != ORIENTATION_TOPLEFT || format != SAMPLEFORMAT_UINT || placed || plain.width == 0
        || plain.height == 0 || plain.width > (1u << 24) || plain.height > (1u << 24)
        || BeyondLibraryLimits(QSize(int(plain.width), int(plain.height))))
        return false;
    plain.samples = samples;
    plain.minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
    // Rows must come packed, without padding, for strips are decoded straight into the page's
    // samples: 100 RGB pixels must make 300 bytes.
    return TIFFScanlineSize64(tiff) == tmsize_t(plain.width) * samples;
}

// The resolution as the library's reader takes the tags: per inch unless the unit says
// otherwise.
PictureResolution ResolutionOf(TIFF* tiff)
{
    PictureResolution resolution;
    float x = 0;
    float y = 0;
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y))
        return resolution;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    resolution.x = double(x);
    resolution.y = double(y);
    resolution.perCentimetre = unit == RESUNIT_CENTIMETER;
    resolution.unitless = unit != RESUNIT_CENTIMETER && unit != RESUNIT_INCH;
    return resolution;
}

// Whether the read should stop, and why.
TiffRead Stopped(const std::atomic<bool>* cancelled)
{
    // Cancelling is asked first, so it wins where the time is up as well. Decoded here means only
    // that the read may go on.
    if (cancelled && cancelled->load())
        return TiffRead::Cancelled;
    if (ReadDeadline::Reached())
        return TiffRead::TookTooLong;
    return TiffRead::Decoded;
}

// The page's rows into `samples`, a strip or a band of tiles at a time.
TiffRead ReadRows(TIFF* tiff, const Plain& plain, LargeBytes& samples, const std::atomic<bool>* cancelled,
                  const bool& said)
{
    const std::size_t rowBytes = std::size_t(plain.width) * std::size_t(plain.samples);
    samples.resize(rowBytes * plain.height);
    if (!TIFFIsTiled(tiff)) {
        std::uint32_t rowsPerStrip = plain.height;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        // A missing tag gives the largest 32-bit number, which is cut to the height; a zero would
        // never end the loop. With 100 rows in strips of 32, the strips start at 0, 32, 64 and 96,
        // the last with 4 rows.
        rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, plain.height);
        for (std::uint32_t row = 0; row < plain.height; row += rowsPerStrip) {
            if (const TiffRead stop = Stopped(cancelled); stop != TiffRead::Decoded)
                return stop;
            const std::uint32_t rows = std::min(rowsPerStrip, plain.height - row);
            const tmsize_t bytes = tmsize_t(rows * rowBytes);
            if (TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, row, 0), samples.data() + row * rowBytes,
                                     bytes)
                    != bytes
                || said)
                return TiffRead::ForTheLibrary;
        }
        return TiffRead::Decoded;
    }
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth)
        || !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0
        || tileWidth > (1u << 16) || tileLength > (1u << 16))
        return TiffRead::ForTheLibrary;
    const std::size_t tileRowBytes = std::size_t(tileWidth) * std::size_t(plain.samples);
    const tmsize_t tileBytes = tmsize_t(tileRowBytes * tileLength);
    // libtiff's tile size has to agree with the one reckoned here, as the copying below steps
    // through the tile by tileRowBytes.
    if (TIFFTileSize64(tiff) != std::uint64_t(tileBytes))
        return TiffRead::ForTheLibrary;
    LargeBytes tile(static_cast<std::size_t>(tileBytes));
    for (std::uint32_t row = 0; row < plain.height; row += tileLength) {
        if (const TiffRead stop = Stopped(cancelled); stop != TiffRead::Decoded)
            return stop;
        const std::uint32_t rows = std::min(tileLength, plain.height - row);
        for (std::uint32_t column = 0; column < plain.width; column += tileWidth) {
            if (TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, column, row, 0, 0), tile.data(), tileBytes)
                    != tileBytes
                || said)
                return TiffRead::ForTheLibrary;
            // Tiles at the right and lower edges may reach beyond the page, and only the part
            // inside is copied. In an RGB page 100 wide with tiles of 64, the second tile starts
            // at column 64 and gives 36 pixels, 108 of its 192 bytes a row, to byte 192 of the
            // page's row.
            const std::size_t across = std::size_t(std::min(tileWidth, plain.width - column)) * plain.samples;
            for (std::uint32_t y = 0; y < rows; ++y)
                std::memcpy(samples.data() + (row + y) * rowBytes + column * std::size_t(plain.samples),
                            tile.data() + y * tileRowBytes, across);
        }
    }
    return TiffRead::Decoded;
}

} // namespace

struct PlainTiffPage::Opened {
    bool said = false; // libtiff's handlers point here: the page is neither copied nor moved
    // Declared after `said`, so it is closed first, while the flag its handlers write to is still
    // there.
    TiffPtr tiff;
    Plain plain;
    bool plainPage = false;
};

PlainTiffPage::PlainTiffPage(const QByteArray& path, int page) : opened_(std::make_unique<Opened>())
{
    opened_->tiff = OpenAtPage(path, page, opened_->said);
    // Reading the tags may raise a warning, so `said` is asked after it. The other methods look at
    // plainPage before they touch the handle, which may be null.
    opened_->plainPage = opened_->tiff && PlainPage(opened_->tiff.get(), opened_->plain) && !opened_->said;
}

// Defined here because destroying Opened needs its full type, which the header only names.
PlainTiffPage::~PlainTiffPage() = default;

std::uint64_t PlainTiffPage::Bytes() const
{
    const Plain& plain = opened_->plain;
    return opened_->plainPage ? std::uint64_t(plain.width) * plain.height * std::uint64_t(plain.samples) : 0;
}

bool PlainTiffPage::Last() const
{
    // False for a page this reader refuses says nothing about pages after it.
    return opened_->plainPage && TIFFLastDirectory(opened_->tiff.get()) != 0;
}

TiffRead PlainTiffPage::Decode(DecodedTiff& picture, LargeBytes& samples, const std::atomic<bool>* cancelled)
{
    const ReadDeadline deadline;
    if (!opened_->plainPage)
        return TiffRead::ForTheLibrary;
    TIFF* tiff = opened_->tiff.get();
    const Plain& plain = opened_->plain;
    bool& said = opened_->said;
    if (const TiffRead read = ReadRows(tiff, plain, samples, cancelled, said); read != TiffRead::Decoded)
        return read;
    // The loops ask before each strip or band of tiles, so a stop during the last one is only seen
    // here.
    if (const TiffRead stop = Stopped(cancelled); stop != TiffRead::Decoded)
        return stop;
    picture.size = QSize(int(plain.width), int(plain.height));
    picture.components = plain.samples;
    // Samples leave here with 0 as black: a min-is-white 0 becomes 255.
    if (plain.minIsWhite) {
        for (unsigned char& sample : samples)
            sample = static_cast<unsigned char>(255 - sample);
    }
    picture.resolution = ResolutionOf(tiff);
    std::uint32_t length = 0;
    void* profile = nullptr;
    // The profile's bytes belong to libtiff and go with its handle, so they are copied.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile && length > 0)
        picture.iccProfile = QByteArray(static_cast<const char*>(profile), qsizetype(length));
    // Reading these tags may have drawn a warning too. With a result other than Decoded, `samples`
    // and `picture` may be partly filled and do not count.
    if (said)
        return TiffRead::ForTheLibrary;
    ++decodedByLibtiff;
    return TiffRead::Decoded;
}

std::uint64_t TiffPagesDecodedByLibtiff()
{
    return decodedByLibtiff.load();
}
