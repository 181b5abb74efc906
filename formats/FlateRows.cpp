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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// libdeflate's level, chosen by measurement: on scans, drawings and translucent
// pictures the documents come out within 0.2 to 0.6 % of level 6's and 1 to 2 % smaller
// than at 4; on photographs it takes a fifth less CPU time than 6 for 1 % more bytes.
constexpr int kLevel = 5;
// Rows of one byte a pixel (palette indices, gray, opacity) gain most from a longer
// search: 40 GIFs' unfiltered indices came out 3 % larger than zlib's level 9 at 5,
// 1.1 % larger at 6 for 2 % more CPU time, 1.4 % smaller at 7 for 12 % more; 10 and up
// cost four to thirteen times the time.
constexpr int kNarrowLevel = 6;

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
// signed, sum to the least. Each filter's sum is taken without writing its row, and only
// the row chosen is written; the sums go sixteen bytes at a time where the processor
// can, as they were two fifths of a decoded page's CPU time byte by byte.
std::size_t Magnitude(unsigned char difference)
{
    return static_cast<std::size_t>(std::abs(static_cast<signed char>(difference)));
}

// The filter's byte at `i` of the row.
unsigned char Filtered(Filter filter, const unsigned char* row, const unsigned char* previous, std::size_t i,
                       std::size_t step)
{
    const unsigned left = i >= step ? row[i - step] : 0;
    switch (filter) {
    case kNone:
        return row[i];
    case kSub:
        return static_cast<unsigned char>(row[i] - left);
    case kUp:
        return static_cast<unsigned char>(row[i] - previous[i]);
    case kAverage:
        return static_cast<unsigned char>(row[i] - (left + previous[i]) / 2);
    }
    return row[i];
}

#if defined(__SSE2__)
__m128i Load(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The sixteen filtered bytes from `i` on, `i` at least `step`.
__m128i Filtered16(Filter filter, const unsigned char* row, const unsigned char* previous, std::size_t i,
                   std::size_t step)
{
    const __m128i here = Load(row + i);
    switch (filter) {
    case kNone:
        return here;
    case kSub:
        return _mm_sub_epi8(here, Load(row + i - step));
    case kUp:
        return _mm_sub_epi8(here, Load(previous + i));
    case kAverage: {
        // The average rounded down: SSE2's rounds up where the two differ in their last bit.
        const __m128i left = Load(row + i - step);
        const __m128i above = Load(previous + i);
        const __m128i odd = _mm_and_si128(_mm_xor_si128(left, above), _mm_set1_epi8(1));
        return _mm_sub_epi8(here, _mm_sub_epi8(_mm_avg_epu8(left, above), odd));
    }
    }
    return here;
}
#endif

std::size_t Cost(Filter filter, const unsigned char* row, const unsigned char* previous, std::size_t length,
                 std::size_t step)
{
    std::size_t sum = 0;
    std::size_t i = 0;
    const std::size_t lead = std::min(step, length);
    for (; i < lead; ++i)
        sum += Magnitude(Filtered(filter, row, previous, i, step));
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i bytes = Filtered16(filter, row, previous, i, step);
        const __m128i negative = _mm_cmpgt_epi8(zero, bytes);
        const __m128i magnitude = _mm_sub_epi8(_mm_xor_si128(bytes, negative), negative);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(magnitude, zero));
    }
    sum += static_cast<std::size_t>(_mm_cvtsi128_si64(sums))
           + static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    for (; i < length; ++i)
        sum += Magnitude(Filtered(filter, row, previous, i, step));
    return sum;
}

struct Working {
    LargeBytes zeros; // above the first row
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

// A thread's compressor for the level, made once: its tables take longer to set up than
// a small picture takes to compress.
libdeflate_compressor& ThreadCompressor(int level)
{
    using CompressorPtr = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;
    static thread_local CompressorPtr usual(libdeflate_alloc_compressor(kLevel));
    static thread_local CompressorPtr narrow(libdeflate_alloc_compressor(kNarrowLevel));
    const CompressorPtr& compressor = level == kNarrowLevel ? narrow : usual;
    if (!compressor)
        throw std::runtime_error(CompressionNotStartedText());
    return *compressor;
}

// The bytes as one zlib stream, compressed straight into what is handed back: its room
// for the worst case is given back (in place) once the length is known. (Room kept by
// each thread instead saved no time measurably and held 5 MB more a core.)
QByteArray Compressed(const unsigned char* bytes, std::size_t size, int level)
{
    libdeflate_compressor& compressor = ThreadCompressor(level);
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
    working.filtered.resize(total);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows + std::size_t(y) * rowBytes;
        const unsigned char* previous = y > 0 ? row - rowBytes : working.zeros.data();
        Filter best = kNone;
        if (!unfiltered) {
            std::size_t bestCost = std::numeric_limits<std::size_t>::max();
            for (const Filter filter : kTried) {
                const std::size_t cost = Cost(filter, row, previous, rowBytes, step);
                if (cost < bestCost) {
                    best = filter;
                    bestCost = cost;
                }
            }
        }
        unsigned char* out = &working.filtered[std::size_t(y) * stride];
        out[0] = best;
        FilterRow(best, row, previous, rowBytes, step, out + 1);
    }
    const QByteArray compressed = Compressed(working.filtered.data(), total,
                                             step == 1 ? kNarrowLevel : kLevel);
    LetGoIfLarge(working.zeros);
    LetGoIfLarge(working.filtered);
    return compressed;
}

QByteArray DeflatedBytes(QByteArrayView bytes)
{
    return Compressed(reinterpret_cast<const unsigned char*>(bytes.data()), std::size_t(bytes.size()),
                      kLevel);
}
