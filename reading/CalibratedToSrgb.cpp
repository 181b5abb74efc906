#include "CalibratedToSrgb.h"

#include "Chromaticities.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PngColour.h"

#include <QFile>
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

void CalibratedPngsToSrgb(MagickWand* wand, const QByteArray& source)
{
    // The library keeps no chromaticities of a PNG, so the file's chunks are read.
    std::optional<PngColour> colour;
    MagickResetIterator(wand);
    while (MagickNextImage(wand) == MagickTrue) {
        if (!ReadFromPng(wand))
            continue;
        if (!colour) {
            QFile file;
            colour = OpenForReading(file, source) ? PngColourOfFile(file) : PngColour{};
        }
        if (colour->Calibrated())
            ToSrgb(wand, *colour);
    }
    MagickClearException(wand);
}
