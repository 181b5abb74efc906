/*
 * Builds an ICC profile in memory from code points and, separately, converts samples from a
 * profile to sRGB. ProfileFromCodePoints picks a tone curve and a set of primaries, RgbProfile
 * joins them and Saved turns the result into bytes, which SamplesToSrgb can open again. An empty
 * result stands both for colours that need no conversion and for a profile that could not be made.
 * The library's handles are freed on each way out.
 */
#include "ColourCodePoints.h"

#include <lcms2.h>

#include <memory>

namespace {

struct ProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(static_cast<cmsHPROFILE>(profile)); }
};
struct CurveDeleter {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using ProfilePtr = std::unique_ptr<void, ProfileDeleter>;
using CurvePtr = std::unique_ptr<cmsToneCurve, CurveDeleter>;

constexpr Chromaticity kD65{0.3127, 0.3290};
constexpr Chromaticity kSrgbRed{0.64, 0.33};
constexpr Chromaticity kSrgbGreen{0.30, 0.60};
constexpr Chromaticity kSrgbBlue{0.15, 0.06};

// Asks twice: without a buffer the library reports just the size needed, then it fills a buffer of
// that size. A null profile gives empty bytes.
QByteArray Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        return {};
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return {};
    return bytes;
}

// Without memory for the text the profile merely stays without this description. The tag is
// written as a copy, so the text is freed here.
void Describe(cmsHPROFILE profile, const wchar_t* description)
{
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    if (!text)
        return;
    cmsMLUsetWide(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
}

// The one curve serves all three channels and stays the caller's to free.
QByteArray RgbProfile(const Chromaticity& white, const Chromaticity& red, const Chromaticity& green,
                      const Chromaticity& blue, cmsToneCurve* curve)
{
    const cmsCIExyY whitePoint{white.x, white.y, 1.0};
    const cmsCIExyYTRIPLE primaries{{red.x, red.y, 1.0}, {green.x, green.y, 1.0}, {blue.x, blue.y, 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const ProfilePtr profile(cmsCreateRGBProfile(&whitePoint, &primaries, curves));
    if (!profile)
        return {};
    Describe(profile.get(), L"Calibrated RGB");
    return Saved(profile.get());
}

// Zero, the default of a coordinate, counts as not given.
bool Given(const Chromaticity& point)
{
    return point.x > 0 && point.y > 0;
}

} // namespace

QByteArray ProfileFromCodePoints(const ColourCodePoints& points)
{
    // Both must be sRGB's for the early return: primaries 1 with transfer 13 give no profile, but
    // primaries 1 with transfer 8 give one with sRGB's primaries and a linear curve.
    const bool srgbPrimaries = points.primaries == 1 || points.primaries == 2;
    const bool srgbTransfer = points.transfer == 1 || points.transfer == 2 || points.transfer == 6
                              || points.transfer == 13 || points.transfer == 14 || points.transfer == 15;
    if (srgbPrimaries && srgbTransfer)
        return {};
    CurvePtr curve;
    if (points.transfer == 4 || points.transfer == 5 || points.transfer == 8) {
        curve.reset(cmsBuildGamma(nullptr, points.transfer == 4 ? 2.2 : points.transfer == 5 ? 2.8 : 1.0));
    } else {
        // sRGB's curve, also for the curves of high dynamic range, which a page cannot show.
        const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        // Type 4 takes exponent, scale, offset, slope and threshold: below 0.04045 a value is
        // divided by 12.92, so 0.04 gives about 0.0031; from there on it is ((v + 0.055) / 1.055)
        // to the power 2.4, so 1 gives 1.
        curve.reset(cmsBuildParametricToneCurve(nullptr, 4, srgb));
    }
    if (!curve)
        return {};
    // All four points or none: with one lacking, sRGB's primaries and white stand in for the whole
    // set, so the two are never mixed.
    const bool given = !srgbPrimaries && Given(points.red) && Given(points.green) && Given(points.blue)
                       && Given(points.white);
    return given ? RgbProfile(points.white, points.red, points.green, points.blue, curve.get())
                 : RgbProfile(kD65, kSrgbRed, kSrgbGreen, kSrgbBlue, curve.get());
}

bool SamplesToSrgb(const QByteArray& profile, void* samples, std::size_t pixels, bool alpha, bool sixteen)
{
    const ProfilePtr from(cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size())));
    const ProfilePtr to(cmsCreate_sRGBProfile());
    if (!from || !to)
        return false;
    // The same layout goes in and out, which lets one buffer serve as both source and target.
    const cmsUInt32Number format = sixteen ? (alpha ? TYPE_RGBA_16 : TYPE_RGB_16)
                                           : (alpha ? TYPE_RGBA_8 : TYPE_RGB_8);
    // The opacity is copied as it is, not made up.
    const cmsHTRANSFORM transform = cmsCreateTransform(from.get(), format, to.get(), format,
                                                       INTENT_PERCEPTUAL, alpha ? cmsFLAGS_COPY_ALPHA : 0);
    if (!transform)
        return false;
    cmsDoTransform(transform, samples, samples, cmsUInt32Number(pixels));
    cmsDeleteTransform(transform);
    return true;
}
