#include "PngPictures.h"

#include "OpenForReading.h"
#include "PictureBounds.h"
#include "PictureReaders.h"
#include "PngColour.h"
#include "ReadDeadline.h"
#include "ReadErrorText.h"
#include "RegularFile.h"

#include <QFile>
#include <QtEndian>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

std::atomic<std::uint64_t> decodedByLibpng{0};

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// A read's state, which libpng's callbacks reach.
struct Reading {
    QFile file;
    bool warned = false;
    const std::atomic<bool>* cancelled = nullptr;
    PngRead stopped = PngRead::Decoded; // why the rows stopped, where they did
};

// libpng's words are never shown: an error gives the file up (to the library), and a
// warning too, once the read is over.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp)
{
    static_cast<Reading*>(png_get_error_ptr(png))->warned = true;
}

void ReadFromFile(png_structp png, png_bytep data, size_t length)
{
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    const auto wanted = static_cast<qint64>(length);
    if (reading->file.read(reinterpret_cast<char*>(data), wanted) != wanted)
        png_error(png, "cut short");
}

class ReadStruct {
public:
    ReadStruct(Reading& reading)
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~ReadStruct() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    bool Made() const { return png_ && info_; }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Chunks libpng does not know that the library's reader makes nothing of here: its own
// canvas, which the page leaves out (see PrivateCanvas.h).
bool IgnoredHere(const png_byte* name)
{
    return std::memcmp(name, "vpAg", 4) == 0 || std::memcmp(name, "caNv", 4) == 0;
}

// What the rows will be once expanded, from the chunks before the image data. The
// functions that call libpng hold nothing that needs destroying: an error jumps out of
// them.
struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    int bitDepth = 0;
    int colourType = 0;
    int passes = 1;
    std::size_t rowBytes = 0;
};

bool ReadHeader(png_structp png, png_infop info, Layout& layout)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    layout.colourType = png_get_color_type(png, info);
    // Palettes, gray of fewer than 8 bits and tRNS become plain samples and opacity, as
    // the library's reader makes them; 16 bits stay 16, in the machine's order.
    png_set_expand(png);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_swap(png);
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout.width = png_get_image_width(png, info);
    layout.height = png_get_image_height(png, info);
    layout.channels = png_get_channels(png, info);
    layout.bitDepth = png_get_bit_depth(png, info);
    layout.rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool StopHere(Reading& reading)
{
    if (reading.cancelled && reading.cancelled->load())
        reading.stopped = PngRead::Cancelled;
    else if (ReadDeadline::Reached())
        reading.stopped = PngRead::TookTooLong;
    return reading.stopped != PngRead::Decoded;
}

// Every row of every pass, the deadline and the stop asked every few rows, then the
// chunks after the image data.
bool ReadRows(png_structp png, png_infop info, const Layout& layout, png_bytep* rows, Reading& reading)
{
    for (int pass = 0; pass < layout.passes; ++pass) {
        for (png_uint_32 y = 0; y < layout.height; ++y) {
            if (y % 16 == 0 && StopHere(reading))
                return false;
            png_read_row(png, rows[y], nullptr);
        }
    }
    png_read_end(png, info);
    return true;
}

bool ReadPixels(png_structp png, png_infop info, const Layout& layout, png_bytep* rows, Reading& reading)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    return ReadRows(png, info, layout, rows, reading);
}

// Whether anything read makes the library's reader give another page than ours.
bool LibraryMakesMoreOf(png_structp png, png_infop info)
{
    if (png_get_valid(png, info, PNG_INFO_eXIf))
        return true;
    png_unknown_chunkp unknowns = nullptr;
    const int unknownCount = png_get_unknown_chunks(png, info, &unknowns);
    for (int i = 0; i < unknownCount; ++i) {
        if (!IgnoredHere(unknowns[i].name))
            return true;
    }
    png_textp texts = nullptr;
    int textCount = 0;
    png_get_text(png, info, &texts, &textCount);
    for (int i = 0; i < textCount; ++i) {
        // The library takes such a text for a profile of the picture (EXIF, ICC, XMP).
        if (std::strncmp(texts[i].key, "Raw profile type", 16) == 0)
            return true;
    }
    return false;
}

