#include "FlateRows.h"

#include "FormatTexts.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// The fastest of zlib's levels that look for a longer match before taking one: with the
// rows filtered, within a tenth of the best zlib does, at a third of its time.
constexpr int kLevel = 4;

// Buffers a thread keeps for its next picture once they have grown this large are let
// go instead, so that one huge picture does not hold its memory for the whole save.
constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

enum Filter : unsigned char { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

unsigned char Paeth(int left, int up, int upLeft)
{
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(pb <= pc ? up : upLeft);
}

// The row filtered with `filter` into `out`, which has room for it; the first row has
// zeros above it.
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
            out[i] = static_cast<unsigned char>(row[i] - (previous ? previous[i] : 0));
        return;
    case kAverage:
        for (std::size_t i = 0; i < length; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            out[i] = static_cast<unsigned char>(row[i] - (left + (previous ? previous[i] : 0)) / 2);
        }
        return;
    case kPaeth:
        if (!previous) {
            FilterRow(kSub, row, previous, length, step, out);
            return;
        }
        for (std::size_t i = 0; i < lead; ++i)
            out[i] = static_cast<unsigned char>(row[i] - previous[i]);
        for (std::size_t i = lead; i < length; ++i)
            out[i] = static_cast<unsigned char>(row[i]
                                                - Paeth(row[i - step], previous[i], previous[i - step]));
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
    std::vector<unsigned char> filtered; // one row per filter tried
    std::vector<unsigned char> out;
};

void LetGoIfLarge(std::vector<unsigned char>& buffer)
{
    if (buffer.capacity() > kKeptBytes)
        std::vector<unsigned char>().swap(buffer);
}

struct Deflater {
    z_stream stream{};
    explicit Deflater(int level)
    {
        if (deflateInit(&stream, level) != Z_OK)
            throw std::runtime_error(CompressionNotStartedText());
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

} // namespace

QByteArray DeflatedRows(const unsigned char* rows, int height, std::size_t rowBytes, int bytesPerPixel,
                        bool unfiltered)
{
    static thread_local Working working;
    constexpr std::array<Filter, 4> kTried = {kNone, kSub, kUp, kPaeth};
    const std::size_t step = static_cast<std::size_t>(std::max(1, bytesPerPixel));
    const std::size_t stride = rowBytes + 1;
    working.filtered.resize(stride * kTried.size());
    Deflater deflater(kLevel);
    const std::size_t bound = deflateBound(&deflater.stream,
                                           static_cast<uLong>(stride * std::size_t(height)));
    working.out.resize(bound);
    deflater.stream.next_out = working.out.data();
    deflater.stream.avail_out = static_cast<uInt>(bound);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows + std::size_t(y) * rowBytes;
        const unsigned char* previous = y > 0 ? row - rowBytes : nullptr;
        std::size_t best = 0;
        std::size_t bestCost = std::numeric_limits<std::size_t>::max();
        for (std::size_t f = 0; f < (unfiltered ? 1 : kTried.size()); ++f) {
            unsigned char* filtered = &working.filtered[f * stride];
            filtered[0] = kTried[f];
            FilterRow(kTried[f], row, previous, rowBytes, step, filtered + 1);
            const std::size_t cost = Cost(filtered + 1, rowBytes);
            if (cost < bestCost) {
                best = f;
                bestCost = cost;
            }
        }
        deflater.stream.next_in = &working.filtered[best * stride];
        deflater.stream.avail_in = static_cast<uInt>(stride);
        if (deflate(&deflater.stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR)
            throw std::runtime_error(CompressionFailedText());
    }
    if (height == 0)
        deflate(&deflater.stream, Z_FINISH);
    const QByteArray compressed(reinterpret_cast<const char*>(working.out.data()),
                                static_cast<qsizetype>(bound - deflater.stream.avail_out));
    LetGoIfLarge(working.out);
    return compressed;
}
