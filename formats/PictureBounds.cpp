#include "PictureBounds.h"

#include "BufferedInput.h"

#include <QByteArray>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <set>

namespace {

using Verdict = PictureBounds::Verdict;

quint64 Number(const QByteArray& bytes, bool littleEndian)
{
    quint64 value = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint64 byte = static_cast<unsigned char>(bytes[littleEndian ? bytes.size() - 1 - i : i]);
        value = value << 8 | byte;
    }
    return value;
}

// A TIFF's pages: its chain of directories, followed only as far as the bound. A chain
// that comes back on itself or leaves the file ends there; libtiff tells of that.
Verdict TiffBounds(QIODevice& file)
{
    const QByteArray head = file.read(16);
    const bool little = head.startsWith("II");
    const bool big = head.size() >= 16 && static_cast<unsigned char>(head[2 + (little ? 0 : 1)]) == 43;
    const int offsetBytes = big ? 8 : 4;
    const int countBytes = big ? 8 : 2;
    const int entryBytes = big ? 20 : 12;
    quint64 next = Number(head.mid(big ? 8 : 4, offsetBytes), little);
    std::set<quint64> seen;
    int pages = 0;
    while (next != 0 && next < quint64(file.size()) && seen.insert(next).second) {
        if (++pages > PictureBounds::kMostPictures)
            return Verdict::TooManyPictures;
        if (!file.seek(qint64(next)))
            break;
        const quint64 entries = Number(file.read(countBytes), little);
        if (entries > quint64(file.size())
            || !file.seek(qint64(next) + countBytes + qint64(entries) * entryBytes))
            break;
        const QByteArray link = file.read(offsetBytes);
        if (link.size() != offsetBytes)
            break;
        next = Number(link, little);
    }
    return Verdict::Within;
}

bool SkipSubBlocks(BufferedInput& input)
{
    for (;;) {
        const int size = input.Byte();
        if (size <= 0)
            return size == 0;
        if (!input.Skip(size))
            return false;
    }
}

// A GIF's frames: its image descriptors, counted as far as the bound.
Verdict GifBounds(QIODevice& file)
{
    BufferedInput input(file);
    QByteArray screen;
    if (!input.Read(13, screen))
        return Verdict::Within;
    const int flags = static_cast<unsigned char>(screen[10]);
    if ((flags & 0x80) && !input.Skip(3 * (qint64(2) << (flags & 7))))
        return Verdict::Within;
    int frames = 0;
    for (;;) {
        const int block = input.Byte();
        if (block == 0x2C) {
            if (++frames > PictureBounds::kMostPictures)
                return Verdict::TooManyPictures;
            QByteArray descriptor;
            if (!input.Read(9, descriptor))
                return Verdict::Within;
            const int local = static_cast<unsigned char>(descriptor[8]);
            if (((local & 0x80) && !input.Skip(3 * (qint64(2) << (local & 7)))) || input.Byte() < 0
                || !SkipSubBlocks(input))
                return Verdict::Within;
        } else if (block == 0x21) {
            if (input.Byte() < 0 || !SkipSubBlocks(input))
                return Verdict::Within;
        } else {
            return Verdict::Within; // the trailer, or damage the library tells of
        }
    }
}

// How many bytes the zlib stream handed to it inflates to, stopping past the bound.
class InflatedCount {
public:
    InflatedCount() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~InflatedCount()
    {
        if (ready_)
            inflateEnd(&stream_);
    }
    InflatedCount(const InflatedCount&) = delete;
    InflatedCount& operator=(const InflatedCount&) = delete;

    // False once the stream has ended, failed or passed the bound.
    bool Take(QByteArrayView piece)
    {
        if (!ready_ || ended_)
            return false;
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream_.avail_in = uInt(piece.size());
        while (stream_.avail_in > 0) {
            Bytef out[16384];
            stream_.next_out = out;
            stream_.avail_out = sizeof out;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            inflated_ += qint64(sizeof out - stream_.avail_out);
            if (inflated_ > PictureBounds::kMostInflatedBytes)
                return false;
            if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR)
                || (result == Z_BUF_ERROR && stream_.avail_out != 0)) {
                ended_ = true;
                return false;
            }
        }
        return true;
    }
    qint64 Inflated() const { return inflated_; }

