#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

// Rows of samples compressed losslessly as a PDF reader takes them back with
// /FlateDecode and /Predictor 15: each row led by the PNG filter type that suits it
// best, then the whole deflated at a fast level. `rows` holds `height` rows of
// `rowBytes` bytes each, top first; `bytesPerPixel` is the distance the filters look
// back (at least 1). Rows of palette indices, which differences do not make smaller,
// go `unfiltered` (each led by filter type 0). Safe on several threads at once: each
// thread reuses its own working buffers from one picture to the next.
QByteArray DeflatedRows(const unsigned char* rows, int height, std::size_t rowBytes, int bytesPerPixel,
                        bool unfiltered = false);

// Bytes compressed as a PDF reader takes them back with /FlateDecode alone, at the same
// level as the rows.
QByteArray DeflatedBytes(QByteArrayView bytes);
