#include "JpegStructure.h"

#include "BufferedInput.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>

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
    bool arithmetic = false; // refused for an arithmetic-coded frame
};

bool ReadFrame(QByteArrayView segment, Seen& seen)
{
    if (!seen.componentIds.isEmpty() || segment.size() < 6)
        return false;
    const int count = ByteAt(segment, 5);
    if (ByteAt(segment, 0) != 8 || (count != 1 && count != 3 && count != 4)
        || segment.size() != 6 + 3 * count)
        return false;
    seen.jpeg.height = WordAt(segment, 1);
    seen.jpeg.width = WordAt(segment, 3);
    seen.jpeg.components = count;
    for (int i = 0; i < count; ++i) {
        const int sampling = ByteAt(segment, 7 + 3 * i);
        const int horizontal = sampling >> 4;
        const int vertical = sampling & 0x0F;
        if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4
            || ByteAt(segment, 8 + 3 * i) > 3)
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

// Goes past the entropy-coded data that follows a scan's header, skipping stuffed zero
// bytes and restart markers: the byte after the 0xFF that starts the next marker, or -1
// when the file ends first.
int SkipScanData(BufferedInput& input)
{
    for (;;) {
        if (!input.SkipTo('\xFF'))
            return -1;
        input.Byte();
        const int next = input.Byte();
        if (next != 0x00 && (next < 0xD0 || next > 0xD7))
            return next;
    }
}

// Takes in the segment whose body of `length` bytes comes next: what is needed of it is
// read, the rest passed over.
bool ReadSegment(int marker, qsizetype length, BufferedInput& input, Seen& seen)
{
    QByteArray segment;
    if ((marker >= kSof0 && marker <= kSof2) || marker == kSos) {
        if (!input.Read(length, segment))
            return false;
        return marker == kSos ? ReadScanHeader(segment, seen) : ReadFrame(segment, seen);
    }
    // SOF9 to SOF11 and SOF13 to SOF15: frames whose data is arithmetic-coded.
    if ((marker >= 0xC9 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF))
        seen.arithmetic = true;
    if (marker >= kApp0 && marker <= kApp15) {
        constexpr qsizetype kSignatureBytes = 12; // "JFIF\0", or "Adobe" up to its transform
        const qsizetype head = std::min(length, kSignatureBytes);
        if (!input.Read(head, segment) || !input.Skip(length - head))
            return false;
        ReadApplicationSegment(marker, segment, seen);
        return true;
    }
    return (marker == kDqt || marker == kDht || marker == kDri || marker == kCom) && input.Skip(length);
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

std::optional<JpegStructure> ReadJpegStructure(QIODevice& file, bool* arithmetic)
{
    BufferedInput input(file);
    const qint64 start = input.Position();
    if (input.Byte() != 0xFF || input.Byte() != kSoi)
        return std::nullopt;
    Seen seen;
    int afterScan = -1; // the marker byte that ended a scan's data, already read
    for (;;) {
        int marker = afterScan;
        if (marker < 0 && input.Byte() == 0xFF)
            marker = input.Byte();
        while (marker == 0xFF) // fill bytes before a marker
            marker = input.Byte();
        if (marker < 0)
            return std::nullopt;
        afterScan = -1;
        if (marker == kEoi) {
            if (!seen.scan || !ColoursAreUnambiguous(seen))
                return std::nullopt;
            seen.jpeg.adobeMarker = seen.adobeTransform >= 0;
            seen.jpeg.length = input.Position() - start;
            return seen.jpeg;
        }
        const int high = input.Byte();
        const int low = input.Byte();
        const int length = high << 8 | low;
        if (high < 0 || low < 0 || length < 2 || !ReadSegment(marker, length - 2, input, seen)) {
            if (arithmetic)
                *arithmetic = seen.arithmetic;
            return std::nullopt;
        }
        if (marker == kSos) {
            seen.scan = true;
            afterScan = SkipScanData(input);
            if (afterScan < 0)
                return std::nullopt;
        }
    }
}

std::optional<JpegStructure> ReadJpegStructure(QByteArrayView bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadJpegStructure(buffer);
}
