#include "JpegStructure.h"

#include <QByteArray>

namespace {

constexpr int kSoi = 0xD8;
constexpr int kEoi = 0xD9;
constexpr int kSos = 0xDA;
constexpr int kDqt = 0xDB;
constexpr int kDht = 0xC4;
constexpr int kDri = 0xDD;
constexpr int kCom = 0xFE;
constexpr int kApp0 = 0xE0;
constexpr int kApp14 = 0xEE;
constexpr int kApp15 = 0xEF;
// Baseline, extended and progressive frames with Huffman coding: the ones every PDF
// reader decodes. The other frame markers (lossless, hierarchical, arithmetic) are refused.
constexpr int kSof0 = 0xC0;
constexpr int kSof2 = 0xC2;

int ByteAt(QByteArrayView bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes[at]);
}

int WordAt(QByteArrayView bytes, qsizetype at)
{
    return ByteAt(bytes, at) << 8 | ByteAt(bytes, at + 1);
}

// What the segments before and around the frame tell, gathered as they come.
struct Seen {
    JpegStructure jpeg;
    QByteArray componentIds;
    bool jfif = false;
    int adobeTransform = -1; // -1: no Adobe marker
    bool scan = false;
};

bool ReadFrame(QByteArrayView segment, Seen& seen)
{
    if (!seen.componentIds.isEmpty() || segment.size() < 6)
        return false;
    const int count = ByteAt(segment, 5);
    if (ByteAt(segment, 0) != 8 || (count != 1 && count != 3 && count != 4) || segment.size() != 6 + 3 * count)
        return false;
    seen.jpeg.height = WordAt(segment, 1);
    seen.jpeg.width = WordAt(segment, 3);
    seen.jpeg.components = count;
    for (int i = 0; i < count; ++i) {
        const int sampling = ByteAt(segment, 7 + 3 * i);
        const int horizontal = sampling >> 4;
        const int vertical = sampling & 0x0F;
        if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4 || ByteAt(segment, 8 + 3 * i) > 3)
            return false;
        seen.componentIds.append(segment[6 + 3 * i]);
    }
    // A height of 0 would come later in a DNL marker, which readers need not support.
    return seen.jpeg.width > 0 && seen.jpeg.height > 0;
}

bool ReadScanHeader(QByteArrayView segment, const Seen& seen)
{
    if (seen.componentIds.isEmpty() || segment.isEmpty())
        return false;
    const int count = ByteAt(segment, 0);
    if (count < 1 || count > seen.jpeg.components || segment.size() != 1 + 2 * count + 3)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!seen.componentIds.contains(segment[1 + 2 * i]))
            return false;
    }
    return true;
}

void ReadApplicationSegment(int marker, QByteArrayView segment, Seen& seen)
{
    if (marker == kApp0 && segment.startsWith(QByteArrayView("JFIF\0", 5)))
        seen.jfif = true;
    if (marker == kApp14 && segment.size() >= 12 && segment.startsWith("Adobe"))
        seen.adobeTransform = ByteAt(segment, 11);
}

// Where the entropy-coded data that starts at `at` ends: at the next marker, skipping
// stuffed zero bytes and restart markers. -1 when the bytes end first.
qsizetype EndOfScanData(QByteArrayView bytes, qsizetype at)
{
    for (;;) {
        at = bytes.indexOf('\xFF', at);
        if (at < 0 || at + 1 >= bytes.size())
            return -1;
        const int next = ByteAt(bytes, at + 1);
        if (next != 0x00 && (next < 0xD0 || next > 0xD7))
            return at;
        at += 2;
    }
}

bool ReadSegment(int marker, QByteArrayView segment, Seen& seen)
{
    if (marker >= kSof0 && marker <= kSof2)
        return ReadFrame(segment, seen);
    if (marker == kSos)
        return ReadScanHeader(segment, seen);
    if (marker >= kApp0 && marker <= kApp15) {
        ReadApplicationSegment(marker, segment, seen);
        return true;
    }
    return marker == kDqt || marker == kDht || marker == kDri || marker == kCom;
}

// Whether readers agree on the colours: with neither JFIF nor Adobe marker, a colour
// file whose components are named R, G, B is RGB to some decoders and YCbCr to
// others; CMYK without the Adobe marker is read as inverted by some and not by others.
bool ColoursAreUnambiguous(const Seen& seen)
{
    switch (seen.jpeg.components) {
    case 3:
        if (seen.adobeTransform >= 0)
            return seen.adobeTransform <= 1;
        return seen.jfif || seen.componentIds != "RGB";
    case 4:
        return seen.adobeTransform == 0 || seen.adobeTransform == 2;
    default:
        return true;
    }
}

} // namespace

std::optional<JpegStructure> ReadJpegStructure(QByteArrayView bytes)
{
    if (bytes.size() < 4 || ByteAt(bytes, 0) != 0xFF || ByteAt(bytes, 1) != kSoi)
        return std::nullopt;
    Seen seen;
    qsizetype at = 2;
    for (;;) {
        if (at >= bytes.size() || ByteAt(bytes, at) != 0xFF)
            return std::nullopt;
        while (at < bytes.size() && ByteAt(bytes, at) == 0xFF) // fill bytes before a marker
            ++at;
        if (at + 1 > bytes.size())
            return std::nullopt;
        const int marker = ByteAt(bytes, at++);
        if (marker == kEoi) {
            if (!seen.scan || !ColoursAreUnambiguous(seen))
                return std::nullopt;
            seen.jpeg.adobeMarker = seen.adobeTransform >= 0;
            seen.jpeg.length = at;
            return seen.jpeg;
        }
        if (at + 2 > bytes.size())
            return std::nullopt;
        const int length = WordAt(bytes, at);
        if (length < 2 || at + length > bytes.size() || !ReadSegment(marker, bytes.sliced(at + 2, length - 2), seen))
            return std::nullopt;
        at += length;
        if (marker == kSos) {
            seen.scan = true;
            at = EndOfScanData(bytes, at);
            if (at < 0)
                return std::nullopt;
        }
    }
}
