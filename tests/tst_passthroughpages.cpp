// Photos go into the PDF as they are: a JPEG's page carries the file's own data, and
// looks as the imaging library's page of the same file looks; everything else goes
// through the library as before.
#include "ChildProcess.h"
#include "Colours.h"
#include "ExportReports.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "LibraryPdfPages.h"
#include "MagickHandles.h"
#include "PassThroughPicture.h"
#include "PdfPages.h"
#include "PdfSlotPages.h"
#include "Pictures.h"
#include "PixelBudget.h"
#include "PngEdits.h"
#include "ReadingTexts.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

// How a test photo is written.
struct JpegOptions {
    ColorspaceType colourspace = sRGBColorspace;
    InterlaceType interlace = NoInterlace;
    double xResolution = 0; // 0: none
    double yResolution = 0;
    ResolutionType units = UndefinedResolution;
    const char* profile = nullptr; // a colour profile of Debian's icc-profiles-free
    int orientation = 0; // 0: no EXIF orientation
    QSize size{192, 128};
};
Q_DECLARE_METATYPE(JpegOptions)

// How a test screenshot is written.
struct PngOptions {
    const char* colourType = "2"; // as the PNG header numbers it
    const char* bitDepth = "8";
    double resolution = 0; // pixels per centimetre; 0: none
    const char* profile = nullptr;
    InterlaceType interlace = NoInterlace;
    bool translucent = false;
};
Q_DECLARE_METATYPE(PngOptions)

class TestPassThroughPages : public QObject {
    Q_OBJECT
private slots:
    void looksAsTheLibrarysPage_data();
    void looksAsTheLibrarysPage();
    void otherFilesTakeTheLibraryPathWithItsReports_data();
    void otherFilesTakeTheLibraryPathWithItsReports();
    void screenshotsLookAsTheLibrarysPage_data();
    void screenshotsLookAsTheLibrarysPage();
    void aMixedListGivesItsPagesInSlotOrder();
    void noPageIsLargerThanReadersAccept_data();
    void noPageIsLargerThanReadersAccept();
    void aPictureChangedBeforeTheWriteFailsTheSave_data();
    void aPictureChangedBeforeTheWriteFailsTheSave();
    void aNameThatIsNoUtf8GoesInAsItIs_data();
    void aNameThatIsNoUtf8GoesInAsItIs();
    void examiningAHugeFileTakesLittleMemory_data();
    void examiningAHugeFileTakesLittleMemory();

private:
    QTemporaryDir dir_;
    QByteArray PathOf(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }
    QByteArray WriteJpeg(const QString& name, const JpegOptions& options);
    QByteArray WritePng(const QString& name, const PngOptions& options);
    QByteArray LibraryPage(const QByteArray& source);
    void VerifyAsTheLibrarysPage(const QByteArray& source, const QByteArray& stream, int tolerance,
                                 QImage& mine);
};

namespace {

struct PageSeen {
    QList<double> mediaBox;
    QByteArray image; // the page's image stream, still encoded
};

// Every page of the document as qpdf reads it.
QList<PageSeen> PagesOf(const QByteArray& path)
{
    QPDF document;
    document.processFile(path.constData());
    QList<PageSeen> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        PageSeen seen;
        for (QPDFObjectHandle& number : page.getAttribute("/MediaBox", false).getArrayAsVector())
            seen.mediaBox.append(number.getNumericValue());
        for (auto& [name, image] : page.getImages()) {
            const auto data = image.getRawStreamData();
            seen.image = QByteArray(reinterpret_cast<const char*>(data->getBuffer()),
                                    qsizetype(data->getSize()));
        }
        pages.append(seen);
    }
    return pages;
}

// Where a point of the stored picture (in fractions of its width and height, from the
// top left) is seen once the picture stands as its EXIF orientation says.
QPointF Upright(int orientation, QPointF stored)
{
    const double s = stored.x();
    const double t = stored.y();
    switch (orientation) {
    case 2:
        return {1 - s, t};
    case 3:
        return {1 - s, 1 - t};
    case 4:
        return {s, 1 - t};
    case 5:
        return {t, s};
    case 6:
        return {1 - t, s};
    case 7:
        return {1 - t, 1 - s};
    case 8:
        return {t, 1 - s};
    default:
        return stored;
    }
}

