/*
 * Reads HEIF and AVIF pictures through libheif in two ways. LoadHeifPictures adds pictures to a
 * wand: for each item AddPinged gives a size without pixels, or AddDecoded decodes, stretches deep
 * samples to 16 bits, adds mirrors and opacity that libheif leaves out, and settles the colour
 * profile. StraightHeif serves the plain case, one 8-bit picture without opacity, and gives out
 * the samples directly: Open decides whether the file qualifies, Decode fills the state, Release
 * gives the pixels back. In both ways the samples may lie in libheif's own image, which must then
 * live as long as they are used.
 */
#include "HeifPictures.h"

#include "ColourCodePoints.h"
#include "FileNames.h"
#include "HeifBoxes.h"
#include "HeifHandles.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "ReadingTexts.h"
#include "RegularFile.h"

#include <QFile>

#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

bool IsAvifName(const QByteArray& path)
{
    return ExtractFileExt(path).toLower() == ".avif";
}

using ContextPtr = HeifContextPtr;
using HandlePtr = HeifHandlePtr;
using ImagePtr = HeifImagePtr;

struct ImageInfoDeleter {
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
struct ImageDestroyer {
    void operator()(Image* image) const { DestroyImage(image); }
};

// The failure of a file libheif could not open or decode, by its kind.
QString FailureOf(const heif_error& error, const QByteArray& path)
{
    // The file's first bytes are asked before the error code, so that a text file named .heic is
    // reported as being of another kind, not as damaged. Only a firm no from libheif decides; any
    // other answer falls through to the error code.
    QFile file;
    if (!IsNoRegularFile(path) && OpenForReading(file, path)) {
        const QByteArray head = file.read(12);
        if (heif_check_filetype(reinterpret_cast<const std::uint8_t*>(head.constData()), int(head.size()))
            == heif_filetype_no)
            return NotOfItsKindText(path, IsAvifName(path) ? QStringLiteral("AVIF") : QStringLiteral("HEIF"));
    }
    switch (error.code) {
    case heif_error_Unsupported_filetype:
        return NotOfItsKindText(path, IsAvifName(path) ? QStringLiteral("AVIF") : QStringLiteral("HEIF"));
    case heif_error_Unsupported_feature:
    case heif_error_Decoder_plugin_error:
    case heif_error_Plugin_loading_error:
        return UnsupportedPictureText(path);
    case heif_error_Memory_allocation_error:
        return UnreadablePictureText(path);
    default:
        return DamagedFileText(path);
    }
}

// The decoded samples as the imaging library takes them: 8 bits a sample, or 16 for
// deeper pictures (their values stretched to the full range), opacity straight. Where
// libheif's rows of 8 bits lie one right after the other, they are taken as they are,
// not copied: a 12-MP photo's 36 MB fewer to write and to hold.
struct Samples {
    std::vector<unsigned char> bytes; // ours, where libheif's cannot serve
    // Where this points into libheif's plane, the heif_image must stay alive as long as the
    // samples are used.
    unsigned char* data = nullptr; // ours or libheif's
    bool sixteen = false;
};

// Needs an interleaved image in the layout AddDecoded asks for: 3 or 4 channels, one byte each up
// to 8 bits, two little-endian bytes above. False where there is no such plane.
bool SamplesOf(heif_image* image, int width, int height, int bits, bool alpha, Samples& samples)
{
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    if (!plane || stride <= 0)
        return false;
    const int channels = alpha ? 4 : 3;
    const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image);
    const auto row = static_cast<size_t>(width) * size_t(channels);
    samples.sixteen = bits > 8;
    if (!samples.sixteen) {
        // Rows without padding are used in place, which means that dividing the opacity out below
        // then writes into libheif's own image.
        const bool asTheyAre = size_t(stride) == row;
        if (!asTheyAre)
            samples.bytes.resize(row * size_t(height));
        samples.data = asTheyAre ? plane : samples.bytes.data();
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* from = plane + size_t(y) * size_t(stride);
            unsigned char* to = samples.data + size_t(y) * row;
            if (!asTheyAre)
                std::copy(from, from + row, to);
            if (!premultiplied)
                continue;
            for (int x = 0; x < width; ++x) {
                unsigned char* pixel = to + 4 * size_t(x);
                // Divides the opacity out again, rounded to the nearest: a colour of 64 under an
                // opacity of 128 becomes (64 * 255 + 64) / 128 = 128. The limit of 255 catches a
                // colour above its opacity.
                const int a = pixel[3];
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<unsigned char>(
                        a == 0 ? 0 : std::min(255, (pixel[c] * 255 + a / 2) / a));
            }
        }
        return true;
    }
    samples.bytes.resize(row * size_t(height) * 2);
    samples.data = samples.bytes.data();
    // At 10 bits `top` is 1023, so 512 becomes (512 * 65535 + 511) / 1023 = 32800 and 1023 becomes
    // 65535. Even for 16-bit samples, 65535 * 65535 + 32767 still fits in 32 unsigned bits.
    const std::uint32_t top = (std::uint32_t(1) << bits) - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = plane + size_t(y) * size_t(stride);
        auto* to = reinterpret_cast<std::uint16_t*>(samples.bytes.data()) + size_t(y) * row;
        for (size_t i = 0; i < row; ++i) {
            // Put together low byte first, so the machine's byte order does not matter. The value
            // is held to `top`, since one above it would no longer fit in 16 bits after the
            // stretch.
            const std::uint32_t value = std::min<std::uint32_t>(
                top, from[2 * i] | std::uint32_t(from[2 * i + 1]) << 8);
            to[i] = static_cast<std::uint16_t>((value * 65535 + top / 2) / top);
        }
        if (!premultiplied)
            continue;
        for (int x = 0; x < width; ++x) {
            std::uint16_t* pixel = to + 4 * size_t(x);
            // Runs after the stretch, so colour and opacity are both on the 16-bit scale here.
            const std::uint32_t a = pixel[3];
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint16_t>(
                    a == 0 ? 0 : std::min<std::uint32_t>(65535, (pixel[c] * 65535u + a / 2) / a));
        }
    }
    return true;
}

