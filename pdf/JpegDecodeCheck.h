#pragma once

#include <QtGlobal>

class QIODevice;

// Whether libjpeg decodes the JPEG image of `length` bytes that starts where `file`
// stands, from its first marker to its end marker, without an error or a warning: every
// scan's coded data whole, no corrupt or missing data made up. The coefficients are
// decoded once at an eighth of the size (the cost is the Huffman decoding alone), and
// the file is read through a small buffer. Safe on several threads at once.
bool DecodesWithoutWarning(QIODevice& file, qint64 length);
