#include "CmykToSrgb.h"

#include "MagickHandles.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct ProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, ProfileDeleter>;
struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TransformPtr = std::unique_ptr<void, TransformDeleter>;

void RemoveProfile(MagickWand* wand)
{
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> removed(MagickRemoveImageProfile(wand, "icc", &length));
}

// Through the picture's own profile to sRGB with little CMS, as its own TIFF tool and
// colour-managed viewers take it (the imaging library's way lands up to 16 levels off
// theirs). Band by band, so that no whole copy of the samples is made.
bool ThroughProfile(MagickWand* wand, const unsigned char* profile, size_t length)
{
    const ProfilePtr from(cmsOpenProfileFromMem(profile, cmsUInt32Number(length)));
    const ProfilePtr to(cmsCreate_sRGBProfile());
    if (!from || !to || cmsGetColorSpace(from.get()) != cmsSigCmykData)
        return false;
    const TransformPtr transform(
        cmsCreateTransform(from.get(), TYPE_CMYK_16, to.get(), TYPE_RGB_16, INTENT_PERCEPTUAL, 0));
    if (!transform)
        return false;
    const size_t width = MagickGetImageWidth(wand);
    const size_t height = MagickGetImageHeight(wand);
    constexpr size_t kBandRows = 64;
    std::vector<std::uint16_t> cmyk(width * kBandRows * 4);
    std::vector<std::uint16_t> rgb(width * kBandRows * 3);
    for (size_t y = 0; y < height; y += kBandRows) {
        const size_t rows = std::min(kBandRows, height - y);
        if (MagickExportImagePixels(wand, 0, ssize_t(y), width, rows, "CMYK", ShortPixel, cmyk.data())
            == MagickFalse)
            return false;
        cmsDoTransform(transform.get(), cmyk.data(), rgb.data(), cmsUInt32Number(width * rows));
        // Into the first three channels; the picture is marked sRGB once all are in.
        if (MagickImportImagePixels(wand, 0, ssize_t(y), width, rows, "RGB", ShortPixel, rgb.data())
            == MagickFalse)
            return false;
    }
    return MagickSetImageColorspace(wand, sRGBColorspace) == MagickTrue;
}

} // namespace

void CmykToSrgb(MagickWand* wand)
{
    if (MagickGetImageColorspace(wand) != CMYKColorspace)
        return;
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> own(MagickGetImageProfile(wand, "icc", &length));
    const bool profiled = own && length > 0 && ThroughProfile(wand, own.get(), length);
    MagickClearException(wand);
    // The samples are sRGB's now, which every reader takes them for unmarked; a profile
    // that does not fit them tells nothing of their colours.
    if (own)
        RemoveProfile(wand);
    if (!profiled)
        MagickTransformImageColorspace(wand, sRGBColorspace);
}