// Marks the wand's current picture as read from the file: its format, its name, its
// depth and its profile.
void Describe(MagickWand* wand, const QByteArray& path, int depth, const QByteArray& profile)
{
    MagickSetImageFormat(wand, IsAvifName(path) ? "AVIF" : "HEIC");
    MagickSetImageFilename(wand, path.constData());
    MagickSetImageDepth(wand, static_cast<size_t>(depth));
    if (!profile.isEmpty())
        MagickSetImageProfile(wand, "icc", profile.constData(), static_cast<size_t>(profile.size()));
}

// A picture of that size whose pixels are never made, as the library's ping gives.
bool AddPinged(MagickWand* wand, const QByteArray& path, int width, int height, bool alpha)
{
    const std::unique_ptr<ImageInfo, ImageInfoDeleter> info(AcquireImageInfo());
    info->ping = MagickTrue;
    const std::unique_ptr<Image, ImageDestroyer> image(AcquireImage(info.get()));
    if (!image)
        return false;
    image->columns = static_cast<size_t>(width);
    image->rows = static_cast<size_t>(height);
    image->matte = alpha ? MagickTrue : MagickFalse;
    const WandPtr one(NewMagickWandFromImage(image.get()));
    if (!one)
        return false;
    MagickSetFirstIterator(one.get());
    // Depth 8 and no profile are given whatever the file holds, as neither is looked up for a
    // ping.
    Describe(one.get(), path, 8, {});
    return MagickAddImage(wand, one.get()) == MagickTrue;
}

