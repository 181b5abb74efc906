// Pages of pictures the imaging library must decode: each shows what the library
// decodes from the file (checked with poppler against the library's own view of it),
// and is no larger than lossless compression needs.
#include "Colours.h"
#include "ExportReports.h"
#include "ImagingTestMain.h"
#include "LibraryPdfPages.h"
#include "MagickHandles.h"
#include "PdfPages.h"
#include "PdfSlotPages.h"
#include "Pictures.h"
#include "PixelBudget.h"
#include "TiffPictures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace {

const char kSrgbProfile[] = "/usr/share/color/icc/sRGB.icc"; // Debian's icc-profiles-free

qint64 SizeOf(const QByteArray& path)
{
    return QFileInfo(QFile::decodeName(path)).size();
}

bool Run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// A picture as the library shows it, drawn on white: every picture of the file, the
// frames of an animation composed as a viewer composes them.
// What a document's information and XMP metadata take, whatever its pages.
constexpr qint64 kDocumentInformationBytes = 2500;

QList<QImage> LibraryView(const QByteArray& path, bool composed = false)
{
    WandPtr wand = NewWand();
    // With the reader the name names, the only one the program lets the library use.
    if (MagickReadImage(wand.get(), (ReaderNamedBy(path) + ':' + path).constData()) != MagickTrue)
        return {};
    if (composed)
        wand.reset(MagickCoalesceImages(wand.get()));
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue)
        MagickTransformImageColorspace(wand.get(), sRGBColorspace);
    QList<QImage> pictures;
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get()) == MagickTrue) {
        const int width = int(MagickGetImageWidth(wand.get()));
        const int height = int(MagickGetImageHeight(wand.get()));
        QImage picture(width, height, QImage::Format_RGBA8888);
        MagickExportImagePixels(wand.get(), 0, 0, size_t(width), size_t(height), "RGBA", CharPixel,
                                picture.bits());
        QImage onWhite(width, height, QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QColor c = picture.pixelColor(x, y);
                const double a = c.alphaF();
                onWhite.setPixelColor(x, y,
                                      QColor::fromRgbF(float(c.redF() * a + (1 - a)),
                                                       float(c.greenF() * a + (1 - a)),
                                                       float(c.blueF() * a + (1 - a))));
            }
        }
        pictures.append(onWhite);
    }
    return pictures;
}

// The page rendered at one pixel per picture pixel.
QImage RenderedLike(const QString& pdf, int page, const QImage& reference)
{
    const QSizeF points = PdfPageSize(pdf, page);
    return RenderPdfPage(pdf, page, 72.0 * reference.width() / points.width())
        .convertToFormat(QImage::Format_RGB32);
}

struct ImageSeen {
    QByteArray filter;
    QByteArray colourSpace; // the name, or the first element of the array
    int bitsPerComponent = 0;
    bool softMask = false;
};

QList<ImageSeen> ImagesOf(const QByteArray& path)
{
    QPDF document;
    document.processFile(path.constData());
    QList<ImageSeen> images;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        for (auto& [name, image] : page.getImages()) {
            QPDFObjectHandle dictionary = image.getDict();
            ImageSeen seen;
            QPDFObjectHandle filter = dictionary.getKey("/Filter");
            seen.filter = filter.isName() ? QByteArray::fromStdString(filter.getName()) : QByteArray("none");
            QPDFObjectHandle space = dictionary.getKey("/ColorSpace");
            seen.colourSpace = QByteArray::fromStdString(space.isArray() ? space.getArrayItem(0).getName()
                                                                         : space.getName());
            seen.bitsPerComponent = dictionary.getKey("/BitsPerComponent").getIntValueAsInt();
            seen.softMask = dictionary.hasKey("/SMask");
            images.append(seen);
        }
    }
    return images;
}

// How many colour profile streams the document holds.
int ProfileStreamsOf(const QByteArray& path)
{
    QPDF document;
    document.processFile(path.constData());
    std::set<QPDFObjGen> profiles;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        for (auto& [name, image] : page.getImages()) {
            QPDFObjectHandle space = image.getDict().getKey("/ColorSpace");
            if (space.isArray() && space.getArrayItem(0).getName() == "/ICCBased")
                profiles.insert(space.getArrayItem(1).getObjGen());
        }
    }
    return int(profiles.size());
}

// What a TIFF written for the test is made of.
struct TiffMade {
    int samples = 3; // 3 RGB, 1 gray
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    std::uint16_t compression = COMPRESSION_LZW;
    bool tiled = false;
    bool separate = false; // planes apart: the same pixels, left to the library
    int pages = 1;
    std::uint16_t unit = RESUNIT_INCH;
    bool grayPixels = false; // RGB samples of gray pixels alone
};

// The sample at (x, y) of a page: ramps, smooth enough for a reader's drawing, no two
// pages or channels alike.
unsigned char SampleAt(int x, int y, int channel, int page, bool grayPixels)
{
    if (grayPixels)
        channel = 0;
    return static_cast<unsigned char>(std::min(255, (x + y) / 4 + channel * 40 + page * 15));
}

