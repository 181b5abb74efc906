/*
 * Makes picture files for tests and tells how the imaging library reads a given file. Pictures are
 * built from computed pixels or plain canvases through MagickWand, PNGs of a chosen layout are
 * joined from chunks by hand, and a TIFF with one damaged page is made by command-line tools and
 * then patched. On the reading side the path's extension picks the decoder, and the library's
 * failure text becomes the message a test expects. MagickWand has to be started before any
 * function that creates a wand is called.
 */
#include "Pictures.h"

#include "FileBytes.h"
#include "PngEdits.h"
#include "ReadErrorText.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

#include <wand/MagickWand.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct WandDeleter {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};
using Wand = std::unique_ptr<MagickWand, WandDeleter>;

// The library allocated this text, so it has to go back through the library's own release
// function, not delete.
struct TextDeleter {
    void operator()(char* text) const { MagickRelinquishMemory(text); }
};

QByteArray Name(const QString& path)
{
    return QFile::encodeName(path);
}

// Made in memory: the program lets the library read none of its generated pictures.
bool ReadCanvas(MagickWand* wand, int width, int height, const char* colour)
{
    // Each call adds one more image to the wand, which is how WriteFrames gathers its frames.
    PixelWand* background = NewPixelWand();
    const bool made = PixelSetColor(background, colour)
                      && MagickNewImage(wand, static_cast<size_t>(width), static_cast<size_t>(height),
                                        background);
    // Released on success and failure alike, which is why the result is kept in a variable first.
    DestroyPixelWand(background);
    return made;
}

// The letters in channels set the order and number of bytes per pixel, and rgb must hold that many
// for the whole picture: 2 x 2 pixels take 12 bytes as RGB and 16 as RGBA.
bool ConstituteRgb(MagickWand* wand, int width, int height, const std::vector<uchar>& rgb,
                   const char* channels = "RGB")
{
    return MagickConstituteImage(wand, static_cast<size_t>(width), static_cast<size_t>(height), channels,
                                 CharPixel, rgb.data());
}

// A picture whose every pixel the function gives, written in the format the name picks
// (a JPEG at quality 92).
bool WriteComputed(const QByteArray& path, QSize size, const std::function<QColor(int x, int y)>& colourAt)
{
    std::vector<uchar> rgb;
    // The cast comes first so that the whole product is computed in size_t, not int.
    rgb.reserve(static_cast<size_t>(size.width()) * size.height() * 3);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor colour = colourAt(x, y);
            rgb.insert(rgb.end(), {uchar(colour.red()), uchar(colour.green()), uchar(colour.blue())});
        }
    }
    const Wand wand(NewMagickWand());
    return ConstituteRgb(wand.get(), size.width(), size.height(), rgb)
           && MagickSetImageCompressionQuality(wand.get(), 92)
           && MagickWriteImage(wand.get(), path.constData());
}

} // namespace

// The block is 32 bytes long: 6 of marker, 8 of header, 2 for the entry count, 12 for the entry
// and 4 to end the list. Orientation 6 is stored as 06 00 00 00, a little-endian SHORT filling its
// four-byte field.
QByteArray ExifWithOrientation(int orientation)
{
    // Lengths are passed throughout because the literals contain zero bytes, where a QByteArray
    // made without a length would end.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II\x2a\x00\x08\x00\x00\x00", 8); // TIFF header, first IFD at 8
    exif += QByteArray("\x01\x00", 2); // one entry
    exif += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00", 8); // 0x0112 SHORT, count 1
    exif += static_cast<char>(orientation);
    exif += QByteArray("\x00\x00\x00", 3); // value padded to 4
    exif += QByteArray("\x00\x00\x00\x00", 4); // no next IFD
    return exif;
}

bool WriteCanvas(const QString& path, int width, int height, const char* colour)
{
    const Wand wand(NewMagickWand());
    return ReadCanvas(wand.get(), width, height, colour)
           && MagickWriteImage(wand.get(), Name(path).constData());
}

