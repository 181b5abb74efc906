#include "PngImageData.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

constexpr int kLastFilterType = 4; // Paeth
constexpr std::size_t kOutputBytes = std::size_t(64) << 10;
// Rows up to this size (a 4K screenshot's, with room) are inflated at once; beyond, as
// they come.
constexpr quint64 kHeldRowBytes = quint64(48) << 20;
// A thread keeps its buffer of inflated rows for the next picture up to this size (a
// full-HD screenshot's rows); a larger one is let go once used.
constexpr std::size_t kKeptBytes = std::size_t(8) << 20;

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const
    {
        libdeflate_free_decompressor(decompressor);
    }
};

// Room for a picture's inflated rows, left uninitialised: the inflater writes all of it.
struct RowsBuffer {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;

    unsigned char* Room(std::size_t wanted)
    {
        if (wanted > size) {
            bytes.reset();
            bytes.reset(new unsigned char[wanted]);
            size = wanted;
        }
        return bytes.get();
    }
    void LetGoIfLarge()
    {
        if (size > kKeptBytes) {
            bytes.reset();
            size = 0;
        }
    }
};

// A compressed stream of `rows` bytes is no larger than this, unless padded with empty
// blocks: such a stream is still checked, inflated as it comes.
quint64 HeldBound(quint64 rows)
{
    return rows + rows / 1024 + 1024;
}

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
{
    const quint64 rowBits = quint64(width) * quint64(bitsPerPixel);
    rowStride_ = 1 + (rowBits + 7) / 8;
    if (height > 0 && rowStride_ <= std::numeric_limits<quint64>::max() / height)
        expected_ = rowStride_ * height;
    holding_ = expected_ > 0 && expected_ <= kHeldRowBytes;
    if (!holding_) {
        inflater_ = std::make_unique<Inflater>();
        failed_ = !inflater_->started || expected_ == 0;
    }
}

PngImageData::~PngImageData() = default;

bool PngImageData::Take(QByteArrayView piece)
{
    if (failed_)
        return false;
    if (!holding_)
        return TakeStreamed(piece);
    held_.append(piece);
    if (quint64(held_.size()) <= HeldBound(expected_))
        return true;
    // Longer than rows ever compress to: inflated as it comes from here on.
    holding_ = false;
    inflater_ = std::make_unique<Inflater>();
    const QByteArray held = std::exchange(held_, QByteArray());
    failed_ = !inflater_->started;
    return !failed_ && TakeStreamed(held);
}

bool PngImageData::TakeStreamed(QByteArrayView piece)
{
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
        if ((result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            || !CheckFilters(inflater_->output.data(), produced)) {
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

bool PngImageData::CheckFilters(const unsigned char* output, qsizetype produced)
{
    const quint64 start = inflated_;
    inflated_ += quint64(produced);
    if (inflated_ > expected_)
        return false;
    for (; nextRowStart_ < inflated_; nextRowStart_ += rowStride_) {
        if (output[nextRowStart_ - start] > kLastFilterType)
            return false;
    }
    return true;
}

bool PngImageData::CheckHeld()
{
    static thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    static thread_local RowsBuffer rows;
    if (!decompressor || held_.isEmpty())
        return false;
    const auto size = static_cast<std::size_t>(expected_);
    unsigned char* output = rows.Room(size);
    std::size_t used = 0;
    std::size_t produced = 0;
    // Exactly the rows, from exactly the data: a stream that would give more, or that
    // ends before the data does, is refused.
    const bool whole = libdeflate_zlib_decompress_ex(decompressor.get(), held_.constData(),
                                                     std::size_t(held_.size()), output, size, &used,
                                                     &produced)
                           == LIBDEFLATE_SUCCESS
                       && used == std::size_t(held_.size()) && produced == size
                       && CheckFilters(output, qsizetype(produced));
    rows.LetGoIfLarge();
    ended_ = whole;
    return whole;
}

bool PngImageData::Whole()
{
    if (!failed_ && holding_) {
        failed_ = !CheckHeld();
        holding_ = false;
        held_ = QByteArray();
    }
    return !failed_ && ended_ && inflated_ == expected_;
}
