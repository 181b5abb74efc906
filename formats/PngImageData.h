#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <memory>

// Checks a PNG's image data, the zlib stream its IDAT chunks hold together: it must
// inflate without error (its Adler-32 included), end exactly where the data ends, and
// give exactly the picture's rows, each a filter byte PNG defines followed by the row's
// bytes. A reader shown such data draws the picture; any other it draws half as noise.
// The pieces of a picture of common size are held and inflated at once by the fastest
// inflater, into a buffer its thread keeps; those of a very large one are inflated as
// they come through a small buffer that is thrown away, so that any picture costs
// little memory.
class PngImageData {
public:
    // The picture's size and bits per pixel (bit depth times samples per pixel), not
    // interlaced.
    PngImageData(quint32 width, quint32 height, int bitsPerPixel);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    // Takes the next piece of the stream; false as soon as it is known to be wrong.
    bool Take(QByteArrayView piece);
    // After the last piece: whether the stream was whole and right.
    bool Whole();

private:
    bool TakeStreamed(QByteArrayView piece);
    bool CheckFilters(const unsigned char* output, qsizetype produced);
    bool CheckHeld();

    struct Inflater;
    std::unique_ptr<Inflater> inflater_; // only once the pieces are inflated as they come
    QByteArray held_;
    bool holding_ = false;
    quint64 rowStride_ = 0; // a filter byte and the row's bytes
    quint64 expected_ = 0; // bytes of all rows; 0 when they could not be counted
    quint64 inflated_ = 0;
    quint64 nextRowStart_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};