// A TIFF of 300 x 250 (tiles of 16 cut at its edges, strips of 8 rows), written by
// libtiff: pages large enough to be decoded by libtiff in a file of several.
bool WriteTiff(const QByteArray& path, const TiffMade& made)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 250;
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return false;
    bool written = true;
    for (int page = 0; written && page < made.pages; ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(kWidth));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(kHeight));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::uint16_t(8));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(made.samples));
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, made.photometric);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, made.compression);
        if (made.compression == COMPRESSION_ADOBE_DEFLATE || made.compression == COMPRESSION_LZW)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, std::uint16_t(PREDICTOR_HORIZONTAL));
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                     std::uint16_t(made.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, made.unit == RESUNIT_CENTIMETER ? float(72 / 2.54) : 72.0f);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, made.unit == RESUNIT_CENTIMETER ? float(72 / 2.54) : 72.0f);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, made.unit);
        if (made.tiled) {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, std::uint32_t(16));
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, std::uint32_t(16));
        } else {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(8));
        }
        const int planes = made.separate ? made.samples : 1;
        const int together = made.separate ? 1 : made.samples;
        for (int plane = 0; written && plane < planes; ++plane) {
            if (made.tiled) {
                std::vector<unsigned char> tile(std::size_t(TIFFTileSize(tiff)));
                for (int y0 = 0; written && y0 < kHeight; y0 += 16) {
                    for (int x0 = 0; written && x0 < kWidth; x0 += 16) {
                        std::fill(tile.begin(), tile.end(), 0);
                        for (int y = y0; y < std::min(kHeight, y0 + 16); ++y)
                            for (int x = x0; x < std::min(kWidth, x0 + 16); ++x)
                                for (int c = 0; c < together; ++c)
                                    tile[std::size_t(((y - y0) * 16 + (x - x0)) * together + c)] = SampleAt(
                                        x, y, plane + c, page, made.grayPixels);
                        written = TIFFWriteTile(tiff, tile.data(), std::uint32_t(x0), std::uint32_t(y0), 0,
                                                std::uint16_t(plane))
                                  >= 0;
                    }
                }
            } else {
                std::vector<unsigned char> row(std::size_t(kWidth * together));
                for (int y = 0; written && y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x)
                        for (int c = 0; c < together; ++c)
                            row[std::size_t(x * together + c)] = SampleAt(x, y, plane + c, page,
                                                                          made.grayPixels);
                    written = TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), std::uint16_t(plane))
                              == 1;
                }
            }
        }
        written = written && TIFFWriteDirectory(tiff) == 1;
    }
    TIFFClose(tiff);
    return written;
}

// Each page of the TIFF as libtiff's own RGBA reading gives it.
QList<QImage> LibtiffView(const QByteArray& path)
{
    QList<QImage> pages;
    TIFF* tiff = TIFFOpen(path.constData(), "r");
    if (!tiff)
        return pages;
    do {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        std::vector<std::uint32_t> raster(std::size_t(width) * height);
        if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
            break;
        QImage page(int(width), int(height), QImage::Format_RGB32);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t p = raster[std::size_t(y) * width + x];
                page.setPixel(int(x), int(y), qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p))));
            }
        pages.append(page);
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return pages;
}