private:
    z_stream stream_{};
    bool ready_ = false;
    bool ended_ = false;
    qint64 inflated_ = 0;
};

// Where a chunk's compressed data starts: after a keyword and its 0, then for zTXt and
// iCCP a method byte, for iTXt a flag (whether it is compressed at all), a method, and
// a language tag and a translated keyword, each ending in a 0. -1 for data not
// compressed or not found in the first `head` bytes.
qsizetype CompressedStart(const QByteArray& type, const QByteArray& head)
{
    qsizetype at = head.indexOf('\0');
    if (at < 0)
        return -1;
    if (type != "iTXt")
        return at + 2;
    if (at + 2 >= head.size() || head[at + 1] != 1)
        return -1;
    at = head.indexOf('\0', at + 3);
    at = at < 0 ? -1 : head.indexOf('\0', at + 1);
    return at < 0 ? -1 : at + 1;
}

// A PNG's chunks: each within the file, and the compressed text and profiles, inflated
// together, within the bound.
Verdict PngBounds(QIODevice& file)
{
    BufferedInput input(file);
    if (!input.Skip(8))
        return Verdict::Within;
    qint64 inflated = 0;
    bool first = true;
    for (;;) {
        QByteArray header;
        if (!input.Read(8, header))
            return Verdict::Within;
        const quint64 length = Number(header.left(4), false);
        const QByteArray type = header.sliced(4);
        // A file that does not start with its header the library refuses at once.
        if (first && (type != "IHDR" || length != 13))
            return Verdict::Within;
        first = false;
        // Image data cut short is read as far as it goes, and a file cut short is the
        // library's to tell; but any other chunk the library takes whole into memory
        // first, so a large one is refused where the file does not hold it.
        const bool beyond = qint64(length) + 4 > input.Left();
        if (length > 0x7FFFFFFFu
            || (beyond && type != "IDAT" && qint64(length) > PictureBounds::kMostInflatedBytes))
            return Verdict::ChunkBeyondFile;
        if (beyond)
            return Verdict::Within;
        if (type == "IEND")
            return Verdict::Within;
        if (type != "zTXt" && type != "iTXt" && type != "iCCP") {
            if (!input.Skip(qint64(length) + 4))
                return Verdict::Within;
            continue;
        }
        // The keyword and what follows it fit in the first few hundred bytes.
        const qint64 headBytes = std::min<qint64>(qint64(length), 400);
        QByteArray head;
        if (!input.Read(headBytes, head))
            return Verdict::Within;
        const qsizetype start = CompressedStart(type, head);
        InflatedCount count;
        bool going = start >= 0 && start <= head.size() && count.Take(QByteArrayView(head).sliced(start));
        const bool rest = input.Stream(qint64(length) - headBytes, [&](QByteArrayView piece) {
            going = going && count.Take(piece);
            return true;
        });
        inflated += count.Inflated();
        if (inflated > PictureBounds::kMostInflatedBytes)
            return Verdict::TooMuchInflatedData;
        if (!rest || !input.Skip(4))
            return Verdict::Within;
    }
}

} // namespace

PictureBounds BoundsOf(QIODevice& file)
{
    const QByteArray head = file.peek(8);
    PictureBounds bounds;
    const auto starts = [&head](const char* bytes) { return head.startsWith(QByteArrayView(bytes, 4)); };
    if (starts("II*\0") || starts("MM\0*") || starts("II+\0") || starts("MM\0+"))
        bounds.verdict = TiffBounds(file);
    else if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        bounds.verdict = GifBounds(file);
    else if (head.startsWith("\x89PNG\r\n\x1a\n"))
        bounds.verdict = PngBounds(file);
    return bounds;
}
