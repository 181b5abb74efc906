#pragma once

#include <QSize>

// The size at which the imaging library's JPEG decoder gives a picture stored at
// `stored` when it is handed the size hint `hint` ("jpeg:size", in the stored
// orientation). The library asks the JPEG library for a scale of 1/d, where d is the
// whole number of times the hint goes into the stored size, the smaller of the two
// sides' counts; the JPEG library then decodes at n/8 with n = ceil(8 / d): full size
// for d = 1, a half for 2, three eighths for 3, a quarter for 4 to 7, an eighth from
// 8 on, and, for a hint larger than the picture (d = 0), twice the size. Each side is
// rounded up. With no hint (a side 0) the picture comes at its stored size.
QSize JpegDecodedSize(QSize stored, QSize hint);

// The hint that has the decoder give the fewest pixels while each side stays at least
// `wanted`; empty where no hint would reduce the picture (it could only enlarge it or
// leave it as it is).
QSize ReducingJpegHint(QSize stored, QSize wanted);