// Mirrors the samples in place (pixels of `pixelBytes` each): left to right, or top to
// bottom.
void Mirror(Samples& samples, int width, int height, size_t pixelBytes, bool leftToRight)
{
    // Each half is swapped with the other, so a middle row or column stays: at a width of 5,
    // columns 0 and 4 change places, and so do 1 and 3. Whole pixels are swapped, which keeps the
    // order of their channels.
    unsigned char* bytes = samples.data;
    const size_t row = size_t(width) * pixelBytes;
    if (!leftToRight) {
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(bytes + size_t(y) * row, bytes + size_t(y + 1) * row,
                             bytes + size_t(height - 1 - y) * row);
        return;
    }
    for (int y = 0; y < height; ++y) {
        unsigned char* line = bytes + size_t(y) * row;
        for (int x = 0; x < width / 2; ++x)
            std::swap_ranges(line + size_t(x) * pixelBytes, line + size_t(x + 1) * pixelBytes,
                             line + size_t(width - 1 - x) * pixelBytes);
    }
}

// This libheif mirrors 8-bit pictures only, and of those the colours alone, not an
// opacity that comes without a mirror of its own (as libavif writes it): such a picture
// is decoded with each mirror taken out, and mirrored here afterwards. A mirror followed by turns
// mirrors across the other axis after an odd number of them; one followed by a crop
// would crop another part, and is left to libheif's refusal. Which mirrors to apply
// afterwards, left to right or not, in their order; nothing where there are none.
std::optional<std::vector<bool>> MirrorsAfterwards(const std::vector<HeifTransform>& transforms)
{
    std::vector<bool> mirrors;
    for (size_t i = 0; i < transforms.size(); ++i) {
        if (transforms[i].kind != HeifTransform::Kind::Mirror)
            continue;
        // Axis 1 is libheif's mirror left to right, axis 0 top to bottom.
        bool leftToRight = transforms[i].value == 1;
        // Mirroring left to right and then turning a quarter equals turning first and then
        // mirroring top to bottom. So for a mirror on axis 1 followed by turns of 1 and 2
        // quarters, one turn is odd and the result is false, top to bottom.
        for (size_t j = i + 1; j < transforms.size(); ++j) {
            if (transforms[j].kind == HeifTransform::Kind::Crop)
                return std::nullopt;
            if (transforms[j].kind == HeifTransform::Kind::Turn && transforms[j].value % 2 != 0)
                leftToRight = !leftToRight;
        }
        mirrors.push_back(leftToRight);
    }
    // Nothing, not an empty list, so that AddDecoded does not read and parse the file a second
    // time without a mirror to take out.
    if (mirrors.empty())
        return std::nullopt;
    return mirrors;
}

// The libheif name of each chroma, as the imaging library names a JPEG's.
const char* SamplingOf(HeifChroma chroma)
{
    switch (chroma) {
    case HeifChroma::Full:
        return "1x1";
    case HeifChroma::HalvedAcross:
        return "2x1";
    case HeifChroma::HalvedBoth:
        break;
    }
    return "2x2";
}

// An opacity this libheif leaves out: stored unturned beside a turned picture (as libavif
// writes it), it no longer has the picture's size and comes as a picture of its own kind
// beside it instead of as its opacity.
HandlePtr LooseOpacityOf(const heif_image_handle* handle)
{
    // Where libheif already joins the opacity to the picture, a second one must not be added;
    // WithOpacity counts on samples of three channels.
    if (heif_image_handle_has_alpha_channel(handle))
        return nullptr;
    for (const heif_item_id id : HeifAuxiliaryIds(handle)) {
        heif_image_handle* opening = nullptr;
        if (heif_image_handle_get_auxiliary_image_handle(handle, id, &opening).code != heif_error_Ok)
            continue;
        HandlePtr auxiliary(opening);
        const char* type = nullptr;
        if (heif_image_handle_get_auxiliary_type(auxiliary.get(), &type).code != heif_error_Ok || !type)
            continue;
        const bool opacity = std::strcmp(type, "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha") == 0
                             || std::strcmp(type, "urn:mpeg:hevc:2015:auxid:1") == 0;
        // The string has to be given back to libheif, so it is compared before this.
        heif_image_handle_free_auxiliary_types(auxiliary.get(), &type);
        if (opacity)
            return auxiliary;
    }
    return nullptr;
}