bool WritePixels(const QString& path, const QList<QList<QColor>>& rows, bool cmyk)
{
    const int height = static_cast<int>(rows.size());
    // The first row sets the width. The others must be as long, since the pixels are laid end to
    // end with nothing to mark a new row.
    const int width = height > 0 ? static_cast<int>(rows.first().size()) : 0;
    // Alpha is stored for the whole picture or not at all: a single pixel below 255 gives every
    // pixel a fourth byte.
    bool opaque = true;
    for (const auto& row : rows)
        opaque = opaque && std::all_of(row.begin(), row.end(), [](QColor c) { return c.alpha() == 255; });
    std::vector<uchar> rgb;
    for (const auto& row : rows) {
        for (const QColor& colour : row) {
            rgb.push_back(static_cast<uchar>(colour.red()));
            rgb.push_back(static_cast<uchar>(colour.green()));
            rgb.push_back(static_cast<uchar>(colour.blue()));
            if (!opaque)
                rgb.push_back(static_cast<uchar>(colour.alpha()));
        }
    }
    const Wand wand(NewMagickWand());
    // The pixels go in as RGB and are converted afterwards, so rows hold ordinary colours for a
    // CMYK file too.
    return ConstituteRgb(wand.get(), width, height, rgb, opaque ? "RGB" : "RGBA")
           && (!cmyk || MagickTransformImageColorspace(wand.get(), CMYKColorspace))
           && MagickWriteImage(wand.get(), Name(path).constData());
}

bool WriteFrames(const QString& path, const QList<Frame>& frames)
{
    const Wand wand(NewMagickWand());
    // The colour is passed as text without alpha, Qt::red as #ff0000, so frames come out opaque.
    for (const Frame& frame : frames) {
        if (!ReadCanvas(wand.get(), frame.size.width(), frame.size.height(),
                        frame.colour.name().toLatin1().constData()))
            return false;
    }
    // MagickTrue puts all images into one file; otherwise each frame could end up in a file of its
    // own.
    return MagickWriteImages(wand.get(), Name(path).constData(), MagickTrue);
}

const QColor kQuarterColours[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};

bool WriteQuarters(const QByteArray& path, QSize size)
{
    return WriteComputed(path, size, [&](int x, int y) {
        // The index is 0 at the top left, 1 top right, 2 bottom left and 3 bottom right. Doubling
        // the coordinate avoids rounding half the size: at width 5, x = 2 gives 4 and stays left,
        // while x = 3 gives 6 and goes right.
        return kQuarterColours[(y * 2 >= size.height() ? 2 : 0) + (x * 2 >= size.width() ? 1 : 0)];
    });
}

// The colours are smooth waves that depend only on position, size and seed, so the same arguments
// give the same pixels.
bool WritePhotoLike(const QByteArray& path, QSize size, int seed)
{
    const double phase = seed * 0.7;
    return WriteComputed(path, size, [&](int x, int y) {
        // Positions are taken as fractions from 0 to just under 1, so the pattern stretches with
        // the size instead of repeating.
        const double u = static_cast<double>(x) / size.width();
        const double v = static_cast<double>(y) / size.height();
        // Each wave runs from -1 to 1, which the scaling maps to 0 to 255. With seed 0 the pixel
        // at 0, 0 has sines of 0 and a cosine of 1, and becomes 127, 255, 127.
        return QColor(static_cast<int>(127.5 + 127.5 * std::sin(6.0 * u + phase)),
                      static_cast<int>(127.5 + 127.5 * std::cos(5.0 * v - phase)),
                      static_cast<int>(127.5 + 127.5 * std::sin(4.0 * (u + v) + 2 * phase)));
    });
}

bool WriteOrientedJpeg(const QString& path, int width, int height, int orientation)
{
    std::vector<uchar> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Whole-number halving: at width 5, columns 0 and 1 are red and the other three blue.
            const bool left = x < width / 2;
            rgb.insert(rgb.end(), {uchar(left ? 255 : 0), 0, uchar(left ? 0 : 255)});
        }
    }
    const Wand wand(NewMagickWand());
    const QByteArray exif = ExifWithOrientation(orientation);
    // The orientation is set on the image and in the EXIF block alike, so the two agree. Neither
    // step turns the pixels, which are stored as laid out above.
    return ConstituteRgb(wand.get(), width, height, rgb) && MagickSetImageFormat(wand.get(), "JPEG")
           && MagickSetImageOrientation(wand.get(), static_cast<OrientationType>(orientation))
           && MagickSetImageProfile(wand.get(), "exif", exif.constData(), static_cast<size_t>(exif.size()))
           && MagickWriteImage(wand.get(), Name(path).constData());
}

// -1 means that the picture could not be read; a readable one without an orientation gives 0, the
// library's undefined value.
int ReadOrientation(const QString& path)
{
    const Wand wand(NewMagickWand());
    if (!MagickReadImage(wand.get(), Name(path).constData()))
        return -1;
    return static_cast<int>(MagickGetImageOrientation(wand.get()));
}