// Which of the four quarters' colours the colour is nearest to; printing colours (CMYK)
// are duller, but none is taken for another.
int NearestQuarterColour(QColor colour)
{
    int nearest = 0;
    for (int quarter = 1; quarter < 4; ++quarter) {
        if (ColourDistance(colour, kQuarterColours[quarter])
            < ColourDistance(colour, kQuarterColours[nearest]))
            nearest = quarter;
    }
    return nearest;
}

// The most memory the process has held at once, in kilobytes, since its peak was last
// reset.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Makes the process's peak what it holds now.
bool ResetPeak()
{
    const int refs = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    const bool reset = refs >= 0 && ::write(refs, "5", 1) == 1;
    if (refs >= 0)
        ::close(refs);
    return reset;
}

// Bytes of the process held now, in kilobytes.
long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

const char kSrgb[] = "/usr/share/color/icc/sRGB.icc";

} // namespace

QByteArray TestPassThroughPages::WriteJpeg(const QString& name, const JpegOptions& options)
{
    const QByteArray quarters = PathOf(name + QStringLiteral(".png"));
    const QByteArray path = PathOf(name);
    WandPtr wand = NewWand();
    if (!WriteQuarters(quarters, options.size)
        || MagickReadImage(wand.get(), quarters.constData()) != MagickTrue
        || MagickTransformImageColorspace(wand.get(), options.colourspace) != MagickTrue
        || MagickSetInterlaceScheme(wand.get(), options.interlace) != MagickTrue)
        return {};
    if (options.xResolution > 0) {
        MagickSetImageResolution(wand.get(), options.xResolution, options.yResolution);
        MagickSetImageUnits(wand.get(), options.units);
    }
    if (options.profile) {
        const QByteArray profile = ReadBytes(options.profile);
        if (profile.isEmpty()
            || MagickSetImageProfile(wand.get(), "icc", profile.constData(), size_t(profile.size()))
                   != MagickTrue)
            return {};
    }
    if (options.orientation > 0) {
        const QByteArray exif = ExifWithOrientation(options.orientation);
        MagickSetImageOrientation(wand.get(), static_cast<OrientationType>(options.orientation));
        MagickSetImageProfile(wand.get(), "exif", exif.constData(), size_t(exif.size()));
    }
    MagickSetImageFormat(wand.get(), "JPEG");
    return MagickWriteImage(wand.get(), path.constData()) == MagickTrue ? path : QByteArray();
}

QByteArray TestPassThroughPages::WritePng(const QString& name, const PngOptions& options)
{
    const QByteArray quarters = PathOf(name + QStringLiteral(".quarters.png"));
    const QByteArray path = PathOf(name);
    WandPtr wand = NewWand();
    if (!WriteQuarters(quarters, {192, 128})
        || MagickReadImage(wand.get(), quarters.constData()) != MagickTrue)
        return {};
    if (options.colourType[0] == '0')
        MagickTransformImageColorspace(wand.get(), GRAYColorspace);
    // The library packs a palette of up to 3 colours (not 4) into 2 bits.
    if (options.colourType[0] == '3')
        MagickQuantizeImage(wand.get(), options.bitDepth[0] == '2' ? 3 : 4, sRGBColorspace, 0, MagickFalse,
                            MagickFalse);
    if (options.translucent)
        MagickSetImageOpacity(wand.get(), 0.5);
    if (options.resolution > 0) {
        MagickSetImageUnits(wand.get(), PixelsPerCentimeterResolution);
        MagickSetImageResolution(wand.get(), options.resolution, options.resolution);
    }
    if (options.profile) {
        const QByteArray profile = ReadBytes(options.profile);
        MagickSetImageProfile(wand.get(), "icc", profile.constData(), size_t(profile.size()));
    }
    MagickSetOption(wand.get(), "png:color-type", options.colourType);
    MagickSetOption(wand.get(), "png:bit-depth", options.bitDepth);
    MagickSetInterlaceScheme(wand.get(), options.interlace);
    return MagickWriteImage(wand.get(), path.constData()) == MagickTrue ? path : QByteArray();
}

