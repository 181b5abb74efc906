/*
 * Takes a PNG apart at its chunk borders and puts it back with other image data. Reading goes
 * through ForEachChunk, which steps over the eight signature bytes and stops at a chunk that runs
 * past the end. The edits join the IDAT data into one zlib stream, change it, and write it through
 * PngChunk with a fresh CRC; other chunks are copied byte for byte. Inflated, Deflated and
 * DeflatedZeros work on bare zlib streams and know nothing of chunks.
 */
#include "PngEdits.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Calls `each` with every chunk's type, its whole bytes and its data, in file order.
template <typename Each>
void ForEachChunk(const QByteArray& png, Each each)
{
    // Length, type and CRC take twelve bytes even in an empty chunk; one with 5 bytes of data
    // moves `at` on by 17.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qsizetype(BigEndianWordAt(png, at));
        if (at + 12 + length > png.size())
            return;
        each(png.mid(at + 4, 4), png.mid(at, 12 + length), png.mid(at + 8, length));
        at += 12 + length;
    }
}

} // namespace

QByteArray BigEndianWord(quint32 value)
{
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

quint32 BigEndianWordAt(const QByteArray& bytes, qsizetype at)
{
    // Without uchar, a byte of 0x80 or more would be sign-extended where char is signed, and set
    // the higher bits.
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16
           | quint32(uchar(bytes[at + 2])) << 8 | uchar(bytes[at + 3]);
}

QByteArray PngChunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray typed = type + data;
    // The CRC covers type and data, not the length.
    return BigEndianWord(quint32(data.size())) + typed
           + BigEndianWord(
               quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

QByteArray IdatDataOf(const QByteArray& png)
{
    QByteArray data;
    ForEachChunk(png, [&](const QByteArray& type, const QByteArray&, const QByteArray& chunkData) {
        if (type == "IDAT")
            data += chunkData;
    });
    return data;
}

QByteArray WithIdatData(const QByteArray& png, const QByteArray& data, qsizetype piece)
{
    QByteArray edited = png.left(8);
    bool written = false;
    ForEachChunk(png, [&](const QByteArray& type, const QByteArray& whole, const QByteArray&) {
        if (type != "IDAT") {
            edited += whole;
            return;
        }
        if (written)
            return;
        // `piece` must be above zero, or `at` would not advance. With `piece` 4, ten bytes give
        // chunks of 4, 4 and 2.
        for (qsizetype at = 0; at < data.size(); at += piece)
            edited += PngChunk("IDAT", data.mid(at, piece));
        written = true;
    });
    return edited;
}

QByteArray WithIdatDataDamaged(const QByteArray& png, qsizetype count)
{
    QByteArray data = IdatDataOf(png);
    const qsizetype from = data.size() / 2;
    // Inverting changes every byte it touches. The run stops at the end of the data: of 100 bytes
    // with `count` 60, bytes 50 to 99 change.
    for (qsizetype at = from; at < from + count && at < data.size(); ++at)
        data[at] = char(~data[at]);
    return WithIdatData(png, data);
}

QByteArray Inflated(const QByteArray& stream)
{
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return {};
    QByteArray output;
    char buffer[65536];
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    inflater.avail_in = uInt(stream.size());
    int result = Z_OK;
    // A stream cut short leaves inflate without input; it then returns Z_BUF_ERROR, which ends the
    // loop and gives an empty result.
    while (result == Z_OK) {
        inflater.next_out = reinterpret_cast<Bytef*>(buffer);
        inflater.avail_out = sizeof buffer;
        result = inflate(&inflater, Z_NO_FLUSH);
        output.append(buffer, qsizetype(sizeof buffer - inflater.avail_out));
    }
    inflateEnd(&inflater);
    return result == Z_STREAM_END ? output : QByteArray();
}

QByteArray Deflated(const QByteArray& bytes)
{
    // Room for the worst case; compress then sets `length` to the bytes it used.
    uLongf length = compressBound(uLong(bytes.size()));
    QByteArray stream(qsizetype(length), '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &length,
                 reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()))
        != Z_OK)
        return {};
    stream.truncate(qsizetype(length));
    return stream;
}

QByteArray DeflatedZeros(qint64 count)
{
    z_stream stream{};
    if (deflateInit(&stream, 1) != Z_OK)
        return {};
    const QByteArray zeros(qsizetype(1) << 20, '\0');
    QByteArray out;
    Bytef piece[1 << 16];
    for (qint64 left = count;;) {
        const qint64 now = std::min<qint64>(left, zeros.size());
        left -= now;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(now);
        // The last block carries Z_FINISH, even an empty one when `count` is 0; 2.5 MiB go in as
        // 1, 1 and 0.5.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = piece;
            stream.avail_out = sizeof piece;
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(piece), qsizetype(sizeof piece - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH) {
            deflateEnd(&stream);
            return result == Z_STREAM_END ? out : QByteArray();
        }
    }
}
