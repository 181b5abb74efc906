/*
 * Walks the boxes of a HEIF or AVIF file far enough to say which crops, turns and mirrors an item
 * has, how its chroma is coded, and where those boxes lie in the file. HeifItemPropertiesOf loads
 * the `meta` payload through MetaOf, splits it with BoxesIn down to `ipco` and `ipma`, and lets
 * AssociationsOf pick out the item's properties by index. The split boxes are views into that one
 * buffer, which must outlive them. The transforms it returns feed CropRectOf, which turns an
 * aperture into pixels, and WithoutMirrors, which uses their file offsets to overwrite box types.
 */
#include "HeifBoxes.h"

#include "OpenForReading.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// The item properties of any real picture fit in far less; more is not a picture's.
constexpr std::int64_t kMostMetaBytes = std::int64_t(64) << 20;

// A view, not an owner. `at` is carried along so that a box deep inside can still name its offset
// in the file.
struct Span {
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::int64_t at = 0; // where data[0] lies in the file
};

// `typeAt` is kept because WithoutMirrors later writes over these four bytes in its copy of the
// file. `type` has no terminating zero, hence the comparison of exactly 4 bytes.
struct Box {
    char type[4] = {};
    Span payload;
    std::int64_t typeAt = 0;
    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// Big-endian, whatever the machine: 00 00 01 0A gives 266. `bytes` is at most 4, as more would
// shift the first ones out; the caller has checked that they are there.
std::uint32_t Be(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

std::uint64_t Be64(const unsigned char* p)
{
    return std::uint64_t(Be(p, 4)) << 32 | Be(p + 4, 4);
}

// The boxes one after another in the span, up to the first that does not fit in it.
std::vector<Box> BoxesIn(const Span& span)
{
    std::vector<Box> boxes;
    size_t pos = 0;
    while (span.size - pos >= 8) {
        const unsigned char* head = span.data + pos;
        std::uint64_t size = Be(head, 4);
        size_t header = 8;
        // A size of 1 says that a 64-bit size follows the type, making the header 16 bytes; a size
        // of 0 says that the box runs to the end of what holds it.
        if (size == 1) {
            if (span.size - pos < 16)
                break;
            size = Be64(head + 8);
            header = 16;
        } else if (size == 0) {
            size = span.size - pos;
        }
        // A size below the header would wrap the payload's length around, and one of 0 would keep
        // the loop on the spot. Comparing with what is left, instead of adding to `pos`, cannot
        // overflow.
        if (size < header || size > span.size - pos)
            break;
        Box box;
        std::memcpy(box.type, head + 4, 4);
        box.typeAt = span.at + std::int64_t(pos) + 4;
        box.payload = {head + header, size_t(size) - header, span.at + std::int64_t(pos + header)};
        boxes.push_back(box);
        pos += size_t(size);
    }
    return boxes;
}

const Box* Find(const std::vector<Box>& boxes, const char* type)
{
    for (const Box& box : boxes) {
        if (box.Is(type))
            return &box;
    }
    return nullptr;
}

// The `meta` box's payload, from the file's top-level boxes, read past the media data.
std::optional<QByteArray> MetaOf(QFile& file, std::int64_t& at)
{
    std::int64_t offset = 0;
    const std::int64_t length = file.size();
    while (length - offset >= 8) {
        if (!file.seek(offset))
            return std::nullopt;
        const QByteArray head = file.read(16);
        if (head.size() < 8)
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const unsigned char*>(head.constData());
        std::uint64_t size = Be(bytes, 4);
        int header = 8;
        if (size == 1) {
            if (head.size() < 16)
                return std::nullopt;
            size = Be64(bytes + 8);
            header = 16;
        } else if (size == 0) {
            size = std::uint64_t(length - offset);
        }
        if (size < std::uint64_t(header) || size > std::uint64_t(length - offset))
            return std::nullopt;
        if (std::memcmp(bytes + 4, "meta", 4) == 0) {
            // The limit is tested before the read, so a box that claims gigabytes does not get
            // them allocated.
            if (std::int64_t(size) - header > kMostMetaBytes || !file.seek(offset + header))
                return std::nullopt;
            const QByteArray meta = file.read(std::int64_t(size) - header);
            if (meta.size() != std::int64_t(size) - header)
                return std::nullopt;
            at = offset + header;
            return meta;
        }
        offset += std::int64_t(size);
    }
    return std::nullopt;
}

// The 1-based indices into `ipco` of the item's properties, in their order, from every
// `ipma` box.
std::vector<std::uint32_t> AssociationsOf(const std::vector<Box>& properties, std::uint32_t id)
{
    std::vector<std::uint32_t> indices;
    for (const Box& box : properties) {
        if (!box.Is("ipma") || box.payload.size < 8)
            continue;
        const unsigned char* p = box.payload.data;
        const size_t size = box.payload.size;
        const int version = p[0];
        // The lowest flag bit says whether an association takes two bytes or one. The top bit of
        // each is a mark of its own and is masked off below: 0x83 in one byte means property 3.
        const bool wide = (p[3] & 1) != 0;
        const std::uint32_t entries = Be(p + 4, 4);
        size_t pos = 8;
        for (std::uint32_t e = 0; e < entries; ++e) {
            const int idBytes = version < 1 ? 2 : 4;
            // An entry cut short ends the search with what was found so far. However large
            // `entries` claims to be, the loop stops here once the bytes run out.
            if (size - pos < size_t(idBytes) + 1)
                return indices;
            const std::uint32_t item = Be(p + pos, idBytes);
            const int count = p[pos + size_t(idBytes)];
            pos += size_t(idBytes) + 1;
            const size_t each = wide ? 2 : 1;
            if ((size - pos) / each < size_t(count))
                return indices;
            for (int a = 0; a < count; ++a, pos += each) {
                const std::uint32_t value = Be(p + pos, int(each));
                if (item == id)
                    indices.push_back(value & (wide ? 0x7FFFu : 0x7Fu));
            }
        }
    }
    return indices;
}

// Reads the sampling from the decoder configuration: in `hvcC` the low two bits of byte 16, in
// `av1C` three single bits of byte 2. There 0x0C (across and down) gives HalvedBoth, 0x08
// HalvedAcross, and 0x1C, being monochrome, Full. Nothing for any other box or one too short.
std::optional<HeifChroma> ChromaOf(const Box& box)
{
    const unsigned char* p = box.payload.data;
    if (box.Is("hvcC") && box.payload.size >= 23) {
        switch (p[16] & 3) {
        case 1:
            return HeifChroma::HalvedBoth;
        case 2:
            return HeifChroma::HalvedAcross;
        default: // 4:4:4, or gray without chroma at all
            return HeifChroma::Full;
        }
    }
    if (box.Is("av1C") && box.payload.size >= 4) {
        const bool monochrome = (p[2] >> 4 & 1) != 0;
        const bool across = (p[2] >> 3 & 1) != 0;
        const bool down = (p[2] >> 2 & 1) != 0;
        if (monochrome || !across)
            return HeifChroma::Full;
        return down ? HeifChroma::HalvedBoth : HeifChroma::HalvedAcross;
    }
    return std::nullopt;
}

// A fraction as this libheif computes with it: after every step, numerator and
// denominator are halved together until both lie within its range.
struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

constexpr std::int64_t kFractionRange = 0x10000;

// Large parts lose low bits here, and a small denominator can reach 0: 200000/1 becomes 100000/0,
// then 50000/0, which the rounding below answers with nothing. Afterwards both parts lie within
// 65536 either way, so the products in Plus and Minus stay far inside 64 bits.
Fraction Within(std::int64_t numerator, std::int64_t denominator)
{
    while (denominator > kFractionRange || denominator < -kFractionRange) {
        numerator /= 2;
        denominator /= 2;
    }
    while (numerator > kFractionRange || numerator < -kFractionRange) {
        numerator /= 2;
        denominator /= 2;
    }
    return {numerator, denominator};
}

Fraction Plus(const Fraction& a, const Fraction& b)
{
    if (a.denominator == b.denominator)
        return Within(a.numerator + b.numerator, a.denominator);
    return Within(a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator);
}

Fraction Minus(const Fraction& a, const Fraction& b)
{
    if (a.denominator == b.denominator)
        return Within(a.numerator - b.numerator, a.denominator);
    return Within(a.numerator * b.denominator - b.numerator * a.denominator, a.denominator * b.denominator);
}

Fraction Plus(const Fraction& a, std::int64_t value)
{
    return Within(a.numerator + value * a.denominator, a.denominator);
}

Fraction Halved(const Fraction& a)
{
    return Within(a.numerator, a.denominator * 2);
}

// Rounded toward zero, and to the nearest (halves up, as its integer division gives);
// nothing where the denominator has come to 0.
std::optional<std::int64_t> RoundedDown(const Fraction& a)
{
    if (a.denominator == 0)
        return std::nullopt;
    return a.numerator / a.denominator;
}

// 51/2 gives (51 + 1) / 2 = 26, where RoundedDown gives 25.
std::optional<std::int64_t> Rounded(const Fraction& a)
{
    if (a.denominator == 0)
        return std::nullopt;
    return (a.numerator + a.denominator / 2) / a.denominator;
}

} // namespace

std::optional<HeifCropRect> CropRectOf(const HeifTransform& crop, int width, int height)
{
    const std::array<std::int64_t, 8>& a = crop.aperture;
    constexpr std::int64_t kLargest = 0x7FFFFFFF; // what libheif takes as a fraction's part
    // Odd places hold denominators, so the zeros of a box too short for an aperture are refused
    // here before any fraction is formed. Negative offsets pass, being below the limit.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] > kLargest || (i % 2 == 1 && a[i] == 0))
            return std::nullopt;
    }
    if (crop.kind != HeifTransform::Kind::Crop || width <= 0 || height <= 0)
        return std::nullopt;
    // For a picture of 100 x 101 and an aperture of 50 x 50 with no offset, left is 99/2 - 49/2 =
    // 25 and top is 100/2 - 49/2 = 51/2, rounded to 26. Right is then 49 + 25 = 74 and bottom 75,
    // so the rectangle is 50 x 50 at (25, 26).
    const Fraction apertureWidth = Within(a[0], a[1]);
    const Fraction apertureHeight = Within(a[2], a[3]);
    const Fraction across = Within(a[4], a[5]);
    const Fraction down = Within(a[6], a[7]);
    // The aperture's centre lies at the offset from the picture's centre.
    const std::optional<std::int64_t> left = RoundedDown(
        Minus(Plus(across, Within(width - 1, 2)), Halved(Plus(apertureWidth, -1))));
    const std::optional<std::int64_t> top = Rounded(
        Minus(Plus(down, Within(height - 1, 2)), Halved(Plus(apertureHeight, -1))));
    if (!left || !top)
        return std::nullopt;
    // Right and bottom are the last pixels kept, counted from the edges already rounded, hence the
    // + 1 in the sizes below.
    const std::optional<std::int64_t> right = Rounded(Plus(Plus(apertureWidth, -1), *left));
    const std::optional<std::int64_t> bottom = Rounded(Plus(Plus(apertureHeight, -1), *top));
    if (!right || !bottom)
        return std::nullopt;
    const std::int64_t x0 = std::max<std::int64_t>(0, *left);
    const std::int64_t y0 = std::max<std::int64_t>(0, *top);
    const std::int64_t x1 = std::min<std::int64_t>(width - 1, *right);
    const std::int64_t y1 = std::min<std::int64_t>(height - 1, *bottom);
    if (x0 > x1 || y0 > y1)
        return std::nullopt;
    return HeifCropRect{int(x0), int(y0), int(x1 - x0 + 1), int(y1 - y0 + 1)};
}

