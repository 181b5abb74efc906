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
constexpr int kDac = 0xCC;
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
    QByteArray componentTables; // each component's quantisation table, as the frame says
    bool progressive = false;
    bool jfif = false;
    int adobeTransform = -1; // -1: no Adobe marker
    bool scan = false;
    bool conditioning = false; // a DAC segment, which only arithmetic coding reads
    // Tables defined (bit n: table n), and those defined again before a scan used them.
    unsigned quantisation = 0;
    unsigned dcTables = 0;
    unsigned acTables = 0;
    unsigned unusedQuantisation = 0;
    unsigned unusedDc = 0;
    unsigned unusedAc = 0;
    unsigned scannedComponents = 0; // bit i: component i had its first (DC) scan
    JpegRefusal refusal = JpegRefusal::Damaged;
};

bool Refuse(Seen& seen, JpegRefusal why)
{
    seen.refusal = why;
    return false;
}

bool ReadFrame(int marker, QByteArrayView segment, Seen& seen)
{
    // A second frame: a picture pasted after the first one's scans, or a damaged file.
    if (!seen.componentIds.isEmpty() || segment.size() < 6)
        return false;
    const int count = ByteAt(segment, 5);
    if (ByteAt(segment, 0) != 8 || (count != 1 && count != 3 && count != 4))
        return Refuse(seen, JpegRefusal::Unsupported);
    if (segment.size() != 6 + 3 * count)
        return false;
    seen.progressive = marker == kSof2;
    seen.jpeg.height = WordAt(segment, 1);
    seen.jpeg.width = WordAt(segment, 3);
    seen.jpeg.components = count;
    for (int i = 0; i < count; ++i) {
        const int sampling = ByteAt(segment, 7 + 3 * i);
        const int horizontal = sampling >> 4;
        const int vertical = sampling & 0x0F;
        if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4 || ByteAt(segment, 8 + 3 * i) > 3
            || seen.componentIds.contains(segment[6 + 3 * i]))
            return false;
        seen.componentIds.append(segment[6 + 3 * i]);
        seen.componentTables.append(segment[8 + 3 * i]);
    }
    // A height of 0 would come later in a DNL marker, which readers need not support.
    if (seen.jpeg.height == 0)
        return Refuse(seen, JpegRefusal::Unsupported);
    return seen.jpeg.width > 0;
}

// Notes table `id` defined in `defined`; false when it was defined already and no scan
// has used it since: no encoder writes that, a segment was repeated.
bool Define(unsigned& defined, unsigned& unused, int id)
{
    const unsigned bit = 1u << id;
    if (unused & bit)
        return false;
    defined |= bit;
    unused |= bit;
    return true;
}

// Quantisation tables: each a precision and number, then 64 values, none of them 0.
bool ReadQuantisationTables(QByteArrayView segment, Seen& seen)
{
    qsizetype at = 0;
    if (segment.isEmpty())
        return false;
    while (at < segment.size()) {
        const int precision = ByteAt(segment, at) >> 4;
        const int id = ByteAt(segment, at) & 0x0F;
        const qsizetype bytes = precision == 0 ? 64 : 128;
        if (precision > 1 || id > 3 || at + 1 + bytes > segment.size()
            || !Define(seen.quantisation, seen.unusedQuantisation, id))
            return false;
        for (qsizetype value = 0; value < 64; ++value) {
            const qsizetype from = at + 1 + (precision == 0 ? value : 2 * value);
            if ((precision == 0 ? ByteAt(segment, from) : WordAt(segment, from)) == 0)
                return false;
        }
        at += 1 + bytes;
    }
    return true;
}

// Huffman tables: each a class and number, how many codes of each length from 1 to 16
// bits, then the symbols. The codes must fit their lengths (libjpeg's own check: no
// code of all ones), and a DC table's symbols are sizes of at most 15 bits.
bool ReadHuffmanTables(QByteArrayView segment, Seen& seen)
{
    qsizetype at = 0;
    if (segment.isEmpty())
        return false;
    while (at < segment.size()) {
        if (at + 17 > segment.size())
            return false;
        const int tableClass = ByteAt(segment, at) >> 4;
        const int id = ByteAt(segment, at) & 0x0F;
        if (tableClass > 1 || id > 3)
            return false;
        int symbols = 0;
        int longest = 0;
        for (int length = 1; length <= 16; ++length) {
            const int codes = ByteAt(segment, at + length);
            symbols += codes;
            if (codes > 0)
                longest = length;
        }
        if (symbols == 0 || symbols > 256 || at + 17 + symbols > segment.size())
            return false;
        long code = 0;
        for (int length = 1; length <= longest; ++length) {
            code += ByteAt(segment, at + length);
            if (code >= (1L << length))
                return false;
            code <<= 1;
        }
        if (tableClass == 0) {
            for (int i = 0; i < symbols; ++i) {
                if (ByteAt(segment, at + 17 + i) > 15)
                    return false;
            }
        }
        if (!Define(tableClass == 0 ? seen.dcTables : seen.acTables,
                    tableClass == 0 ? seen.unusedDc : seen.unusedAc, id))
            return false;
        at += 17 + symbols;
    }
    return true;
}

