// Each accepted format in its awkward variants (orientation, transparency, several
// pictures, animation), saved by the real program and shown by three PDF readers
// (poppler, mupdf, ghostscript), against what the format's own decoder shows.

#include "CmykJpegs.h"
#include "Colours.h"
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "Thumbnail.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

bool Ran(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// A picture drawn on white, as a page shows it.
QImage OnWhite(const QImage& picture)
{
    QImage white(picture.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, picture);
    return white;
}

// A TGA written by hand as its format describes it: the origin bits of the descriptor
// say in which corner the first stored pixel lies.
QByteArray Tga(const QImage& picture, bool fromTop, bool fromRight)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2; // true colour
    bytes[12] = char(picture.width() & 0xFF);
    bytes[13] = char(picture.width() >> 8);
    bytes[14] = char(picture.height() & 0xFF);
    bytes[15] = char(picture.height() >> 8);
    bytes[16] = 24;
    bytes[17] = char((fromTop ? 0x20 : 0) | (fromRight ? 0x10 : 0));
    for (int row = 0; row < picture.height(); ++row) {
        const int y = fromTop ? row : picture.height() - 1 - row;
        for (int column = 0; column < picture.width(); ++column) {
            const int x = fromRight ? picture.width() - 1 - column : column;
            const QRgb pixel = picture.pixel(x, y);
            bytes.append(char(qBlue(pixel)));
            bytes.append(char(qGreen(pixel)));
            bytes.append(char(qRed(pixel)));
        }
    }
    return bytes;
}

// A little-endian TIFF of one directory, written by hand: its entries (tag, type 3
// SHORT or 4 LONG, and values; a SHORT pair packs into one LONG) and its one strip, at the
// offset entry 273 (and 513, where given) is set to.
struct TiffEntry {
    quint16 tag;
    quint16 type;
    quint32 count;
    quint32 value;
};

QByteArray Le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray Tiff(QList<TiffEntry> entries, const QByteArray& strip)
{
    const quint32 directory = 2 + quint32(entries.size()) * 12 + 4;
    const quint32 bitsAt = 8 + directory;
    const quint32 stripAt = bitsAt + 6;
    QByteArray bytes = QByteArray("II*\0", 4) + Le(8, 4) + Le(quint32(entries.size()), 2);
    std::sort(entries.begin(), entries.end(),
              [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    for (TiffEntry entry : entries) {
        if (entry.tag == 273 || entry.tag == 513)
            entry.value = stripAt;
        if (entry.tag == 258 && entry.count == 3)
            entry.value = bitsAt;
        bytes += Le(entry.tag, 2) + Le(entry.type, 2) + Le(entry.count, 4)
                 + (entry.type == 3 && entry.count == 1 ? Le(entry.value, 2) + Le(0, 2) : Le(entry.value, 4));
    }
    return bytes + Le(0, 4) + Le(8, 2) + Le(8, 2) + Le(8, 2) + strip;
}

// The picture as a file of that TIFF orientation (1 to 8) stores it, so that shown as
// the tag says it is `shown` again.
QImage StoredFor(const QImage& shown, int orientation)
{
    const QImage clockwise = shown.transformed(QTransform().rotate(90));
    const QImage counterClockwise = shown.transformed(QTransform().rotate(-90));
    switch (orientation) {
    case 2:
        return shown.mirrored(true, false);
    case 3:
        return shown.mirrored(true, true);
    case 4:
        return shown.mirrored(false, true);
    case 5: // stored on the diagonal: its transpose
        return clockwise.mirrored(true, false);
    case 6: // shown turned a quarter clockwise
        return counterClockwise;
    case 7:
        return counterClockwise.mirrored(true, false);
    case 8:
        return clockwise;
    default:
        return shown;
    }
}

// An uncompressed RGB TIFF of the picture in that orientation, which the imaging library
// reads itself.
QByteArray RgbTiff(const QImage& shown, int orientation)
{
    const QImage stored = StoredFor(shown, orientation).convertToFormat(QImage::Format_RGB888);
    QByteArray rows;
    for (int y = 0; y < stored.height(); ++y)
        rows += QByteArray(reinterpret_cast<const char*>(stored.constScanLine(y)), stored.width() * 3);
    return Tiff({{256, 3, 1, quint32(stored.width())},
                 {257, 3, 1, quint32(stored.height())},
                 {258, 3, 3, 0},
                 {259, 3, 1, 1},
                 {262, 3, 1, 2},
                 {273, 4, 1, 0},
                 {274, 3, 1, quint32(orientation)},
                 {277, 3, 1, 3},
                 {278, 3, 1, quint32(stored.height())},
                 {279, 4, 1, quint32(rows.size())}},
                rows);
}

// A gray TIFF with associated opacity (its transparent part's gray multiplied away) in
// that orientation, which libtiff reads for the imaging library.
QByteArray GrayAlphaTiff(const QImage& shown, int orientation)
{
    const QImage stored = StoredFor(shown, orientation);
    QByteArray samples;
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            const QRgb pixel = stored.pixel(x, y);
            samples += char(qGray(pixel) * qAlpha(pixel) / 255);
            samples += char(qAlpha(pixel));
        }
    }
    return Tiff({{256, 3, 1, quint32(stored.width())},
                 {257, 3, 1, quint32(stored.height())},
                 {258, 3, 2, 8 | 8 << 16},
                 {259, 3, 1, 1},
                 {262, 3, 1, 1},
                 {273, 4, 1, 0},
                 {274, 3, 1, quint32(orientation)},
                 {277, 3, 1, 2},
                 {278, 3, 1, quint32(stored.height())},
                 {279, 4, 1, quint32(samples.size())},
                 {284, 3, 1, 1},
                 {338, 3, 1, 1}},
                samples);
}