// One plane of samples turned a quarter counterclockwise `quarters` times.
std::vector<std::uint16_t> TurnedCounterclockwise(const std::vector<std::uint16_t>& plane, int& width,
                                                  int& height, int quarters)
{
    // In a plane 3 wide and 2 high, one quarter takes the top right sample (2, 0) to nx = 0, ny =
    // 3 - 1 - 2 = 0, the top left, and the result is 2 wide and 3 high. `width` and `height` are
    // changed for the caller; 0 quarters give a plain copy.
    std::vector<std::uint16_t> turned(plane.size());
    const int w = width;
    const int h = height;
    const bool across = quarters % 2 != 0;
    const int newWidth = across ? h : w;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx = x;
            int ny = y;
            if (quarters == 1) {
                nx = y;
                ny = w - 1 - x;
            } else if (quarters == 2) {
                nx = w - 1 - x;
                ny = h - 1 - y;
            } else if (quarters == 3) {
                nx = h - 1 - y;
                ny = x;
            }
            turned[size_t(ny) * size_t(newWidth) + size_t(nx)] = plane[size_t(y) * size_t(w) + size_t(x)];
        }
    }
    if (across)
        std::swap(width, height);
    return turned;
}

// One plane of samples cut to the part of it the rectangle (within it) keeps.
std::vector<std::uint16_t> Cropped(const std::vector<std::uint16_t>& plane, int& width, int& height,
                                   const HeifCropRect& keep)
{
    std::vector<std::uint16_t> cropped(size_t(keep.width) * size_t(keep.height));
    for (int y = 0; y < keep.height; ++y) {
        const auto from = plane.begin() + std::ptrdiff_t(keep.top + y) * width + keep.left;
        std::copy(from, from + keep.width, cropped.begin() + std::ptrdiff_t(y) * keep.width);
    }
    // In the loop `width` is still the old row length, so it may change only afterwards.
    width = keep.width;
    height = keep.height;
    return cropped;
}

// The loose opacity's samples, stretched to 16 bits, cropped, turned and mirrored as the
// picture's properties say in their order (a crop where libheif crops the colours), where
// it then has the picture's size; empty otherwise.
std::vector<std::uint16_t> LooseOpacity(const heif_image_handle* opacityHandle,
                                        const std::vector<HeifTransform>& transforms, int width, int height)
{
    // Before its crop the opacity may be larger than the finished picture, so the test of its size
    // before the transforms is left out for cropped pictures and only the one at the end counts.
    const bool cropped = std::any_of(
        transforms.begin(), transforms.end(),
        [](const HeifTransform& transform) { return transform.kind == HeifTransform::Kind::Crop; });
    const HeifOptionsPtr options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(opacityHandle, &decoded, heif_colorspace_monochrome,
                                               heif_chroma_monochrome, options.get());
    const ImagePtr image(decoded);
    if (error.code != heif_error_Ok || !image)
        return {};
    int w = heif_image_get_width(image.get(), heif_channel_Y);
    int h = heif_image_get_height(image.get(), heif_channel_Y);
    const int bits = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Y);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_Y, &stride);
    // Unless cropped, the opacity is the picture's size before its turns.
    if (!plane || w <= 0 || h <= 0 || bits < 1 || bits > 16
        || (!cropped && size_t(w) * size_t(h) != size_t(width) * size_t(height)))
        return {};
    const std::uint32_t top = (std::uint32_t(1) << bits) - 1;
    std::vector<std::uint16_t> opacity(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = plane + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t value = std::min(
                top, bits > 8 ? std::uint32_t(row[2 * x] | row[2 * x + 1] << 8) : std::uint32_t(row[x]));
            opacity[size_t(y) * size_t(w) + size_t(x)] = static_cast<std::uint16_t>((value * 65535 + top / 2)
                                                                                    / top);
        }
    }
    // CropRectOf gets the size as it stands after the transforms before it, and a turn swaps `w`
    // and `h` for all that follow. Mirrors are done here in any case, because the colours arrive
    // already mirrored, by libheif or by AddDecoded.
    for (const HeifTransform& transform : transforms) {
        if (transform.kind == HeifTransform::Kind::Crop) {
            const std::optional<HeifCropRect> keep = CropRectOf(transform, w, h);
            if (!keep)
                return {};
            opacity = Cropped(opacity, w, h, *keep);
        } else if (transform.kind == HeifTransform::Kind::Turn) {
            opacity = TurnedCounterclockwise(opacity, w, h, transform.value);
        } else if (transform.value == 1) { // left to right
            for (int y = 0; y < h; ++y)
                std::reverse(opacity.begin() + std::ptrdiff_t(y) * w,
                             opacity.begin() + std::ptrdiff_t(y + 1) * w);
        } else {
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(opacity.begin() + std::ptrdiff_t(y) * w,
                                 opacity.begin() + std::ptrdiff_t(y + 1) * w,
                                 opacity.begin() + std::ptrdiff_t(h - 1 - y) * w);
        }
    }
    // The earlier test compared only pixel counts, which 6 x 2 and 4 x 3 share, and was skipped
    // for crops.
    if (w != width || h != height)
        return {};
    return opacity;
}

