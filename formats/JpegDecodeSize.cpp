#include "JpegDecodeSize.h"

#include <algorithm>
#include <cstdint>

namespace {

// A side at n/8 of its size, rounded up; 64-bit, so a huge side cannot overflow.
int Eighths(int side, int n)
{
    return static_cast<int>((static_cast<std::int64_t>(side) * n + 7) / 8);
}

} // namespace

QSize JpegDecodedSize(QSize stored, QSize hint)
{
    if (hint.isEmpty() || stored.isEmpty())
        return stored;
    // Whole quotients: the library truncates the smaller ratio to an unsigned number.
    const int d = std::min(stored.width() / hint.width(), stored.height() / hint.height());
    const int n = d == 0 ? 16 : (8 + d - 1) / d;
    return {Eighths(stored.width(), n), Eighths(stored.height(), n)};
}

QSize ReducingJpegHint(QSize stored, QSize wanted)
{
    if (wanted.isEmpty() || stored.isEmpty())
        return {};
    const QSize decoded = JpegDecodedSize(stored, wanted);
    return decoded.width() < stored.width() || decoded.height() < stored.height() ? wanted : QSize();
}