// The page the imaging library itself writes for the file, turned upright.
QByteArray TestPassThroughPages::LibraryPage(const QByteArray& source)
{
    const QByteArray part = source + ".library.pdf";
    return OneWandReports({source}, part).isEmpty() ? part : QByteArray();
}

// Saves the one picture at source + ".pdf" and checks its page against the library's
// page of the same file: its image stream is `stream` byte for byte, its MediaBox the
// library's, and poppler renders the two alike within `tolerance`. `mine` is our page
// as rendered.
void TestPassThroughPages::VerifyAsTheLibrarysPage(const QByteArray& source, const QByteArray& stream,
                                                   int tolerance, QImage& mine)
{
    const QByteArray ours = source + ".pdf";
    QCOMPARE(SaveAsPdfReports({source}, ours), QStringList());
    const QByteArray library = LibraryPage(source);
    QVERIFY(!library.isEmpty());
    const QList<PageSeen> page = PagesOf(ours);
    QCOMPARE(page.size(), 1);
    QCOMPARE(page[0].image, stream);
    QCOMPARE(page[0].mediaBox, PagesOf(library)[0].mediaBox);
    mine = RenderPdfPage(QFile::decodeName(ours), 0);
    const QImage theirs = RenderPdfPage(QFile::decodeName(library), 0);
    QCOMPARE(mine.size(), theirs.size());
    const int difference = DifferenceOfMostPixels(mine, theirs);
    QVERIFY2(difference <= tolerance, qPrintable(QStringLiteral("colours differ by %1").arg(difference)));
}

void TestPassThroughPages::looksAsTheLibrarysPage_data()
{
    QTest::addColumn<JpegOptions>("options");
    QTest::addColumn<bool>("showsTheQuarters"); // in their colours, where the orientation puts them
    // Whether the file's coded data is the page's picture; a CMYK photo's colours are taken
    // to sRGB instead, as every reader then shows them alike.
    QTest::addColumn<bool>("asItIs");

    QTest::newRow("a colour photo") << JpegOptions{} << true << true;
    QTest::newRow("a gray photo") << JpegOptions{GRAYColorspace} << false << true;
    QTest::newRow("a CMYK photo with the Adobe marker") << JpegOptions{CMYKColorspace} << true << false;
    QTest::newRow("a photo with an ICC profile")
        << JpegOptions{sRGBColorspace, NoInterlace, 0, 0, UndefinedResolution, kSrgb} << true << true;
    QTest::newRow("a progressive photo") << JpegOptions{sRGBColorspace, JPEGInterlace} << true << true;
    QTest::newRow("300 pixels per inch")
        << JpegOptions{sRGBColorspace, NoInterlace, 300, 300, PixelsPerInchResolution} << true << true;
    QTest::newRow("unequal resolutions")
        << JpegOptions{sRGBColorspace, NoInterlace, 300, 150, PixelsPerInchResolution} << true << true;
    QTest::newRow("37 pixels per centimetre")
        << JpegOptions{sRGBColorspace, NoInterlace, 37, 37, PixelsPerCentimeterResolution} << true << true;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        JpegOptions options;
        options.orientation = orientation;
        options.xResolution = 144;
        options.yResolution = orientation % 2 ? 144 : 72;
        options.units = PixelsPerInchResolution;
        QTest::addRow("EXIF orientation %d at %g x %g pixels per inch", orientation, options.xResolution,
                      options.yResolution)
            << options << true << true;
    }
}

