#pragma once

#include <QtGlobal>

class QIODevice;

enum class JpegCheck {
    Whole,
    Damaged,
    TookTooLong, // given up at the read's deadline (see ReadDeadline.h)
};

// Whether libjpeg decodes the JPEG image of `length` bytes that starts where `file`
// stands, from its first marker to its end marker, without an error or a warning: every
// scan's coded data whole, no corrupt or missing data made up. The coefficients are
// decoded once at an eighth of the size (the cost is the Huffman decoding alone), and
// the file is read through a small buffer. The read keeps to its deadline, asked at
// libjpeg's every report of progress and between bands of rows. Safe on several
// threads at once.
JpegCheck CheckJpegDecoding(QIODevice& file, qint64 length);