// The resolution as the library's reader takes pHYs: per centimetre for a unit of the
// metre, else without a unit.
PictureResolution ResolutionOf(png_structp png, png_infop info)
{
    PictureResolution resolution;
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = 0;
    if (!png_get_pHYs(png, info, &x, &y, &unit))
        return resolution;
    resolution.x = double(x);
    resolution.y = double(y);
    if (unit == PNG_RESOLUTION_METER) {
        resolution.x /= 100.0;
        resolution.y /= 100.0;
        resolution.perCentimetre = true;
    } else {
        resolution.unitless = true;
    }
    return resolution;
}

QByteArray IccProfileOf(png_structp png, png_infop info)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (!png_get_iCCP(png, info, &name, &compression, &profile, &length) || !profile)
        return {};
    return QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
}

bool OpenPng(QFile& file, const QByteArray& path)
{
    if (ReadersOf(path).readers != QList<QByteArray>{"PNG"} || IsNoRegularFile(path)
        || !OpenForReading(file, path))
        return false;
    return file.read(8) == QByteArrayView(kSignature, 8);
}

} // namespace

std::optional<PngHeader> PngHeaderOf(const QByteArray& path)
{
    QFile file;
    if (!OpenPng(file, path))
        return std::nullopt;
    const QByteArray ihdr = file.read(25);
    if (ihdr.size() < 25 || ihdr.mid(4, 4) != "IHDR")
        return std::nullopt;
    PngHeader header;
    header.size = QSize(qFromBigEndian<qint32>(ihdr.constData() + 8),
                        qFromBigEndian<qint32>(ihdr.constData() + 12));
    const int depth = static_cast<unsigned char>(ihdr[16]);
    const int colourType = static_cast<unsigned char>(ihdr[17]);
    header.sixteen = depth == 16;
    // A palette's or gray's transparency (tRNS) may add opacity: reserved as if it did.
    header.samplesPerPixel = colourType == 0 || colourType == 4 ? 2 : 4;
    return header;
}

PngRead DecodePng(const QByteArray& path, DecodedPng& picture, LargeBytes& samples,
                  const std::atomic<bool>* cancelled)
{
    Reading reading;
    reading.cancelled = cancelled;
    if (!OpenPng(reading.file, path))
        return PngRead::ForTheLibrary;
    {
        // Calibrated colours are taken to sRGB on the library's way.
        const PngColour colour = PngColourOfFile(reading.file);
        if (colour.Calibrated() || !reading.file.seek(8))
            return PngRead::ForTheLibrary;
    }
    const ReadDeadline deadline;
    ReadStruct read(reading);
    if (!read.Made())
        return PngRead::ForTheLibrary;
    png_structp png = read.Png();
    png_infop info = read.Info();
    png_set_read_fn(png, &reading, ReadFromFile);
    png_set_sig_bytes(png, 8);
    // Bounds before any buffer: the sides the library takes, and no chunk (a profile, a
    // text, once inflated) larger than the file's bounds allow.
    png_set_user_limits(png, 1u << 24, 1u << 24);
    png_set_chunk_malloc_max(png, png_alloc_size_t(PictureBounds::kMostInflatedBytes));
    png_set_chunk_cache_max(png, 1000);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    Layout layout;
    if (!ReadHeader(png, info, layout) || reading.warned)
        return PngRead::ForTheLibrary;
    picture.size = QSize(int(layout.width), int(layout.height));
    if (BeyondLibraryLimits(picture.size) || (layout.bitDepth != 8 && layout.bitDepth != 16)
        || layout.channels < 1 || layout.channels > 4)
        return PngRead::ForTheLibrary;
    picture.components = layout.channels <= 2 ? 1 : 3;
    picture.alpha = layout.channels == 2 || layout.channels == 4;
    picture.sixteen = layout.bitDepth == 16;
    picture.palette = layout.colourType == PNG_COLOR_TYPE_PALETTE;
    samples.resize(layout.rowBytes * layout.height);
    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y)
        rows[y] = samples.data() + std::size_t(y) * layout.rowBytes;
    if (!ReadPixels(png, info, layout, rows.data(), reading)) {
        if (reading.stopped != PngRead::Decoded)
            return reading.stopped;
        return PngRead::ForTheLibrary;
    }
    if (reading.warned || LibraryMakesMoreOf(png, info))
        return PngRead::ForTheLibrary;
    picture.resolution = ResolutionOf(png, info);
    picture.iccProfile = IccProfileOf(png, info);
    ++decodedByLibpng;
    return PngRead::Decoded;
}

std::uint64_t PngsDecodedByLibpng()
{
    return decodedByLibpng.load();
}
