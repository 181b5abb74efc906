#include "CalibratedToSrgb.h"

#include "Chromaticities.h"
#include "PngColour.h"
#include "MagickHandles.h"

#include <QString>

#include <cstring>
#include <memory>
#include <optional>

namespace {

bool ReadFromPng(MagickWand* wand)
{
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand));
    return format && std::strncmp(format.get(), "PNG", 3) == 0;
}

bool HasProperty(MagickWand* wand, const char* name)
{
    const MagickMemoryPtr<char> value(MagickGetImageProperty(wand, name));
    return value != nullptr;
}

bool HasIccProfile(MagickWand* wand)
{
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> profile(MagickGetImageProfile(wand, "icc", &length));
    return profile != nullptr && length > 0;
}

std::optional<Chromaticities> ChromaticitiesOf(MagickWand* wand)
{
    if (!HasProperty(wand, "png:cHRM"))
        return std::nullopt;
    Chromaticities read;
    MagickGetImageWhitePoint(wand, &read.whiteX, &read.whiteY);
    MagickGetImageRedPrimary(wand, &read.redX, &read.redY);
    MagickGetImageGreenPrimary(wand, &read.greenX, &read.greenY);
    MagickGetImageBluePrimary(wand, &read.blueX, &read.blueY);
    return read.Valid() ? std::optional(read) : std::nullopt;
}

// The PNG's colour chunks, as the library keeps them.
PngColour ColourOf(MagickWand* wand)
{
    PngColour colour;
    if (HasProperty(wand, "png:gAMA"))
        colour.gamma = MagickGetImageGamma(wand);
    colour.chromaticities = ChromaticitiesOf(wand);
    colour.srgb = HasProperty(wand, "png:sRGB");
    colour.iccProfile = HasIccProfile(wand);
    return colour;
}

struct KernelDeleter {
    void operator()(KernelInfo* kernel) const { DestroyKernelInfo(kernel); }
};

// Linear light of the picture's primaries to linear sRGB; gray has no primaries.
void ToSrgbPrimaries(MagickWand* wand, const Chromaticities& chromaticities)
{
    if (MagickGetImageColorspace(wand) == GRAYColorspace)
        return;
    const Matrix3 matrix = RgbToLinearSrgb(chromaticities);
    QString text = QStringLiteral("3x3:");
    for (double value : matrix)
        text += QString::number(value, 'g', 10) + QLatin1Char(',');
    text.chop(1);
    const std::unique_ptr<KernelInfo, KernelDeleter> kernel(AcquireKernelInfo(text.toLatin1().constData()));
    if (kernel)
        MagickColorMatrixImage(wand, kernel.get());
}

void ToSrgb(MagickWand* wand, const PngColour& colour)
{
    // Back to light, into sRGB's primaries, then encoded as sRGB encodes it.
    MagickGammaImage(wand, colour.gamma);
    ToSrgbPrimaries(wand, colour.chromaticities.value_or(Chromaticities{}));
    MagickSetImageColorspace(wand, RGBColorspace);
    MagickTransformImageColorspace(wand, sRGBColorspace);
    MagickSetImageGamma(wand, 1 / 2.2);
}

} // namespace

void CalibratedPngsToSrgb(MagickWand* wand)
{
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue) {
        if (!ReadFromPng(wand))
            continue;
        const PngColour colour = ColourOf(wand);
        if (colour.Calibrated())
            ToSrgb(wand, colour);
    }
    MagickClearException(wand);
}
