// Every page shows the picture as a viewer shows the file: its colours as a reference
// decoder gives them, its shape, and a size PDF readers draw.
#include "Colours.h"
#include "ExportReports.h"
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "PassThroughPicture.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "PngEdits.h"
#include "PngPictures.h"
#include "ReferenceViews.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

// Exports pictures made by hand, through MagickWand or taken from PngSuite, and checks the PDF's
// page size and colours against what a reference decoder shows of the same file. The _data
// functions write the fixtures into dir_ and put their paths in the rows; the test functions of
// the same names export each row's file and look at its page. An export passes only when
// SaveAsPdfReports returns an empty list. Colours go through DifferenceFromView, except for the
// tiny pages, which are sampled at one point. Rows that read PngSuite come last in their function
// and are left out where the suite is not found.
class TestViewedPages : public QObject {
    Q_OBJECT
private slots:
    void pagesShowWhatAReferenceDecoderShows_data();
    void pagesShowWhatAReferenceDecoderShows();
    void pngsOfTransparencyAreDecodedByLibpng_data();
    void pngsOfTransparencyAreDecodedByLibpng();
    void aResolutionWithoutAUnitGivesTheShapeAlone_data();
    void aResolutionWithoutAUnitGivesTheShapeAlone();
    void tinyPicturesGetTheSmallestPageReadersDraw_data();
    void tinyPicturesGetTheSmallestPageReadersDraw();
    void aCanvasOfTheLibrarysOwnIsLeftOut_data();
    void aCanvasOfTheLibrarysOwnIsLeftOut();

private:
    // Holds the written fixtures and the PDFs. It lives as long as the test object, so a path that
    // a _data function puts in a row is still good when the row runs.
    QTemporaryDir dir_;
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    // Gives the path of the written picture, or an empty string when the quarters cannot be
    // written, read back or saved. Either the data function or the test has to reject the empty
    // string before using it.
    QString Quarters(const QString& name, QSize size, const std::function<void(MagickWand*)>& change);
};

namespace {

// Which reference decoder shows the file.
enum class Reference { Libpng, ColourManaged };

// The rows name LibpngView for uncalibrated pictures of up to 8 bits a sample, and
// ColourManagedView for those with a gamma or chromaticities and for samples of 16 bits.
QImage ViewOf(const QString& path, Reference reference)
{
    return reference == Reference::Libpng ? LibpngView(path) : ColourManagedView(path);
}

QString PngSuite(const QString& name)
{
    return QDir(QStringLiteral(FOLIVANE_PNGSUITE)).filePath(name);
}

// One picture stands for the whole suite. Without it the data functions return early, and the
// hand-made rows still run.
bool HavePngSuite()
{
    return QFile::exists(PngSuite(QStringLiteral("basn2c08.png")));
}

QByteArray Fixed(double value)
{
    return BigEndianWord(quint32(value * 100000 + 0.5));
}

// Rows of a picture whose every row holds the same bytes, each after filter 0.
QByteArray SameRows(int height, const QByteArray& row)
{
    QByteArray rows;
    for (int y = 0; y < height; ++y)
        rows += '\0' + row;
    return rows;
}

// An RGB ramp of 8 bits: red from left to right, green from top to bottom, blue 0x80.
QByteArray RampRows(QSize size)
{
    QByteArray rows;
    for (int y = 0; y < size.height(); ++y) {
        rows += '\0';
        for (int x = 0; x < size.width(); ++x) {
            // Dividing by the size less one makes the last pixel reach 255: with 48 columns, x = 1
            // gives 5 and x = 47 gives 255. The picture must therefore be at least 2 pixels wide
            // and 2 high.
            rows += char(255 * x / (size.width() - 1));
            rows += char(255 * y / (size.height() - 1));
            rows += char(0x80);
        }
    }
    return rows;
}

// Wide primaries and a warm white, with samples of light itself (gamma 1).
QList<HandMadeChunk> WideCalibration()
{
    // The order within cHRM is fixed by PNG: x and y of the white point, then of red, green and
    // blue.
    return {{"gAMA", Fixed(1.0)},
            {"cHRM", Fixed(0.3457) + Fixed(0.3585) + Fixed(0.7347) + Fixed(0.2653) + Fixed(0.1152)
                         + Fixed(0.8264) + Fixed(0.1566) + Fixed(0.0177)}};
}

// The page against the reference's view: rendered finely enough that each of the view's
// pixels is seen at its centre, away from the blending of its edges.
int DifferenceFromView(const QString& pdf, const QImage& view, PdfReader reader = PdfReader::Poppler)
{
    const QSizeF page = PdfPageSize(pdf, 0);
    // Whatever cannot be read counts as a difference of 255, beyond each limit the tests set (6
    // and 24), so a failure here cannot pass for a match.
    if (view.isNull() || page.isEmpty())
        return 255;
    // The resolution is chosen so that the page comes out 8 times as many pixels wide as the view,
    // whatever its size in points. A view of 30 x 20 on a page of 30 x 30 points is rendered at
    // 576 per inch, as 240 x 240: each of its pixels covers 8 x 12.
    const QImage rendered = RenderPdfPageBy(reader, pdf, 0, 72.0 * 8 * view.width() / page.width());
    if (rendered.isNull())
        return 255;
    QImage sampled(view.size(), QImage::Format_RGB32);
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            // Half a pixel is added to hit the centre: in that example x = 0 reads column 4 of 8,
            // and y = 0 reads row 6 of 12. Each axis has its own scale, so stretched pages are
            // sampled rightly too. The minimum keeps the index inside the image.
            const int atX = std::min(rendered.width() - 1, int((x + 0.5) * rendered.width() / view.width()));
            const int atY = std::min(rendered.height() - 1,
                                     int((y + 0.5) * rendered.height() / view.height()));
            sampled.setPixelColor(x, y, rendered.pixelColor(atX, atY));
        }
    }
    return DifferenceOfMostPixels(sampled, view.convertToFormat(QImage::Format_RGB32));
}

