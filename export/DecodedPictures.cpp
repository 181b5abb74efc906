#include "DecodedPictures.h"

#include "CmykToSrgb.h"
#include "ColourProfile.h"
#include "ExportTexts.h"
#include "FlateRows.h"
#include "JpegEncoding.h"
#include "LargeBlocks.h"
#include "LibraryPage.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PixelBudget.h"
#include "RegularFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A thread's buffers for one picture at a time, kept for the next up to a screenshot's
// size. A photo's are let go once used: held by every thread between pictures, beside
// the pictures the pixel budget lets decode, they made memory grow with the cores.
constexpr std::size_t kKeptBytes = std::size_t(8) << 20;

struct Buffers {
    LargeBytes exported; // as the library hands the pixels out
    LargeBytes colour;
    LargeBytes alpha;
};

Buffers& ThreadBuffers()
{
    static thread_local Buffers buffers;
    return buffers;
}

void LetGoIfLarge(LargeBytes& buffer)
{
    if (buffer.capacity() > kKeptBytes)
        LargeBytes().swap(buffer);
}

// What the samples are, as far as the page needs to know.
struct Layout {
    int components = 3;
    bool alpha = false;
    bool sixteen = false;
    bool bilevel = false; // gray, opaque, every sample black or white
};

Layout LayoutOf(MagickWand* wand)
{
    Layout layout;
    const ImageType type = MagickGetImageType(wand);
    if (MagickGetImageColorspace(wand) == CMYKColorspace)
        layout.components = 4;
    else if (type == BilevelType || type == GrayscaleType || type == GrayscaleMatteType)
        layout.components = 1;
    layout.alpha = MagickGetImageAlphaChannel(wand) == MagickTrue;
    const size_t depth = GetImageFromMagickWand(wand)->depth;
    layout.sixteen = depth > 8;
    return layout;
}

std::string ChannelMap(const Layout& layout)
{
    std::string map = layout.components == 4 ? "CMYK" : layout.components == 1 ? "I" : "RGB";
    return layout.alpha ? map + "A" : map;
}

void Export(MagickWand* wand, const Layout& layout, LargeBytes& out)
{
    const size_t width = MagickGetImageWidth(wand);
    const size_t height = MagickGetImageHeight(wand);
    const std::string map = ChannelMap(layout);
    out.resize(width * height * map.size() * (layout.sixteen ? 2 : 1));
    if (MagickExportImagePixels(wand, 0, 0, width, height, map.c_str(),
                                layout.sixteen ? ShortPixel : CharPixel, out.data())
        == MagickFalse)
        throw std::runtime_error(PixelsNotHandedOutText().toStdString());
}

// Whether every 16-bit sample is an 8-bit one widened (its two bytes alike), so that
// 8 bits keep it exactly.
bool FitsEightBits(const LargeBytes& samples)
{
    const auto* wide = reinterpret_cast<const std::uint16_t*>(samples.data());
    const size_t count = samples.size() / 2;
    return std::all_of(wide, wide + count, [](std::uint16_t v) { return (v >> 8) == (v & 0xFF); });
}

void Narrow(LargeBytes& samples)
{
    const auto* wide = reinterpret_cast<const std::uint16_t*>(samples.data());
    const size_t count = samples.size() / 2;
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<unsigned char>(wide[i] >> 8);
    samples.resize(count);
}

// The exported samples split into colour and opacity, 16-bit ones in PDF's byte order.
// False for the opacity when every pixel is opaque.
bool Split(LargeBytes& samples, const Layout& layout, LargeBytes& colour, LargeBytes& alpha)
{
    if (!layout.alpha) {
        colour.swap(samples); // the exported buffer serves as the next picture's
        alpha.clear();
        if (layout.sixteen)
            qToBigEndian<std::uint16_t>(colour.data(), static_cast<qsizetype>(colour.size() / 2),
                                        colour.data());
        return false;
    }
    const size_t bytes = layout.sixteen ? 2 : 1;
    const size_t colourBytes = static_cast<size_t>(layout.components) * bytes;
    const size_t pixel = colourBytes + bytes;
    const size_t pixels = samples.size() / pixel;
    colour.resize(pixels * colourBytes);
    alpha.resize(pixels * bytes);
    bool opaque = true;
    const unsigned char full = 0xFF;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* from = &samples[i * pixel];
        std::copy(from, from + colourBytes, &colour[i * colourBytes]);
        std::copy(from + colourBytes, from + pixel, &alpha[i * bytes]);
        opaque = opaque && from[colourBytes] == full && (bytes == 1 || from[colourBytes + 1] == full);
    }
    if (layout.sixteen) {
        qToBigEndian<std::uint16_t>(colour.data(), static_cast<qsizetype>(colour.size() / 2), colour.data());
        qToBigEndian<std::uint16_t>(alpha.data(), static_cast<qsizetype>(alpha.size() / 2), alpha.data());
    }
    return !opaque;
}

