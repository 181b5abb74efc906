#pragma once

#include <QByteArray>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// RAII for libheif's handles, as MagickHandles.h is for the imaging library's.
struct HeifContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifHandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct HeifImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HeifOptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct HeifNclxDeleter {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
using HeifContextPtr = std::unique_ptr<heif_context, HeifContextDeleter>;
using HeifHandlePtr = std::unique_ptr<heif_image_handle, HeifHandleDeleter>;
using HeifImagePtr = std::unique_ptr<heif_image, HeifImageDeleter>;
using HeifOptionsPtr = std::unique_ptr<heif_decoding_options, HeifOptionsDeleter>;
using HeifNclxPtr = std::unique_ptr<heif_color_profile_nclx, HeifNclxDeleter>;

// The ids of the pictures stored beside the picture of `handle` (its opacity, its
// depth), as many as libheif lists.
inline std::vector<heif_item_id> HeifAuxiliaryIds(const heif_image_handle* handle)
{
    std::vector<heif_item_id> ids(
        size_t(std::max(0, heif_image_handle_get_number_of_auxiliary_images(handle, 0))));
    const int listed = heif_image_handle_get_list_of_auxiliary_image_IDs(handle, 0, ids.data(),
                                                                         static_cast<int>(ids.size()));
    ids.resize(size_t(std::clamp(listed, 0, static_cast<int>(ids.size()))));
    return ids;
}

// The ICC profile a picture's samples are in: the file's own, or one made from its
// colour code points where they are not sRGB's (`made` then true); empty for sRGB.
// Nothing where the file's own profile cannot be read.
std::optional<QByteArray> HeifProfileOf(const heif_image_handle* handle, bool* made = nullptr);