// Asks the exporter's own PassThroughOf, so that a test can make sure its fixture takes the way
// through the code that the row is about.
bool PassesThrough(const QString& path)
{
    return PassThroughOf(QFile::encodeName(path)).has_value();
}

// Waits for exiftool to end. A tool that cannot start or crashes gives a negative code, so that is
// false as well. The option -overwrite_original changes the file in place, leaving no copy beside
// it.
bool Exiftool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("exiftool"),
                             QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")}
                                 + arguments)
           == 0;
}

// The PNG's chunks but those of the types given, and `added` after its header.
QByteArray WithChunksChanged(const QByteArray& png, const QList<QByteArray>& dropped,
                             const QByteArray& added = {})
{
    // The 8 bytes of the PNG signature come before the first chunk.
    QByteArray out = png.left(8);
    // A chunk is its length, its type, its data and a checksum, 4 bytes each but the data: 12 more
    // than the length it states. A gAMA chunk of 4 bytes thus takes 16. The loop ends when fewer
    // than 12 bytes are left.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qsizetype(BigEndianWordAt(png, at));
        const QByteArray type = png.mid(at + 4, 4);
        // Chunks are copied whole, checksum included, so none has to be worked out again.
        if (!dropped.contains(type))
            out += png.mid(at, length + 12);
        // `added` has to be complete chunks, as PngChunk makes them. It follows IHDR because PNG
        // demands that IHDR be the first chunk.
        if (type == "IHDR")
            out += added;
        at += length + 12;
    }
    return out;
}

// A PngSuite picture (all are of gamma 1, calibrated) as a file of uncalibrated colours,
// with `added` after its header.
QString Uncalibrated(const QString& name, const QString& into, const QByteArray& added = {})
{
    QFile source(PngSuite(name));
    QFile out(into);
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    const QByteArray png = WithChunksChanged(source.readAll(), {"gAMA", "cHRM"}, added);
    // A short write gives an empty string. The file is closed as `out` goes out of scope, so
    // callers can read the path once they have it.
    return out.write(png) == png.size() ? into : QString();
}

} // namespace

// Lets the test tables hold a Reference in a QVariant. The macro has to stand at global scope,
// hence outside the unnamed namespace, and before the first column of that type.
Q_DECLARE_METATYPE(Reference)