// The sampling factors of a JPEG file's first component, "HxV", from its frame header.
QString LumaSampling(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    for (qsizetype at = 2; at + 4 <= bytes.size();) {
        if (quint8(bytes[at]) != 0xFF)
            return {};
        const auto marker = quint8(bytes[at + 1]);
        const int length = quint8(bytes[at + 2]) << 8 | quint8(bytes[at + 3]);
        // Baseline, extended or progressive: length, precision, height, width, count, id.
        if (marker >= 0xC0 && marker <= 0xC2 && at + 12 <= bytes.size()) {
            const auto factors = quint8(bytes[at + 11]);
            return QStringLiteral("%1x%2").arg(factors >> 4).arg(factors & 0xF);
        }
        at += 2 + length;
    }
    return {};
}

// The page as each reader draws it, at one pixel a picture's pixel (`width` of them
// across the page).
QList<QImage> ReadersViews(const QString& pdf, int page, int width)
{
    const double dpi = 72.0 * width / PdfPageSize(pdf, page).width();
    QList<QImage> views;
    for (const PdfReader reader : {PdfReader::Poppler, PdfReader::Mupdf, PdfReader::Ghostscript})
        views.append(RenderPdfPageBy(reader, pdf, page, dpi));
    return views;
}

} // namespace

class EveryFormat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesShowWhatTheFormatsDecoderShows_data();
    void pagesShowWhatTheFormatsDecoderShows();
    void tilesShowWhatTheFormatsDecoderShows_data() { pagesShowWhatTheFormatsDecoderShows_data(); }
    void tilesShowWhatTheFormatsDecoderShows();
    void lossySourcesStaySmallAndLosslessOnesExact_data();
    void lossySourcesStaySmallAndLosslessOnesExact();
    void damagedFilesAreToldInPlainWords_data();
    void damagedFilesAreToldInPlainWords();

private:
    QString Path(const QString& name) const { return folder_.filePath(name); }
    bool Make(const QString& program, const QStringList& arguments) const
    {
        return Ran(program, arguments, folder_.path());
    }

    QTemporaryDir folder_;
};