void TestPassThroughPages::looksAsTheLibrarysPage()
{
    QFETCH(JpegOptions, options);
    QFETCH(bool, showsTheQuarters);
    QFETCH(bool, asItIs);
    const QByteArray photo = WriteJpeg(QStringLiteral("%1.jpg").arg(QTest::currentDataTag()), options);
    QVERIFY(!photo.isEmpty());
    QImage mine;
    if (asItIs) {
        // The library encodes the photo again, which shows a little.
        VerifyAsTheLibrarysPage(photo, ReadBytes(photo), 6, mine);
        if (QTest::currentTestFailed())
            return;
    } else {
        // Coded again as a JPEG, on the library's page.
        const QByteArray ours = photo + ".pdf";
        QCOMPARE(SaveAsPdfReports({photo}, ours), QStringList());
        const QList<PageSeen> page = PagesOf(ours);
        QCOMPARE(page.size(), 1);
        QVERIFY(page[0].image.startsWith("\xFF\xD8\xFF"));
        QVERIFY(page[0].image != ReadBytes(photo));
        QCOMPARE(page[0].mediaBox, PagesOf(LibraryPage(photo))[0].mediaBox);
        mine = RenderPdfPage(QFile::decodeName(ours), 0);
    }
    if (showsTheQuarters) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const QPointF at = Upright(options.orientation,
                                       {quarter % 2 ? 0.75 : 0.25, quarter / 2 ? 0.75 : 0.25});
            const QColor seen = mine.pixelColor(int(mine.width() * at.x()), int(mine.height() * at.y()));
            QVERIFY2(NearestQuarterColour(seen) == quarter,
                     qPrintable(QStringLiteral("quarter %1 shows %2").arg(quarter).arg(seen.name())));
        }
    }
}

void TestPassThroughPages::otherFilesTakeTheLibraryPathWithItsReports_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("damaged");
    const QByteArray ppm = PathOf(QStringLiteral("arithmetic.ppm"));
    QVERIFY(WritePhotoLike(ppm, {64, 48}, 2));
    const QByteArray arithmetic = PathOf(QStringLiteral("arithmetic.jpg"));
    QVERIFY(
        QProcess::execute(QStringLiteral("cjpeg"), {QStringLiteral("-arithmetic"), QStringLiteral("-outfile"),
                                                    QFile::decodeName(arithmetic), QFile::decodeName(ppm)})
        == 0);
    QTest::newRow("arithmetic coding, which readers need not decode") << arithmetic << false;

    const QByteArray whole = WriteJpeg(QStringLiteral("whole.jpg"), {});
    const QByteArray truncated = PathOf(QStringLiteral("truncated.jpg"));
    QFile file(QFile::decodeName(truncated));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ReadBytes(whole).left(300)) == 300);
    file.close();
    QTest::newRow("a truncated photo") << truncated << true;

    QTest::newRow("an interlaced PNG")
        << WritePng(QStringLiteral("interlaced.png"), PngOptions{"2", "8", 0, nullptr, PNGInterlace})
        << false;
    QTest::newRow("a PNG with an alpha channel")
        << WritePng(QStringLiteral("alpha.png"), PngOptions{"6", "8", 0, nullptr, NoInterlace, true})
        << false;
    const QByteArray screenshot = ReadBytes(WritePng(QStringLiteral("damaged.png"), {}));
    const QByteArray damaged = PathOf(QStringLiteral("damaged crc.png"));
    QFile damagedFile(QFile::decodeName(damaged));
    QVERIFY(damagedFile.open(QIODevice::WriteOnly));
    damagedFile.write(screenshot.chopped(1) + char(screenshot.back() ^ 1)); // the end chunk's CRC
    damagedFile.close();
    QTest::newRow("a PNG with a damaged CRC") << damaged << false;
    const QByteArray cut = PathOf(QStringLiteral("cut.png"));
    QFile cutFile(QFile::decodeName(cut));
    QVERIFY(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(screenshot.left(screenshot.size() / 2));
    cutFile.close();
    QTest::newRow("a truncated PNG") << cut << false;

    // Damage the CRCs agree with: readers would draw it half as noise.
    const QByteArray photoPng = PathOf(QStringLiteral("photo.png"));
    QVERIFY(WritePhotoLike(photoPng, {300, 200}, 5));
    const QByteArray photo = ReadBytes(photoPng);
    const QByteArray damagedData = PathOf(QStringLiteral("damaged data.png"));
    QVERIFY(WriteBytes(damagedData, WithIdatDataDamaged(photo, 64)));
    QTest::newRow("a PNG with 64 bytes of its image data changed, CRCs right") << damagedData << false;
    const QByteArray data = IdatDataOf(photo);
    const QByteArray wrongAdler = PathOf(QStringLiteral("wrong adler.png"));
    QVERIFY(WriteBytes(wrongAdler, WithIdatData(photo, data.chopped(1) + char(data.back() ^ 1))));
    QTest::newRow("a PNG with a wrong Adler-32, CRCs right") << wrongAdler << false;
    const QByteArray shortData = PathOf(QStringLiteral("short data.png"));
    QVERIFY(WriteBytes(shortData, WithIdatData(photo, data.left(data.size() / 2))));
    QTest::newRow("a PNG whose image data is cut short, CRCs right") << shortData << false;
}