// A picture of four quarters written by the library after `change`.
QString TestViewedPages::Quarters(const QString& name, QSize size,
                                  const std::function<void(MagickWand*)>& change)
{
    // The quarters are first written under a name of their own, such as star.tif.quarters.png, and
    // then read into the wand, so that `change` works on an image already loaded.
    const QString quarters = PathOf(name + QStringLiteral(".quarters.png"));
    const QString path = PathOf(name);
    WandPtr wand = NewWand();
    if (!WriteQuarters(QFile::encodeName(quarters), size)
        || MagickReadImage(wand.get(), QFile::encodeName(quarters).constData()) != MagickTrue)
        return {};
    change(wand.get());
    // The library picks the format by the extension of the name, which is how one helper writes
    // PNG, TIFF and JPEG.
    return MagickWriteImage(wand.get(), QFile::encodeName(path).constData()) == MagickTrue ? path : QString();
}

void TestViewedPages::pagesShowWhatAReferenceDecoderShows_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<Reference>("reference");

    // Pixels that name indices past the palette's end, at every depth that can.
    struct PastThePalette {
        int depth;
        int entries;
    };
    for (const PastThePalette& past : {PastThePalette{2, 2}, PastThePalette{4, 3}, PastThePalette{8, 16}}) {
        // The depths give 4, 16 and 256 indices for palettes of 2, 3 and 16 colours, so indices
        // from 2, 3 and 16 on name no colour.
        const int indices = 1 << past.depth;
        QByteArray palette;
        // From entry 7 on the samples wrap at 256 (green 280 becomes 24), but the 16 colours still
        // differ: multiples of 40 repeat only after 32 steps.
        for (int entry = 0; entry < past.entries; ++entry)
            palette += QByteArray(1, char(255 - 40 * entry)) + char(40 * entry) + char(0x80);
        // Each index in turn, left to right, packed as the depth packs it.
        QByteArray row;
        int bits = 0;
        int byte = 0;
        for (int index = 0; index < indices; ++index) {
            // The first index ends up in the highest bits, as PNG wants it: at 2 bits, indices 0
            // to 3 make the one byte 0x1B. The rows take 1, 8 and 256 whole bytes, so no bits are
            // left over after the loop.
            byte = byte << past.depth | index;
            bits += past.depth;
            if (bits == 8) {
                row += char(byte);
                bits = byte = 0;
            }
        }
        const QString path = PathOf(QStringLiteral("past-palette-%1.png").arg(past.depth));
        // The picture is one pixel wide for each index and 8 high, which has to agree with the 8
        // rows made. Colour type 3 is the palette type.
        QVERIFY(WriteHandMadePng(path, {indices, 8}, past.depth, 3, {{"PLTE", palette}}, SameRows(8, row)));
        QTest::addRow("a palette of %d colours in %d bits", past.entries, past.depth)
            << path << Reference::Libpng;
    }

    const QString wide = PathOf(QStringLiteral("wide.png"));
    QVERIFY(WriteHandMadePng(wide, {48, 32}, 8, 2, WideCalibration(), RampRows({48, 32})));
    QTest::newRow("wide primaries, gamma 1") << wide << Reference::ColourManaged;
    // A transparent colour no pixel has takes the picture through the library.
    const QString wideKeyed = PathOf(QStringLiteral("wide-keyed.png"));
    // The key is the colour (1, 1, 1) in samples of 16 bits. Blue is 0x80 all over the ramp, so no
    // pixel turns transparent and the view stays that of the row before. The length 6 is given
    // because the data begins with a zero byte, which would end a plain string.
    QVERIFY(
        WriteHandMadePng(wideKeyed, {48, 32}, 8, 2,
                         WideCalibration() + QList<HandMadeChunk>{{"tRNS", QByteArray("\0\1\0\1\0\1", 6)}},
                         RampRows({48, 32})));
    QTest::newRow("wide primaries, gamma 1, through the library") << wideKeyed << Reference::ColourManaged;
    if (!HavePngSuite())
        return;
    // Six gammas by three kinds make 18 rows; "03" and "0g16" give g03n0g16.png.
    for (const char* gamma : {"03", "04", "05", "07", "10", "25"}) {
        for (const char* kind : {"0g16", "2c08", "3p04"}) {
            const QString name = QStringLiteral("g%1n%2.png").arg(gamma, kind);
            QTest::addRow("PngSuite %s", qPrintable(name)) << PngSuite(name) << Reference::ColourManaged;
        }
    }
    // Chromaticities; and interlaced or transparent pictures, which go through the
    // library, all of gamma 1.
    for (const char* name : {"ccwn2c08.png", "ccwn3p08.png", "basi0g16.png", "basi2c08.png", "basi3p08.png",
                             "tbrn2c08.png", "basn3p04.png"})
        QTest::addRow("PngSuite %s", name) << PngSuite(QString::fromLatin1(name)) << Reference::ColourManaged;
}

