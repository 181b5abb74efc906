#include "PngStructure.h"

#include "PngChunks.h"
#include "PngImageData.h"

#include <QBuffer>

namespace {

using Chunk = PngChunks::Chunk;

quint32 WordAt(QByteArrayView bytes, qsizetype at)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
}

bool DepthFits(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 2:
        return depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default:
        return false; // 4 and 6 carry alpha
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
    const bool plain = data[10] == 0 && data[11] == 0
                       && data[12] == 0; // deflate, adaptive filter, no interlace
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
        png.data.append({chunk.dataOffset, chunk.length});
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
            png.palette = chunk.data;
        }
        return true;
    }
    // Transparency, and the frames of an animated PNG, are not shown by the data alone.
    if (chunk.type == "tRNS" || chunk.type == "acTL" || chunk.type == "fcTL" || chunk.type == "fdAT")
        return false;
    ReadColourChunk(chunk.type, chunk.data, png.colour);
    return Ancillary(chunk.type);
}

int SamplesPerPixel(int colourType)
{
    return colourType == 2 ? 3 : 1;
}

// Takes in the chunk whose header was just read, its data streamed through the check
// of the image data when it is an IDAT chunk.
bool TakeChunk(PngChunks& chunks, Chunk& chunk, PngStructure& png, PngImageData& imageData, bool& idatEnded)
{
    if (chunk.type == "IDAT") {
        return ReadChunk(chunk, png, idatEnded)
               && chunks.Stream(chunk, [&imageData](QByteArrayView piece) { return imageData.Take(piece); });
    }
    return chunks.Hold(chunk) && ReadChunk(chunk, png, idatEnded);
}

} // namespace

std::optional<PngStructure> ReadPngStructure(QIODevice& file)
{
    PngChunks chunks(file);
    std::optional<Chunk> chunk;
    PngStructure png;
    if (!chunks.ReadSignature() || !(chunk = chunks.Next()) || !chunks.Hold(*chunk)
        || !ReadHeader(*chunk, png))
        return std::nullopt;
    PngImageData imageData(quint32(png.width), quint32(png.height),
                           png.bitDepth * SamplesPerPixel(png.colourType));
    bool idatEnded = false;
    for (;;) {
        chunk = chunks.Next();
        if (!chunk)
            return std::nullopt;
        if (chunk->type == "IEND") {
            if (png.data.isEmpty() || chunk->length != 0 || !chunks.Hold(*chunk) || !imageData.Whole())
                return std::nullopt;
            return png;
        }
        if (!TakeChunk(chunks, *chunk, png, imageData, idatEnded))
            return std::nullopt;
    }
}

std::optional<PngStructure> ReadPngStructure(QByteArrayView bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadPngStructure(buffer);
}