// A picture of known orientation: a red band along the top, a blue one down the left,
// a green square at the bottom right, and a transparent square below the middle.
void EveryFormat::initTestCase()
{
    QVERIFY(folder_.isValid());
    QImage picture(160, 240, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 160, 40, Qt::red);
        painter.fillRect(0, 0, 40, 240, Qt::blue);
        painter.fillRect(120, 200, 40, 40, Qt::darkGreen);
    }
    QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    QVERIFY(opaque.save(Path("opaque.png")));
    QImage clear = picture;
    for (int y = 120; y < 180; ++y) {
        for (int x = 60; x < 120; ++x)
            clear.setPixel(x, y, qRgba(0, 160, 0, 0)); // hidden green under the transparency
    }
    QVERIFY(clear.save(Path("clear.png")));
    QVERIFY(opaque.mirrored(false, true).save(Path("flipped.png")));

    // TGAs of each origin, written as the format says; their decoder is the description.
    for (const auto& [name, top, right] :
         {std::tuple{"bottom-left.tga", false, false}, std::tuple{"top-left.tga", true, false},
          std::tuple{"bottom-right.tga", false, true}, std::tuple{"top-right.tga", true, true}}) {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Tga(opaque, top, right));
    }
    QVERIFY(Make("heif-enc", {"-q", "95", "-o", "clear.heic", "clear.png"}));
    QVERIFY(Make("heif-convert", {"clear.heic", "clear-heic.png"}));
    QVERIFY(Make("avifenc", {"--min", "0", "--max", "8", "clear.png", "clear.avif"}));
    QVERIFY(Make("avifdec", {"clear.avif", "clear-avif.png"}));
    // Still WebPs with transparency, lossless (the colours under it kept) and lossy.
    QVERIFY(Make("cwebp", {"-quiet", "-lossless", "-exact", "clear.png", "-o", "clear-lossless.webp"}));
    QVERIFY(Make("dwebp", {"-quiet", "clear-lossless.webp", "-o", "clear-lossless-webp.png"}));
    QVERIFY(Make("cwebp", {"-quiet", "-q", "90", "clear.png", "-o", "clear-lossy.webp"}));
    QVERIFY(Make("dwebp", {"-quiet", "clear-lossy.webp", "-o", "clear-lossy-webp.png"}));
    // An AVIF cropped, turned and mirrored in its container, and a 10-bit one cropped and
    // turned.
    QVERIFY(Make("avifenc", {"--min", "0", "--max", "8", "--clap", "120,1,200,1,0,1,0,1", "--irot", "1",
                             "--imir", "0", "opaque.png", "turned-8.avif"}));
    QVERIFY(Make("avifenc", {"-d", "10", "--min", "0", "--max", "8", "--clap", "120,1,200,1,0,1,0,1",
                             "--irot", "3", "opaque.png", "turned-10.avif"}));
    QVERIFY(Make("heif-convert", {"turned-10.avif", "turned-10-avif.png"}));
    QVERIFY(Make("heif-convert", {"turned-8.avif", "turned-avif.png"}));
    // Deeper AVIFs mirrored across either axis, which this libheif mirrors in 8 bits only:
    // each is shown as libheif shows the same picture of 8 bits with the same properties.
    QVERIFY(Make("avifenc", {"-d", "10", "--min", "0", "--max", "8", "--clap", "120,1,200,1,0,1,0,1",
                             "--irot", "1", "--imir", "0", "opaque.png", "turned-mirrored-10.avif"}));
    for (const char* bits : {"8", "12"}) {
        QVERIFY(Make("avifenc", {"-d", bits, "--min", "0", "--max", "8", "--irot", "3", "--imir", "1",
                                 "opaque.png", QStringLiteral("mirrored-%1.avif").arg(bits)}));
    }
    QVERIFY(Make("heif-convert", {"mirrored-8.avif", "mirrored-avif.png"}));
    // With opacity, this libheif's view of 8 bits mirrors the colours but not the
    // opacity: such a picture is shown as its source, mirrored.
    for (const char* bits : {"8", "12"}) {
        QVERIFY(Make("avifenc", {"-d", bits, "--min", "0", "--max", "8", "--imir", "1", "clear.png",
                                 QStringLiteral("clear-mirrored-%1.avif").arg(bits)}));
    }
    QVERIFY(clear.mirrored(true, false).save(Path("clear-mirrored.png")));
    // Turned, their opacity (which libavif stores unturned, and this libheif then leaves
    // out) turns with them.
    QVERIFY(Make("avifenc", {"--min", "0", "--max", "8", "--irot", "1", "clear.png", "clear-turned-8.avif"}));
    QVERIFY(Make("avifenc", {"-d", "10", "--min", "0", "--max", "8", "--irot", "1", "--imir", "0",
                             "clear.png", "clear-turned-mirrored-10.avif"}));
    const QImage counterclockwise = clear.transformed(QTransform().rotate(-90));
    QVERIFY(counterclockwise.save(Path("clear-turned.png")));
    QVERIFY(counterclockwise.mirrored(false, true).save(Path("clear-turned-mirrored.png")));
    // Cropped, their opacity (stored uncropped, and then left out by this libheif) is cut
    // as the colours are: the aperture's 120 x 200 about the centre starts at 20, 20.
    QVERIFY(Make("avifenc", {"--min", "0", "--max", "8", "--clap", "120,1,200,1,0,1,0,1", "clear.png",
                             "clear-cropped-8.avif"}));
    QVERIFY(
        Make("avifenc", {"-d", "10", "--min", "0", "--max", "8", "--clap", "120,1,200,1,0,1,0,1", "--irot",
                         "1", "--imir", "0", "clear.png", "clear-cropped-turned-mirrored-10.avif"}));
    const QImage cropped = clear.copy(20, 20, 120, 200);
    QVERIFY(cropped.save(Path("clear-cropped.png")));
    QVERIFY(cropped.transformed(QTransform().rotate(-90))
                .mirrored(false, true)
                .save(Path("clear-cropped-turned-mirrored.png")));
    // Two pictures in one HEIF: both are pages, in order.
    QVERIFY(Make("heif-enc", {"-q", "95", "-o", "two.heic", "opaque.png", "flipped.png"}));
    QVERIFY(Make("heif-convert", {"two.heic", "two-heic.png"}));
    // An old-style JPEG TIFF (compression 6), its YCbCr a whole JPEG file.
    QVERIFY(opaque.save(Path("opaque.jpg"), "JPEG", 95));
    QFile jpeg(Path("opaque.jpg"));
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    const QByteArray jpegBytes = jpeg.readAll();
    const auto length = quint32(jpegBytes.size());
    const QByteArray oldJpeg = Tiff({{256, 3, 1, 160},
                                     {257, 3, 1, 240},
                                     {258, 3, 3, 0},
                                     {259, 3, 1, 6},
                                     {262, 3, 1, 6},
                                     {273, 4, 1, 0},
                                     {277, 3, 1, 3},
                                     {278, 3, 1, 240},
                                     {279, 4, 1, length},
                                     {284, 3, 1, 1},
                                     {513, 4, 1, 0},
                                     {514, 4, 1, length},
                                     {530, 3, 2, 2 | 2 << 16}},
                                    jpegBytes);
    // A gray picture with a transparent part, for TIFFs with associated opacity.
    QImage grayView(160, 240, QImage::Format_ARGB32);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 160; ++x) {
            const int alpha = x >= 80 && y >= 120 ? 0 : 255;
            const int gray = x < 40 ? 60 : 180;
            grayView.setPixel(x, y, qRgba(gray, gray, gray, alpha));
        }
    }
    QVERIFY(grayView.save(Path("gray-alpha.png")));
    QList<std::pair<QString, QByteArray>> written{{"old-jpeg.tif", oldJpeg},
                                                  {"gray-alpha.tif", GrayAlphaTiff(grayView, 1)}};
    // Each TIFF orientation, on the imaging library's way and on libtiff's.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        written.append({QStringLiteral("orientation-%1.tif").arg(orientation), RgbTiff(opaque, orientation)});
        written.append(
            {QStringLiteral("gray-alpha-%1.tif").arg(orientation), GrayAlphaTiff(grayView, orientation)});
    }
    for (const auto& [name, bytes] : written) {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // CMYK TIFFs, shown as libtiff's own RGBA reading shows them: plain, with an opacity
    // sample (which that reading leaves out, so its colours take the source's opacity),
    // and with a CMYK colour profile, shown as little CMS's own TIFF tool takes it to sRGB.
    QVERIFY(Make("convert", {"opaque.png", "-colorspace", "CMYK", "cmyk.tif"}));
    QVERIFY(Make("tiff2rgba", {"cmyk.tif", "cmyk-rgba.tif"}));
    QVERIFY(Make("convert", {"cmyk-rgba.tif", "cmyk-view.png"}));
    QVERIFY(Make("convert", {"clear.png", "-colorspace", "CMYK", "-compress", "LZW", "cmyk-clear.tif"}));
    QVERIFY(Make("tiff2rgba", {"cmyk-clear.tif", "cmyk-clear-rgba.tif"}));
    QVERIFY(Make("convert", {"cmyk-clear-rgba.tif", "-alpha", "off", "clear.png", "-compose", "CopyOpacity",
                             "-composite", "cmyk-clear-view.png"}));
    {
        QFile srgb(Path("srgb.icc"));
        QVERIFY(srgb.open(QIODevice::WriteOnly));
        srgb.write(QColorSpace(QColorSpace::SRgb).iccProfile());
    }
    QVERIFY(Make("convert", {"opaque.png", "-profile", "srgb.icc", "-profile",
                             "/usr/share/color/icc/ghostscript/ps_cmyk.icc", "cmyk-profile.tif"}));
    QVERIFY(Make("tificc", {"cmyk-profile.tif", "cmyk-profile-srgb.tif"}));
    QVERIFY(Make("convert", {"cmyk-profile-srgb.tif", "cmyk-profile-view.png"}));
    // CMYK JPEGs as Adobe's programs write them (inks inverted, as the Adobe marker says),
    // coded as CMYK and as YCCK, one without the marker (which libjpeg reads alike), each
    // shown as libjpeg's own djpeg takes it to RGB (each colour its ink's complement times
    // black's); and one with a CMYK profile, shown as little CMS's own JPEG tool takes it
    // to sRGB through that profile.
    QFile cmykProfile("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
    QVERIFY(cmykProfile.open(QIODevice::ReadOnly));
    for (const auto& [name, coding, profile] :
         {std::tuple{"cmyk", CmykJpegCoding::Cmyk, QByteArray()},
          std::tuple{"ycck", CmykJpegCoding::Ycck, QByteArray()},
          std::tuple{"cmyk-unmarked", CmykJpegCoding::Unmarked, QByteArray()},
          std::tuple{"cmyk-profile", CmykJpegCoding::Cmyk, cmykProfile.readAll()}}) {
        const QByteArray bytes = CmykJpegOf(opaque, coding, profile);
        QVERIFY(!bytes.isEmpty());
        QFile file(Path(name + QStringLiteral(".jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    for (const char* name : {"cmyk", "ycck", "cmyk-unmarked"}) {
        QVERIFY(Make("djpeg", {"-pnm", "-outfile", QStringLiteral("%1-djpeg.ppm").arg(name),
                               QStringLiteral("%1.jpg").arg(name)}));
    }
    QVERIFY(Make("jpgicc", {"-q", "100", "cmyk-profile.jpg", "cmyk-profile-jpgicc.jpg"}));
    // An AVIF whose colours are Display P3's by its colour code points (primaries 12),
    // shown as a colour-managed viewer takes them to sRGB.
    QImage muted(160, 240, QImage::Format_RGB32);
    {
        QPainter painter(&muted);
        painter.fillRect(0, 0, 160, 120, QColor(170, 90, 80));
        painter.fillRect(0, 120, 160, 120, QColor(80, 150, 100));
    }
    QVERIFY(muted.save(Path("muted.png")));
    QVERIFY(Make("avifenc", {"--min", "0", "--max", "4", "--cicp", "12/13/6", "muted.png", "p3.avif"}));
    QVERIFY(Make("heif-convert", {"p3.avif", "p3-samples.png"}));
    QImage p3(Path("p3-samples.png"));
    p3.setColorSpace(QColorSpace(QColorSpace::Primaries::DciP3D65, QColorSpace::TransferFunction::SRgb));
    p3.convertToColorSpace(QColorSpace::SRgb);
    QVERIFY(p3.save(Path("p3-view.png")));
    // Lossless formats made from the pictures by the library: each page is its source.
    QVERIFY(Make("convert", {"clear.png", "-depth", "16", "PNG64:clear-16.png"}));
    QVERIFY(Make("convert", {"clear.png", "PNG8:clear-palette.png"}));
    QVERIFY(Make("convert", {"clear.png", "-colorspace", "Gray", "gray-clear.png"}));
    QVERIFY(Make("convert", {"clear.png", "clear.gif"}));
    QVERIFY(Make("convert", {"clear.gif", "clear-gif.png"}));
    QVERIFY(Make("convert",
                 {"opaque.png", "-colorspace", "Gray", "-threshold", "50%", "-type", "Bilevel", "mono.png"}));
    QVERIFY(Make("convert", {"mono.png", "-compress", "Group4", "fax.tif"}));
    QVERIFY(Make("convert", {"mono.png", "mono.pbm"}));
    QVERIFY(Make("convert", {"opaque.png", "opaque.bmp"}));
    QVERIFY(Make("convert", {"opaque.png", "opaque.pcx"}));
    QVERIFY(Make("convert", {"opaque.png", "opaque.ppm"}));
    QVERIFY(Make("convert", {"gray-clear.png", "-alpha", "off", "gray.pgm"}));
    QVERIFY(Make("convert", {"gray.pgm", "gray-pgm.png"}));
    QVERIFY(Make("convert", {"clear.png", "-compress", "LZW", "clear.tif"}));
    // A photo taken on its side: its EXIF orientation turns it upright.
    QVERIFY(Make("convert", {"opaque.png", "-rotate", "-90", "-quality", "95", "side.jpg"}));
    QVERIFY(Make("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", "side.jpg"}));
    // An animated WebP whose second frame stores only what changed.
    QImage changed = opaque;
    {
        QPainter painter(&changed);
        painter.fillRect(60, 60, 40, 40, Qt::black);
    }
    QVERIFY(changed.save(Path("changed.png")));
    QVERIFY(
        Make("convert", {"-delay", "20", "opaque.png", "changed.png", "-layers", "optimize", "anim.gif"}));
    QVERIFY(Make("gif2webp", {"anim.gif", "-o", "anim.webp"}));
    QVERIFY(Make("webpmux", {"-get", "frame", "2", "anim.webp", "-o", "anim-frame2.webp"}));
}

void EveryFormat::pagesShowWhatTheFormatsDecoderShows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("reference"); // as the format's decoder shows the page
    QTest::addColumn<int>("tolerance");

    QTest::newRow("a TGA stored from the bottom left") << "bottom-left.tga" << 0 << "opaque.png" << 2;
    QTest::newRow("a TGA stored from the top left") << "top-left.tga" << 0 << "opaque.png" << 2;
    QTest::newRow("a TGA stored from the bottom right") << "bottom-right.tga" << 0 << "opaque.png" << 2;
    QTest::newRow("a TGA stored from the top right") << "top-right.tga" << 0 << "opaque.png" << 2;
    QTest::newRow("a 16-bit PNG with transparency") << "clear-16.png" << 0 << "clear.png" << 2;
    QTest::newRow("a palette PNG with transparency") << "clear-palette.png" << 0 << "clear-palette.png" << 2;
    QTest::newRow("a gray PNG with transparency") << "gray-clear.png" << 0 << "gray-clear.png" << 2;
    QTest::newRow("a GIF with a transparent colour") << "clear.gif" << 0 << "clear-gif.png" << 2;
    QTest::newRow("a fax TIFF (Group 4)") << "fax.tif" << 0 << "mono.png" << 2;
    QTest::newRow("a TIFF with transparency") << "clear.tif" << 0 << "clear.png" << 2;
    QTest::newRow("a BMP") << "opaque.bmp" << 0 << "opaque.png" << 2;
    QTest::newRow("a PCX") << "opaque.pcx" << 0 << "opaque.png" << 2;
    QTest::newRow("a PPM") << "opaque.ppm" << 0 << "opaque.png" << 2;
    QTest::newRow("a PGM") << "gray.pgm" << 0 << "gray-pgm.png" << 2;
    QTest::newRow("a PBM") << "mono.pbm" << 0 << "mono.png" << 2;
    QTest::newRow("a JPEG turned by its EXIF orientation") << "side.jpg" << 0 << "opaque.png" << 8;
    QTest::newRow("an old-style JPEG TIFF") << "old-jpeg.tif" << 0 << "opaque.jpg" << 4;
    QTest::newRow("a gray TIFF with associated opacity") << "gray-alpha.tif" << 0 << "gray-alpha.png" << 2;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("a TIFF of orientation %d", orientation)
            << QStringLiteral("orientation-%1.tif").arg(orientation) << 0 << "opaque.png" << 2;
        QTest::addRow("a gray TIFF with opacity of orientation %d", orientation)
            << QStringLiteral("gray-alpha-%1.tif").arg(orientation) << 0 << "gray-alpha.png" << 2;
    }
    QTest::newRow("a CMYK TIFF") << "cmyk.tif" << 0 << "cmyk-view.png" << 2;
    QTest::newRow("a CMYK TIFF with an opacity sample")
        << "cmyk-clear.tif" << 0 << "cmyk-clear-view.png" << 2;
    QTest::newRow("a CMYK TIFF with a colour profile")
        << "cmyk-profile.tif" << 0 << "cmyk-profile-view.png" << 3;
    QTest::newRow("a CMYK JPEG") << "cmyk.jpg" << 0 << "cmyk-djpeg.ppm" << 3;
    // Its chroma halved, as the page codes it again.
    QTest::newRow("a YCCK JPEG") << "ycck.jpg" << 0 << "ycck-djpeg.ppm" << 8;
    QTest::newRow("a CMYK JPEG without its Adobe marker")
        << "cmyk-unmarked.jpg" << 0 << "cmyk-unmarked-djpeg.ppm" << 3;
    QTest::newRow("a CMYK JPEG with a colour profile")
        << "cmyk-profile.jpg" << 0 << "cmyk-profile-jpgicc.jpg" << 3;
    QTest::newRow("a HEIC with a transparent part") << "clear.heic" << 0 << "clear-heic.png" << 12;
    QTest::newRow("an AVIF with a transparent part") << "clear.avif" << 0 << "clear-avif.png" << 12;
    QTest::newRow("an AVIF cropped, turned and mirrored") << "turned-8.avif" << 0 << "turned-avif.png" << 12;
    QTest::newRow("a 10-bit AVIF cropped and turned") << "turned-10.avif" << 0 << "turned-10-avif.png" << 12;
    QTest::newRow("a 10-bit AVIF cropped, turned and mirrored")
        << "turned-mirrored-10.avif" << 0 << "turned-avif.png" << 12;
    QTest::newRow("a 12-bit AVIF turned and mirrored the other way")
        << "mirrored-12.avif" << 0 << "mirrored-avif.png" << 12;
    QTest::newRow("an AVIF with a transparent part, mirrored")
        << "clear-mirrored-8.avif" << 0 << "clear-mirrored.png" << 12;
    QTest::newRow("an AVIF with a transparent part, turned")
        << "clear-turned-8.avif" << 0 << "clear-turned.png" << 12;
    QTest::newRow("a 10-bit AVIF with a transparent part, turned and mirrored")
        << "clear-turned-mirrored-10.avif" << 0 << "clear-turned-mirrored.png" << 12;
    QTest::newRow("an AVIF with a transparent part, cropped")
        << "clear-cropped-8.avif" << 0 << "clear-cropped.png" << 12;
    QTest::newRow("a 10-bit AVIF with a transparent part, cropped, turned and mirrored")
        << "clear-cropped-turned-mirrored-10.avif" << 0 << "clear-cropped-turned-mirrored.png" << 12;
    QTest::newRow("a 12-bit AVIF with a transparent part, mirrored")
        << "clear-mirrored-12.avif" << 0 << "clear-mirrored.png" << 12;
    QTest::newRow("an AVIF of Display P3 colour code points") << "p3.avif" << 0 << "p3-view.png" << 6;
    QTest::newRow("a HEIF of two pictures, the first") << "two.heic" << 0 << "two-heic-1.png" << 12;
    QTest::newRow("a HEIF of two pictures, the second") << "two.heic" << 1 << "two-heic-2.png" << 12;
    QTest::newRow("a lossless WebP with transparency")
        << "clear-lossless.webp" << 0 << "clear-lossless-webp.png" << 2;
    QTest::newRow("a lossy WebP with transparency") << "clear-lossy.webp" << 0 << "clear-lossy-webp.png" << 8;
    QTest::newRow("an animated WebP, its second frame") << "anim.webp" << 1 << "changed.png" << 2;
}

void EveryFormat::pagesShowWhatTheFormatsDecoderShows()
{
    QFETCH(QString, file);
    QFETCH(int, page);
    QFETCH(QString, reference);
    QFETCH(int, tolerance);
    const QString pdf = Path(file + ".pdf");
    QFile::remove(pdf);
    QProcess folivane;
    folivane.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", pdf, Path(file)});
    QVERIFY(folivane.waitForFinished(60000));
    QCOMPARE(folivane.readAllStandardError(), QByteArray());
    QCOMPARE(folivane.exitCode(), 0);
    const QImage expected = OnWhite(QImage(Path(reference)));
    QVERIFY(!expected.isNull());
    const QStringList readers{"poppler", "mupdf", "ghostscript"};
    const QList<QImage> views = ReadersViews(pdf, page, expected.width());
    for (qsizetype i = 0; i < views.size(); ++i) {
        const QImage view = views[i].convertToFormat(QImage::Format_RGB32);
        QVERIFY2(view.size() == expected.size(), qPrintable(readers[i]));
        QVERIFY2(DifferenceOfMostPixels(view, expected) <= tolerance,
                 qPrintable(readers[i] + ": " + QString::number(DifferenceOfMostPixels(view, expected))));
    }
}

// A file's tile shows its first picture (a HEIF's primary one) as its page does, and
// the tile of each later picture, once split, that picture.
void EveryFormat::tilesShowWhatTheFormatsDecoderShows()
{
    QFETCH(QString, file);
    QFETCH(int, page);
    QFETCH(QString, reference);
    QFETCH(int, tolerance);
    // A file's later pictures are tiles of their own once the file is split.
    const QByteArray path = QFile::encodeName(Path(file));
    const DecodedThumbnail thumbnail = page > 0 ? DecodeThumbnail(ThumbnailSource(path, page), nullptr, 1.0)
                                                : DecodeThumbnail(path);
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    const QImage expected = OnWhite(QImage(Path(reference)))
                                .scaled(thumbnail.pixels.size(), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    const QImage tile = thumbnail.pixels.convertToFormat(QImage::Format_RGB32);
    // Scaled down by other filters, the edges differ a little more.
    QVERIFY2(DifferenceOfMostPixels(tile, expected) <= tolerance + 16,
             qPrintable(QString::number(DifferenceOfMostPixels(tile, expected))));
}

void EveryFormat::lossySourcesStaySmallAndLosslessOnesExact_data()
{
    // The file, the program and its arguments that make it from a photo-like picture, its
    // decoder's view, and how much the page may differ from that view.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<QStringList>("decode");
    QTest::addColumn<int>("tolerance");
    // As a JPEG's sampling factors of luma name its chroma ("2x2": halved both ways);
    // empty where the page is not a JPEG.
    QTest::addColumn<QString>("chroma");
    QTest::newRow("a HEIC photo") << "photo.heic"
                                  << QStringList{"heif-enc", "-q", "80", "-o", "photo.heic", "photo.png"}
                                  << QStringList{"heif-convert", "photo.heic", "photo-heic.png"} << 8
                                  << "2x2";
    QTest::newRow("a HEIC photo of full chroma")
        << "full.heic"
        << QStringList{"heif-enc", "-q", "80", "-p", "chroma=444", "-o", "full.heic", "photo.png"}
        << QStringList{"heif-convert", "full.heic", "full-heic.png"} << 8 << "1x1";
    QTest::newRow("a HEIC photo of chroma halved across")
        << "across.heic"
        << QStringList{"heif-enc", "-q", "80", "-p", "chroma=422", "-o", "across.heic", "photo.png"}
        << QStringList{"heif-convert", "across.heic", "across-heic.png"} << 8 << "2x1";
    // At a quality a photo is kept at: libavif's own keeps this smooth picture in a few
    // bytes that no JPEG comes near.
    QTest::newRow("an AVIF photo") << "photo.avif"
                                   << QStringList{"avifenc", "--min", "16",        "--max",     "16",
                                                  "-y",      "420",   "photo.png", "photo.avif"}
                                   << QStringList{"avifdec", "photo.avif", "photo-avif.png"} << 8 << "2x2";
    QTest::newRow("an AVIF photo of full chroma")
        << "full.avif"
        << QStringList{"avifenc", "--min", "16", "--max", "16", "-y", "444", "photo.png", "full.avif"}
        << QStringList{"avifdec", "full.avif", "full-avif.png"} << 8 << "1x1";
    QTest::newRow("a lossy WebP photo")
        << "photo.webp" << QStringList{"cwebp", "-q", "80", "photo.png", "-o", "photo.webp"}
        << QStringList{"dwebp", "photo.webp", "-o", "photo-webp.png"} << 8 << "2x2";
    QTest::newRow("a lossless WebP") << "exact.webp"
                                     << QStringList{"cwebp", "-lossless", "photo.png", "-o", "exact.webp"}
                                     << QStringList{"dwebp", "exact.webp", "-o", "exact-webp.png"} << 0 << "";
}

void EveryFormat::lossySourcesStaySmallAndLosslessOnesExact()
{
    QFETCH(QString, file);
    QFETCH(QStringList, make);
    QFETCH(QStringList, decode);
    QFETCH(int, tolerance);
    QFETCH(QString, chroma);
    if (!QFile::exists(Path("photo.png")))
        QVERIFY(Make("convert", {"-size", "800x600", "-seed", "7", "plasma:", "-blur", "0x1", "photo.png"}));
    QVERIFY(Make(make.takeFirst(), make));
    QVERIFY(Make(decode.takeFirst(), decode));
    const QString pdf = Path(file + ".pdf");
    QProcess folivane;
    folivane.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", pdf, Path(file)});
    QVERIFY(folivane.waitForFinished(60000));
    QCOMPARE(folivane.exitCode(), 0);
    const qint64 fileSize = QFileInfo(Path(file)).size();
    const qint64 pdfSize = QFileInfo(pdf).size();
    if (tolerance > 0) {
        // Coded again as JPEG, the page stays near its file's size.
        QVERIFY2(pdfSize <= fileSize * 4,
                 qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(pdfSize).arg(fileSize)));
    }
    // The picture the page stores, as poppler's pdfimages takes it out.
    QVERIFY(Make("pdfimages", {"-all", pdf, Path(file + "-coded")}));
    const QString coded = Path(file + (chroma.isEmpty() ? "-coded-000.png" : "-coded-000.jpg"));
    QVERIFY2(QFile::exists(coded), qPrintable(coded));
    if (!chroma.isEmpty())
        QCOMPARE(LumaSampling(coded), chroma);
    QVERIFY(Make("pdfimages", {"-png", pdf, Path(file + "-stored")}));
    const QImage stored = QImage(Path(file + "-stored-000.png")).convertToFormat(QImage::Format_RGB32);
    const QImage expected = OnWhite(QImage(Path(decode.last())));
    QCOMPARE(stored.size(), expected.size());
    QVERIFY2(DifferenceOfMostPixels(stored, expected) <= tolerance,
             qPrintable(QString::number(DifferenceOfMostPixels(stored, expected))));
}

void EveryFormat::damagedFilesAreToldInPlainWords_data()
{
    // The file, what is done to a good picture of its kind to make it (`cut`: its first
    // bytes; `coded`: its last quarter cut; `crc`: its header's check sum broken;
    // `signature`: its first byte changed; `empty`: nothing left), and what the user is
    // told ("%1": its path).
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("told");
    const QString damaged = QStringLiteral("\"%1\" is damaged and cannot be read.");
    QTest::newRow("a PNG cut short") << "cut.png"
                                     << "cut" << 600 << damaged;
    QTest::newRow("a PNG whose header's check sum is wrong") << "crc.png"
                                                             << "crc" << 0 << damaged;
    QTest::newRow("a PNG of a changed signature")
        << "signature.png"
        << "signature" << 0 << "\"%1\" is not a picture in the PNG format.";
    QTest::newRow("an empty PNG") << "empty.png"
                                  << "empty" << 0 << "\"%1\" is empty: there is no picture in it.";
    QTest::newRow("a GIF cut short") << "cut.gif"
                                     << "cut" << 300 << damaged;
    QTest::newRow("a TIFF cut short") << "cut.tif"
                                      << "cut" << 2000 << damaged;
    QTest::newRow("a BMP cut short") << "cut.bmp"
                                     << "cut" << 2000 << damaged;
    QTest::newRow("a HEIC cut short") << "cut.heic"
                                      << "cut" << 400 << damaged;
    // Its boxes whole, its coded picture cut: told once libheif decodes it.
    QTest::newRow("a HEIC whose coded picture is cut short") << "cut-coded.heic"
                                                             << "coded" << 0 << damaged;
    QTest::newRow("a WebP cut short") << "cut.webp"
                                      << "cut" << 2000 << damaged;
    // Told by its header's size before a sample is made: no picture data follows it.
    QTest::newRow("a WebP claiming the largest picture it can")
        << "claim.webp"
        << "claim" << 0
        << "The picture \"%1\" is 16384 x 16384 pixels, larger than the imaging library is allowed to "
           "decode.";
    QTest::newRow("an AVIF of a changed signature")
        << "signature.avif"
        << "signature" << 0 << "\"%1\" is not a picture in the AVIF format.";
}

void EveryFormat::damagedFilesAreToldInPlainWords()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(int, kept);
    QFETCH(QString, told);
    const QString suffix = QFileInfo(file).suffix();
    const QString good = Path("good." + suffix);
    if (!QFile::exists(good)) {
        if (suffix == "heic")
            QVERIFY(Make("heif-enc", {"-q", "90", "-o", good, "opaque.png"}));
        else if (suffix == "avif")
            QVERIFY(Make("avifenc", {"opaque.png", good}));
        else
            QVERIFY(Make("convert", {"opaque.png", "+noise", "Random", good}));
    }
    QFile source(good);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    if (damage == "cut")
        bytes.truncate(kept);
    else if (damage == "coded")
        bytes.truncate(bytes.size() * 3 / 4);
    else if (damage == "crc")
        bytes[29] = char(bytes[29] ^ 0xFF); // the IHDR chunk's CRC
    else if (damage == "claim")
        bytes = QByteArray("RIFF\x1a\0\0\0WEBPVP8L\x0e\0\0\0\x2f\xff\xff\xff\x0f", 25)
                + QByteArray(9, '\0'); // each side 16384 less one in 14 bits, then nothing
    else if (damage == "signature")
        bytes[suffix == "avif" ? 4 : 1] = 'X';
    else
        bytes.clear();
    const QString path = Path(file);
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(damaged.write(bytes), bytes.size());
    damaged.close();

    QProcess folivane;
    // Beside it, a file of two pictures: the summary counts pages, not files.
    folivane.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", Path("told.pdf"), path, Path("two.heic")});
    QVERIFY(folivane.waitForFinished(60000));
    // One line for the file, in the program's words, and the summary; nothing of a codec's.
    const QStringList lines =
        QString::fromLocal8Bit(folivane.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], "folivane: " + told.arg(path));
    QCOMPARE(lines[1], "folivane: Pages saved to told.pdf: 2. Left out: " + file);
    QCOMPARE(PdfPageCount(Path("told.pdf")), 2);
    QCOMPARE(folivane.exitCode(), 1);
}

FOLIVANE_IMAGING_TEST_MAIN_IN(EveryFormat, QGuiApplication)
#include "tst_everyformat.moc"