// A scan's header: its components (of the frame, each once, with the tables it uses
// defined) and the part of the coefficients it holds, as the frame's kind allows.
bool ReadScanHeader(QByteArrayView segment, Seen& seen)
{
    if (seen.componentIds.isEmpty() || segment.isEmpty())
        return false;
    const int count = ByteAt(segment, 0);
    if (count < 1 || count > seen.jpeg.components || segment.size() != 1 + 2 * count + 3)
        return false;
    const int start = ByteAt(segment, 1 + 2 * count);
    const int end = ByteAt(segment, 2 + 2 * count);
    const int high = ByteAt(segment, 3 + 2 * count) >> 4;
    const int low = ByteAt(segment, 3 + 2 * count) & 0x0F;
    if (seen.progressive) {
        if (start > end || end > 63 || (start == 0) != (end == 0) || (start > 0 && count != 1) || low > 13
            || (high != 0 && high != low + 1))
            return false;
    } else if (start != 0 || end != 63 || high != 0 || low != 0) {
        return false;
    }
    const bool needsDc = !seen.progressive || (start == 0 && high == 0);
    const bool needsAc = !seen.progressive || start > 0;
    unsigned inScan = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype component = seen.componentIds.indexOf(segment[1 + 2 * i]);
        if (component < 0 || (inScan & (1u << component)))
            return false;
        inScan |= 1u << component;
        const int quantisation = seen.componentTables[component];
        const int dc = ByteAt(segment, 2 + 2 * i) >> 4;
        const int ac = ByteAt(segment, 2 + 2 * i) & 0x0F;
        if (!(seen.quantisation & (1u << quantisation)) || dc > 3 || ac > 3
            || (needsDc && !(seen.dcTables & (1u << dc))) || (needsAc && !(seen.acTables & (1u << ac))))
            return false;
        seen.unusedQuantisation &= ~(1u << quantisation);
        if (needsDc)
            seen.unusedDc &= ~(1u << dc);
        if (needsAc)
            seen.unusedAc &= ~(1u << ac);
        // A refinement or AC scan of a component whose DC has not come yet.
        if (seen.progressive && (start > 0 || high > 0) && !(seen.scannedComponents & (1u << component)))
            return false;
        if (start == 0 && high == 0)
            seen.scannedComponents |= 1u << component;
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
// read, the rest passed over. False, with the reason in `seen`, where the file cannot go
// in as it is.
bool ReadSegment(int marker, qsizetype length, BufferedInput& input, Seen& seen)
{
    QByteArray segment;
    const auto whole = [&]() { return input.Read(length, segment); };
    switch (marker) {
    case kSof0:
    case kSof0 + 1:
    case kSof2:
        return whole() && ReadFrame(marker, segment, seen);
    case kSos:
        return whole() && ReadScanHeader(segment, seen);
    case kDqt:
        return whole() && ReadQuantisationTables(segment, seen);
    case kDht:
        return whole() && ReadHuffmanTables(segment, seen);
    case kDri:
        return length == 2 && input.Skip(length);
    case kCom:
        return input.Skip(length);
    case kDac:
        seen.conditioning = true;
        return input.Skip(length);
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xCD:
    case 0xCE:
    case 0xCF:
        // Frames whose data is arithmetic-coded.
        return Refuse(seen, JpegRefusal::Arithmetic);
    case 0xC3: // lossless
    case 0xC5: // the hierarchical frames
    case 0xC6:
    case 0xC7:
    case 0xDE:
    case 0xDF:
        return Refuse(seen, JpegRefusal::Unsupported);
    default:
        break;
    }
    if (marker >= kApp0 && marker <= kApp15) {
        constexpr qsizetype kSignatureBytes = 12; // "JFIF\0", or "Adobe" up to its transform
        const qsizetype head = std::min(length, kSignatureBytes);
        if (!input.Read(head, segment) || !input.Skip(length - head))
            return false;
        ReadApplicationSegment(marker, segment, seen);
        return true;
    }
    // The extensions JPG0 to JPG13: not for every reader.
    if (marker >= 0xF0 && marker <= 0xFD)
        return Refuse(seen, JpegRefusal::Unsupported);
    // Anything else here (a restart marker, a DNL, a reserved marker) is damage.
    return false;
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

// Every component had its scan, and the file does not mix in what only arithmetic coding
// uses.
bool ScansAreWhole(const Seen& seen)
{
    return seen.scan && !seen.conditioning && seen.scannedComponents == (1u << seen.jpeg.components) - 1;
}

std::optional<JpegStructure> ReadJpegStructure(QIODevice& file, JpegRefusal* refusal)
{
    BufferedInput input(file);
    const qint64 start = input.Position();
    Seen seen;
    const auto refused = [&seen, refusal](std::optional<JpegRefusal> why = std::nullopt) {
        if (refusal)
            *refusal = why.value_or(seen.refusal);
        return std::nullopt;
    };
    if (input.Byte() != 0xFF || input.Byte() != kSoi)
        return refused(JpegRefusal::Unsupported);
    int afterScan = -1; // the marker byte that ended a scan's data, already read
    for (;;) {
        int marker = afterScan;
        if (marker < 0 && input.Byte() == 0xFF)
            marker = input.Byte();
        while (marker == 0xFF) // fill bytes before a marker
            marker = input.Byte();
        if (marker < 0)
            return refused();
        afterScan = -1;
        if (marker == kEoi) {
            if (!ScansAreWhole(seen))
                return refused(JpegRefusal::Damaged);
            if (!ColoursAreUnambiguous(seen))
                return refused(JpegRefusal::Unsupported);
            seen.jpeg.adobeMarker = seen.adobeTransform >= 0;
            seen.jpeg.length = input.Position() - start;
            return seen.jpeg;
        }
        const int high = input.Byte();
        const int low = input.Byte();
        const int length = high << 8 | low;
        if (high < 0 || low < 0 || length < 2 || !ReadSegment(marker, length - 2, input, seen))
            return refused();
        if (marker == kSos) {
            seen.scan = true;
            afterScan = SkipScanData(input);
            if (afterScan < 0)
                return refused(JpegRefusal::Damaged);
        }
    }
}

std::optional<JpegStructure> ReadJpegStructure(QByteArrayView bytes, JpegRefusal* refusal)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadJpegStructure(buffer, refusal);
}