// The colour samples with the opacity beside each pixel's.
void WithOpacity(Samples& samples, const std::vector<std::uint16_t>& opacity)
{
    // Needs samples of three channels and one opacity value a pixel. LooseOpacity returns exactly
    // width * height of them, or none.
    const size_t pixels = opacity.size();
    std::vector<unsigned char> joined(pixels * 4 * (samples.sixteen ? 2 : 1));
    if (samples.sixteen) {
        const auto* from = reinterpret_cast<const std::uint16_t*>(samples.data);
        auto* to = reinterpret_cast<std::uint16_t*>(joined.data());
        for (size_t i = 0; i < pixels; ++i) {
            std::copy(from + 3 * i, from + 3 * i + 3, to + 4 * i);
            to[4 * i + 3] = opacity[i];
        }
    } else {
        for (size_t i = 0; i < pixels; ++i) {
            std::copy(samples.data + 3 * i, samples.data + 3 * i + 3, joined.data() + 4 * i);
            // From 16 bits back to 8, rounded: 65535 gives 255, and 32896, which is 128 * 257,
            // gives 128.
            joined[4 * i + 3] = static_cast<unsigned char>((opacity[i] + 128) / 257);
        }
    }
    // Replaced only now, as `samples.data` may have pointed into the old `bytes`; it must then
    // follow the new buffer.
    samples.bytes = std::move(joined);
    samples.data = samples.bytes.data();
}