bool WriteBlackPng(const QString& path, int side)
{
    // Eight pixels share a byte, rounded up, and each row has a filter byte in front: side 10
    // needs 2 bytes a row, so 10 x 3 = 30 in all. A clear bit is black in 1-bit grey.
    const int rowBytes = (side + 7) / 8;
    // Every row: filter 0, then all bits clear.
    const QByteArray raw(qsizetype(side) * (rowBytes + 1), '\0');
    QByteArray header = BigEndianWord(static_cast<quint32>(side)) + BigEndianWord(static_cast<quint32>(side));
    header += QByteArray("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, no interlace
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header)
                           + PngChunk("IDAT",
                                      qCompress(raw, 9).mid(4)) // qCompress adds a 4-byte length first
                           + PngChunk("IEND", {});
    return WriteBytes(path, png);
}

// The rows are compressed as given and not compared with the header, so the caller supplies each
// row's filter byte as well. An 8-bit RGB picture of 2 x 2 needs 2 x (1 + 6) = 14 bytes.
bool WriteHandMadePng(const QString& path, QSize size, int bitDepth, int colourType,
                      const QList<HandMadeChunk>& chunks, const QByteArray& rows, int level)
{
    QByteArray header = BigEndianWord(static_cast<quint32>(size.width()))
                        + BigEndianWord(static_cast<quint32>(size.height()));
    header += char(bitDepth);
    header += char(colourType);
    header += QByteArray(3, '\0'); // deflate, adaptive filtering, no interlace
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
    // These stand between IHDR and IDAT, in the order given; a palette, for one, must come before
    // the image data.
    for (const HandMadeChunk& chunk : chunks)
        png += PngChunk(chunk.type, chunk.data);
    png += PngChunk("IDAT", qCompress(rows, level).mid(4)) + PngChunk("IEND", {});
    return WriteBytes(path, png);
}

QByteArray ReaderNamedBy(const QByteArray& path)
{
    // Without a dot, lastIndexOf gives -1 and the whole path is taken as the extension.
    const QByteArray extension = path.mid(path.lastIndexOf('.') + 1).toLower();
    static const QMap<QByteArray, QByteArray> readers{
        {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"gif", "GIF"},   {"bmp", "BMP"},   {"dib", "BMP"},
        {"png", "PNG"},  {"tif", "TIFF"},  {"tiff", "TIFF"}, {"tga", "TGA"},   {"pcx", "PCX"},
        {"pbm", "PNM"},  {"pgm", "PNM"},   {"ppm", "PNM"},   {"heif", "HEIC"},
    };
    // An extension not in the table names its own reader in capitals: a.JPG gives JPEG by the
    // table, a.webp gives WEBP.
    return readers.value(extension, extension.toUpper());
}