void TestViewedPages::pagesShowWhatAReferenceDecoderShows()
{
    QFETCH(QString, source);
    QFETCH(Reference, reference);
    const QImage view = ViewOf(source, reference);
    // Checked before the export, so that a file the reference cannot read fails here and not as a
    // wrong page.
    QVERIFY(!view.isNull());
    const QString pdf = PathOf(QFileInfo(source).fileName() + QStringLiteral(".pdf"));
    QCOMPARE(SaveAsPdfReports({QFile::encodeName(source)}, QFile::encodeName(pdf)), QStringList());
    // One pixel is to make one point: 48 x 32 pixels give a page of 48 x 32 points.
    QCOMPARE(PdfPageSize(pdf, 0).toSize(), view.size());
    // Each reader turns the PDF's colours into pixels by itself, so a page right in one may be
    // wrong in another. The first one beyond the limit ends the row and is named in the message.
    for (const PdfReader reader : {PdfReader::Poppler, PdfReader::Mupdf, PdfReader::Ghostscript}) {
        const int difference = DifferenceFromView(pdf, view, reader);
        QVERIFY2(difference <= 6,
                 qPrintable(
                     QStringLiteral("%1: colours differ by %2").arg(PdfReaderName(reader)).arg(difference)));
    }
}

void TestViewedPages::pngsOfTransparencyAreDecodedByLibpng_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<Reference>("reference");
    QTest::addColumn<bool>("byLibpng");

    // Gray pixels alone in colour samples, half of them translucent.
    QByteArray grayRows;
    // Gray goes from 0 to 235 across. The left half is opaque; in the right half the opacity grows
    // by 8 a row, from 0 at the top to 248 at the bottom. Each row is a filter byte and 48 times 4
    // samples, for colour type 6.
    for (int y = 0; y < 32; ++y) {
        grayRows += '\0';
        for (int x = 0; x < 48; ++x)
            grayRows += QByteArray(3, char(5 * x)) + char(x < 24 ? 255 : 8 * y);
    }
    const QString gray = PathOf(QStringLiteral("gray-rgba.png"));
    QVERIFY(WriteHandMadePng(gray, {48, 32}, 8, 6, {}, grayRows));
    QTest::newRow("RGBA of gray pixels") << gray << Reference::Libpng << true;

    if (!HavePngSuite())
        return;
    // Opacity of 8 and 16 bits, gray and colour, interlaced or not, a palette's or a
    // colour's transparency (tRNS). libpng's simplified reader takes samples of 16 bits
    // without a gamma for light itself, which viewers do not: those are seen by Qt's.
    for (const char* name :
         {"basn6a08.png", "basn6a16.png", "basn4a08.png", "basn4a16.png", "basi6a08.png", "basi6a16.png",
          "basi4a16.png", "basi0g01.png", "basi0g02.png", "basi3p02.png", "basi2c16.png", "tbrn2c08.png",
          "tbbn3p08.png", "tbwn0g16.png", "tbgn3p08.png", "tm3n3p02.png", "tp1n3p08.png"}) {
        // The prefix keeps the copy's PDF apart from that of the untouched picture, as PDFs are
        // named after their source: u-basn6a08.png.pdf beside basn6a08.png.pdf.
        const QString path = Uncalibrated(QString::fromLatin1(name), PathOf(QStringLiteral("u-") + name));
        QVERIFY(!path.isEmpty());
        // The two digits before the extension are the bits per sample, and "16" occurs nowhere
        // else in these names.
        const bool sixteen = QByteArray(name).contains("16");
        QTest::addRow("PngSuite %s, uncalibrated", name)
            << path << (sixteen ? Reference::ColourManaged : Reference::Libpng) << true;
    }
    // What the library's reader makes more of stays the library's.
    QTest::newRow("PngSuite basn6a08.png, calibrated")
        << PngSuite(QStringLiteral("basn6a08.png")) << Reference::ColourManaged << false;
    // The small first letter marks the chunk as one a decoder may skip, so the reference still
    // reads the picture, while the row expects the exporter to leave the file to the library.
    const QString privateChunk = Uncalibrated(QStringLiteral("basn6a08.png"),
                                              PathOf(QStringLiteral("private.png")),
                                              PngChunk("prVt", "of no one's knowing"));
    QTest::newRow("a chunk unknown to libpng") << privateChunk << Reference::Libpng << false;
    // The least EXIF there can be: a big-endian TIFF header pointing to offset 8, where a
    // directory of no entries and no successor stands. The row thus tests the chunk's mere
    // presence, not a tag in it.
    const QString exif = Uncalibrated(QStringLiteral("basn6a08.png"), PathOf(QStringLiteral("exif.png")),
                                      PngChunk("eXIf", QByteArray("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14)));
    QTest::newRow("EXIF data") << exif << Reference::Libpng << false;
}

void TestViewedPages::pngsOfTransparencyAreDecodedByLibpng()
{
    QFETCH(QString, source);
    QFETCH(Reference, reference);
    QFETCH(bool, byLibpng);
    // A picture that passed through would be decoded by neither, and the count below would tell
    // nothing.
    QVERIFY(!PassesThrough(source));
    const QImage view = ViewOf(source, reference);
    QVERIFY(!view.isNull());
    const QString pdf = PathOf(QFileInfo(source).fileName() + QStringLiteral(".pdf"));
    // The count runs on from export to export, so the difference is taken around this one. The
    // view is made earlier to stay out of it.
    const std::uint64_t before = PngsDecodedByLibpng();
    QCOMPARE(SaveAsPdfReports({QFile::encodeName(source)}, QFile::encodeName(pdf)), QStringList());
    QCOMPARE(PngsDecodedByLibpng() - before, byLibpng ? 1u : 0u);
    QCOMPARE(PdfPageSize(pdf, 0).toSize(), view.size());
    for (const PdfReader reader : {PdfReader::Poppler, PdfReader::Mupdf, PdfReader::Ghostscript}) {
        const int difference = DifferenceFromView(pdf, view, reader);
        QVERIFY2(difference <= 6,
                 qPrintable(
                     QStringLiteral("%1: colours differ by %2").arg(PdfReaderName(reader)).arg(difference)));
    }
}

void TestViewedPages::aResolutionWithoutAUnitGivesTheShapeAlone_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSizeF>("page");

    const QByteArray ramp = RampRows({30, 20});
    // Three pixels to the unit across and two down; the last byte, 0, says that the unit is
    // unknown. Across, the denser side, 30 pixels at 72 per inch make 30 points; down, 20 pixels
    // at 48 per inch make 30 as well.
    const QList<HandMadeChunk> threeByTwo{{"pHYs", BigEndianWord(3) + BigEndianWord(2) + '\0'}};
    const QString png = PathOf(QStringLiteral("three-by-two.png"));
    QVERIFY(WriteHandMadePng(png, {30, 20}, 8, 2, threeByTwo, ramp));
    // Pixels half as tall again as they are wide, at 72 along the denser side.
    QTest::newRow("a PNG of pHYs 3:2 without a unit") << png << QSizeF(30, 30);
    const QString keyed = PathOf(QStringLiteral("three-by-two-keyed.png"));
    QVERIFY(WriteHandMadePng(keyed, {30, 20}, 8, 2,
                             threeByTwo + QList<HandMadeChunk>{{"tRNS", QByteArray("\0\1\0\1\0\1", 6)}},
                             ramp));
    QTest::newRow("the same through the library") << keyed << QSizeF(30, 30);

    const QString exif = Quarters(QStringLiteral("exif-none.jpg"), {64, 48}, [](MagickWand*) {});
    // Equal values mean square pixels, and 1 is not taken as one pixel per inch: 64 x 48 pixels
    // stay 64 x 48 points.
    QVERIFY(Exiftool({QStringLiteral("-XResolution=1"), QStringLiteral("-YResolution=1"),
                      QStringLiteral("-ResolutionUnit=none"), exif}));
    QTest::newRow("a photo of EXIF resolution 1/1 without a unit") << exif << QSizeF(64, 48);
    const QString jfif = Quarters(QStringLiteral("jfif-none.jpg"), {64, 48}, [](MagickWand*) {});
    // The group name directs the values to the JFIF header, not to EXIF. At 3:2 the height of 48
    // pixels counts at 48 per inch and makes 72 points.
    QVERIFY(Exiftool({QStringLiteral("-JFIF:ResolutionUnit=none"), QStringLiteral("-JFIF:XResolution=3"),
                      QStringLiteral("-JFIF:YResolution=2"), jfif}));
    QTest::newRow("a photo of JFIF density 3:2 without a unit") << jfif << QSizeF(64, 72);

    if (!HavePngSuite())
        return;
    // At 1:4 the height is the denser side: 32 pixels make 32 points, and 8 pixels across at 18
    // per inch make 32 too. The next row is the same turned round.
    QTest::newRow("PngSuite cdfn2c08.png, 1:4") << PngSuite(QStringLiteral("cdfn2c08.png")) << QSizeF(32, 32);
    QTest::newRow("PngSuite cdhn2c08.png, 4:1") << PngSuite(QStringLiteral("cdhn2c08.png")) << QSizeF(32, 32);
    QTest::newRow("PngSuite cdsn2c08.png, 1:1") << PngSuite(QStringLiteral("cdsn2c08.png")) << QSizeF(8, 8);
}

void TestViewedPages::aResolutionWithoutAUnitGivesTheShapeAlone()
{
    QFETCH(QString, source);
    QFETCH(QSizeF, page);
    // Quarters gives an empty path when it fails, and that is caught here.
    QVERIFY(!source.isEmpty());
    const QString pdf = PathOf(QFileInfo(source).fileName() + QStringLiteral(".pdf"));
    QCOMPARE(SaveAsPdfReports({QFile::encodeName(source)}, QFile::encodeName(pdf)), QStringList());
    const QSizeF seen = PdfPageSize(pdf, 0);
    // Sizes scaled by a ratio need not come out exact, hence the tolerance of 0.01 points.
    QVERIFY2(std::abs(seen.width() - page.width()) < 0.01 && std::abs(seen.height() - page.height()) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(seen.width()).arg(seen.height())));
    // The picture fills the page, stretched as the values say.
    const int difference = DifferenceFromView(pdf, ColourManagedView(source));
    QVERIFY2(difference <= 24, qPrintable(QStringLiteral("colours differ by %1").arg(difference)));
}