// Appends one decoded item, or returns false with nothing added to `wand`. The steps build on each
// other: the colours are mirrored before the opacity joins them, which comes mirrored already, and
// the opacity joins before the colour conversion, which has to know the number of channels.
bool AddDecoded(MagickWand* wand, const QByteArray& path, heif_item_id id, const heif_image_handle* handle,
                QString& failure)
{
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    // At least 8, so that a depth libheif cannot tell, a negative answer, is treated as 8 bits.
    const int bits = std::max(8, heif_image_handle_get_luma_bits_per_pixel(handle));
    const heif_chroma chroma = bits > 8
                                   ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE
                                            : heif_chroma_interleaved_RRGGBB_LE)
                                   : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    const std::optional<HeifItemProperties> boxes = HeifItemPropertiesOf(path, id);
    // Opaque 8-bit pictures are left out, since libheif mirrors these itself while decoding.
    const std::optional<std::vector<bool>> mirrors = (bits > 8 || alpha) && boxes
                                                         ? MirrorsAfterwards(boxes->transforms)
                                                         : std::nullopt;
    // Where mirrored here, libheif reads the file with its mirrors taken out.
    const QByteArray unmirrored = mirrors ? WithoutMirrors(path, boxes->transforms) : QByteArray();
    // libheif reads this memory without copying it, so `unmirrored` is declared before the context
    // and the handle and outlives both.
    const ContextPtr unmirroredContext(unmirrored.isEmpty() ? nullptr : heif_context_alloc());
    HandlePtr unmirroredHandle;
    if (unmirroredContext
        && heif_context_read_from_memory_without_copy(unmirroredContext.get(), unmirrored.constData(),
                                                      size_t(unmirrored.size()), nullptr)
                   .code
               == heif_error_Ok) {
        heif_image_handle* opening = nullptr;
        if (heif_context_get_image_handle(unmirroredContext.get(), id, &opening).code == heif_error_Ok)
            unmirroredHandle.reset(opening);
    }
    const HeifOptionsPtr options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(unmirroredHandle ? unmirroredHandle.get() : handle, &decoded,
                                               heif_colorspace_RGB, chroma, options.get());
    const ImagePtr image(decoded);
    if (error.code != heif_error_Ok || !image) {
        failure = FailureOf(error, path);
        return false;
    }
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    Samples samples;
    if (width <= 0 || height <= 0 || !SamplesOf(image.get(), width, height, bits, alpha, samples)) {
        failure = DamagedFileText(path);
        return false;
    }
    // If any step towards the unmirrored handle failed, the file's own handle was decoded, mirrors
    // and all. Hence the question here is whether that handle exists, not whether there are
    // `mirrors`.
    if (unmirroredHandle) {
        for (const bool leftToRight : *mirrors)
            Mirror(samples, width, height, size_t(alpha ? 4 : 3) * (samples.sixteen ? 2 : 1), leftToRight);
    }
    bool withOpacity = alpha;
    // Without `boxes` the transforms are unknown and the opacity could not be laid over the
    // colours, so it is then left out.
    if (const HandlePtr loose = boxes ? LooseOpacityOf(handle) : nullptr) {
        const std::vector<std::uint16_t> opacity = LooseOpacity(loose.get(), boxes->transforms, width,
                                                                height);
        if (!opacity.empty()) {
            WithOpacity(samples, opacity);
            withOpacity = true;
        }
    }
    bool made = false;
    // A picture whose profile cannot be read is kept and carries none. Where the conversion to
    // sRGB fails, the made profile is not cleared and goes with the picture.
    QByteArray profile = HeifProfileOf(handle, &made).value_or(QByteArray());
    // Colours of code points are taken to sRGB here; a file's own profile stays with it.
    if (made && !profile.isEmpty()
        && SamplesToSrgb(profile, samples.data, size_t(width) * size_t(height), withOpacity, samples.sixteen))
        profile.clear();
    const WandPtr one = NewWand();
    if (MagickConstituteImage(one.get(), size_t(width), size_t(height), withOpacity ? "RGBA" : "RGB",
                              samples.sixteen ? ShortPixel : CharPixel, samples.data)
        == MagickFalse) {
        failure = UnreadablePictureText(path);
        return false;
    }
    MagickSetFirstIterator(one.get());
    if (!withOpacity)
        MagickSetImageAlphaChannel(one.get(), DeactivateAlphaChannel);
    Describe(one.get(), path, samples.sixteen ? 16 : 8, profile);
    // How the chroma was coded, for a page coded again as JPEG.
    if (boxes && boxes->chroma)
        MagickSetImageProperty(one.get(), "heif:sampling-factor", SamplingOf(*boxes->chroma));
    return MagickAddImage(wand, one.get()) == MagickTrue;
}

} // namespace

bool IsHeifName(const QByteArray& path)
{
    const QByteArray extension = ExtractFileExt(path).toLower();
    return extension == ".heic" || extension == ".heif" || extension == ".avif";
}

int HeifDecodingCopies(const QByteArray& path)
{
    return !IsHeifName(path) ? 0 : IsAvifName(path) ? 2 : 1;
}