QString LibraryReadError(const QByteArray& path)
{
    const Wand wand(NewMagickWand());
    // The prefix, as in PNG:a.png, tells the library which format to read the file as.
    if (MagickReadImage(wand.get(), (ReaderNamedBy(path) + ':' + path).constData()))
        return {};
    ExceptionType severity = UndefinedException;
    // The text has to be fetched from the wand that failed, while that wand still exists.
    const std::unique_ptr<char, TextDeleter> text(MagickGetException(wand.get(), &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

bool LibraryReads(const QByteArray& path)
{
    const Wand wand(NewMagickWand());
    return MagickReadImage(wand.get(), (ReaderNamedBy(path) + ':' + path).constData());
}

QString ExpectedReadError(const QByteArray& path)
{
    const QString name = QFile::decodeName(path);
    struct stat status {};
    // Missing files and folders are settled here, before the library is asked, because their
    // messages come from the system's answer and not from the library's words.
    if (stat(path.constData(), &status) != 0)
        return QStringLiteral("Could not open \"%1\": %2")
            .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("\"%1\" is a folder, not a picture file.").arg(name);
    // The kind of failure the library's words tell, as the program puts it.
    return ReadErrorText(LibraryReadError(path), path, {});
}

bool WriteNoise(const QString& path, int side)
{
    QList<QList<QColor>> rows(side);
    // The mask keeps 24 random bits, one byte per channel. fromRgb makes the colour opaque, so
    // WritePixels stores three channels. The global generator gives other pixels on each call.
    for (QList<QColor>& row : rows)
        for (int x = 0; x < side; ++x)
            row.append(QColor::fromRgb(QRandomGenerator::global()->generate() & 0xffffff));
    return WritePixels(path, rows);
}

bool WriteMarkedCorner(const QString& path, int width, int height)
{
    QList<QList<QColor>> rows;
    for (int y = 0; y < height; ++y) {
        QList<QColor> row;
        // Thirds are rounded down: a width of 10 marks columns 0 to 2, and a side below 3 leaves
        // no red at all.
        for (int x = 0; x < width; ++x)
            row << (x < width / 3 && y < height / 3 ? QColor(Qt::red) : QColor(Qt::white));
        rows << row;
    }
    return WritePixels(path, rows);
}

namespace {

// Runs a tool to its end; whether it ended well.
bool RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Also false when the tool cannot be started or is still running after 60 seconds.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// Where the single strip of a page of a little-endian TIFF stands, and its length.
std::optional<std::pair<quint32, quint32>> StripOfPage(const QByteArray& tiff, int page)
{
    if (!tiff.startsWith(QByteArray("II*\0", 4)))
        return std::nullopt;
    // Bytes 4 to 7 of the header hold the offset of the first page's directory.
    quint32 at = qFromLittleEndian<quint32>(tiff.constData() + 4);
    // A directory is a two-byte entry count, 12 bytes for each entry, and then the offset of the
    // next directory, 0 after the last. One at 8 with 10 entries keeps that offset at 8 + 2 + 120
    // = 130. A page past the end stops at 0 and gives nothing.
    for (int i = 0; i < page && at != 0; ++i)
        at = qFromLittleEndian<quint32>(tiff.constData() + at + 2
                                        + 12 * qFromLittleEndian<quint16>(tiff.constData() + at));
    if (at == 0)
        return std::nullopt;
    std::optional<quint32> offset;
    std::optional<quint32> length;
    const int entries = qFromLittleEndian<quint16>(tiff.constData() + at);
    for (int entry = 0; entry < entries; ++entry) {
        // An entry holds its tag at byte 0, type at 2, count at 4 and value at 8.
        const char* field = tiff.constData() + at + 2 + 12 * entry;
        const quint16 tag = qFromLittleEndian<quint16>(field);
        // A page of several strips has a count above 1, and its field then holds no single strip's
        // place; skipping it leaves offset and length unset, and the page is refused below.
        if (qFromLittleEndian<quint32>(field + 4) != 1)
            continue;
        // Type 3 is a 16-bit SHORT, which takes up only the first two bytes of the value field.
        const quint32 value = qFromLittleEndian<quint16>(field + 2) == 3
                                  ? qFromLittleEndian<quint16>(field + 8)
                                  : qFromLittleEndian<quint32>(field + 8);
        // Tags 273 and 279 are TIFF's StripOffsets and StripByteCounts.
        if (tag == 273)
            offset = value;
        else if (tag == 279)
            length = value;
    }
    // With more than 4 bytes in the strip, the caller, which spares the first two, has at least
    // three to overwrite.
    if (!offset || !length || *length <= 4 || *offset + *length > quint32(tiff.size()))
        return std::nullopt;
    return std::make_pair(*offset, *length);
}

} // namespace

bool WriteTiffWithDamagedPage(const QString& path, const QString& damagedPath, const QString& reference,
                              int pages, int damaged)
{
    const char* const kColours[] = {"red", "green", "blue", "yellow", "cyan", "magenta", "navy", "lime"};
    constexpr int kColourCount = int(std::size(kColours));
    QStringList make{"-size", "40x30"};
    // Each page fades from one colour to the one three places on, so neighbours differ: page 0
    // goes from red to yellow, page 6 from navy round to green. From page 8 on the pairs repeat.
    for (int page = 0; page < pages; ++page)
        make << QStringLiteral("gradient:%1-%2")
                    .arg(kColours[page % kColourCount], kColours[(page + 3) % kColourCount]);
    make << "-compress"
         << "lzw" << path;
    const QString rgba = reference + QStringLiteral(".tif");
    // The reference pictures are drawn from the file while it is still whole. They are numbered
    // from 0, so page 2 is compared with the one ending in -2.png.
    if (!RunTool("convert", make) || !RunTool("tiff2rgba", {"-c", "none", path, rgba})
        || !RunTool("convert", {rgba, reference + QStringLiteral("-%d.png")}))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray tiff = file.readAll();
    const std::optional<std::pair<quint32, quint32>> strip = StripOfPage(tiff, damaged);
    if (!strip)
        return false;
    // The strip keeps its first two bytes and its length, so the directories and other pages stay
    // as they were. The pattern is fixed: byte 2 becomes 74, and byte 7 becomes 259 & 255 = 3.
    for (quint32 i = 2; i < strip->second; ++i)
        tiff[qsizetype(strip->first + i)] = char((i * 37) & 0xff);
    QFile out(damagedPath);
    // Flushed before the result is given, so that an error in writing out the buffer counts as a
    // failure.
    return out.open(QIODevice::WriteOnly) && out.write(tiff) == tiff.size() && out.flush();
}