// The shorter side is to be raised to 3 points and the other by the same factor, so that the shape
// is kept: 0.48 to 3 is 6.25 times, which makes 150 of 24. A single pixel, 1 x 1 points, becomes 3
// x 3.
void TestViewedPages::tinyPicturesGetTheSmallestPageReadersDraw_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSizeF>("page");
    for (const char* extension : {"png", "gif"}) {
        const QString dot = PathOf(QStringLiteral("dot.%1").arg(extension));
        QVERIFY(WriteCanvas(dot, 1, 1, "red"));
        QTest::addRow("a picture of one pixel, %s", extension) << dot << QSizeF(3, 3);
    }
    // 100 x 2 pixels at 300 per inch: 24 x 0.48 points.
    for (const char* extension : {"png", "tif"}) {
        const QString star = Quarters(QStringLiteral("star.%1").arg(extension), {100, 2},
                                      [](MagickWand* wand) {
                                          // The unit makes 300 a real size. Without one, the
                                          // values would give the shape alone, as the test above
                                          // has it.
                                          MagickSetImageUnits(wand, PixelsPerInchResolution);
                                          MagickSetImageResolution(wand, 300, 300);
                                      });
        QVERIFY(!star.isEmpty());
        QTest::addRow("100 x 2 pixels at 300 per inch, %s", extension) << star << QSizeF(150, 3);
    }
}