// The transforms keep the order of the associations, on which their joint effect depends. An item
// without associations still gets a result: no transforms, and the chroma of the first coding
// found.
std::optional<HeifItemProperties> HeifItemPropertiesOf(const QByteArray& path, std::uint32_t id)
{
    QFile file;
    if (!OpenForReading(file, path))
        return std::nullopt;
    std::int64_t metaAt = 0;
    const std::optional<QByteArray> meta = MetaOf(file, metaAt);
    if (!meta || meta->size() < 4)
        return std::nullopt;
    // `meta` is a full box: its version and flags come first.
    const Span children{reinterpret_cast<const unsigned char*>(meta->constData()) + 4,
                        size_t(meta->size()) - 4, metaAt + 4};
    const std::vector<Box> metaBoxes = BoxesIn(children);
    const Box* iprp = Find(metaBoxes, "iprp");
    if (!iprp)
        return std::nullopt;
    const std::vector<Box> iprpBoxes = BoxesIn(iprp->payload);
    const Box* ipco = Find(iprpBoxes, "ipco");
    if (!ipco)
        return std::nullopt;
    const std::vector<Box> properties = BoxesIn(ipco->payload);
    HeifItemProperties item;
    for (const std::uint32_t index : AssociationsOf(iprpBoxes, id)) {
        // `index` counts from 1 and 0 stands for no property, so property 1 is properties[0].
        if (index == 0 || index > properties.size())
            continue;
        const Box& property = properties[index - 1];
        if (property.Is("clap")) {
            HeifTransform crop{HeifTransform::Kind::Crop, 0, property.typeAt, property.payload.at, {}};
            // A `clap` too short keeps its place in the order with an aperture of zeros, which
            // CropRectOf refuses, rather than passing for a picture without a crop.
            if (property.payload.size >= 32) {
                for (size_t i = 0; i < crop.aperture.size(); ++i) {
                    const std::uint32_t value = Be(property.payload.data + 4 * i, 4);
                    // The offsets' numerators are signed.
                    const bool offset = i == 4 || i == 6;
                    crop.aperture[i] = offset ? std::int64_t(std::int32_t(value)) : std::int64_t(value);
                }
            }
            item.transforms.push_back(crop);
        } else if ((property.Is("irot") || property.Is("imir")) && property.payload.size >= 1) {
            const bool turn = property.Is("irot");
            item.transforms.push_back({turn ? HeifTransform::Kind::Turn : HeifTransform::Kind::Mirror,
                                       property.payload.data[0] & (turn ? 3 : 1), property.typeAt,
                                       property.payload.at});
        } else if (!item.chroma) {
            item.chroma = ChromaOf(property);
        }
    }
    // A grid's tiles share one coding; the first coding's configuration says it.
    for (size_t i = 0; i < properties.size() && !item.chroma; ++i)
        item.chroma = ChromaOf(properties[i]);
    return item;
}

// The box stays where it is under another type, so the indices in `ipma` go on meaning the same
// properties. A mirror shared by several items is gone for all of them. `transforms` must come
// from this same file, as the offsets are only checked to lie within it.
QByteArray WithoutMirrors(const QByteArray& path, const std::vector<HeifTransform>& transforms)
{
    QFile file;
    if (!OpenForReading(file, path))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return {};
    for (const HeifTransform& transform : transforms) {
        if (transform.kind != HeifTransform::Kind::Mirror)
            continue;
        if (transform.typeAt < 4 || transform.typeAt + 4 > bytes.size())
            return {};
        std::memcpy(bytes.data() + transform.typeAt, "free", 4);
    }
    return bytes;
}
