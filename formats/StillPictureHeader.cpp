#include "StillPictureHeader.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

// Larger sides are left to the decoder, which tells what it makes of them.
constexpr int kLargestSide = 1 << 20;

std::uint32_t Little16(QByteArrayView head, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(head.data() + at);
}

std::uint32_t Little24(QByteArrayView head, qsizetype at)
{
    return Little16(head, at) | std::uint32_t(static_cast<unsigned char>(head[at + 2])) << 16;
}

std::uint32_t Little32(QByteArrayView head, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(head.data() + at);
}

std::optional<StillPicture> Sized(std::int64_t width, std::int64_t height, bool alpha, bool lossy = false)
{
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return StillPicture{QSize(int(width), int(height)), alpha, lossy};
}

// RIFF, its length, WEBP, then the first chunk: its name, its length, its data.
std::optional<StillPicture> WebP(QByteArrayView head)
{
    if (head.size() < 30 || !head.startsWith("RIFF") || head.sliced(8, 4) != "WEBP")
        return std::nullopt;
    const QByteArrayView chunk = head.sliced(12, 4);
    if (chunk == "VP8 ") {
        // A key frame's tag, its start code, then each side in 14 bits.
        if ((head[20] & 1) != 0 || head.sliced(23, 3) != "\x9d\x01\x2a")
            return std::nullopt;
        return Sized(Little16(head, 26) & 0x3fff, Little16(head, 28) & 0x3fff, false, true);
    }
    if (chunk == "VP8L") {
        // Its signature, then each side less one in 14 bits, then whether alpha is used.
        if (static_cast<unsigned char>(head[20]) != 0x2f)
            return std::nullopt;
        const std::uint32_t bits = Little32(head, 21);
        return Sized((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1, ((bits >> 28) & 1) != 0);
    }
    if (chunk == "VP8X") {
        // Its flags, then the canvas's sides less one in 24 bits each; an animation's
        // frames are each a picture.
        const auto flags = static_cast<unsigned char>(head[20]);
        constexpr unsigned char kAnimation = 0x02;
        constexpr unsigned char kAlpha = 0x10;
        if ((flags & kAnimation) != 0)
            return std::nullopt;
        return Sized(std::int64_t(Little24(head, 24)) + 1, std::int64_t(Little24(head, 27)) + 1,
                     (flags & kAlpha) != 0);
    }
    return std::nullopt;
}

// BM, the file's and the data's place, then the information header: its length, the
// sides (the height negative for rows from the top), the planes and bits per pixel.
std::optional<StillPicture> Bmp(QByteArrayView head)
{
    if (head.size() < 30 || !head.startsWith("BM"))
        return std::nullopt;
    const std::uint32_t infoBytes = Little32(head, 14);
    if (infoBytes == 12)
        return Sized(Little16(head, 18), Little16(head, 20), false);
    if (infoBytes < 40)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Little32(head, 18));
    const auto height = static_cast<std::int32_t>(Little32(head, 22));
    return Sized(width, std::llabs(height), Little16(head, 28) == 32);
}

} // namespace

std::optional<StillPicture> StillPictureOfHeader(QByteArrayView head)
{
    if (std::optional<StillPicture> webp = WebP(head))
        return webp;
    return Bmp(head);
}
