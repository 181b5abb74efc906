/*
 * Finds the ICC profile that describes a picture's samples, preferring the one embedded in the
 * file and otherwise building one from its colour code points through ProfileFromCodePoints.
 */
#include "HeifHandles.h"

#include "ColourCodePoints.h"

std::optional<QByteArray> HeifProfileOf(const heif_image_handle* handle, bool* made)
{
    if (made)
        *made = false;
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        QByteArray profile(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)),
                           '\0');
        if (profile.isEmpty()
            || heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
            return std::nullopt;
        return profile;
    }
    heif_color_profile_nclx* nclx = nullptr;
    // Without code points either, the samples count as sRGB, told by an empty array and not by
    // nothing.
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return QByteArray();
    const HeifNclxPtr owned(nclx);
    ColourCodePoints points;
    points.primaries = static_cast<int>(nclx->color_primaries);
    points.transfer = static_cast<int>(nclx->transfer_characteristics);
    points.red = {nclx->color_primary_red_x, nclx->color_primary_red_y};
    points.green = {nclx->color_primary_green_x, nclx->color_primary_green_y};
    points.blue = {nclx->color_primary_blue_x, nclx->color_primary_blue_y};
    points.white = {nclx->color_primary_white_x, nclx->color_primary_white_y};
    // Set even where ProfileFromCodePoints answers with an empty profile, so callers test `made`
    // and the profile together.
    if (made)
        *made = true;
    return ProfileFromCodePoints(points);
}
