/*
 * Walks a PNG over one buffered input whose position all calls share. ReadSignature comes first,
 * then Next for a header and Hold or Stream for its data. Hold runs on Stream, which reads the CRC
 * too and so leaves the input at the next header.
 */
#include "PngChunks.h"

#include <zlib.h>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureLength = 8;
constexpr quint32 kLongestChunk = 0x7FFFFFFFu;

quint32 WordAt(QByteArrayView bytes, qsizetype at)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
}

uLong Crc(uLong crc, QByteArrayView bytes)
{
    return crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
}

} // namespace

PngChunks::PngChunks(QIODevice& file) : input_(file)
{}

bool PngChunks::ReadSignature()
{
    QByteArray signature;
    return input_.Read(kSignatureLength, signature)
           && signature == QByteArrayView(kSignature, kSignatureLength);
}

std::optional<PngChunks::Chunk> PngChunks::Next()
{
    QByteArray header;
    if (!input_.Read(8, header))
        return std::nullopt;
    const quint32 length = WordAt(header, 0);
    // The 4 is the CRC: a chunk of 13 bytes needs 17 left in the file.
    if (length > kLongestChunk || qint64(length) + 4 > input_.Left())
        return std::nullopt;
    return Chunk{header.sliced(4), input_.Position(), qint64(length), {}};
}

bool PngChunks::Hold(Chunk& chunk)
{
    chunk.data.clear();
    const bool held = chunk.length <= kHeldBytes;
    // A chunk over kHeldBytes still gives true when its CRC matches, but its data stays empty.
    return Stream(chunk, [&](QByteArrayView piece) {
        if (held)
            chunk.data.append(piece);
        return true;
    });
}

bool PngChunks::Stream(const Chunk& chunk, const std::function<bool(QByteArrayView)>& take)
{
    // The CRC covers the type and the data, not the length.
    uLong crc = Crc(crc32(0, nullptr, 0), chunk.type);
    const bool whole = input_.Stream(chunk.length, [&](QByteArrayView piece) {
        crc = Crc(crc, piece);
        return take(piece);
    });
    QByteArray stored;
    return whole && input_.Read(4, stored) && crc == WordAt(stored, 0);
}
