#pragma once

#include <array>

// Where a picture's primaries and white lie, as CIE xy chromaticities, and the
// matrices that take its linear light to CIE XYZ and to sRGB.
struct Chromaticities {
    double whiteX = 0.3127; // sRGB's: D65 and the primaries of HDTV
    double whiteY = 0.3290;
    double redX = 0.64;
    double redY = 0.33;
    double greenX = 0.30;
    double greenY = 0.60;
    double blueX = 0.15;
    double blueY = 0.06;

    // Whether they make a colour space at all: every y above 0 and primaries that are
    // not on one line.
    bool Valid() const;
};

// A 3 x 3 matrix, row by row.
using Matrix3 = std::array<double, 9>;

// The XYZ of the white, its Y 1.
std::array<double, 3> WhiteXyz(const Chromaticities& chromaticities);

// The matrix that takes linear red, green and blue to XYZ, white (1, 1, 1) going to
// WhiteXyz. Its columns are the primaries' XYZ.
Matrix3 RgbToXyz(const Chromaticities& chromaticities);

// The matrix that takes linear red, green and blue of these chromaticities to linear
// sRGB, their white seen as sRGB's white (Bradford's adaptation), as colour-managed
// viewers show a picture.
Matrix3 RgbToLinearSrgb(const Chromaticities& chromaticities);
