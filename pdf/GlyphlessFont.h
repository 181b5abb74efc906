#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// A font of `document` that draws nothing, for text that is there to be found, selected
// and copied rather than seen: every character is one code of two bytes, its UTF-16
// code unit, each half an em wide and an em high from its baseline, all drawn by one
// empty glyph of a small embedded TrueType font; the codes say what they are through a
// ToUnicode map.
QPDFObjectHandle NewGlyphlessFont(QPDF& document);

// The width of each of the font's characters, in ems.
constexpr double kGlyphlessAdvance = 0.5;
