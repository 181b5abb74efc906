/*
 * Picks out TIFF files by their tags and turns their directories into pictures in the caller's
 * wand. Each directory is decoded band by band into packed 32-bit pixels, unpacked into straight
 * RGBA bytes, built into a wand of its own with its metadata, and only then added to the caller's.
 * The open handle's current directory is shared state: tag queries and decoding act on whichever
 * directory was read last, so all work on one must end before the next is read. A failure at any
 * step travels up as false, and the load then undoes every picture it added.
 */
#include "TiffRgbaPictures.h"

#include "MagickHandles.h"
#include "ReadDeadline.h"
#include "ReadingTexts.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// libtiff's words are for its own developers: a failure is told by its kind.
int Quietly(TIFF*, void*, const char*, const char*, va_list)
{
    // Non-zero tells libtiff the message has been dealt with, so its global handler is not called
    // after this one.
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr OpenQuietly(const QByteArray& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    // Set before the open, because opening already reads the header and the first directory and
    // can raise messages itself.
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quietly, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quietly, nullptr);
    TiffPtr tiff(TIFFOpenExt(path.constData(), "r", options));
    TIFFOpenOptionsFree(options);
    return tiff;
}

bool ReadWrongByTheLibrary(TIFF* tiff)
{
    // These starting values stand where libtiff has neither a tag nor a default to give.
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t samples = 1;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const bool gray = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    return compression == COMPRESSION_OJPEG || (gray && samples == 2 && extraCount == 1);
}

// The colour samples straight again: libtiff's RGBA reading gives them multiplied by
// their opacity.
void Unpremultiply(std::vector<std::uint32_t>& raster, std::vector<unsigned char>& rgba)
{
    rgba.resize(raster.size() * 4);
    for (size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t pixel = raster[i];
        const int a = int(TIFFGetA(pixel));
        const int colour[3] = {int(TIFFGetR(pixel)), int(TIFFGetG(pixel)), int(TIFFGetB(pixel))};
        // Rounded to nearest by adding half the opacity: a stored 64 at opacity 128 gives (16320 +
        // 64) / 128 = 128. A colour above its opacity would overflow the byte, so 200 at opacity
        // 100 gives 510 and is held to 255. Opacity 0 is set apart, since it would divide by zero.
        for (int c = 0; c < 3; ++c)
            rgba[4 * i + size_t(c)] = static_cast<unsigned char>(
                a == 255 ? colour[c]
                : a == 0 ? 0
                         : std::min(255, (colour[c] * 255 + a / 2) / a));
        rgba[4 * i + 3] = static_cast<unsigned char>(a);
    }
}

void KeepResolutionAndProfile(TIFF* tiff, MagickWand* wand)
{
    float x = 0;
    float y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    // Resolution is set only when both directions are present and positive; otherwise the wand's
    // picture keeps what it had.
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && x > 0
        && y > 0) {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        MagickSetImageResolution(wand, x, y);
        MagickSetImageUnits(wand, unit == RESUNIT_CENTIMETER ? PixelsPerCentimeterResolution
                                  : unit == RESUNIT_NONE     ? UndefinedResolution
                                                             : PixelsPerInchResolution);
    }
    std::uint32_t length = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile && length > 0)
        MagickSetImageProfile(wand, "icc", profile, length);
}

// As TIFFReadRGBAImageOriented, but a band of whole strips or tiles at a time: libtiff
// reports no progress and cannot be stopped, so the read's deadline (see ReadDeadline.h)
// is asked between bands. A band is at least 64 rows, never part of a strip or a tile
// (each band decodes its strips from their start). `tookTooLong` says whether the read
// was given up there.
bool ReadRaster(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint16_t orientation,
                std::vector<std::uint32_t>& raster, bool& tookTooLong)
{
    // libtiff expects room for 1024 characters here. The text is dropped; only success or failure
    // is passed on.
    char message[1024] = "";
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 0, message))
        return false;
    // Rows in the order they are stored: each band lands below the one before.
    image.req_orientation = orientation;
    std::uint32_t unit = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    // The default for rows per strip is the largest 32-bit number, meaning one strip for the whole
    // picture. Holding it to the height keeps the sum below from wrapping, and the lower bound of
    // 1 keeps a missing tile length from dividing by zero.
    unit = std::clamp<std::uint32_t>(unit, 1, height);
    // Rounds 64 up to whole units: strips of 24 rows give 3 units, a band of 72; strips of 128
    // give one unit, a band of 128.
    const std::uint32_t band = unit * std::max<std::uint32_t>(1, (64 + unit - 1) / unit);
    bool whole = true;
    for (std::uint32_t row = 0; whole && row < height; row += band) {
        if (ReadDeadline::Reached()) {
            tookTooLong = true;
            whole = false;
            break;
        }
        // The cast holds because AddPicture allows at most 2^30 pixels, so no row number exceeds
        // that.
        image.row_offset = static_cast<int>(row);
        image.col_offset = 0;
        whole = TIFFRGBAImageGet(&image, raster.data() + std::size_t(row) * width, width,
                                 std::min(band, height - row))
                != 0;
    }
    TIFFRGBAImageEnd(&image);
    // Asked once more because the loop asks only before each band, so time spent in the last one
    // would go unnoticed.
    if (whole && ReadDeadline::Reached()) {
        tookTooLong = true;
        whole = false;
    }
    return whole;
}