void TestPassThroughPages::otherFilesTakeTheLibraryPathWithItsReports()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, damaged);
    const QByteArray ours = source + ".pdf";
    const QByteArray reference = source + ".reference.pdf";
    // What the library says about the file comes first (after, for a damaged JPEG the
    // library reads without a word, that it is damaged); a file it cannot read leaves
    // nothing to save, which each export then says in its own words.
    QStringList told = SaveAsPdfReports({source}, ours);
    const QStringList libraryTold = OneWandReports({source}, reference);
    if (damaged) {
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.takeFirst(), DamagedPictureText(source));
    }
    QCOMPARE(told.size(), libraryTold.size());
    QCOMPARE(told.value(0), libraryTold.value(0));
    if (!QFile::exists(QFile::decodeName(reference)))
        return;
    const QList<PageSeen> pages = PagesOf(ours);
    QCOMPARE(pages.size(), PagesOf(reference).size());
    for (int page = 0; page < pages.size(); ++page) {
        QVERIFY(pages[page].image != ReadBytes(source));
        QCOMPARE(pages[page].mediaBox, PagesOf(reference)[page].mediaBox);
        // Our own page of what the library decoded shows what the library's page shows.
        const QImage mine = RenderPdfPage(QFile::decodeName(ours), page);
        const QImage theirs = RenderPdfPage(QFile::decodeName(reference), page);
        QCOMPARE(mine.size(), theirs.size());
        QVERIFY2(DifferenceOfMostPixels(mine, theirs) <= 2,
                 qPrintable(QString::number(DifferenceOfMostPixels(mine, theirs))));
    }
}

void TestPassThroughPages::screenshotsLookAsTheLibrarysPage_data()
{
    QTest::addColumn<PngOptions>("options");
    QTest::addColumn<int>("pdfMinorVersion");
    QTest::newRow("RGB, 8 bits") << PngOptions{} << 3;
    QTest::newRow("RGB, 16 bits") << PngOptions{"2", "16"} << 5;
    QTest::newRow("gray, 8 bits") << PngOptions{"0", "8"} << 3;
    QTest::newRow("gray, 16 bits") << PngOptions{"0", "16"} << 5;
    QTest::newRow("gray, 1 bit") << PngOptions{"0", "1"} << 3;
    QTest::newRow("gray, 2 bits") << PngOptions{"0", "2"} << 3;
    QTest::newRow("gray, 4 bits") << PngOptions{"0", "4"} << 3;
    QTest::newRow("a palette") << PngOptions{"3", "8"} << 3;
    QTest::newRow("a palette of 3 colours in 2 bits") << PngOptions{"3", "2"} << 3;
    QTest::newRow("with pHYs, 40 pixels per centimetre") << PngOptions{"2", "8", 40} << 3;
    QTest::newRow("with an iCCP profile") << PngOptions{"2", "8", 0, kSrgb} << 3;
}

void TestPassThroughPages::screenshotsLookAsTheLibrarysPage()
{
    QFETCH(PngOptions, options);
    QFETCH(int, pdfMinorVersion);
    const QByteArray screenshot = WritePng(QStringLiteral("%1.png").arg(QTest::currentDataTag()), options);
    QVERIFY(!screenshot.isEmpty());
    const QByteArray header = ReadBytes(screenshot).mid(16, 13); // IHDR's data
    QCOMPARE(int(uchar(header[8])), QByteArray(options.bitDepth).toInt());
    QCOMPARE(int(uchar(header[9])), QByteArray(options.colourType).toInt());
    QImage mine;
    VerifyAsTheLibrarysPage(screenshot, IdatDataOf(ReadBytes(screenshot)), 2, mine);
    if (QTest::currentTestFailed())
        return;
    QPDF document;
    document.processFile((screenshot + ".pdf").constData());
    QVERIFY(document.getVersionAsPDFVersion().getMinor() >= pdfMinorVersion);
}

