#include "PngImageData.h"

#include <zlib.h>

#include <array>
#include <limits>

namespace {

constexpr int kLastFilterType = 4; // Paeth
constexpr std::size_t kOutputBytes = std::size_t(64) << 10;

} // namespace

struct PngImageData::Inflater {
    z_stream stream{};
    bool started = false;
    std::array<Bytef, kOutputBytes> output{};

    Inflater() { started = inflateInit(&stream) == Z_OK; }
    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }
};

PngImageData::PngImageData(quint32 width, quint32 height, int bitsPerPixel)
    : inflater(std::make_unique<Inflater>())
{
    const quint64 rowBits = quint64(width) * quint64(bitsPerPixel);
    rowStride = 1 + (rowBits + 7) / 8;
    if (height > 0 && rowStride <= std::numeric_limits<quint64>::max() / height)
        expected = rowStride * height;
    failed = !inflater->started || expected == 0;
}

PngImageData::~PngImageData() = default;

bool PngImageData::Take(QByteArrayView piece)
{
    if (failed)
        return false;
    // Anything after the stream's end is data no reader expects.
    if (ended) {
        failed = !piece.isEmpty();
        return !failed;
    }
    z_stream& stream = inflater->stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream.avail_in = uInt(piece.size());
    do {
        stream.next_out = inflater->output.data();
        stream.avail_out = uInt(inflater->output.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const auto produced = qsizetype(inflater->output.size() - stream.avail_out);
        if ((result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) || !CheckFilters(produced)) {
            failed = true;
            return false;
        }
        if (result == Z_STREAM_END) {
            ended = true;
            failed = stream.avail_in != 0;
            return !failed;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    } while (stream.avail_in > 0 || stream.avail_out == 0);
    return true;
}

bool PngImageData::CheckFilters(qsizetype produced)
{
    const quint64 start = inflated;
    inflated += quint64(produced);
    if (inflated > expected)
        return false;
    const Bytef* output = inflater->output.data();
    for (; nextRowStart < inflated; nextRowStart += rowStride) {
        if (output[nextRowStart - start] > kLastFilterType)
            return false;
    }
    return true;
}

bool PngImageData::Whole() const
{
    return !failed && ended && inflated == expected;
}
