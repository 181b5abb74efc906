#include "PassThroughPicture.h"

#include "ColourProfile.h"
#include "HuffmanJpeg.h"
#include "JpegStructure.h"
#include "MagickHandles.h"
#include "LibraryPage.h"
#include "PixelBudget.h"
#include "PngStructure.h"
#include "RegularFile.h"

#include <QDateTime>
#include <QFile>

#include <vector>

namespace {

std::optional<PassThroughPicture> FromJpeg(QByteArrayView bytes)
{
    const std::optional<JpegStructure> jpeg = ReadJpegStructure(bytes);
    if (!jpeg)
        return std::nullopt;
    PassThroughPicture picture;
    picture.coding = PassThroughPicture::Coding::Jpeg;
    picture.data = {{0, jpeg->length}};
    picture.width = jpeg->width;
    picture.height = jpeg->height;
    picture.components = jpeg->components;
    picture.invertedCmyk = jpeg->components == 4 && jpeg->adobeMarker;
    return picture;
}

std::optional<PassThroughPicture> FromPng(QByteArrayView bytes)
{
    const std::optional<PngStructure> png = ReadPngStructure(bytes);
    if (!png)
        return std::nullopt;
    PassThroughPicture picture;
    picture.coding = PassThroughPicture::Coding::Png;
    for (const PngStructure::Range& range : png->data)
        picture.data.append({range.offset, range.length});
    picture.width = png->width;
    picture.height = png->height;
    picture.bitsPerComponent = png->bitDepth;
    picture.components = png->colourType == 0 ? 1 : 3;
    picture.palette = png->palette;
    // Images of 16 bits per component came with PDF 1.5.
    picture.pdfMinorVersion = png->bitDepth == 16 ? 5 : 3;
    return picture;
}

// An arithmetic-coded JPEG goes in coded again with Huffman codes, its pixels unchanged.
std::optional<PassThroughPicture> FromArithmeticJpeg(QByteArrayView bytes)
{
    std::optional<QByteArray> coded = HuffmanCodedJpeg(bytes);
    if (!coded)
        return std::nullopt;
    std::optional<PassThroughPicture> picture = FromJpeg(*coded);
    if (picture)
        picture->madeData = coded->left(picture->data.first().length);
    return picture;
}

// The structure of the file's content, whatever its name.
std::optional<PassThroughPicture> FromContent(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xFF\xD8\xFF"))
        return FromPng(bytes);
    std::optional<PassThroughPicture> picture = FromJpeg(bytes);
    return picture ? picture : FromArithmeticJpeg(bytes);
}

QByteArray IccProfileOf(MagickWand* wand)
{
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> profile(MagickGetImageProfile(wand, "icc", &length));
    if (!profile)
        return {};
    return QByteArray(reinterpret_cast<const char*>(profile.get()), static_cast<qsizetype>(length));
}

// Fills in what the library reads of the picture's header, and so the page its writer
// would give the picture once turned upright. False where the page made here would
// differ from the library's.
bool AskTheLibrary(const QByteArray& source, PassThroughPicture& picture)
{
    const WandPtr wand = NewWand();
    if (MagickPingImage(wand.get(), source.constData()) != MagickTrue || MagickGetNumberImages(wand.get()) != 1)
        return false;
    const LibraryPage library = LibraryPageOf(wand.get());
    // A picture placed on a canvas of its own is left to the library's writer.
    if (library.placedOnCanvas || library.columns != picture.width || library.rows != picture.height)
        return false;
    picture.orientation = static_cast<int>(MagickGetImageOrientation(wand.get()));
    QSizeF page = library.Points();
    if (TurnsAQuarter(picture.orientation))
        page.transpose();
    picture.page = WithinLargestPage(page);
    picture.iccProfile = IccProfileOf(wand.get());
    return picture.iccProfile.isEmpty() || ProfileFits(picture.iccProfile, picture.components);
}

// The structure of the file's whole content. Every file a thread examines is read into
// the same buffer, so that a batch of photos costs no fresh memory for each (buffers of
// that size are mapped afresh from the system every time); one much larger than a
// photo is let go once examined.
std::optional<PassThroughPicture> Examine(QFile& file)
{
    constexpr qint64 kKeptBufferBytes = qint64(32) << 20;
    static thread_local std::vector<char> buffer;
    const qint64 size = file.size();
    buffer.resize(size_t(size));
    std::optional<PassThroughPicture> picture;
    if (file.read(buffer.data(), size) == size)
        picture = FromContent(QByteArrayView(buffer.data(), qsizetype(size)));
    if (size > kKeptBufferBytes)
        std::vector<char>().swap(buffer);
    return picture;
}

} // namespace

std::optional<PassThroughPicture> PassThroughOf(const QByteArray& source, PixelBudget& budget)
{
    // Left to the library's read, which tells that it is no picture file.
    if (IsNoRegularFile(source))
        return std::nullopt;
    QFile file(QFile::decodeName(source));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.peek(8);
    if (!head.startsWith("\xFF\xD8\xFF") && !head.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    // Stamped before anything is read, so a file rewritten meanwhile fails the copy's
    // check rather than pass it with ranges of its old content.
    const qint64 fileSize = file.size();
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    std::optional<PassThroughPicture> picture;
    {
        const PixelReservation held(budget, static_cast<std::uint64_t>(file.size()));
        picture = Examine(file);
    }
    if (!picture || !AskTheLibrary(source, *picture))
        return std::nullopt;
    picture->source = source;
    picture->fileSize = fileSize;
    picture->modified = modified;
    return picture;
}