// The page drawn by `reader` at one pixel per picture pixel.
QImage DrawnLike(PdfReader reader, const QString& pdf, int page, const QImage& reference)
{
    const QSizeF points = PdfPageSize(pdf, page);
    return RenderPdfPageBy(reader, pdf, page, 72.0 * reference.width() / points.width())
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestDecodedPages : public QObject {
    Q_OBJECT
private slots:
    void framesWithAnOffsetShowAsAViewerComposesThem();
    void splitFramesAreTheFramesTheAnimationWasMadeOf_data();
    void splitFramesAreTheFramesTheAnimationWasMadeOf();
    void eachPageIsTheLibrarysDecodeCompressedWithoutLoss_data();
    void eachPageIsTheLibrarysDecodeCompressedWithoutLoss();
    void aColourProfileIsStoredOnceForTheDocument();
    void anArithmeticCodedJpegGoesInWithoutLoss();
    void thePagesOfAMultiPageFileKeepTheirOrderSizeAndTurn();
    void decodingMayUseTheMemoryTheLibraryKeepsOffDisk();
    void plainTiffPagesAreDecodedByLibtiff_data();
    void plainTiffPagesAreDecodedByLibtiff();
    void aDamagedStripCostsOnlyItsPage();
    void aPlainHeifIsDecodedStraightIntoItsSamples_data();
    void aPlainHeifIsDecodedStraightIntoItsSamples();

private:
    QTemporaryDir dir_;
    QByteArray PathOf(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }
};

void TestDecodedPages::framesWithAnOffsetShowAsAViewerComposesThem()
{
    // The second frame is only what changed: a small blue patch at +20+15, drawn over
    // the first, red, frame; a viewer shows red with the patch in place.
    const QByteArray gif = PathOf(QStringLiteral("offset.gif"));
    QVERIFY(Run(QStringLiteral("convert"),
                {QStringLiteral("-dispose"), QStringLiteral("none"), QStringLiteral("-size"),
                 QStringLiteral("40x30"), QStringLiteral("xc:red"), QStringLiteral("-size"),
                 QStringLiteral("10x8"), QStringLiteral("-page"), QStringLiteral("40x30+20+15"),
                 QStringLiteral("xc:blue"), QFile::decodeName(gif)}));
    const QList<QImage> composed = LibraryView(gif, true);
    QCOMPARE(composed.size(), 2);
    const QByteArray pdf = PathOf(QStringLiteral("offset.pdf"));
    QCOMPARE(SaveAsPdfReports({gif}, pdf), QStringList());
    QCOMPARE(PdfPageCount(QFile::decodeName(pdf)), 2);
    for (int page = 0; page < 2; ++page) {
        QCOMPARE(PdfPageSize(QFile::decodeName(pdf), page), QSizeF(40, 30));
        const QImage mine = RenderedLike(QFile::decodeName(pdf), page, composed[page]);
        QCOMPARE(mine.size(), composed[page].size());
        QVERIFY2(DifferenceOfMostPixels(mine, composed[page]) <= 2,
                 qPrintable(QStringLiteral("page %1").arg(page)));
    }
    // Where the patch lies, and red around it.
    const QImage second = RenderPdfPage(QFile::decodeName(pdf), 1);
    QVERIFY(SameColour(second.pixelColor(24, 18), Qt::blue));
    QVERIFY(SameColour(second.pixelColor(5, 5), Qt::red));
}

void TestDecodedPages::splitFramesAreTheFramesTheAnimationWasMadeOf_data()
{
    // Six whole frames of flat colours, a patch moving over a background that changes
    // on the fourth; stored as what changed (offsets, and disposal where the patch
    // leaves), by the library as a GIF and by libwebp's gif2webp as a WebP.
    for (int i = 0; i < 6; ++i) {
        QImage frame(120, 90, QImage::Format_RGB32);
        frame.fill(i < 3 ? QColor(Qt::yellow) : QColor(Qt::cyan));
        QPainter painter(&frame);
        painter.fillRect(10 + 15 * i, 10 + 8 * i, 30, 20, i % 2 == 0 ? Qt::red : Qt::blue);
        QVERIFY(frame.save(dir_.filePath(QStringLiteral("frame-%1.png").arg(i))));
    }
    if (!QFile::exists(dir_.filePath(QStringLiteral("split.gif")))) {
        QStringList arguments{QStringLiteral("-delay"), QStringLiteral("10")};
        for (int i = 0; i < 6; ++i)
            arguments << dir_.filePath(QStringLiteral("frame-%1.png").arg(i));
        arguments << QStringLiteral("-layers") << QStringLiteral("optimize")
                  << dir_.filePath(QStringLiteral("split.gif"));
        QVERIFY(Run(QStringLiteral("convert"), arguments));
        QVERIFY(Run(QStringLiteral("gif2webp"),
                    {QStringLiteral("-quiet"), dir_.filePath(QStringLiteral("split.gif")),
                     QStringLiteral("-o"), dir_.filePath(QStringLiteral("split.webp"))}));
    }
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("order"); // the frames, slot by slot
    QTest::addColumn<int>("quarterTurns");
    // The pixel bytes kept for slots to come; -1 for the default.
    QTest::addColumn<qint64>("framesKept");
    QTest::addColumn<int>("fewestPasses");
    QTest::addColumn<int>("mostPasses");
    const qint64 oneFrame = qint64(PixelBudget::PixelBytes(120, 90));
    QTest::newRow("a GIF in frame order")
        << "split.gif" << QList<int>{0, 1, 2, 3, 4, 5} << 0 << qint64(-1) << 1 << 1;
    QTest::newRow("a WebP in frame order")
        << "split.webp" << QList<int>{0, 1, 2, 3, 4, 5} << 0 << qint64(-1) << 1 << 1;
    QTest::newRow("a GIF backwards, turned")
        << "split.gif" << QList<int>{5, 4, 3, 2, 1, 0} << 1 << qint64(-1) << 1 << 1;
    QTest::newRow("a GIF's frames twice and left out")
        << "split.gif" << QList<int>{4, 1, 4, 0, 1} << 2 << qint64(-1) << 1 << 1;
    // Room for one frame: the file is composed again for the frames not kept.
    QTest::newRow("a GIF with room for one frame kept")
        << "split.gif" << QList<int>{0, 1, 2, 3, 4, 5} << 0 << oneFrame << 3 << 6;
    QTest::newRow("a WebP with no room kept")
        << "split.webp" << QList<int>{3, 2, 5} << 3 << qint64(0) << 3 << 3;
}

void TestDecodedPages::splitFramesAreTheFramesTheAnimationWasMadeOf()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, order);
    QFETCH(int, quarterTurns);
    QFETCH(qint64, framesKept);
    QFETCH(int, fewestPasses);
    QFETCH(int, mostPasses);
    const QByteArray path = PathOf(file);
    QList<PageSource> sources;
    for (const int frame : order)
        sources.append(PageSource(path, quarterTurns, frame));
    const QString pdf = dir_.filePath(file + QStringLiteral(".pdf"));
    int passes = 0;
    {
        PdfSlotPages pages(sources, QDir::tempPath(), std::nullopt,
                           framesKept < 0 ? std::nullopt : std::optional<std::uint64_t>(framesKept));
        for (int slot = 0; slot < pages.SlotCount(); ++slot) {
            const SlotOutcome& outcome = pages.WaitForSlot(slot);
            QCOMPARE(outcome.outcome, SlotOutcome::Outcome::Written);
            QCOMPARE(outcome.reports, QStringList());
            QCOMPARE(outcome.decoded.size(), 1);
        }
        std::FILE* out = std::fopen(QFile::encodeName(pdf).constData(), "wb");
        QVERIFY(out);
        QString failure;
        const bool joined = pages.JoinInto(out, failure);
        QCOMPARE(std::fclose(out), 0);
        QVERIFY2(joined, qPrintable(failure));
        passes = pages.FramePasses(path);
    }
    // Composed once for all its slots while there is room to keep their frames.
    QVERIFY2(passes >= fewestPasses && passes <= mostPasses, qPrintable(QString::number(passes)));
    QCOMPARE(PdfPageCount(pdf), order.size());
    for (int slot = 0; slot < order.size(); ++slot) {
        const QImage frame(dir_.filePath(QStringLiteral("frame-%1.png").arg(order[slot])));
        const QImage expected =
            frame.transformed(QTransform().rotate(90 * quarterTurns)).convertToFormat(QImage::Format_RGB32);
        const QImage page = RenderedLike(pdf, slot, expected);
        QCOMPARE(page.size(), expected.size());
        QVERIFY2(DifferenceOfMostPixels(page, expected) <= 2,
                 qPrintable(QStringLiteral("slot %1, frame %2: %3")
                                .arg(slot)
                                .arg(order[slot])
                                .arg(DifferenceOfMostPixels(page, expected))));
    }
}

