#pragma once

#include "PngColour.h"

#include <qpdf/QPDFObjectHandle.hh>

// The calibrated colour space that shows samples of `components` (1 gray, 3 RGB) as a
// PNG's gAMA and cHRM chunks say (sRGB's primaries and white where it has no cHRM), so
// that a PDF reader shows the picture as a colour-managed viewer does: CalGray or
// CalRGB with the gamma that takes the samples back to light.
QPDFObjectHandle CalibratedColourSpace(int components, const PngColour& colour);