bool IsBlackAndWhite(const Layout& layout, const LargeBytes& colour)
{
    return layout.components == 1 && !layout.alpha && !layout.sixteen
           && std::all_of(colour.begin(), colour.end(), [](unsigned char v) { return v == 0 || v == 0xFF; });
}

// Opacity in 8 bits, in which PDF readers composite a soft mask in any case.
void NarrowAlpha(LargeBytes& alpha)
{
    for (size_t i = 0; i < alpha.size() / 2; ++i)
        alpha[i] = alpha[2 * i]; // the high byte, first in PDF's order
    alpha.resize(alpha.size() / 2);
}

// The RGB samples as indices into a palette of their colours, where they have no more
// than 256 (a GIF's, a palette PNG's): a third of the samples to compress. False, with
// nothing changed, where there are more.
bool ToPalette(LargeBytes& rgb, LargeBytes& indices, QByteArray& palette)
{
    constexpr size_t kSlots = 1024; // open addressing, never more than a quarter full
    std::array<std::uint32_t, kSlots> keys{};
    std::array<unsigned char, kSlots> found{};
    std::array<bool, kSlots> used{};
    palette.clear();
    const size_t pixels = rgb.size() / 3;
    indices.resize(pixels);
    std::uint32_t lastKey = 0xFFFFFFFF;
    unsigned char lastIndex = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &rgb[3 * i];
        const std::uint32_t key = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        if (key != lastKey) {
            size_t slot = (key * 2654435761u) % kSlots;
            while (used[slot] && keys[slot] != key)
                slot = (slot + 1) % kSlots;
            if (!used[slot]) {
                if (palette.size() == 3 * 256) {
                    palette.clear();
                    return false;
                }
                used[slot] = true;
                keys[slot] = key;
                found[slot] = static_cast<unsigned char>(palette.size() / 3);
                palette.append(reinterpret_cast<const char*>(p), 3);
            }
            lastKey = key;
            lastIndex = found[slot];
        }
        indices[i] = lastIndex;
    }
    rgb.swap(indices);
    return true;
}

// An opaque picture of a colour map of at most 256 entries (a GIF's, a palette PNG's),
// as the library holds it: its indices and its map, with no colour looked up.
bool MappedIndices(MagickWand* wand, LargeBytes& indices, QByteArray& palette)
{
    Image* image = GetImageFromMagickWand(wand);
    if (image->storage_class != PseudoClass || image->colors == 0 || image->colors > 256 || image->matte)
        return false;
    ExceptionInfo* exception = AcquireExceptionInfo();
    const PixelPacket* pixels = GetVirtualPixels(image, 0, 0, image->columns, image->rows, exception);
    const IndexPacket* mapped = pixels ? GetVirtualIndexQueue(image) : nullptr;
    DestroyExceptionInfo(exception);
    if (!mapped)
        return false;
    const size_t count = image->columns * image->rows;
    indices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(mapped[i]);
        if (index >= image->colors)
            return false;
        indices[i] = static_cast<unsigned char>(index);
    }
    palette.clear();
    for (size_t i = 0; i < image->colors; ++i) {
        const PixelPacket& colour = image->colormap[i];
        palette.append(char(ScaleQuantumToChar(colour.red)));
        palette.append(char(ScaleQuantumToChar(colour.green)));
        palette.append(char(ScaleQuantumToChar(colour.blue)));
    }
    return true;
}

// Gray samples of 0 or 255 packed eight to a byte, each row on whole bytes.
void PackBits(const LargeBytes& gray, size_t width, size_t height, LargeBytes& out)
{
    const size_t rowBytes = (width + 7) / 8;
    out.assign(rowBytes * height, 0);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            if (gray[y * width + x] & 0x80)
                out[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
}

QByteArray IccProfileOf(MagickWand* wand, int components)
{
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> profile(MagickGetImageProfile(wand, "icc", &length));
    if (!profile)
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(profile.get()), static_cast<qsizetype>(length));
    return ProfileFits(bytes, components) ? bytes : QByteArray();
}