void TestPassThroughPages::aMixedListGivesItsPagesInSlotOrder()
{
    // A phone puts a second picture (a depth map, a preview) after the photo's end.
    const QByteArray photo = WriteJpeg(QStringLiteral("mixed.jpg"), {});
    const QByteArray cmyk = WriteJpeg(
        QStringLiteral("mixed-cmyk.jpg"),
        JpegOptions{CMYKColorspace, NoInterlace, 0, 0, UndefinedResolution, nullptr, 0, {50, 70}});
    const QByteArray phone = PathOf(QStringLiteral("phone.jpg"));
    QFile file(QFile::decodeName(phone));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ReadBytes(photo) + ReadBytes(cmyk));
    file.close();
    const QByteArray png = PathOf(QStringLiteral("mixed.png"));
    QVERIFY(WriteFrames(QFile::decodeName(png), {{{40, 30}, Qt::green}}));
    const QByteArray tiff = PathOf(QStringLiteral("mixed.tiff"));
    QVERIFY(WriteFrames(QFile::decodeName(tiff),
                        {{{30, 20}, Qt::cyan}, {{20, 30}, Qt::magenta}, {{25, 25}, Qt::yellow}}));

    const QByteArray ours = PathOf(QStringLiteral("mixed.pdf"));
    QCOMPARE(SaveAsPdfReports({phone, png, tiff, cmyk}, ours), QStringList());
    const QList<PageSeen> pages = PagesOf(ours);
    QCOMPARE(pages.size(), 6);
    QCOMPARE(pages[0].image, ReadBytes(photo)); // what followed the photo's end is left out
    // The CMYK photo's colours are taken to sRGB: every reader shows CMYK its own way.
    QVERIFY(pages[5].image != ReadBytes(cmyk));
    const QList<QSize> sizes{{192, 128}, {40, 30}, {30, 20}, {20, 30}, {25, 25}, {50, 70}};
    const QList<QColor> centres{Qt::white, Qt::green, Qt::cyan, Qt::magenta, Qt::yellow, Qt::white};
    for (int page = 0; page < 6; ++page) {
        QCOMPARE(PdfPageSize(QFile::decodeName(ours), page).toSize(), sizes[page]);
        const QImage rendered = RenderPdfPage(QFile::decodeName(ours), page);
        // The bottom right quarter of the photos is white.
        const QColor seen = rendered.pixelColor(rendered.width() * 7 / 8, rendered.height() * 7 / 8);
        QVERIFY2(ColourDistance(seen, centres[page]) <= 40, qPrintable(QStringLiteral("page %1").arg(page)));
    }
}

void TestPassThroughPages::noPageIsLargerThanReadersAccept_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<double>("shape"); // width over height, upright

    JpegOptions panorama;
    panorama.size = {16000, 1000};
    QTest::newRow("a 16000 x 1000 panorama photo")
        << WriteJpeg(QStringLiteral("panorama.jpg"), panorama) << 16.0;
    const QByteArray png = PathOf(QStringLiteral("panorama.png"));
    QVERIFY(WriteFrames(QFile::decodeName(png), {{{16000, 1000}, Qt::blue}}));
    QTest::newRow("a 16000 x 1000 PNG") << png << 16.0;
    const QByteArray gif = PathOf(QStringLiteral("panorama.gif"));
    QVERIFY(WriteFrames(QFile::decodeName(gif), {{{16000, 1000}, Qt::blue}}));
    QTest::newRow("a 16000 x 1000 GIF, through the library") << gif << 16.0;

    // A JFIF density of 1 the library takes for no resolution; 2 pixels per inch it reads.
    JpegOptions coarse;
    coarse.size = {800, 600};
    coarse.xResolution = coarse.yResolution = 2;
    coarse.units = PixelsPerInchResolution;
    QTest::newRow("a photo at 2 pixels per inch")
        << WriteJpeg(QStringLiteral("coarse.jpg"), coarse) << 4.0 / 3;
    coarse.orientation = 6;
    QTest::newRow("a photo at 2 pixels per inch turned a quarter")
        << WriteJpeg(QStringLiteral("coarse6.jpg"), coarse) << 3.0 / 4;

    const QByteArray coarsePng = PathOf(QStringLiteral("coarse.png"));
    WandPtr wand = NewWand();
    JpegOptions small;
    small.size = {400, 300};
    QVERIFY(MagickReadImage(wand.get(), WriteJpeg(QStringLiteral("coarse-png.jpg"), small).constData())
            == MagickTrue);
    MagickSetImageUnits(wand.get(), PixelsPerCentimeterResolution);
    MagickSetImageResolution(wand.get(), 0.5, 0.5);
    QVERIFY(MagickWriteImage(wand.get(), coarsePng.constData()) == MagickTrue);
    QTest::newRow("a PNG at half a pixel per centimetre") << coarsePng << 4.0 / 3;
}

