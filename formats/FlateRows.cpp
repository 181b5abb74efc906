#include "FlateRows.h"

#include "FormatTexts.h"
#include "LargeBlocks.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// libdeflate's level, chosen by measurement: on scans, drawings and translucent
// pictures the documents come out within 0.2 to 0.6 % of level 6's and 1 to 2 % smaller
// than at 4; on photographs it takes a fifth less CPU time than 6 for 1 % more bytes.
constexpr int kLevel = 5;

// Buffers a thread keeps for its next picture up to a screenshot's size; a photo's are
// let go once used, so that memory follows the pictures being decoded, not the threads.
constexpr std::size_t kKeptBytes = std::size_t(8) << 20;

// PNG's filter types but Paeth: on photographs the usual guess below picks Paeth for most
// rows, and the document comes out an eighth larger than with these four alone; on
// drawings and scans Paeth saves under a thousandth.
enum Filter : unsigned char { kNone = 0, kSub = 1, kUp = 2, kAverage = 3 };

// The row filtered with `filter` into `out`, which has room for it; `previous` is the
// row above, zeros above the first.
void FilterRow(Filter filter, const unsigned char* row, const unsigned char* previous, std::size_t length,
               std::size_t step, unsigned char* out)
{
    const std::size_t lead = std::min(step, length);
    switch (filter) {
    case kNone:
        std::copy(row, row + length, out);
        return;
    case kSub:
        std::copy(row, row + lead, out);
        for (std::size_t i = lead; i < length; ++i)
            out[i] = static_cast<unsigned char>(row[i] - row[i - step]);
        return;
    case kUp:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<unsigned char>(row[i] - previous[i]);
        return;
    case kAverage:
        for (std::size_t i = 0; i < lead; ++i)
            out[i] = static_cast<unsigned char>(row[i] - previous[i] / 2);
        for (std::size_t i = lead; i < length; ++i)
            out[i] = static_cast<unsigned char>(row[i] - (row[i - step] + previous[i]) / 2);
        return;
    }
}

// The usual guess at which filter compresses best: the one whose bytes, taken as
// signed, sum to the least.
std::size_t Cost(const unsigned char* filtered, std::size_t length)
{
    std::size_t sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += static_cast<std::size_t>(std::abs(static_cast<signed char>(filtered[i])));
    return sum;
}

struct Working {
    LargeBytes zeros; // above the first row
    LargeBytes candidates; // one row per filter tried
    LargeBytes filtered; // every row, each led by its filter type
};

void LetGoIfLarge(LargeBytes& buffer)
{
    if (buffer.capacity() > kKeptBytes)
        LargeBytes().swap(buffer);
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A thread's compressor, made once: its tables take longer to set up than a small
// picture takes to compress.
libdeflate_compressor& ThreadCompressor()
{
    static thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kLevel));
    if (!compressor)
        throw std::runtime_error(CompressionNotStartedText());
    return *compressor;
}

// The bytes as one zlib stream, compressed straight into what is handed back: its room
// for the worst case is given back (in place) once the length is known.
QByteArray Compressed(const unsigned char* bytes, std::size_t size)
{
    libdeflate_compressor& compressor = ThreadCompressor();
    const std::size_t bound = libdeflate_zlib_compress_bound(&compressor, size);
    if (bound > std::size_t(std::numeric_limits<qsizetype>::max()))
        throw std::runtime_error(CompressionFailedText());
    QByteArray compressed(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const std::size_t length = libdeflate_zlib_compress(&compressor, bytes, size, compressed.data(), bound);
    if (length == 0)
        throw std::runtime_error(CompressionFailedText());
    compressed.resize(static_cast<qsizetype>(length));
    compressed.squeeze();
    return compressed;
}

} // namespace

QByteArray DeflatedRows(const unsigned char* rows, int height, std::size_t rowBytes, int bytesPerPixel,
                        bool unfiltered)
{
    static thread_local Working working;
    constexpr std::array<Filter, 4> kTried = {kNone, kSub, kUp, kAverage};
    const std::size_t step = static_cast<std::size_t>(std::max(1, bytesPerPixel));
    const std::size_t stride = rowBytes + 1;
    const std::size_t total = stride * static_cast<std::size_t>(std::max(0, height));
    working.zeros.assign(rowBytes, 0);
    working.candidates.resize(stride * kTried.size());
    working.filtered.resize(total);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows + std::size_t(y) * rowBytes;
        const unsigned char* previous = y > 0 ? row - rowBytes : working.zeros.data();
        std::size_t best = 0;
        std::size_t bestCost = std::numeric_limits<std::size_t>::max();
        for (std::size_t f = 0; f < (unfiltered ? 1 : kTried.size()); ++f) {
            unsigned char* filtered = &working.candidates[f * stride];
            filtered[0] = kTried[f];
            FilterRow(kTried[f], row, previous, rowBytes, step, filtered + 1);
            const std::size_t cost = Cost(filtered + 1, rowBytes);
            if (cost < bestCost) {
                best = f;
                bestCost = cost;
            }
        }
        const unsigned char* chosen = &working.candidates[best * stride];
        std::copy(chosen, chosen + stride, &working.filtered[std::size_t(y) * stride]);
    }
    const QByteArray compressed = Compressed(working.filtered.data(), total);
    LetGoIfLarge(working.zeros);
    LetGoIfLarge(working.filtered);
    return compressed;
}

QByteArray DeflatedBytes(QByteArrayView bytes)
{
    return Compressed(reinterpret_cast<const unsigned char*>(bytes.data()), std::size_t(bytes.size()));
}