void TestDecodedPages::eachPageIsTheLibrarysDecodeCompressedWithoutLoss_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("colourSpace");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("softMask");
    // No larger than the file itself, give or take the document's own few hundred bytes.
    QTest::addColumn<double>("sizeOfFile");

    const QString quarters = dir_.filePath(QStringLiteral("quarters.ppm"));
    QVERIFY(WriteQuarters(QFile::encodeName(quarters), {96, 64}));
    const auto convert = [&](const QString& name, const QStringList& options) {
        const QByteArray path = PathOf(name);
        QStringList arguments = {quarters};
        arguments << options << QFile::decodeName(path);
        return Run(QStringLiteral("convert"), arguments) ? path : QByteArray();
    };
    // Colour samples of gray pixels alone, with opacity: the library keeps them colour
    // samples, and so does libpng's way.
    QByteArray grayRows;
    for (int y = 0; y < 48; ++y) {
        grayRows += '\0';
        for (int x = 0; x < 64; ++x)
            grayRows += QByteArray(3, char(4 * x)) + char(x < 32 ? 255 : 5 * y);
    }
    const QByteArray grayPixels = PathOf(QStringLiteral("gray-pixels.png"));
    QVERIFY(WriteHandMadePng(QFile::decodeName(grayPixels), {64, 48}, 8, 6, {}, grayRows));
    QTest::newRow("an RGBA PNG of gray pixels") << grayPixels << QByteArray("/DeviceRGB") << 8 << true << 3.0;
    // Pixels that let a transparent hole through, kept as a palette with tRNS.
    QTest::newRow("a palette PNG with a transparent colour")
        << convert(QStringLiteral("trns.png"), {QStringLiteral("-transparent"), QStringLiteral("blue"),
                                                QStringLiteral("-define"), QStringLiteral("png:format=png8")})
        << QByteArray("/DeviceRGB") << 8 << true << 3.0;
    QTest::newRow("a GIF keeps its palette")
        << convert(QStringLiteral("palette.gif"), {}) << QByteArray("/Indexed") << 8 << false << 1.5;
    QTest::newRow("a BMP, stored uncompressed")
        << convert(QStringLiteral("plain.bmp"), {}) << QByteArray("/DeviceRGB") << 8 << false << 0.5;
    QTest::newRow("a PPM") << convert(QStringLiteral("plain.ppm"), {}) << QByteArray("/DeviceRGB") << 8
                           << false << 0.5;
    QTest::newRow("a gray TIFF is gray on its page")
        << convert(QStringLiteral("gray.tif"), {QStringLiteral("-colorspace"), QStringLiteral("gray"),
                                                QStringLiteral("-compress"), QStringLiteral("zip")})
        << QByteArray("/DeviceGray") << 8 << false << 1.5;
    QTest::newRow("a black and white TIFF keeps one bit a pixel")
        << convert(QStringLiteral("bilevel.tif"),
                   {QStringLiteral("-threshold"), QStringLiteral("50%"), QStringLiteral("-monochrome"),
                    QStringLiteral("-compress"), QStringLiteral("zip")})
        << QByteArray("/DeviceGray") << 1 << false << 3.0;
    QTest::newRow("a 16-bit interlaced PNG of four 8-bit colours takes an 8-bit palette")
        << convert(QStringLiteral("wide.png"), {QStringLiteral("-depth"), QStringLiteral("16"),
                                                QStringLiteral("-interlace"), QStringLiteral("PNG")})
        << QByteArray("/Indexed") << 8 << false << 1.5;
    QTest::newRow("a 16-bit PNG that needs its 16 bits, with an alpha channel")
        << convert(QStringLiteral("deep.png"),
                   {QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-blur"),
                    QStringLiteral("0x3"), QStringLiteral("-alpha"), QStringLiteral("set"),
                    QStringLiteral("-channel"), QStringLiteral("A"), QStringLiteral("-evaluate"),
                    QStringLiteral("set"), QStringLiteral("60%"), QStringLiteral("+channel")})
        << QByteArray("/DeviceRGB") << 16 << true << 1.5;
    // Printing colours would reach the screen through each reader's own conversion, each
    // a different one: they come in as the screen shows them.
    QTest::newRow("a CMYK TIFF comes in the colours the library shows")
        << convert(QStringLiteral("cmyk.tif"), {QStringLiteral("-colorspace"), QStringLiteral("cmyk"),
                                                QStringLiteral("-compress"), QStringLiteral("lzw")})
        << QByteArray("/DeviceRGB") << 8 << false << 1.5;
}

