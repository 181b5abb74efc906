#include "PassThroughPicture.h"

#include "CleanJpegReads.h"
#include "ColourProfile.h"
#include "HuffmanJpeg.h"
#include "JpegDecodeCheck.h"
#include "JpegStructure.h"
#include "LibraryPage.h"
#include "MagickHandles.h"
#include "OpenForReading.h"
#include "PictureFile.h"
#include "PngStructure.h"
#include "RegularFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace {

// A CMYK JPEG is left to the library, which takes it to sRGB: each reader shows CMYK
// samples by its own default profile, and Debian's mupdf ignores the file's own, so
// stored as they are its colours differ from reader to reader.
// `identity`: the file's, where its tile's decoding may have read it already.
std::optional<PassThroughPicture> FromJpeg(QIODevice& file, JpegRefusal* refusal = nullptr,
                                           const std::optional<FileIdentity>& identity = std::nullopt,
                                           bool* tookTooLong = nullptr)
{
    const qint64 start = file.pos();
    const std::optional<JpegStructure> jpeg = ReadJpegStructure(file, refusal);
    if (!jpeg || jpeg->components == 4)
        return std::nullopt;
    // Whole markers do not make whole data: libjpeg reads the coded data once (unless
    // the tile's decoding of this very file did), and a file it has to make up parts of
    // (cut short, damaged) is left to the library's read.
    const bool readBefore = identity && start == 0 && ReadCleanlyBefore(*identity);
    if (!readBefore) {
        const JpegCheck check = file.seek(start) ? CheckJpegDecoding(file, jpeg->length) : JpegCheck::Damaged;
        if (check == JpegCheck::TookTooLong && tookTooLong)
            *tookTooLong = true;
        if (check == JpegCheck::Damaged && refusal)
            *refusal = JpegRefusal::Damaged;
        if (check != JpegCheck::Whole)
            return std::nullopt;
    }
    PassThroughPicture picture;
    picture.coding = PassThroughPicture::Coding::Jpeg;
    picture.data = {{0, jpeg->length}};
    picture.width = jpeg->width;
    picture.height = jpeg->height;
    picture.components = jpeg->components;
    return picture;
}

std::optional<PassThroughPicture> FromPng(QFile& file)
{
    const std::optional<PngStructure> png = ReadPngStructure(file);
    // A PNG seen by its gamma alone goes to the library, which takes its samples to sRGB:
    // not every reader honours a calibrated space or a profile (Debian's mupdf neither),
    // every one shows sRGB's samples right.
    if (!png || png->colour.Calibrated())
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

// An arithmetic-coded JPEG goes in coded again with Huffman codes, its pixels
// unchanged. The coding needs the whole file in memory, so only one of a photo's size
// is tried; a larger one is left to the library.
std::optional<PassThroughPicture> FromArithmeticJpeg(QFile& file)
{
    constexpr qint64 kLargestRecoded = qint64(256) << 20;
    if (file.size() > kLargestRecoded || !file.seek(0))
        return std::nullopt;
    std::optional<QByteArray> coded = HuffmanCodedJpeg(file.readAll());
    if (!coded)
        return std::nullopt;
    QBuffer buffer(&*coded);
    buffer.open(QIODevice::ReadOnly);
    // The coding read every coefficient without a warning already.
    const std::optional<JpegStructure> jpeg = ReadJpegStructure(buffer);
    std::optional<PassThroughPicture> picture;
    if (jpeg && jpeg->components != 4) {
        picture.emplace();
        picture->coding = PassThroughPicture::Coding::Jpeg;
        picture->data = {{0, jpeg->length}};
        picture->width = jpeg->width;
        picture->height = jpeg->height;
        picture->components = jpeg->components;
    }
    if (picture)
        picture->madeData = coded->left(picture->data.first().length);
    return picture;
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
    if (!PictureFile(source).Ping(wand.get()) || MagickGetNumberImages(wand.get()) != 1)
        return false;
    const LibraryPage library = LibraryPageOf(wand.get());
    // A picture placed on a canvas of its own is left to the library's writer.
    if (library.placedOnCanvas || library.columns != picture.width || library.rows != picture.height)
        return false;
    picture.orientation = static_cast<int>(MagickGetImageOrientation(wand.get()));
    QSizeF page = library.Points();
    if (TurnsAQuarter(picture.orientation))
        page.transpose();
    picture.page = WithinPageLimits(page);
    picture.iccProfile = IccProfileOf(wand.get());
    return picture.iccProfile.isEmpty() || ProfileFits(picture.iccProfile, picture.components);
}

} // namespace

std::optional<PassThroughPicture::Stamp> StampOf(int descriptor)
{
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0)
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return PassThroughPicture::Stamp{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                                     nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

std::optional<PassThroughPicture> PassThroughOf(const QByteArray& source, bool* damaged, bool* tookTooLong)
{
    if (damaged)
        *damaged = false;
    if (tookTooLong)
        *tookTooLong = false;
    // Left to the library's read, which tells that it is no picture file.
    if (IsNoRegularFile(source))
        return std::nullopt;
    QFile file;
    if (!OpenForReading(file, source))
        return std::nullopt;
    const QByteArray head = file.peek(8);
    const bool jpeg = head.startsWith("\xFF\xD8\xFF");
    if (!jpeg && !head.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    // Stamped before anything is read, so a file rewritten meanwhile fails the copy's
    // check rather than pass it with ranges of its old content.
    const std::optional<PassThroughPicture::Stamp> stamp = StampOf(file.handle());
    if (!stamp)
        return std::nullopt;
    // The structure of the file's content, whatever its name.
    // Only a file refused for its arithmetic coding is read whole to be coded again.
    JpegRefusal refusal = JpegRefusal::Unsupported;
    const FileIdentity identity{stamp->device, stamp->inode, stamp->size, stamp->modifiedNs,
                                stamp->changedNs};
    std::optional<PassThroughPicture> picture = jpeg ? FromJpeg(file, &refusal, identity, tookTooLong)
                                                     : FromPng(file);
    if (!picture && jpeg && refusal == JpegRefusal::Arithmetic)
        picture = FromArithmeticJpeg(file);
    if (damaged && !picture && jpeg && refusal == JpegRefusal::Damaged)
        *damaged = true;
    if (!picture || !AskTheLibrary(source, *picture))
        return std::nullopt;
    picture->source = source;
    picture->stamp = *stamp;
    return picture;
}