// The page as the library's writer makes it, and where on it the picture goes.
void PlaceOnPage(MagickWand* wand, DecodedPicture& picture)
{
    const LibraryPage library = LibraryPageOf(wand);
    picture.page = WithinPageLimits(library.Points());
    picture.placed = QRectF(QPointF(0, 0), picture.page);
    if (!library.placedOnCanvas || library.columns <= 0 || library.rows <= 0)
        return;
    size_t canvasWidth = 0;
    size_t canvasHeight = 0;
    ssize_t x = 0;
    ssize_t y = 0;
    MagickGetImagePage(wand, &canvasWidth, &canvasHeight, &x, &y);
    const double across = picture.page.width() / library.columns;
    const double down = picture.page.height() / library.rows;
    picture.placed = QRectF(double(x) * across, (library.rows - double(y) - picture.height) * down,
                            picture.width * across, picture.height * down);
}

std::string FormatOf(MagickWand* wand)
{
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand));
    return format ? std::string(format.get()) : std::string();
}

// Whether a WebP file holds lossless data (a `VP8L` chunk) rather than lossy (`VP8 `).
bool LosslessWebp(MagickWand* wand)
{
    const MagickMemoryPtr<char> name(MagickGetImageFilename(wand));
    if (!name)
        return false;
    QByteArray path(name.get());
    if (path.startsWith("WEBP:"))
        path = path.mid(5);
    QFile file;
    if (IsNoRegularFile(path) || !OpenForReading(file, path))
        return false;
    return file.read(std::int64_t(1) << 20).contains("VP8L");
}

// The chroma the imaging library names (or ours for a HEIF's, in the same words) as
// "HxV" for the luma's samples to each chroma's: "2x2" halved both ways, "2x1" across.
JpegChroma ChromaNamed(MagickWand* wand, const char* property)
{
    const MagickMemoryPtr<char> sampling(MagickGetImageProperty(wand, property));
    if (sampling && std::strncmp(sampling.get(), "2x2", 3) == 0)
        return JpegChroma::HalvedBoth;
    if (sampling && std::strncmp(sampling.get(), "2x1", 3) == 0)
        return JpegChroma::HalvedAcross;
    return JpegChroma::Full;
}

// Where the picture's source was lossy, how much of its chroma it kept (half both ways
// in a phone's HEIC or AVIF, in every lossy WebP, in most JPEGs); nothing for a lossless
// one.
std::optional<JpegChroma> LossySource(MagickWand* wand)
{
    const std::string format = FormatOf(wand);
    if (format == "HEIC" || format == "AVIF") {
        // Its container says; without a word, as most are coded.
        const MagickMemoryPtr<char> sampling(MagickGetImageProperty(wand, "heif:sampling-factor"));
        return sampling ? ChromaNamed(wand, "heif:sampling-factor") : JpegChroma::HalvedBoth;
    }
    if (format == "WEBP")
        return LosslessWebp(wand) ? std::nullopt : std::optional<JpegChroma>(JpegChroma::HalvedBoth);
    if (format == "JPEG")
        return ChromaNamed(wand, "jpeg:sampling-factor");
    return std::nullopt;
}

// The picture's pixels in the library shrunk to one, its size and properties told
// beforehand; the wand is only destroyed after this.
void LetGoOfLibraryPixels(MagickWand* wand)
{
    SetImageExtent(GetImageFromMagickWand(wand), 1, 1);
}

} // namespace

namespace {

// The page's colour samples (unless coded as JPEG already) as packed bits, palette
// indices or filtered rows, and its opacity as rows of its own.
void CompressSamples(DecodedPicture& picture, const Layout& layout, Buffers& buffers, bool palette,
                     bool translucent)
{
    if (layout.sixteen && translucent)
        NarrowAlpha(buffers.alpha);
    picture.components = layout.components;
    picture.bitsPerComponent = layout.bilevel ? 1 : layout.sixteen ? 16 : 8;
    const size_t width = static_cast<size_t>(picture.width);
    const size_t height = static_cast<size_t>(picture.height);
    const int pixelBytes = (layout.sixteen ? 2 : 1) * layout.components;
    if (picture.jpeg) {
        // The colour samples are coded already.
    } else if (layout.bilevel) {
        PackBits(buffers.colour, width, height, buffers.exported);
        picture.pixels = DeflatedRows(buffers.exported.data(), picture.height, (width + 7) / 8, 1);
    } else if (palette) {
        picture.pixels = DeflatedRows(buffers.colour.data(), picture.height, width, 1, true);
    } else {
        picture.pixels = DeflatedRows(buffers.colour.data(), picture.height, width * size_t(pixelBytes),
                                      pixelBytes);
    }
    if (translucent)
        picture.alpha = DeflatedRows(buffers.alpha.data(), picture.height, width, 1);
    // Soft masks came with PDF 1.4, images of 16 bits per component with 1.5.
    picture.pdfMinorVersion = layout.sixteen ? 5 : translucent ? 4 : 3;
}

} // namespace