void TestDecodedPages::eachPageIsTheLibrarysDecodeCompressedWithoutLoss()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, colourSpace);
    QFETCH(int, bits);
    QFETCH(bool, softMask);
    QFETCH(double, sizeOfFile);
    QVERIFY(!source.isEmpty());
    const QByteArray pdf = source + ".pdf";
    QCOMPARE(SaveAsPdfReports({source}, pdf), QStringList());
    QList<QImage> library = LibraryView(source);
    QCOMPARE(library.size(), 1);
    const QImage mine = RenderedLike(QFile::decodeName(pdf), 0, library[0]);
    QCOMPARE(mine.size(), library[0].size());
    if (softMask) {
        // Translucent pixels reach the screen through the reader's own blending: the
        // reference is then the library's own page of the file, as poppler shows it.
        const QByteArray reference = source + ".library.pdf";
        QCOMPARE(OneWandReports({source}, reference), QStringList());
        library[0] = RenderedLike(QFile::decodeName(reference), 0, library[0]);
    }
    const int tolerance = 2;
    const int difference = DifferenceOfMostPixels(mine, library[0]);
    QVERIFY2(difference <= tolerance, qPrintable(QStringLiteral("colours differ by %1").arg(difference)));

    const QList<ImageSeen> images = ImagesOf(pdf);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].filter, QByteArray("/FlateDecode"));
    QCOMPARE(images[0].colourSpace, colourSpace);
    QCOMPARE(images[0].bitsPerComponent, bits);
    QCOMPARE(images[0].softMask, softMask);
    // Beyond the page, the document carries its information and its XMP metadata.
    const qint64 allowed = qint64(sizeOfFile * double(SizeOf(source))) + 1500 + kDocumentInformationBytes;
    QVERIFY2(SizeOf(pdf) <= allowed,
             qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(SizeOf(pdf)).arg(SizeOf(source))));
}

void TestDecodedPages::aColourProfileIsStoredOnceForTheDocument()
{
    // Photos of one camera carry one profile; so may a scan beside them.
    QList<QByteArray> sources;
    for (int i = 0; i < 3; ++i) {
        const QByteArray photo = PathOf(QStringLiteral("profiled%1.jpg").arg(i));
        QVERIFY(
            Run(QStringLiteral("convert"),
                {QStringLiteral("-size"), QStringLiteral("32x24"), QStringLiteral("gradient:red-blue"),
                 QStringLiteral("-profile"), QString::fromLatin1(kSrgbProfile), QFile::decodeName(photo)}));
        sources << photo;
    }
    const QByteArray scan = PathOf(QStringLiteral("profiled.tif"));
    QVERIFY(Run(QStringLiteral("convert"),
                {QStringLiteral("-size"), QStringLiteral("32x24"), QStringLiteral("gradient:green-white"),
                 QStringLiteral("-profile"), QString::fromLatin1(kSrgbProfile), QFile::decodeName(scan)}));
    sources << scan << scan;
    const QByteArray pdf = PathOf(QStringLiteral("profiled.pdf"));
    QCOMPARE(SaveAsPdfReports(sources, pdf), QStringList());
    QCOMPARE(PdfPageCount(QFile::decodeName(pdf)), 5);
    QCOMPARE(ProfileStreamsOf(pdf), 1);
    // The photos' files carry it too, as they go in; the scan's pages only by reference.
    qint64 photos = 0;
    for (int i = 0; i < 3; ++i)
        photos += SizeOf(sources[i]);
    QVERIFY2(SizeOf(pdf) < photos + SizeOf(kSrgbProfile) + 5 * 1000,
             qPrintable(QString::number(SizeOf(pdf))));
}

void TestDecodedPages::anArithmeticCodedJpegGoesInWithoutLoss()
{
    const QByteArray ppm = PathOf(QStringLiteral("photo.ppm"));
    QVERIFY(WritePhotoLike(ppm, {160, 120}, 4));
    const QByteArray jpeg = PathOf(QStringLiteral("arithmetic.jpg"));
    QVERIFY(Run(QStringLiteral("cjpeg"),
                {QStringLiteral("-arithmetic"), QStringLiteral("-quality"), QStringLiteral("60"),
                 QStringLiteral("-outfile"), QFile::decodeName(jpeg), QFile::decodeName(ppm)}));
    const QByteArray pdf = PathOf(QStringLiteral("arithmetic.pdf"));
    QCOMPARE(SaveAsPdfReports({jpeg}, pdf), QStringList());
    const QList<ImageSeen> images = ImagesOf(pdf);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].filter, QByteArray("/DCTDecode"));
    // The same coefficients, so the same pixels as libjpeg's own lossless transcoding
    // (jpegtran) gives, shown by the reader; coding the decoded picture again would
    // lose a little more.
    const QByteArray huffman = PathOf(QStringLiteral("jpegtran.jpg"));
    QVERIFY(Run(QStringLiteral("jpegtran"), {QStringLiteral("-optimize"), QStringLiteral("-outfile"),
                                             QFile::decodeName(huffman), QFile::decodeName(jpeg)}));
    const QByteArray reference = PathOf(QStringLiteral("jpegtran.pdf"));
    QCOMPARE(SaveAsPdfReports({huffman}, reference), QStringList());
    const QImage theirs = RenderPdfPage(QFile::decodeName(reference), 0);
    const QImage mine = RenderPdfPage(QFile::decodeName(pdf), 0);
    QCOMPARE(mine.size(), theirs.size());
    QCOMPARE(mine, theirs);
    // And what the library decodes from the file, as closely as any JPEG decoders agree.
    const QImage library = LibraryView(jpeg)[0];
    QVERIFY(DifferenceOfMostPixels(RenderedLike(QFile::decodeName(pdf), 0, library), library) <= 8);
    // Huffman codes take a little more room than arithmetic ones, no more.
    QVERIFY2(SizeOf(pdf) < SizeOf(jpeg) * 13 / 10 + 1000 + kDocumentInformationBytes,
             qPrintable(QString::number(SizeOf(pdf))));
}

