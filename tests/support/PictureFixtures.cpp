/*
 * Builds pictures in memory in ImageMagick wands and writes them out at the end. One helper adds a
 * plain picture to those a wand already holds, so a list of colours becomes a list of frames, and
 * a single picture is a list of one. The oriented JPEG starts as two such pictures joined side by
 * side and then gets its EXIF block. The wands are owned by smart pointers, so the early returns
 * free them too.
 */
#include "PictureFixtures.h"

#include <QByteArray>
#include <QFile>

#include <wand/MagickWand.h>

#include <memory>

namespace {

struct WandDeleter {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};
using Wand = std::unique_ptr<MagickWand, WandDeleter>;

struct PixelDeleter {
    void operator()(PixelWand* pixel) const { DestroyPixelWand(pixel); }
};

bool AddPicture(MagickWand* wand, const QColor& colour, int width, int height)
{
    const std::unique_ptr<PixelWand, PixelDeleter> pixel(NewPixelWand());
    // QColor::name() gives "#rrggbb", so a colour's alpha does not reach the picture.
    PixelSetColor(pixel.get(), colour.name().toLatin1().constData());
    return MagickNewImage(wand, static_cast<size_t>(width), static_cast<size_t>(height),
                          pixel.get()) == MagickTrue;
}

bool WriteAll(MagickWand* wand, const QString& path)
{
    // The last argument joins the wand's pictures in one file where the format can hold several.
    return MagickWriteImages(wand, QFile::encodeName(path).constData(), MagickTrue) == MagickTrue;
}

// "Exif\0\0", then a little-endian TIFF header and one directory with one entry:
// Orientation (tag 0x0112), type SHORT, count 1.
QByteArray ExifWithOrientation(int orientation)
{
    // The pieces contain zero bytes, so each is given with its length; as plain C strings they
    // would end at the first zero.
    QByteArray exif("Exif\0\0", 6);
    exif.append("II*\0", 4);
    exif.append("\x08\0\0\0", 4);                   // first directory at offset 8
    exif.append("\x01\0", 2);                       // one entry
    exif.append("\x12\x01\x03\0\x01\0\0\0", 8);     // tag, type, count
    // A SHORT in a field of four bytes, low byte first: orientation 6 is stored as 06 00 00 00.
    exif.append(static_cast<char>(orientation)).append("\0\0\0", 3);
    exif.append("\0\0\0\0", 4);                     // no next directory
    return exif;
}

} // namespace

bool WriteSolidPicture(const QString& path, const QColor& colour, int width, int height)
{
    return WritePictureFrames(path, {colour}, width, height);
}

bool WritePictureFrames(const QString& path, const QList<QColor>& colours, int width, int height)
{
    const Wand wand(NewMagickWand());
    for (const QColor& colour : colours) {
        if (!AddPicture(wand.get(), colour, width, height))
            return false;
    }
    return WriteAll(wand.get(), path);
}

bool WriteOrientedJpeg(const QString& path, int width, int height, const QColor& left,
                       const QColor& right, int orientation)
{
    const Wand halves(NewMagickWand());
    // The right half takes what the division leaves, so an odd width still adds up: 61 gives 30
    // and 31.
    if (!AddPicture(halves.get(), left, width / 2, height)
        || !AddPicture(halves.get(), right, width - width / 2, height))
        return false;
    // Appending starts at the wand's current picture, so it has to go back to the first one or the
    // left half could be missed.
    MagickResetIterator(halves.get());
    // MagickFalse sets the pictures side by side; MagickTrue would stack them.
    const Wand picture(MagickAppendImages(halves.get(), MagickFalse));
    if (!picture)
        return false;
    const QByteArray exif = ExifWithOrientation(orientation);
    MagickSetImageProfile(picture.get(), "exif", exif.constData(), static_cast<size_t>(exif.size()));
    // The writer brings the tag in line with this before it stores the block.
    MagickSetImageOrientation(picture.get(), static_cast<OrientationType>(orientation));
    return WriteAll(picture.get(), path);
}
