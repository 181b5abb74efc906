#include "CalibratedColourSpace.h"

#include "Chromaticities.h"

#include <initializer_list>

namespace {

using Object = QPDFObjectHandle;

Object Numbers(std::initializer_list<double> numbers)
{
    Object array = Object::newArray();
    for (double number : numbers)
        array.appendItem(Object::newReal(number, 6));
    return array;
}

Object CalRgb(const PngColour& colour)
{
    const Chromaticities chromaticities = colour.chromaticities.value_or(Chromaticities{});
    const std::array<double, 3> white = WhiteXyz(chromaticities);
    const Matrix3 m = RgbToXyz(chromaticities);
    const double gamma = 1 / colour.gamma;
    Object dictionary = Object::newDictionary();
    dictionary.replaceKey("/WhitePoint", Numbers({white[0], white[1], white[2]}));
    dictionary.replaceKey("/Gamma", Numbers({gamma, gamma, gamma}));
    // Each primary's XYZ in turn: the matrix's columns.
    dictionary.replaceKey("/Matrix", Numbers({m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}));
    return Object::newArray({Object::newName("/CalRGB"), dictionary});
}

Object CalGray(const PngColour& colour)
{
    // Gray has no hue, so its white is the reader's own; readers that tint the gray of
    // any other white (poppler does) show the equal-energy one plain.
    Object dictionary = Object::newDictionary();
    dictionary.replaceKey("/WhitePoint", Numbers({1, 1, 1}));
    dictionary.replaceKey("/Gamma", Object::newReal(1 / colour.gamma, 6));
    return Object::newArray({Object::newName("/CalGray"), dictionary});
}

} // namespace

QPDFObjectHandle CalibratedColourSpace(int components, const PngColour& colour)
{
    return components == 1 ? CalGray(colour) : CalRgb(colour);
}
