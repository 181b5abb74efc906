/*
 * Supplies a picture's bytes either from the data made in memory or from ranges of its source
 * file. For a file, the stamp taken when the picture was examined is compared with that of the
 * open file, before the first range and again after the last. A failed open, seek or read ends in
 * the same exception as a changed stamp.
 */
#include "PictureFileData.h"

#include "OpenForReading.h"
#include "PdfTexts.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

std::string Changed(const QByteArray& source)
{
    return PictureChangedText(source);
}

} // namespace

void ReadPictureData(const PassThroughPicture& picture, std::vector<unsigned char>& buffer,
                     std::size_t pieceBytes,
                     const std::function<void(const unsigned char*, std::size_t)>& take)
{
    if (!picture.madeData.isEmpty()) {
        take(reinterpret_cast<const unsigned char*>(picture.madeData.constData()),
             std::size_t(picture.madeData.size()));
        return;
    }
    QFile file;
    // The stamp is asked of the open handle, not of the path, so it belongs to the very file the
    // ranges are read from.
    if (!OpenForReading(file, picture.source) || StampOf(file.handle()) != picture.stamp)
        throw std::runtime_error(Changed(picture.source));
    for (const PassThroughPicture::ByteRange& range : picture.data) {
        if (!file.seek(range.offset))
            throw std::runtime_error(Changed(picture.source));
        for (qint64 done = 0; done < range.length;) {
            // With pieces of 1 MiB, a range of 2.5 MiB comes as 1, 1 and 0.5 MiB; with 0, one pass
            // takes it whole.
            const qint64 piece = pieceBytes == 0 ? range.length
                                                 : std::min<qint64>(range.length - done, qint64(pieceBytes));
            buffer.resize(std::size_t(piece));
            if (file.read(reinterpret_cast<char*>(buffer.data()), piece) != piece)
                throw std::runtime_error(Changed(picture.source));
            // The next piece overwrites the buffer, and a later check may still throw, so the
            // taker must use the bytes now and be ready to discard them.
            take(buffer.data(), buffer.size());
            done += piece;
        }
    }
    // Written meanwhile, the data copied may be part old, part new.
    if (StampOf(file.handle()) != picture.stamp)
        throw std::runtime_error(Changed(picture.source));
}

// A file that can no longer be opened counts as changed.
bool PictureUnchanged(const PassThroughPicture& picture)
{
    if (!picture.madeData.isEmpty())
        return true;
    QFile file;
    return OpenForReading(file, picture.source) && StampOf(file.handle()) == picture.stamp;
}

// Adds up the recorded lengths without opening the file; SplicingOutput builds the stream's
// /Length and the moved offsets on this sum.
qint64 PictureDataBytes(const PassThroughPicture& picture)
{
    if (!picture.madeData.isEmpty())
        return picture.madeData.size();
    qint64 bytes = 0;
    for (const PassThroughPicture::ByteRange& range : picture.data)
        bytes += range.length;
    return bytes;
}