// All or nothing: when one picture fails, those this call added before it are taken off again and
// the wand keeps what it had. `only` picks one from the list of ids, and a negative value takes
// the whole list.
bool LoadHeifPictures(MagickWand* wand, const QByteArray& path, HeifPictures pictures, bool ping,
                      QString& failure, int only)
{
    failure.clear();
    const ContextPtr context(heif_context_alloc());
    if (!context)
        return false;
    const heif_error opened = heif_context_read_from_file(context.get(), path.constData(), nullptr);
    if (opened.code != heif_error_Ok) {
        failure = FailureOf(opened, path);
        return false;
    }
    std::vector<heif_item_id> ids;
    if (pictures == HeifPictures::Primary) {
        heif_item_id primary = 0;
        if (heif_context_get_primary_image_ID(context.get(), &primary).code == heif_error_Ok)
            ids.push_back(primary);
    } else {
        ids.resize(
            static_cast<size_t>(std::max(0, heif_context_get_number_of_top_level_images(context.get()))));
        // This second call says how many ids it wrote, which settles the list's length.
        ids.resize(static_cast<size_t>(heif_context_get_list_of_top_level_image_IDs(
            context.get(), ids.data(), static_cast<int>(ids.size()))));
    }
    if (only >= 0) {
        // With three ids, an `only` of 2 leaves the last and 3 leaves none, which ends in the
        // failure below. With Primary the list holds at most one id, so only 0 finds a picture.
        if (size_t(only) >= ids.size())
            ids.clear();
        else
            ids = {ids[size_t(only)]};
    }
    if (ids.empty()) {
        failure = NoPicturesText(path);
        return false;
    }
    const size_t before = MagickGetNumberImages(wand);
    // New pictures go in after the current one, so the iterator is sent to the end here and again
    // after each addition; otherwise they could land among the wand's earlier pictures or out of
    // order.
    MagickSetLastIterator(wand);
    for (const heif_item_id id : ids) {
        heif_image_handle* opening = nullptr;
        const heif_error got = heif_context_get_image_handle(context.get(), id, &opening);
        const HandlePtr handle(opening);
        bool added = false;
        if (got.code != heif_error_Ok || !handle) {
            failure = FailureOf(got, path);
        } else if (ping) {
            added = AddPinged(wand, path, heif_image_handle_get_width(handle.get()),
                              heif_image_handle_get_height(handle.get()),
                              heif_image_handle_has_alpha_channel(handle.get()) != 0);
            if (!added)
                failure = UnreadablePictureText(path);
        } else {
            added = AddDecoded(wand, path, id, handle.get(), failure);
        }
        if (!added) {
            RemovePicturesFrom(wand, before);
            MagickSetLastIterator(wand);
            return false;
        }
        MagickSetLastIterator(wand);
    }
    return true;
}

// Members are destroyed in reverse order, so the image and the handle go before the context they
// came from. `samples` owns nothing: it points into `image` or `copied`, whichever Decode kept.
struct StraightHeif::State {
    QByteArray path;
    ContextPtr context;
    HandlePtr handle;
    ImagePtr image;
    LargeBytes copied; // where libheif's rows do not lie one right after the other
    const unsigned char* samples = nullptr;
    QSize size;
    QSize decoded;
    HeifChroma chroma = HeifChroma::HalvedBoth;
    QByteArray profile;
};

StraightHeif::StraightHeif() : state_(std::make_unique<State>())
{}

// Defined here, where State is complete, which unique_ptr needs in order to delete it.
StraightHeif::~StraightHeif() = default;

// False says that the file cannot be opened or does not suit this direct way, and comes without a
// failure text. Decode needs a true from here first, as it works on the handle kept here.
bool StraightHeif::Open(const QByteArray& path)
{
    State& s = *state_;
    s.path = path;
    if (!IsHeifName(path))
        return false;
    s.context.reset(heif_context_alloc());
    if (!s.context
        || heif_context_read_from_file(s.context.get(), path.constData(), nullptr).code != heif_error_Ok)
        return false;
    // A file of more pictures gives a page of each.
    heif_item_id primary = 0;
    heif_item_id only = 0;
    if (heif_context_get_number_of_top_level_images(s.context.get()) != 1
        || heif_context_get_list_of_top_level_image_IDs(s.context.get(), &only, 1) != 1
        || heif_context_get_primary_image_ID(s.context.get(), &primary).code != heif_error_Ok
        || primary != only)
        return false;
    heif_image_handle* opening = nullptr;
    if (heif_context_get_image_handle(s.context.get(), primary, &opening).code != heif_error_Ok)
        return false;
    s.handle.reset(opening);
    const heif_image_handle* handle = s.handle.get();
    // Deeper samples, opacity (also one this libheif leaves loose) and mirrors of them
    // are put right by LoadHeifPictures.
    if (heif_image_handle_has_alpha_channel(handle) || heif_image_handle_get_luma_bits_per_pixel(handle) > 8
        || heif_image_handle_get_chroma_bits_per_pixel(handle) > 8 || LooseOpacityOf(handle))
        return false;
    // A mirror alone is no obstacle: the picture is opaque with 8 bits by now, which libheif
    // mirrors itself. Missing `boxes` do not refuse the file either; the chroma then stays
    // HalvedBoth.
    const std::optional<HeifItemProperties> boxes = HeifItemPropertiesOf(path, primary);
    if (boxes) {
        // A mirror followed by a crop is left to libheif's refusal, there.
        bool mirrored = false;
        for (const HeifTransform& transform : boxes->transforms) {
            if (transform.kind == HeifTransform::Kind::Crop && mirrored)
                return false;
            mirrored = mirrored || transform.kind == HeifTransform::Kind::Mirror;
        }
        s.chroma = boxes->chroma.value_or(HeifChroma::HalvedBoth);
    }
    s.size = QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    return s.size.width() > 0 && s.size.height() > 0;
}

