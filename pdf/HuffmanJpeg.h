#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The arithmetic-coded JPEG in `bytes` coded again with Huffman codes, which every PDF
// reader decodes: its quantised coefficients are copied as they are, so not a pixel
// changes. Nothing for a JPEG that is not arithmetic-coded or not of 8-bit samples, or
// that libjpeg cannot read whole. Safe on several threads at once.
std::optional<QByteArray> HuffmanCodedJpeg(QByteArrayView bytes);