void TestPassThroughPages::noPageIsLargerThanReadersAccept()
{
    QFETCH(QByteArray, source);
    QFETCH(double, shape);
    QVERIFY(!source.isEmpty());
    const QByteArray ours = source + ".pdf";
    QCOMPARE(SaveAsPdfReports({source}, ours), QStringList());
    const QSizeF page = PdfPageSize(QFile::decodeName(ours), 0);
    QVERIFY2(std::max(page.width(), page.height()) <= 14400.01,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    QVERIFY(std::max(page.width(), page.height()) >= 14399.99); // made no smaller than it must
    QVERIFY(std::abs(page.width() / page.height() - shape) < shape * 0.001);
}

void TestPassThroughPages::aPictureChangedBeforeTheWriteFailsTheSave_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("change");
    // Small data goes through qpdf, data of 64 KB or more is copied on the way into the file.
    QTest::newRow("a small photo written again") << QSize(64, 48) << false << 0;
    QTest::newRow("a large photo written again") << QSize(2400, 1600) << true << 0;
    // Changes that keep the size and the modification time.
    QTest::newRow("a same-size copy with its time kept put in its place, as cp -p does")
        << QSize(2400, 1600) << true << 1;
    QTest::newRow("a byte changed in place, the time set back") << QSize(2400, 1600) << true << 2;
}

void TestPassThroughPages::aPictureChangedBeforeTheWriteFailsTheSave()
{
    // The photo's data is copied from its file only when the document is written; a
    // file that changed before then must not give a broken page.
    QFETCH(QSize, size);
    QFETCH(bool, large);
    const QByteArray photo = PathOf(QStringLiteral("changing.jpg"));
    QVERIFY(WritePhotoLike(photo, size, 1));
    QCOMPARE(QFileInfo(QFile::decodeName(photo)).size() >= 64 * 1024, large);
    QFETCH(int, change);
    PdfSlotPages run(Unturned({photo}));
    QVERIFY(run.WaitForSlot(0).passThrough.has_value());
    struct stat before {};
    QCOMPARE(stat(photo.constData(), &before), 0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QByteArray bytes = ReadBytes(photo);
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
    if (change == 0) {
        QVERIFY(WritePhotoLike(photo, {120, 90}, 4));
    } else if (change == 1) {
        const QByteArray copy = photo + ".copy";
        QVERIFY(WriteBytes(copy, bytes));
        QCOMPARE(utimensat(AT_FDCWD, copy.constData(), times, 0), 0);
        QCOMPARE(std::rename(copy.constData(), photo.constData()), 0);
    } else {
        QFile file(QFile::decodeName(photo));
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(bytes.size() / 2));
        QCOMPARE(file.write(bytes.mid(bytes.size() / 2, 1)), qint64(1));
        file.close();
        QCOMPARE(utimensat(AT_FDCWD, photo.constData(), times, 0), 0);
    }
    struct stat after {};
    QCOMPARE(stat(photo.constData(), &after), 0);
    if (change != 0) {
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    QString failure;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    QVERIFY(!run.JoinInto(out.get(), failure));
    QVERIFY2(failure.contains(QFile::decodeName(photo)), qPrintable(failure));
}

void TestPassThroughPages::aNameThatIsNoUtf8GoesInAsItIs_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("jpeg");
    // As a folder written in Latin-1 names its files; no UTF-8 spells these bytes. The
    // photo stands on its side, so the library's page of it would be encoded afresh.
    JpegOptions turned;
    turned.orientation = 6;
    QTest::newRow("a photo named in Latin-1")
        << WriteJpeg(QStringLiteral("named.jpg"), turned) << QByteArray("latin\xe9\xff.jpg") << true;
    QTest::newRow("a screenshot named in Latin-1")
        << WritePng(QStringLiteral("named.png"), {}) << QByteArray("latin\xe9\xff.png") << false;
}

