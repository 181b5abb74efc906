#pragma once

#include <QByteArray>

// Colours described by numbers instead of a profile, as a HEIF's or AVIF's `nclx` box
// gives them (ISO/IEC 23091-2's code points), turned into an ICC profile made with
// little CMS (Debian `liblcms2-dev`), which the page then carries as any picture's own.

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