void TestDecodedPages::thePagesOfAMultiPageFileKeepTheirOrderSizeAndTurn()
{
    // Pages of many sizes and resolutions, each decoded by itself: they must come out
    // in their order, each as large as the library's writer makes it, turned as asked.
    const QByteArray tiff = PathOf(QStringLiteral("pages.tif"));
    QStringList arguments;
    const QStringList colours = {"red", "green", "blue", "yellow", "magenta", "cyan", "black"};
    for (int page = 0; page < colours.size(); ++page) {
        arguments << QStringLiteral("-units") << QStringLiteral("PixelsPerInch") << QStringLiteral("-density")
                  << QString::number(72 + 24 * page) << QStringLiteral("-size")
                  << QStringLiteral("%1x%2").arg(30 + 10 * page).arg(60 - 5 * page)
                  << QStringLiteral("xc:") + colours[page];
    }
    arguments << QFile::decodeName(tiff);
    QVERIFY(Run(QStringLiteral("convert"), arguments));
    const QByteArray pdf = PathOf(QStringLiteral("pages.pdf"));
    const QByteArray reference = PathOf(QStringLiteral("pages-library.pdf"));
    const QByteArray red = PathOf(QStringLiteral("after.png"));
    QVERIFY(Run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("20x10"),
                                            QStringLiteral("xc:white"), QFile::decodeName(red)}));
    QCOMPARE(SaveAsPdfReports({tiff, red}, pdf), QStringList());
    QCOMPARE(OneWandReports({tiff, red}, reference), QStringList());
    const QString ours = QFile::decodeName(pdf);
    QCOMPARE(PdfPageCount(ours), int(colours.size()) + 1);
    const QList<QImage> library = LibraryView(tiff);
    for (int page = 0; page < colours.size(); ++page) {
        const QSizeF size = PdfPageSize(ours, page);
        const QSizeF theirs = PdfPageSize(QFile::decodeName(reference), page);
        QVERIFY2(qAbs(size.width() - theirs.width()) < 0.01 && qAbs(size.height() - theirs.height()) < 0.01,
                 qPrintable(QStringLiteral("page %1").arg(page)));
        const QImage mine = RenderedLike(ours, page, library[page]);
        QVERIFY(DifferenceOfMostPixels(mine, library[page]) <= 2);
    }
    QCOMPARE(PdfPageSize(ours, int(colours.size())), QSizeF(20, 10));

    // Turned a quarter by the user: every page of the file turns.
    const QByteArray turned = PathOf(QStringLiteral("turned.pdf"));
    {
        PdfSlotPages run({{tiff, 1}});
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(turned.constData(), "wb"),
                                                            &std::fclose);
        QString failure;
        QVERIFY2(run.JoinInto(out.get(), failure), qPrintable(failure));
    }
    for (int page = 0; page < colours.size(); ++page) {
        const QSizeF upright = PdfPageSize(ours, page);
        QCOMPARE(PdfPageSize(QFile::decodeName(turned), page), upright.transposed());
    }
}

