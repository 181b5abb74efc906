#include "PngStructure.h"

#include <zlib.h>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureLength = 8;

quint32 WordAt(QByteArrayView bytes, qsizetype at)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
}

struct Chunk {
    QByteArrayView type;
    QByteArrayView data;
    qsizetype dataOffset = 0;
};

// The chunk at `at`, when it is all there and its CRC is right.
std::optional<Chunk> ChunkAt(QByteArrayView bytes, qsizetype at)
{
    if (at + 12 > bytes.size())
        return std::nullopt;
    const quint32 length = WordAt(bytes, at);
    if (length > 0x7FFFFFFFu || qsizetype(length) > bytes.size() - at - 12)
        return std::nullopt;
    const QByteArrayView typed = bytes.sliced(at + 4, 4 + qsizetype(length));
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    if (crc != WordAt(bytes, at + 8 + qsizetype(length)))
        return std::nullopt;
    return Chunk{typed.first(4), typed.sliced(4), at + 8};
}

bool DepthFits(int colourType, int depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 2: return depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return false; // 4 and 6 carry alpha
    }
}

bool ReadHeader(const Chunk& chunk, PngStructure& png)
{
    if (chunk.type != "IHDR" || chunk.data.size() != 13)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(chunk.data.data());
    const quint32 width = WordAt(chunk.data, 0);
    const quint32 height = WordAt(chunk.data, 4);
    png.bitDepth = data[8];
    png.colourType = data[9];
    const bool plain = data[10] == 0 && data[11] == 0 && data[12] == 0; // deflate, adaptive filter, no interlace
    if (!plain || width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu
        || !DepthFits(png.colourType, png.bitDepth))
        return false;
    png.width = int(width);
    png.height = int(height);
    return true;
}

// A chunk readers need not know: its name's first letter is lower case.
bool Ancillary(QByteArrayView type)
{
    return (type[0] & 0x20) != 0;
}

// Takes in one chunk after the header. False for what the file must not hold here.
bool ReadChunk(const Chunk& chunk, PngStructure& png, bool& idatEnded)
{
    if (chunk.type == "IDAT") {
        if (idatEnded || (png.colourType == 3 && png.palette.isEmpty()))
            return false;
        png.data.append({chunk.dataOffset, chunk.data.size()});
        return true;
    }
    idatEnded = !png.data.isEmpty(); // the IDAT chunks follow each other
    if (chunk.type == "PLTE") {
        const qsizetype entries = chunk.data.size() / 3;
        if (!png.data.isEmpty() || !png.palette.isEmpty() || chunk.data.size() % 3 != 0 || entries < 1
            || entries > 256 || png.colourType == 0)
            return false;
        // Only a palette picture uses it; for RGB it is a mere suggestion.
        if (png.colourType == 3) {
            if (entries > (qsizetype(1) << png.bitDepth))
                return false;
            png.palette = chunk.data.toByteArray();
        }
        return true;
    }
    // Transparency, and the frames of an animated PNG, are not shown by the data alone.
    if (chunk.type == "tRNS" || chunk.type == "acTL" || chunk.type == "fcTL" || chunk.type == "fdAT")
        return false;
    ReadColourChunk(chunk.type, chunk.data, png.colour);
    return Ancillary(chunk.type);
}

} // namespace

std::optional<PngStructure> ReadPngStructure(QByteArrayView bytes)
{
    if (!bytes.startsWith(QByteArrayView(kSignature, kSignatureLength)))
        return std::nullopt;
    std::optional<Chunk> chunk = ChunkAt(bytes, kSignatureLength);
    PngStructure png;
    if (!chunk || !ReadHeader(*chunk, png))
        return std::nullopt;
    bool idatEnded = false;
    for (qsizetype at = chunk->dataOffset + chunk->data.size() + 4;;) {
        chunk = ChunkAt(bytes, at);
        if (!chunk)
            return std::nullopt;
        if (chunk->type == "IEND")
            return png.data.isEmpty() || !chunk->data.isEmpty() ? std::nullopt : std::optional(png);
        if (!ReadChunk(*chunk, png, idatEnded))
            return std::nullopt;
        at = chunk->dataOffset + chunk->data.size() + 4;
    }
}