void TestViewedPages::tinyPicturesGetTheSmallestPageReadersDraw()
{
    QFETCH(QString, source);
    QFETCH(QSizeF, page);
    const QString pdf = source + QStringLiteral(".pdf");
    QCOMPARE(SaveAsPdfReports({QFile::encodeName(source)}, QFile::encodeName(pdf)), QStringList());
    const QSizeF seen = PdfPageSize(pdf, 0);
    QVERIFY2(std::abs(seen.width() - page.width()) < 0.01 && std::abs(seen.height() - page.height()) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(seen.width()).arg(seen.height())));
    // Drawn: ghostscript and poppler alike.
    const QImage rendered = RenderPdfPage(pdf, 0, 72.0 * 4);
    // Each fixture is red at its top left.
    const QColor red(Qt::red);
    // The 3 points of height are 12 pixels at this resolution. A quarter of the way down is the
    // middle of the upper of the star's two rows, away from the blending between them.
    QVERIFY(SameColour(ColourAt(rendered, 0.1, 0.25), red, 24));
    const QString ghostscript = pdf + QStringLiteral(".png");
    QProcess gs;
    // The options -dNOPAUSE and -dBATCH make ghostscript end by itself instead of waiting for a
    // key, and -r288 is the 72 x 4 used for poppler above.
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r288"),
              QStringLiteral("-sOutputFile=") + ghostscript, pdf});
    QVERIFY(gs.waitForFinished(30000));
    // A dropped page is told in words, so both outputs are searched before the picture is looked
    // at.
    QVERIFY2(!gs.readAllStandardError().contains("missing")
                 && !gs.readAllStandardOutput().contains("missing"),
             "ghostscript drops the page");
    QVERIFY(SameColour(ColourAt(QImage(ghostscript), 0.1, 0.25), red, 24));
}