DecodedPicture DecodedPictureOf(MagickWand* wand, PixelReservation* reservation)
{
    // A HEIC's or AVIF's samples come as YCbCr, which a page cannot show as they are.
    if (MagickGetImageColorspace(wand) == YCbCrColorspace)
        MagickTransformImageColorspace(wand, sRGBColorspace);
    CmykToSrgb(wand);
    DecodedPicture picture;
    picture.width = static_cast<int>(MagickGetImageWidth(wand));
    picture.height = static_cast<int>(MagickGetImageHeight(wand));
    Layout layout = LayoutOf(wand);
    Buffers& buffers = ThreadBuffers();
    // A lossy source is stored lossily again, in 8 bits, as JPEG keeps them.
    const std::optional<JpegChroma> lossy = layout.components != 4 ? LossySource(wand) : std::nullopt;
    // Read once here: GCC takes the optional's later reads for unset ones.
    const JpegChroma chroma = lossy.value_or(JpegChroma::Full);
    if (lossy)
        layout.sixteen = false;
    const bool mapped = !lossy && layout.components == 3 && !layout.alpha
                        && MappedIndices(wand, buffers.colour, picture.palette);
    if (mapped)
        layout.sixteen = false;
    else
        Export(wand, layout, buffers.exported);
    if (!mapped && layout.sixteen && FitsEightBits(buffers.exported)) {
        Narrow(buffers.exported);
        layout.sixteen = false;
    }
    const bool translucent = !mapped && Split(buffers.exported, layout, buffers.colour, buffers.alpha);
    // Our samples are all the page needs from here on: the library's pixels are let go
    // before coding or compressing, so that a picture holds no more than one copy besides
    // its coded rows, and the next picture may be decoded meanwhile.
    const bool libraryPalette = GetImageFromMagickWand(wand)->storage_class == PseudoClass;
    picture.iccProfile = IccProfileOf(wand, layout.components);
    PlaceOnPage(wand, picture);
    LetGoOfLibraryPixels(wand);
    const std::uint64_t library = PixelBudget::PixelBytes(std::uint64_t(picture.width),
                                                          std::uint64_t(picture.height));
    if (!lossy) {
        if (reservation)
            reservation->GiveBack(library);
    } else {
        // Of the library's part, what the JPEG coding holds stays reserved until it ends.
        const std::uint64_t coding = std::min(
            library, JpegCodingBytes(picture.width, picture.height, layout.components, chroma));
        if (reservation)
            reservation->GiveBack(library - coding);
        picture.pixels = JpegOf(buffers.colour.data(), picture.width, picture.height, layout.components,
                                chroma);
        picture.jpeg = !picture.pixels.isEmpty();
        if (reservation)
            reservation->GiveBack(coding);
    }
    layout.bilevel = !mapped && !picture.jpeg && IsBlackAndWhite(layout, buffers.colour);
    const bool palette = mapped
                         || (!picture.jpeg && layout.components == 3 && !layout.sixteen && libraryPalette
                             && ToPalette(buffers.colour, buffers.exported, picture.palette));
    // The samples as they were exported go, unless packed bits are made from them.
    if (!layout.bilevel)
        LetGoIfLarge(buffers.exported);
    CompressSamples(picture, layout, buffers, palette, translucent);
    LetGoIfLarge(buffers.exported);
    LetGoIfLarge(buffers.colour);
    LetGoIfLarge(buffers.alpha);
    return picture;
}

