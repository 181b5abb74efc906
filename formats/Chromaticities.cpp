/*
 * Derives colour matrices from xy chromaticities. The primaries become XYZ columns, are scaled
 * until their sum is the white, and the result is then adapted to sRGB's white and taken through
 * the inverse of sRGB's own matrix. Vectors are columns, so in a product the right-hand matrix
 * acts first.
 */
#include "Chromaticities.h"

#include <cmath>

namespace {

Matrix3 Multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 product{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (int k = 0; k < 3; ++k)
                product[row * 3 + column] += a[row * 3 + k] * b[k * 3 + column];
        }
    }
    return product;
}

double Determinant(const Matrix3& m)
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6])
           + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// The adjugate over the determinant, with no test for zero: `m` must be invertible, which
// Chromaticities::Valid checks for a matrix of primaries.
Matrix3 Inverse(const Matrix3& m)
{
    const double d = Determinant(m);
    return {
        (m[4] * m[8] - m[5] * m[7]) / d, (m[2] * m[7] - m[1] * m[8]) / d, (m[1] * m[5] - m[2] * m[4]) / d,
        (m[5] * m[6] - m[3] * m[8]) / d, (m[0] * m[8] - m[2] * m[6]) / d, (m[2] * m[3] - m[0] * m[5]) / d,
        (m[3] * m[7] - m[4] * m[6]) / d, (m[1] * m[6] - m[0] * m[7]) / d, (m[0] * m[4] - m[1] * m[3]) / d};
}

std::array<double, 3> Apply(const Matrix3& m, const std::array<double, 3>& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// The XYZ of a chromaticity at Y = 1, as the columns of a matrix.
Matrix3 PrimariesAsColumns(const Chromaticities& c)
{
    return {c.redX / c.redY,
            c.greenX / c.greenY,
            c.blueX / c.blueY,
            1,
            1,
            1,
            (1 - c.redX - c.redY) / c.redY,
            (1 - c.greenX - c.greenY) / c.greenY,
            (1 - c.blueX - c.blueY) / c.blueY};
}

// Bradford's cone response, in which a change of white is a scaling.
constexpr Matrix3 kBradford{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};

// Goes to cone response, scales each cone by the ratio of the two whites, and comes back, so
// `from` lands on `to`.
Matrix3 Adaptation(const std::array<double, 3>& from, const std::array<double, 3>& to)
{
    const std::array<double, 3> coneFrom = Apply(kBradford, from);
    const std::array<double, 3> coneTo = Apply(kBradford, to);
    const Matrix3 scale{coneTo[0] / coneFrom[0], 0, 0, 0, coneTo[1] / coneFrom[1], 0, 0, 0,
                        coneTo[2] / coneFrom[2]};
    return Multiply(Inverse(kBradford), Multiply(scale, kBradford));
}

} // namespace

bool Chromaticities::Valid() const
{
    if (whiteY <= 0 || redY <= 0 || greenY <= 0 || blueY <= 0)
        return false;
    // Primaries on one line give a determinant of 0, or nearly so after rounding, hence the small
    // threshold; sRGB's give about 18.9.
    return std::abs(Determinant(PrimariesAsColumns(*this))) > 1e-9;
}

std::array<double, 3> WhiteXyz(const Chromaticities& c)
{
    // Scaling xyY to Y = 1 divides by y: sRGB's white comes out as about (0.9505, 1, 1.0891).
    return {c.whiteX / c.whiteY, 1, (1 - c.whiteX - c.whiteY) / c.whiteY};
}

Matrix3 RgbToXyz(const Chromaticities& c)
{
    // Each primary scaled so that the three together make the white.
    const Matrix3 primaries = PrimariesAsColumns(c);
    // Solves primaries * scale = white, giving the amount of each primary in the white.
    const std::array<double, 3> scale = Apply(Inverse(primaries), WhiteXyz(c));
    Matrix3 matrix = primaries;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix[row * 3 + column] *= scale[column];
    }
    return matrix;
}

Matrix3 RgbToLinearSrgb(const Chromaticities& c)
{
    const Chromaticities srgb;
    // The adaptation works on XYZ, so it must come after RgbToXyz and before the step to sRGB.
    const Matrix3 adapted = Multiply(Adaptation(WhiteXyz(c), WhiteXyz(srgb)), RgbToXyz(c));
    return Multiply(Inverse(RgbToXyz(srgb)), adapted);
}