void TestViewedPages::aCanvasOfTheLibrarysOwnIsLeftOut_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("passesThrough");
    // Cuts 32 x 24 from the middle, so parts of all four quarters remain. The library still notes
    // the canvas of 64 x 48 and the offset (16, 12).
    const auto cropped = [](MagickWand* wand) { MagickCropImage(wand, 32, 24, 16, 12); };
    // As "+append" leaves the second picture: on a canvas twice its width, at its right.
    const auto appended = [](MagickWand* wand) { MagickSetImagePage(wand, 128, 48, 64, 0); };
    QTest::newRow("a crop that kept its canvas")
        << Quarters(QStringLiteral("cropped.png"), {64, 48}, cropped) << true;
    QTest::newRow("the right half of an append")
        << Quarters(QStringLiteral("appended.png"), {64, 48}, appended) << true;
    QTest::newRow("an interlaced crop, through the library") << Quarters(
        QStringLiteral("cropped-interlaced.png"), {64, 48}, [&](MagickWand* wand) {
            // Quarters calls the function before it returns, so holding `cropped` by reference is
            // fine here.
            cropped(wand);
            MagickSetInterlaceScheme(wand, PNGInterlace);
        }) << false;
}

void TestViewedPages::aCanvasOfTheLibrarysOwnIsLeftOut()
{
    QFETCH(QString, source);
    QFETCH(bool, passesThrough);
    QVERIFY(!source.isEmpty());
    // Makes sure that the row goes the way it names, since both ways have to leave out the canvas.
    QCOMPARE(PassesThrough(source), passesThrough);
    const QImage view = ColourManagedView(source);
    const QString pdf = source + QStringLiteral(".pdf");
    QCOMPARE(SaveAsPdfReports({QFile::encodeName(source)}, QFile::encodeName(pdf)), QStringList());
    // The page has the size of the pixels alone: 32 x 24 points for the crops, not 64 x 48, and 64
    // x 48 for the appended half, not 128 x 48.
    QCOMPARE(PdfPageSize(pdf, 0), QSizeF(view.size()));
    const int difference = DifferenceFromView(pdf, view);
    QVERIFY2(difference <= 6, qPrintable(QStringLiteral("colours differ by %1").arg(difference)));
}

FOLIVANE_IMAGING_TEST_MAIN(TestViewedPages)
#include "tst_viewedpages.moc"