bool AddPicture(TIFF* tiff, MagickWand* wand, const QByteArray& path, bool& tookTooLong)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32. At the limit of 2^30
    // pixels the raster and the RGBA bytes take 4 GiB each.
    if (width == 0 || height == 0 || std::uint64_t(width) * height > (std::uint64_t(1) << 30))
        return false;
    // Asked for the rows in the order they are stored, libtiff flips none of them; its
    // RGBA reading flips but never transposes, so orientations 5 to 8 would come out
    // mirrored on the diagonal. The imaging library turns them upright as it turns its own.
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        orientation = ORIENTATION_TOPLEFT;
    std::vector<std::uint32_t> raster(size_t(width) * height);
    if (!ReadRaster(tiff, width, height, orientation, raster, tookTooLong))
        return false;
    std::vector<unsigned char> rgba;
    Unpremultiply(raster, rgba);
    // Swapping with an empty vector gives the memory back at once, where clear() would keep it, so
    // the raster is gone before the imaging library makes its own copy.
    std::vector<std::uint32_t>().swap(raster);
    const WandPtr one = NewWand();
    if (MagickConstituteImage(one.get(), width, height, "RGBA", CharPixel, rgba.data()) == MagickFalse)
        return false;
    MagickSetFirstIterator(one.get());
    std::uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // With no extra samples the picture has no opacity of its own, so the channel made from the
    // RGBA bytes is switched off.
    if (extraCount == 0)
        MagickSetImageAlphaChannel(one.get(), DeactivateAlphaChannel);
    MagickSetImageFormat(one.get(), "TIFF");
    MagickSetImageFilename(one.get(), path.constData());
    MagickSetImageDepth(one.get(), 8);
    MagickSetImageOrientation(one.get(), static_cast<OrientationType>(orientation));
    KeepResolutionAndProfile(tiff, one.get());
    return MagickAddImage(wand, one.get()) == MagickTrue;
}

} // namespace

bool NeedsTiffRgbaReading(const QByteArray& path)
{
    const TiffPtr tiff = OpenQuietly(path);
    if (!tiff)
        return false;
    do {
        // Opening has already read the first directory, so it is judged before moving on.
        if (ReadWrongByTheLibrary(tiff.get()))
            return true;
    } while (TIFFReadDirectory(tiff.get()));
    return false;
}

bool LoadTiffRgbaPictures(MagickWand* wand, const QByteArray& path, std::optional<int> index,
                          QString& failure, bool& tookTooLong)
{
    failure.clear();
    tookTooLong = false;
    const ReadDeadline deadline;
    const TiffPtr tiff = OpenQuietly(path);
    if (!tiff) {
        failure = DamagedFileText(path);
        return false;
    }
    // Also the index of the first picture added here: if the third directory fails, the pictures
    // of the first two are removed from this index on.
    const size_t before = MagickGetNumberImages(wand);
    MagickSetLastIterator(wand);
    // The sign is tested before the cast, which would turn a negative index into a large directory
    // number.
    if (index && (*index < 0 || !TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(*index)))) {
        failure = DamagedFileText(path);
        return false;
    }
    do {
        if (!AddPicture(tiff.get(), wand, path, tookTooLong)) {
            RemovePicturesFrom(wand, before);
            MagickSetLastIterator(wand);
            failure = tookTooLong ? TookTooLongText(path) : DamagedFileText(path);
            return false;
        }
        // Pictures are added after the current one, so the iterator goes back to the end to keep
        // them in directory order.
        MagickSetLastIterator(wand);
    } while (!index && TIFFReadDirectory(tiff.get()));
    return true;
}
