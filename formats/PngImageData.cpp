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
    : inflater_(std::make_unique<Inflater>())
{
    const quint64 rowBits = quint64(width) * quint64(bitsPerPixel);
    rowStride_ = 1 + (rowBits + 7) / 8;
    if (height > 0 && rowStride_ <= std::numeric_limits<quint64>::max() / height)
        expected_ = rowStride_ * height;
    failed_ = !inflater_->started || expected_ == 0;
}

PngImageData::~PngImageData() = default;

bool PngImageData::Take(QByteArrayView piece)
{
    if (failed_)
        return false;
    // Anything after the stream's end is data no reader expects.
    if (ended_) {
        failed_ = !piece.isEmpty();
        return !failed_;
    }
    z_stream& stream = inflater_->stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream.avail_in = uInt(piece.size());
    do {
        stream.next_out = inflater_->output.data();
        stream.avail_out = uInt(inflater_->output.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const auto produced = qsizetype(inflater_->output.size() - stream.avail_out);
        if ((result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) || !CheckFilters(produced)) {
            failed_ = true;
            return false;
        }
        if (result == Z_STREAM_END) {
            ended_ = true;
            failed_ = stream.avail_in != 0;
            return !failed_;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    } while (stream.avail_in > 0 || stream.avail_out == 0);
    return true;
}

bool PngImageData::CheckFilters(qsizetype produced)
{
    const quint64 start = inflated_;
    inflated_ += quint64(produced);
    if (inflated_ > expected_)
        return false;
    const Bytef* output = inflater_->output.data();
    for (; nextRowStart_ < inflated_; nextRowStart_ += rowStride_) {
        if (output[nextRowStart_ - start] > kLastFilterType)
            return false;
    }
    return true;
}

bool PngImageData::Whole() const
{
    return !failed_ && ended_ && inflated_ == expected_;
}