QSize StraightHeif::Size() const
{
    return state_->size;
}

bool StraightHeif::Avif() const
{
    return IsAvifName(state_->path);
}

HeifChroma StraightHeif::Chroma() const
{
    return state_->chroma;
}

// Turns the opened picture into rows of RGB bytes without gaps. On failure Release has run, so
// Samples gives null.
bool StraightHeif::Decode(QString& failure)
{
    failure.clear();
    State& s = *state_;
    const HeifOptionsPtr options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(s.handle.get(), &decoded, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGB, options.get());
    s.image.reset(decoded);
    if (error.code != heif_error_Ok || !s.image) {
        failure = FailureOf(error, s.path);
        Release();
        return false;
    }
    const int width = heif_image_get_width(s.image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(s.image.get(), heif_channel_interleaved);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(s.image.get(), heif_channel_interleaved, &stride);
    const auto row = static_cast<size_t>(width) * 3;
    // A stride shorter than a row is refused, since copying full rows would then read past the
    // plane's end.
    if (width <= 0 || height <= 0 || !plane || stride <= 0 || size_t(stride) < row) {
        failure = DamagedFileText(s.path);
        Release();
        return false;
    }
    unsigned char* samples = plane;
    // Padded rows are packed: at a width of 101 a row is 303 bytes, so with a stride of 304 the
    // last byte of each is dropped. libheif's image is released straight after, so that the pixels
    // are not held twice any longer than the copying takes.
    if (size_t(stride) != row) {
        s.copied.resize(row * size_t(height));
        for (int y = 0; y < height; ++y)
            std::copy(plane + size_t(y) * size_t(stride), plane + size_t(y) * size_t(stride) + row,
                      s.copied.data() + size_t(y) * row);
        s.image.reset();
        samples = s.copied.data();
    }
    bool made = false;
    s.profile = HeifProfileOf(s.handle.get(), &made).value_or(QByteArray());
    // Converted where they lie, in libheif's plane or in the copy; after that the samples are sRGB
    // and need no profile.
    if (made && !s.profile.isEmpty()
        && SamplesToSrgb(s.profile, samples, size_t(width) * size_t(height), false, false))
        s.profile.clear();
    s.samples = samples;
    s.decoded = QSize(width, height);
    return true;
}

// Null before a successful Decode and after Release. The pointer is borrowed and ends with Release
// or with this object.
const unsigned char* StraightHeif::Samples() const
{
    return state_->samples;
}

// Taken from the decoded image, where Size tells what the handle announced before decoding.
QSize StraightHeif::DecodedSize() const
{
    return state_->decoded;
}

QByteArray StraightHeif::IccProfile() const
{
    return state_->profile;
}

// Gives back only the pixels: the context, handle, sizes and profile stay, so Decode can run
// again. The swap hands the buffer to an empty temporary, which takes it along when it dies at the
// end of the statement.
void StraightHeif::Release()
{
    State& s = *state_;
    s.samples = nullptr;
    s.image.reset();
    LargeBytes().swap(s.copied);
}