void TestDecodedPages::decodingMayUseTheMemoryTheLibraryKeepsOffDisk()
{
    // The library holds pixels in memory up to its memory limit and, as fast, in
    // mappings up to its map limit; pictures are decoded side by side within both.
    const std::uint64_t heap = MagickGetResourceLimit(MemoryResource);
    const std::uint64_t map = MagickGetResourceLimit(MapResource);
    const std::uint64_t budget = PixelBudget::LibraryMemoryLimit();
    QVERIFY(budget >= heap);
    QVERIFY(budget <= heap + map);
    QFile info(QStringLiteral("/proc/meminfo"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    const qsizetype at = text.indexOf("MemAvailable:");
    QVERIFY(at >= 0);
    const std::uint64_t available = text.mid(at + 13).trimmed().split(' ').first().toULongLong() * 1024;
    if (available / 2 >= heap + map)
        QCOMPARE(budget, heap + map);
}

void TestDecodedPages::plainTiffPagesAreDecodedByLibtiff_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("photometric");
    QTest::addColumn<int>("compression");
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("grayPixels");
    QTest::addColumn<QByteArray>("colourSpace");

    QTest::newRow("RGB, LZW, in strips") << 3 << int(PHOTOMETRIC_RGB) << int(COMPRESSION_LZW) << false << 1
                                         << int(RESUNIT_INCH) << false << QByteArray("/DeviceRGB");
    QTest::newRow("RGB, Deflate, in tiles")
        << 3 << int(PHOTOMETRIC_RGB) << int(COMPRESSION_ADOBE_DEFLATE) << true << 1 << int(RESUNIT_INCH)
        << false << QByteArray("/DeviceRGB");
    // The library keeps colour samples of gray pixels alone colour samples.
    QTest::newRow("RGB of gray pixels, per centimetre")
        << 3 << int(PHOTOMETRIC_RGB) << int(COMPRESSION_NONE) << false << 1 << int(RESUNIT_CENTIMETER) << true
        << QByteArray("/DeviceRGB");
    QTest::newRow("gray, PackBits") << 1 << int(PHOTOMETRIC_MINISBLACK) << int(COMPRESSION_PACKBITS) << false
                                    << 1 << int(RESUNIT_INCH) << false << QByteArray("/DeviceGray");
    QTest::newRow("gray of min-is-white, in tiles")
        << 1 << int(PHOTOMETRIC_MINISWHITE) << int(COMPRESSION_LZW) << true << 1 << int(RESUNIT_NONE) << false
        << QByteArray("/DeviceGray");
    QTest::newRow("five RGB pages, LZW") << 3 << int(PHOTOMETRIC_RGB) << int(COMPRESSION_LZW) << false << 5
                                         << int(RESUNIT_INCH) << false << QByteArray("/DeviceRGB");
    QTest::newRow("three gray pages in tiles")
        << 1 << int(PHOTOMETRIC_MINISBLACK) << int(COMPRESSION_ADOBE_DEFLATE) << true << 3
        << int(RESUNIT_INCH) << false << QByteArray("/DeviceGray");
}

// Each page is libtiff's own reading of it (within poppler's smoothing), and the same page, pixel for pixel, in the
// same colour space, of the same size, as the library makes of the same pixels stored
// with their planes apart (which stays the library's).
void TestDecodedPages::plainTiffPagesAreDecodedByLibtiff()
{
    QFETCH(int, samples);
    QFETCH(int, photometric);
    QFETCH(int, compression);
    QFETCH(bool, tiled);
    QFETCH(int, pages);
    QFETCH(int, unit);
    QFETCH(bool, grayPixels);
    QFETCH(QByteArray, colourSpace);
    TiffMade made;
    made.samples = samples;
    made.photometric = std::uint16_t(photometric);
    made.compression = std::uint16_t(compression);
    made.tiled = tiled;
    made.pages = pages;
    made.unit = std::uint16_t(unit);
    made.grayPixels = grayPixels;
    const QByteArray plain = PathOf(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".tif"));
    QVERIFY(WriteTiff(plain, made));
    made.separate = true;
    const QByteArray apart = PathOf(QString::fromLatin1(QTest::currentDataTag())
                                    + QStringLiteral("-apart.tif"));
    QVERIFY(WriteTiff(apart, made));
    const QList<QImage> libtiff = LibtiffView(plain);
    QCOMPARE(libtiff.size(), pages);

    std::uint64_t before = TiffPagesDecodedByLibtiff();
    QCOMPARE(SaveAsPdfReports({plain}, plain + ".pdf"), QStringList());
    QCOMPARE(TiffPagesDecodedByLibtiff() - before, std::uint64_t(pages));
    before = TiffPagesDecodedByLibtiff();
    QCOMPARE(SaveAsPdfReports({apart}, apart + ".pdf"), QStringList());
    QCOMPARE(TiffPagesDecodedByLibtiff() - before, 0u);

    const QString mine = QFile::decodeName(plain + ".pdf");
    const QString library = QFile::decodeName(apart + ".pdf");
    QCOMPARE(PdfPageCount(mine), pages);
    QCOMPARE(PdfPageCount(library), pages);
    for (int page = 0; page < pages; ++page) {
        QCOMPARE(PdfPageSize(mine, page), PdfPageSize(library, page));
        for (const PdfReader reader : {PdfReader::Poppler, PdfReader::Mupdf}) {
            const QImage drawn = DrawnLike(reader, mine, page, libtiff[page]);
            QCOMPARE(drawn.size(), libtiff[page].size());
            QVERIFY2(drawn == DrawnLike(reader, library, page, libtiff[page]),
                     qPrintable(QStringLiteral("%1, page %2").arg(PdfReaderName(reader)).arg(page + 1)));
            const int difference = DifferenceOfMostPixels(drawn, libtiff[page]);
            QVERIFY2(difference <= 2, qPrintable(QStringLiteral("%1, page %2: colours differ by %3")
                                                     .arg(PdfReaderName(reader))
                                                     .arg(page + 1)
                                                     .arg(difference)));
        }
    }
    const QList<ImageSeen> images = ImagesOf(plain + ".pdf");
    const QList<ImageSeen> libraryImages = ImagesOf(apart + ".pdf");
    QCOMPARE(images.size(), pages);
    QCOMPARE(libraryImages.size(), pages);
    for (int page = 0; page < pages; ++page) {
        QCOMPARE(images[page].colourSpace, colourSpace);
        QCOMPARE(images[page].colourSpace, libraryImages[page].colourSpace);
        QCOMPARE(images[page].bitsPerComponent, libraryImages[page].bitsPerComponent);
        QCOMPARE(images[page].filter, libraryImages[page].filter);
    }
}

// A page whose strips libtiff cannot decode is left to the library, which tells of it
// as before; the pages beside it are still decoded by libtiff.
void TestDecodedPages::aDamagedStripCostsOnlyItsPage()
{
    const QByteArray whole = PathOf(QStringLiteral("whole.tif"));
    const QByteArray damaged = PathOf(QStringLiteral("damaged.tif"));
    TiffMade made;
    made.pages = 3;
    QVERIFY(WriteTiff(whole, made));
    const QList<QImage> libtiff = LibtiffView(whole);
    QCOMPARE(libtiff.size(), 3);
    // The second page's strips garbled after their first bytes.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> strips;
    {
        TIFF* tiff = TIFFOpen(whole.constData(), "r");
        QVERIFY(tiff);
        QVERIFY(TIFFSetDirectory(tiff, 1));
        for (std::uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip)
            strips.emplace_back(TIFFGetStrileOffset(tiff, strip), TIFFGetStrileByteCount(tiff, strip));
        TIFFClose(tiff);
    }
    QFile file(QFile::decodeName(whole));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    for (const auto& [offset, count] : strips)
        for (std::uint64_t i = 2; i < count; ++i)
            bytes[qsizetype(offset + i)] = char((i * 37) & 0xff);
    QFile out(QFile::decodeName(damaged));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
    out.close();

    const QByteArray pdf = PathOf(QStringLiteral("damaged.pdf"));
    const std::uint64_t before = TiffPagesDecodedByLibtiff();
    const QStringList reports = SaveAsPdfReports({damaged}, pdf);
    QCOMPARE(TiffPagesDecodedByLibtiff() - before, 2u);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].startsWith(QStringLiteral("Page 2 of")), qPrintable(reports[0]));
    QCOMPARE(PdfPageCount(QFile::decodeName(pdf)), 2);
    for (const auto& [page, original] : {std::pair{0, 0}, std::pair{1, 2}}) {
        for (const PdfReader reader : {PdfReader::Poppler, PdfReader::Mupdf}) {
            const QImage drawn = DrawnLike(reader, QFile::decodeName(pdf), page, libtiff[original]);
            QCOMPARE(drawn.size(), libtiff[original].size());
            QVERIFY(DifferenceOfMostPixels(drawn, libtiff[original]) <= 2);
        }
    }
}

