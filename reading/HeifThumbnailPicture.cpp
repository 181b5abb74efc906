/*
 * Makes a small picture for a thumbnail from a HEIF file, decoding a stored thumbnail in place of
 * the whole picture where one is large enough. The primary picture is first checked for opacity,
 * mirroring and a profile that can be had; then a source is chosen, decoded to 8-bit RGB, scaled,
 * and last taken to sRGB. An empty result means that the usual read has to take the file, so every
 * doubt or failure on the way ends in one. The caller's function decides the target size from the
 * picture's upright size, and may be asked twice.
 */
#include "HeifThumbnailPicture.h"

#include "ColourCodePoints.h"
#include "HeifBoxes.h"
#include "HeifHandles.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using ContextPtr = HeifContextPtr;
using HandlePtr = HeifHandlePtr;

// True also where the item's boxes can't be had, so only false lets the caller go on with the
// item.
bool Mirrored(const QByteArray& path, heif_item_id id)
{
    const std::optional<HeifItemProperties> boxes = HeifItemPropertiesOf(path, id);
    if (!boxes)
        return true; // not as its format says: the usual read tells
    return std::any_of(boxes->transforms.begin(), boxes->transforms.end(),
                       [](const HeifTransform& t) { return t.kind == HeifTransform::Kind::Mirror; });
}

// Whether the picture has an opacity of any kind: this libheif does not turn one that
// is stored unturned beside its picture (as libavif writes it), which the usual read does.
bool WithOpacity(const heif_image_handle* handle)
{
    if (heif_image_handle_has_alpha_channel(handle))
        return true;
    // An auxiliary picture that can't be opened, or whose type can't be had, counts as opacity:
    // the answer errs towards turning the picture down.
    for (const heif_item_id id : HeifAuxiliaryIds(handle)) {
        heif_image_handle* opening = nullptr;
        if (heif_image_handle_get_auxiliary_image_handle(handle, id, &opening).code != heif_error_Ok)
            return true;
        const HandlePtr auxiliary(opening);
        const char* type = nullptr;
        if (heif_image_handle_get_auxiliary_type(auxiliary.get(), &type).code != heif_error_Ok || !type)
            return true;
        const bool opacity = std::strcmp(type, "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha") == 0
                             || std::strcmp(type, "urn:mpeg:hevc:2015:auxid:1") == 0;
        // The type string is libheif's to free, and only after both comparisons have read it.
        heif_image_handle_free_auxiliary_types(auxiliary.get(), &type);
        if (opacity)
            return true;
    }
    return false;
}

// The handle's opaque picture decoded in 8 bits, the image holding libheif's samples (released
// with the last copy of the image).
QImage Decoded(heif_image_handle* handle)
{
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return {};
    HeifImagePtr image(decoded);
    int stride = 0;
    const uint8_t* samples = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // A row needs three bytes a pixel: at a width of 100, a stride under 300 would let the image
    // read past the row's end.
    if (!samples || width <= 0 || height <= 0 || stride < width * 3)
        return {};
    // The release hands the libheif image over to the QImage, whose cleanup function frees it; on
    // the earlier returns the smart pointer still does.
    return QImage(
        samples, width, height, stride, QImage::Format_RGB888,
        [](void* held) { heif_image_release(static_cast<heif_image*>(held)); }, image.release());
}

} // namespace

std::optional<HeifThumbnailPicture> HeifPictureForThumbnail(const QByteArray& path,
                                                            const std::function<QSize(QSize)>& pixelsFor)
{
    const ContextPtr context(heif_context_alloc());
    if (!context
        || heif_context_read_from_file(context.get(), path.constData(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_item_id primary = 0;
    heif_image_handle* opening = nullptr;
    if (heif_context_get_primary_image_ID(context.get(), &primary).code != heif_error_Ok
        || heif_context_get_image_handle(context.get(), primary, &opening).code != heif_error_Ok)
        return std::nullopt;
    const HandlePtr handle(opening);
    if (WithOpacity(handle.get()) || Mirrored(path, primary))
        return std::nullopt;
    // No value means failure, while an empty profile is a valid answer: nothing to convert at the
    // end.
    const std::optional<QByteArray> ownProfile = HeifProfileOf(handle.get());
    if (!ownProfile)
        return std::nullopt;
    const QByteArray& profile = *ownProfile;
    HeifThumbnailPicture picture;
    picture.upright = QSize(heif_image_handle_get_width(handle.get()),
                            heif_image_handle_get_height(handle.get()));
    const QSize wanted = pixelsFor(picture.upright);
    // The smallest stored thumbnail that is large enough.
    const int count = heif_image_handle_get_number_of_thumbnails(handle.get());
    // Sized by the announced count, then cut to the number of IDs really written, so that no
    // unfilled entry is tried.
    std::vector<heif_item_id> ids(static_cast<size_t>(std::max(0, count)));
    ids.resize(static_cast<size_t>(
        heif_image_handle_get_list_of_thumbnail_IDs(handle.get(), ids.data(), static_cast<int>(ids.size()))));
    HandlePtr chosen;
    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(handle.get(), id, &thumbnail).code != heif_error_Ok)
            continue;
        HandlePtr candidate(thumbnail);
        const QSize size(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail));
        const bool enough = size.width() >= wanted.width() && size.height() >= wanted.height();
        // With 200x150 wanted and widths of 160, 640 and 320 stored at 4:3, the first is too
        // small, 640 is taken and 320 then replaces it. The size is tested first, which spares the
        // small ones the other checks.
        if (enough && !WithOpacity(thumbnail) && !Mirrored(path, id)
            && (!chosen || size.width() < heif_image_handle_get_width(chosen.get())))
            chosen = std::move(candidate);
    }
    if (chosen) {
        // A thumbnail in other colours than its picture's is not taken.
        if (HeifProfileOf(chosen.get()) != ownProfile)
            chosen.reset();
    }
    // Without a fitting thumbnail the whole picture is decoded.
    const QImage decoded = Decoded(chosen ? chosen.get() : handle.get());
    if (decoded.isNull())
        return std::nullopt; // the usual read tells why
    picture.decoded = decoded.size();
    // The decoded size replaces the container's here, so the target is worked out anew from it
    // below. A thumbnail's own size never becomes the upright size.
    if (!chosen)
        picture.upright = decoded.size();
    const QSize pixels = chosen ? wanted : pixelsFor(picture.upright);
    // Scaled, then taken to sRGB, where few samples are left to convert.
    picture.image =
        decoded.scaled(pixels.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    // Four bytes a pixel leave no padding between rows, so the samples can go as one run of width
    // times height. RGB888 rows are padded to a multiple of four: 101 pixels take 304 bytes, not
    // 303.
    if (!profile.isEmpty()
        && !SamplesToSrgb(profile, picture.image.bits(),
                          size_t(picture.image.width()) * size_t(picture.image.height()), true, false))
        return std::nullopt;
    return picture;
}