namespace {

// The samples (`channels` bytes a pixel) turned clockwise by quarter turns.
void TurnSamples(LargeBytes& samples, size_t& width, size_t& height, size_t channels, int quarterTurns,
                 LargeBytes& spare)
{
    const int quarters = (quarterTurns % 4 + 4) % 4;
    if (quarters == 0)
        return;
    const size_t turnedWidth = quarters == 2 ? width : height;
    const size_t turnedHeight = quarters == 2 ? height : width;
    spare.resize(samples.size());
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            size_t toX = width - 1 - x;
            size_t toY = height - 1 - y;
            if (quarters == 1) {
                toX = height - 1 - y;
                toY = x;
            } else if (quarters == 3) {
                toX = y;
                toY = width - 1 - x;
            }
            const unsigned char* from = &samples[(y * width + x) * channels];
            std::copy(from, from + channels, &spare[(toY * turnedWidth + toX) * channels]);
        }
    }
    samples.swap(spare);
    width = turnedWidth;
    height = turnedHeight;
}

} // namespace

DecodedPicture DecodedPictureOfSamples(LargeBytes& samples, const DecodedSamples& what, int quarterTurns)
{
    DecodedPicture picture;
    Buffers& buffers = ThreadBuffers();
    Layout layout;
    layout.components = what.components;
    layout.alpha = what.alpha;
    layout.sixteen = what.sixteen && !what.lossy;
    size_t width = static_cast<size_t>(what.size.width());
    size_t height = static_cast<size_t>(what.size.height());
    const size_t pixelSamples = size_t(layout.components) + (layout.alpha ? 1 : 0);
    TurnSamples(samples, width, height, pixelSamples * (layout.sixteen ? 2 : 1), quarterTurns,
                buffers.exported);
    LetGoIfLarge(buffers.exported);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    if (layout.sixteen && FitsEightBits(samples)) {
        Narrow(samples);
        layout.sixteen = false;
    }
    const bool translucent = Split(samples, layout, buffers.colour, buffers.alpha);
    if (!what.alpha)
        LetGoIfLarge(samples); // now the last picture's colour buffer, swapped in
    picture.iccProfile = ProfileFits(what.iccProfile, layout.components) ? what.iccProfile : QByteArray();
    PictureResolution resolution = what.resolution;
    if (quarterTurns % 2 != 0)
        std::swap(resolution.x, resolution.y);
    picture.page = WithinPageLimits(LibraryPageSize(double(width), double(height), resolution));
    picture.placed = QRectF(QPointF(0, 0), picture.page);
    if (what.lossy) {
        picture.pixels = JpegOf(buffers.colour.data(), picture.width, picture.height, layout.components,
                                JpegChroma::HalvedBoth);
        picture.jpeg = !picture.pixels.isEmpty();
    }
    layout.bilevel = !picture.jpeg && IsBlackAndWhite(layout, buffers.colour);
    const bool palette = !picture.jpeg && what.palette && layout.components == 3 && !layout.sixteen
                         && ToPalette(buffers.colour, buffers.exported, picture.palette);
    CompressSamples(picture, layout, buffers, palette, translucent);
    LetGoIfLarge(buffers.exported);
    LetGoIfLarge(buffers.colour);
    LetGoIfLarge(buffers.alpha);
    return picture;
}

DecodedPicture DecodedPictureOfRgb(const unsigned char* rgb, QSize size, JpegChroma chroma,
                                   const QByteArray& iccProfile, int quarterTurns,
                                   const std::function<void()>& release)
{
    DecodedPicture picture;
    Buffers& buffers = ThreadBuffers();
    size_t width = static_cast<size_t>(size.width());
    size_t height = static_cast<size_t>(size.height());
    bool released = false;
    const auto letGo = [&] {
        if (!released)
            release();
        released = true;
    };
    const unsigned char* samples = rgb;
    if ((quarterTurns % 4 + 4) % 4 != 0) {
        buffers.colour.assign(rgb, rgb + width * height * 3);
        letGo();
        TurnSamples(buffers.colour, width, height, 3, quarterTurns, buffers.exported);
        LetGoIfLarge(buffers.exported);
        samples = buffers.colour.data();
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.components = 3;
    picture.bitsPerComponent = 8;
    picture.iccProfile = ProfileFits(iccProfile, 3) ? iccProfile : QByteArray();
    picture.page = WithinPageLimits(LibraryPageSize(double(width), double(height), PictureResolution{}));
    picture.placed = QRectF(QPointF(0, 0), picture.page);
    picture.pixels = JpegOf(samples, picture.width, picture.height, 3, chroma);
    picture.jpeg = !picture.pixels.isEmpty();
    if (!picture.jpeg)
        picture.pixels = DeflatedRows(samples, picture.height, width * 3, 3);
    letGo();
    picture.pdfMinorVersion = 3;
    LetGoIfLarge(buffers.colour);
    return picture;
}