void TestPassThroughPages::aNameThatIsNoUtf8GoesInAsItIs()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, name);
    QFETCH(bool, jpeg);
    const QByteArray bytes = ReadBytes(written);
    QVERIFY(!bytes.isEmpty());
    const QByteArray path = QFile::encodeName(dir_.path()) + '/' + name;
    const QByteArray ours = path + ".pdf";
    // The temporary folder removes by QString names, which cannot spell these.
    const auto removal = qScopeGuard([&] {
        std::remove(path.constData());
        std::remove(ours.constData());
    });
    QVERIFY(WriteBytes(path, bytes));
    QCOMPARE(SaveAsPdfReports({path}, ours), QStringList());
    const QList<PageSeen> pages = PagesOf(ours);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].image, jpeg ? bytes : IdatDataOf(bytes));
}

void TestPassThroughPages::examiningAHugeFileTakesLittleMemory_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size");
    constexpr qint64 kHole = qint64(3) << 30;

    // A photo's headers up to its scan, then nothing but a hole where the scan's data
    // would be: all of it must be looked through for the marker that ends it.
    const QByteArray photo = ReadBytes(WriteJpeg(QStringLiteral("huge.jpg"), {}));
    const qsizetype scan = photo.indexOf("\xFF\xDA");
    QVERIFY(scan > 0);
    const qsizetype scanHeader = 2 + (qsizetype(uchar(photo[scan + 2])) << 8 | uchar(photo[scan + 3]));
    QTest::newRow("a JPEG whose scan is a 3 GB hole") << photo.left(scan + scanHeader) << kHole;

    // A screenshot's header, then a chunk of 2 GB that must stream by for its CRC.
    const QByteArray screenshot = ReadBytes(WritePng(QStringLiteral("huge.png"), {}));
    QTest::newRow("a PNG with a chunk of 2 GB in a 3 GB hole")
        << screenshot.left(33) + QByteArray("\x7F\xFF\xFF\xF0zzZz", 8) << kHole;
    QTest::newRow("a PNG whose image data is a 3 GB hole")
        << screenshot.left(33) + QByteArray("\x7F\xFF\xFF\xF0IDAT", 8) << kHole;
}

void TestPassThroughPages::examiningAHugeFileTakesLittleMemory()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    const QByteArray path = PathOf(
        QStringLiteral("%1.%2").arg(QTest::currentDataTag(), head.startsWith("\xFF") ? "jpg" : "png"));
    QVERIFY(WriteBytes(path, head));
    QCOMPARE(::truncate(path.constData(), size), 0);
    const auto removal = qScopeGuard([&] { std::remove(path.constData()); });
    // In a child, so that what the test itself took before does not count.
    bool ended = false;
    const QByteArray peak = RunInChild(
        [&] {
            const long before = ResidentKilobytes();
            if (before < 0 || !ResetPeak())
                return QByteArray("no measure");
            const bool passes = PassThroughOf(path).has_value();
            return QByteArray::number((PeakKilobytes() - before) / 1024) + (passes ? " passes" : " refused");
        },
        &ended);
    QVERIFY(ended);
    QVERIFY2(peak.endsWith(" refused"), peak.constData());
    QVERIFY2(peak.split(' ')[0].toLong() < 32,
             qPrintable(QStringLiteral("%1 MB").arg(QString::fromLatin1(peak))));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPassThroughPages)
#include "tst_passthroughpages.moc"
