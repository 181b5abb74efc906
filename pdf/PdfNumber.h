#pragma once

#include <string>

// A number as PDF writes it: plain decimals, no exponent, no trailing zeros.
std::string PdfNumber(double value);
