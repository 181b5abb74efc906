#include "PassThroughPicture.h"

#include "JpegStructure.h"
#include "MagickHandles.h"
#include "LibraryPage.h"
#include "PixelBudget.h"

#include <QFile>

namespace {

std::optional<PassThroughPicture> FromJpeg(const QByteArray& bytes)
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

// The colour space a profile describes must be the data's, or readers would refuse it.
bool ProfileFits(const QByteArray& profile, int components)
{
    const QByteArray space = profile.mid(16, 4);
    return profile.size() >= 128
        && ((components == 1 && space == "GRAY") || (components == 3 && space == "RGB ")
            || (components == 4 && space == "CMYK"));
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

} // namespace

std::optional<PassThroughPicture> PassThroughOf(const QByteArray& source, PixelBudget& budget)
{
    QFile file(QFile::decodeName(source));
    if (!file.open(QIODevice::ReadOnly) || !file.peek(3).startsWith("\xFF\xD8\xFF"))
        return std::nullopt;
    const PixelReservation held(budget, static_cast<std::uint64_t>(file.size()));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return std::nullopt;
    std::optional<PassThroughPicture> picture = FromJpeg(bytes);
    if (!picture || !AskTheLibrary(source, *picture))
        return std::nullopt;
    picture->source = source;
    picture->fileSize = file.size();
    picture->modified = file.fileTime(QFileDevice::FileModificationTime);
    return picture;
}
