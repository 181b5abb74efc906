#pragma once

#include <QByteArray>

#include <cstddef>

// Colours described by numbers instead of a profile, as a HEIF's or AVIF's `nclx` box
// gives them (ISO/IEC 23091-2's code points), turned into an ICC profile made with
// little CMS (Debian `liblcms2-dev`), and samples taken from such a profile to sRGB: a
// page of sRGB samples shows right in every reader, also in one without colour
// management (Debian's mupdf).

struct Chromaticity {
    double x = 0;
    double y = 0;
};

struct ColourCodePoints {
    int primaries = 2; // 1 BT.709 (sRGB's), 2 unspecified, ...
    int transfer = 2; // 1, 6, 14, 15 BT.709; 2 unspecified; 4 gamma 2.2; 5 gamma 2.8; 8 linear; 13 sRGB
    // The primaries and white point themselves, where `primaries` names them.
    Chromaticity red, green, blue, white;
};

// The profile for those code points; empty where they are sRGB's (or unspecified,
// which viewers take as sRGB).
QByteArray ProfileFromCodePoints(const ColourCodePoints& points);

// Takes `pixels` interleaved RGB (or RGBA, the opacity untouched) samples of 8 or 16 bits
// (native order) from the colours of `profile` to sRGB's, in place. False, with nothing
// changed, where the profile cannot be used.
bool SamplesToSrgb(const QByteArray& profile, void* samples, std::size_t pixels, bool alpha, bool sixteen);