// A HEIF or AVIF of one opaque 8-bit picture is made a page from libheif's own RGB
// samples, and reserves what that holds: its samples, beside them the decoding's or the
// JPEG coding's (about 6 bytes a pixel for a HEIC, 8 for an AVIF), where the imaging
// library's way reserves its pixels of 8 bytes each and a copy of the samples (over 11).
// Every other such file goes the library's way. Which way a file went shows by whether
// it waits for room in a budget that has room for one way's reservation but not for the
// other's.
void TestDecodedPages::aPlainHeifIsDecodedStraightIntoItsSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<int>("quarterTurns");
    QTest::addColumn<double>("roomPerPixel"); // the budget's room left, in bytes a pixel
    QTest::addColumn<bool>("straight"); // whether it goes without waiting for room
    const QStringList heic{"heif-enc", "-q", "90", "-o", "plain.heic", "plain.png"};
    QTest::newRow("a plain HEIC") << "plain.heic" << heic << 0 << 7.5 << true;
    QTest::newRow("a plain HEIC turned a quarter") << "plain.heic" << heic << 1 << 7.5 << true;
    QTest::newRow("a plain HEIC turned upside down") << "plain.heic" << heic << 2 << 7.5 << true;
    QTest::newRow("a plain HEIC, without room for its samples") << "plain.heic" << heic << 0 << 2.5 << false;
    QTest::newRow("a plain AVIF") << "plain.avif"
                                  << QStringList{"avifenc", "-y", "420",       "--min",     "16",
                                                 "--max",   "16", "plain.png", "plain.avif"}
                                  << 0 << 9.0 << true;
    QTest::newRow("a 10-bit AVIF") << "deep.avif"
                                   << QStringList{"avifenc", "-d", "10",        "--min",    "16",
                                                  "--max",   "16", "plain.png", "deep.avif"}
                                   << 0 << 9.0 << false;
    QTest::newRow("a HEIC with opacity")
        << "clear.heic" << QStringList{"heif-enc", "-q", "90", "-o", "clear.heic", "clear.png"} << 0 << 7.5
        << false;
    QTest::newRow("a HEIF of two pictures")
        << "two.heic" << QStringList{"heif-enc", "-q", "90", "-o", "two.heic", "plain.png", "plain.png"} << 0
        << 7.5 << false;
}

void TestDecodedPages::aPlainHeifIsDecodedStraightIntoItsSamples()
{
    QFETCH(QString, file);
    QFETCH(QStringList, make);
    QFETCH(int, quarterTurns);
    QFETCH(double, roomPerPixel);
    QFETCH(bool, straight);
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    QVERIFY(Run("convert", {"-size", "400x300", "-seed", "5", "plasma:", "-blur", "0x1", "-depth", "8",
                            "-type", "TrueColor", dir_.filePath("plain.png")}));
    QVERIFY(Run("convert", {dir_.filePath("plain.png"), "-alpha", "set", "-channel", "A", "-evaluate", "set",
                            "50%", "+channel", dir_.filePath("clear.png")}));
    const QString program = make.takeFirst();
    QStringList arguments;
    for (const QString& argument : make)
        arguments << (argument.contains('.') ? dir_.filePath(argument) : argument);
    QVERIFY(Run(program, arguments));
    const QByteArray path = PathOf(file);
    const double pixels = double(kWidth) * kHeight;
    const auto capacity = std::uint64_t(16 * pixels);
    const std::uint64_t held = capacity - std::uint64_t(roomPerPixel * pixels);
    PixelBudget budget(capacity);
    QVERIFY(budget.Reserve(held));
    std::atomic<bool> finished{false};
    SlotOutcome written;
    std::thread writing([&] {
        written = WriteLibraryPdfPages(path, budget, quarterTurns);
        finished = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished || budget.WaitingCount() == 1, 30000);
    const bool wentAtOnce = finished;
    budget.Release(held);
    writing.join();
    QCOMPARE(wentAtOnce, straight);
    QCOMPARE(written.outcome, SlotOutcome::Outcome::Written);
    QCOMPARE(written.decoded.size(), file == "two.heic" ? 2 : 1);
    const DecodedPicture& page = written.decoded.front();
    QVERIFY(page.jpeg);
    // The page shows the picture as its decoder shows it, turned as asked.
    QVERIFY(Run("heif-convert", {dir_.filePath(file), dir_.filePath(file + "-view.png")}));
    QString view = dir_.filePath(file + "-view.png");
    if (!QFile::exists(view))
        view = dir_.filePath(file + "-view-1.png"); // the first of several
    // The colours alone: an opacity is a soft mask of its own.
    const QImage expected = QImage(view)
                                .convertToFormat(QImage::Format_RGB32)
                                .transformed(QTransform().rotate(90 * quarterTurns));
    const QImage shown = QImage::fromData(page.pixels, "JPEG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), expected.size());
    QVERIFY2(DifferenceOfMostPixels(shown, expected) <= 8,
             qPrintable(QString::number(DifferenceOfMostPixels(shown, expected))));
}

FOLIVANE_IMAGING_TEST_MAIN(TestDecodedPages)
#include "tst_decodedpages.moc"
