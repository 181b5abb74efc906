// Pictures from phones (HEIC, HEIF) and from the web (WebP, AVIF), made by Debian's own
// encoders, as tiles on the real main window and as pages of a saved PDF read back with
// poppler: upright, in the colours their profiles give, lossless where they are, and
// one page for each frame of an animation.
#include "Colours.h"
#include "Drops.h"
#include "ExportReports.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "LibraryPdfPages.h"
#include "MainWindow.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "PixelBudget.h"
#include "ShownMainWindow.h"
#include "Thumbnail.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <optional>

class TestPhonePictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theFixturesAreWhatTheySay();
    void photoOnItsSideIsUpright_data();
    void photoOnItsSideIsUpright();
    void profileGivesTheColours_data();
    void profileGivesTheColours();
    void losslessWebpPageIsThePictureExactly();
    void animatedWebpGivesAPagePerFrame();
    void turnedWebpPagesShowThePictureTurned_data();
    void turnedWebpPagesShowThePictureTurned();
    void storedThumbnailServesWhereLargeEnough_data();
    void storedThumbnailServesWhereLargeEnough();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void AddUprightRows();
    // The tile the picture becomes on a fresh main window, as it shows it.
    QImage Tile(const QString& path);
    // The one page the picture becomes in a saved PDF, as poppler renders it.
    QImage Page(const QString& path);

    QTemporaryDir home_;
    QTemporaryDir dir_;
};

namespace {

// Upright, the photos stand 96 wide and 128 high, in quarters: red, green / blue, white.
const QSize kUpright(96, 128);
// A colour well inside Adobe RGB whose numbers mean another colour in sRGB.
const QColor kWideGreen(60, 160, 90);
const char kAdobeRgb[] = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";

// Runs one of Debian's encoders or tools to its end; its output when it succeeded.
std::optional<QByteArray> Tool(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        qWarning("%s is not installed", qPrintable(program));
        return std::nullopt;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAll().constData());
        return std::nullopt;
    }
    return process.readAll();
}

bool Ran(const QString& program, const QStringList& arguments)
{
    return Tool(program, arguments).has_value();
}

// A phone records a photo taken on its side as the sensor saw it and says how to turn
// it twice over: in the container (an "irot" property, which libheif applies when it
// decodes) and in the EXIF orientation. heif-enc writes the EXIF block but no irot, so
// the irot is put in place of the pixel-information property of the same size, which no
// decoder needs: a quarter turn anticlockwise three times, the EXIF's 6 (turn right).
bool AddContainerTurn(const QString& path)
{
    QByteArray bytes = ReadBytes(path);
    const QByteArray pixi = QByteArray::fromHex("00000010") + "pixi";
    const qsizetype at = bytes.indexOf(pixi);
    if (at < 0 || bytes.indexOf(pixi, at + 1) >= 0)
        return false;
    bytes.replace(at, 16,
                  QByteArray::fromHex("00000010") + "irot"
                      + QByteArray::fromHex("03000000000000"
                                            "00"));
    return WriteBytes(path, bytes);
}

// A PNG of one colour carrying a colour profile.
bool WriteTaggedPng(const QString& path, QColor colour, const char* profilePath)
{
    const QByteArray profile = ReadBytes(QString::fromLatin1(profilePath));
    const QByteArray name = QFile::encodeName(path);
    if (profile.isEmpty() || !WriteCanvas(path, 64, 48, qPrintable(colour.name())))
        return false;
    MagickWand* wand = NewMagickWand();
    const bool written = MagickReadImage(wand, name.constData()) == MagickTrue
                         && MagickSetImageProfile(wand, "icc", profile.constData(), size_t(profile.size()))
                                == MagickTrue
                         // In full colour, not with a palette, which heif-enc reads wrongly.
                         && MagickSetOption(wand, "png:color-type", "2") == MagickTrue
                         && MagickWriteImage(wand, name.constData()) == MagickTrue;
    DestroyMagickWand(wand);
    return written;
}

// What a colour of the profile's space is in sRGB, by Qt's own colour engine.
QColor InSrgb(QColor colour, const char* profilePath)
{
    const QColorSpace space = QColorSpace::fromIccProfile(ReadBytes(QString::fromLatin1(profilePath)));
    return space.isValid() ? space.transformationToColorSpace(QColorSpace::SRgb).map(colour) : QColor();
}

// The image streams of a PDF as poppler lists them: one "enc" word for each.
QStringList ImageEncodings(const QString& pdf)
{
    const std::optional<QByteArray> listing = Tool(QStringLiteral("pdfimages"),
                                                   {QStringLiteral("-list"), pdf});
    QStringList encodings;
    if (!listing)
        return encodings;
    for (const QByteArray& line : listing->split('\n').mid(2)) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 8)
            encodings << QString::fromLatin1(fields[8]);
    }
    return encodings;
}

QImage Rgb(const QImage& picture)
{
    QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    rgb.setDevicePixelRatio(1.0);
    return rgb;
}

// The pixels of two pictures of one size whose colours are not the same, colour spaces
// aside.
int PixelsThatDiffer(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return differ;
}

void VerifyUprightQuarters(const QImage& shown, int tolerance)
{
    QVERIFY2(shown.height() > shown.width(),
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    const QPointF centres[4] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QColor seen = ColourAt(shown, centres[quarter].x(), centres[quarter].y());
        QVERIFY2(SameColour(seen, kQuarterColours[quarter], tolerance),
                 qPrintable(QStringLiteral("quarter %1 is %2, not %3")
                                .arg(quarter)
                                .arg(seen.name(), kQuarterColours[quarter].name())));
    }
}

} // namespace

void TestPhonePictures::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    QVERIFY(dir_.isValid());

    QVERIFY(WriteQuarters(QFile::encodeName(Path("upright.png")), kUpright));
    // As the sensor saw it: the upright photo turned a quarter anticlockwise.
    const QImage stored = QImage(Path("upright.png")).transformed(QTransform().rotate(-90));
    QVERIFY(stored.save(Path("stored.png")));
    QVERIFY(stored.save(Path("stored.jpg"), "JPEG", 95));
    QVERIFY(Ran("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", Path("stored.jpg")}));

    QVERIFY(Ran("heif-enc", {"-q", "90", "-o", Path("side.heic"), Path("stored.jpg")}));
    QVERIFY(AddContainerTurn(Path("side.heic")));
    QVERIFY(QFile::copy(Path("side.heic"), Path("side.HEIF")));
    QVERIFY(Ran("avifenc", {"--irot", "3", Path("stored.jpg"), Path("side.avif")}));
    QVERIFY(Ran("cwebp", {"-quiet", "-q", "90", Path("upright.png"), "-o", Path("photo.webp")}));
    QVERIFY(
        Ran("cwebp", {"-quiet", "-lossless", "-exact", Path("upright.png"), "-o", Path("lossless.webp")}));
    // heif-enc reads a PNG of a few colours, which the library writes with a palette,
    // wrongly; it is given the same picture in full colour.
    QVERIFY(QImage(Path("upright.png")).convertToFormat(QImage::Format_RGB888).save(Path("upright-rgb.png")));
    QVERIFY(Ran("heif-enc", {"-q", "90", "-o", Path("upright.heic"), Path("upright-rgb.png")}));
    QVERIFY(Ran("avifenc", {Path("upright.png"), Path("upright.avif")}));

    QVERIFY(WriteTaggedPng(Path("wide.png"), kWideGreen, kAdobeRgb));
    QVERIFY(Ran("heif-enc", {"-q", "90", "-o", Path("wide.heic"), Path("wide.png")}));
    QVERIFY(
        Ran("cwebp", {"-quiet", "-q", "90", "-metadata", "icc", Path("wide.png"), "-o", Path("wide.webp")}));
    QVERIFY(Ran("avifenc", {Path("wide.png"), Path("wide.avif")}));

    for (const char* colour : {"red", "lime", "blue"})
        QVERIFY(WriteCanvas(Path(QStringLiteral("frame-%1.png").arg(colour)), 40, 30, colour));
    QVERIFY(Ran("img2webp", {"-lossless", Path("frame-red.png"), "-d", "100", Path("frame-lime.png"), "-d",
                             "100", Path("frame-blue.png"), "-d", "100", "-o", Path("animated.webp")}));
}

void TestPhonePictures::theFixturesAreWhatTheySay()
{
    // The photos on their side say so twice: the EXIF orientation and the container's
    // turn, by which libheif gives their size upright.
    for (const char* name : {"side.heic", "side.avif"}) {
        const std::optional<QByteArray> orientation = Tool("exiftool",
                                                           {"-n", "-s3", "-Orientation", Path(name)});
        QVERIFY(orientation);
        QCOMPARE(orientation->trimmed(), QByteArray("6"));
        const std::optional<QByteArray> info = Tool("heif-info", {Path(name)});
        QVERIFY(info);
        QVERIFY2(info->contains("image: 96x128"), info->constData());
    }
    // The profile is in the files, as the encoders were asked.
    for (const char* name : {"wide.heic", "wide.avif"}) {
        const std::optional<QByteArray> info = Tool("heif-info", {Path(name)});
        QVERIFY(info);
        QVERIFY2(info->contains("color profile: prof"), info->constData());
    }
    const std::optional<QByteArray> webp = Tool("webpmux", {"-info", Path("wide.webp")});
    QVERIFY(webp);
    QVERIFY2(webp->contains("ICC profile"), webp->constData());
    // Its numbers alone would show another colour.
    QVERIFY(ColourDistance(InSrgb(kWideGreen, kAdobeRgb), kWideGreen) > 40);
}

void TestPhonePictures::AddUprightRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("a HEIC taken on its side") << "side.heic" << 24;
    QTest::newRow("the same as .HEIF in capitals") << "side.HEIF" << 24;
    QTest::newRow("an AVIF turned in its container") << "side.avif" << 24;
    QTest::newRow("an upright HEIC") << "upright.heic" << 24;
    QTest::newRow("an upright AVIF") << "upright.avif" << 24;
    QTest::newRow("a WebP photo") << "photo.webp" << 24;
    QTest::newRow("a lossless WebP") << "lossless.webp" << 0;
}

QImage TestPhonePictures::Tile(const QString& path)
{
    ShownMainWindow form;
    if (!form.Show() || !DropUrls(form.get(), FileUrls({path})))
        return {};
    if (!QTest::qWaitFor([&] {
            return form->Pages().PageCount() == 1 && !form->Pages()[0].ImageThumb->pixmap().isNull();
        }))
        return {};
    return Rgb(form->Pages()[0].ImageThumb->pixmap().toImage());
}

QImage TestPhonePictures::Page(const QString& path)
{
    const QString target = path + QStringLiteral(".pdf");
    const QStringList reports = SaveAsPdfReports({QFile::encodeName(path)}, QFile::encodeName(target));
    if (!reports.isEmpty()) {
        qWarning("%s", qPrintable(reports.join('\n')));
        return {};
    }
    const std::optional<QList<PdfPage>> pages = ReadPdf(target);
    return pages && pages->size() == 1 ? Rgb(pages->first().picture) : QImage();
}

void TestPhonePictures::photoOnItsSideIsUpright_data()
{
    AddUprightRows();
}

void TestPhonePictures::photoOnItsSideIsUpright()
{
    QFETCH(QString, name);
    QFETCH(int, tolerance);
    // Scaled down for its tile, edges blur; the quarters' middles keep their colours.
    const QImage tile = Tile(Path(name));
    QVERIFY(!tile.isNull());
    QCOMPARE(tile.size(), kUpright);
    VerifyUprightQuarters(tile, qMax(tolerance, 8));
    if (QTest::currentTestFailed())
        return;

    const QImage page = Page(Path(name));
    QCOMPARE(page.size(), kUpright);
    VerifyUprightQuarters(page, tolerance);
}

void TestPhonePictures::profileGivesTheColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a HEIC with its profile") << "wide.heic";
    QTest::newRow("a WebP with its profile") << "wide.webp";
    QTest::newRow("an AVIF with its profile") << "wide.avif";
}

void TestPhonePictures::profileGivesTheColours()
{
    QFETCH(QString, name);
    const QColor expected = InSrgb(kWideGreen, kAdobeRgb);
    QVERIFY(expected.isValid());
    const QImage tile = Tile(Path(name));
    QVERIFY(!tile.isNull());
    const QColor onTile = ColourAt(tile, 0.5, 0.5);
    QVERIFY2(SameColour(onTile, expected, 10),
             qPrintable(QStringLiteral("the tile shows %1, not %2").arg(onTile.name(), expected.name())));
    const QImage page = Page(Path(name));
    QVERIFY(!page.isNull());
    const QColor onPage = ColourAt(page, 0.5, 0.5);
    QVERIFY2(SameColour(onPage, expected, 10),
             qPrintable(QStringLiteral("the page shows %1, not %2").arg(onPage.name(), expected.name())));
}

void TestPhonePictures::losslessWebpPageIsThePictureExactly()
{
    const QImage page = Page(Path("lossless.webp"));
    const QImage original = Rgb(QImage(Path("upright.png")));
    QCOMPARE(page.size(), original.size());
    // The page's picture as poppler decodes it from the document: every pixel the file's.
    QVERIFY(Ran("pdfimages", {"-png", Path("lossless.webp.pdf"), Path("extracted")}));
    QCOMPARE(PixelsThatDiffer(Rgb(QImage(Path("extracted-000.png"))), original), 0);
    const QStringList encodings = ImageEncodings(Path("lossless.webp.pdf"));
    QCOMPARE(encodings.size(), 1);
    QVERIFY2(!encodings.contains(QStringLiteral("jpeg")), qPrintable(encodings.join(' ')));
}

void TestPhonePictures::animatedWebpGivesAPagePerFrame()
{
    const QString target = Path("animated.pdf");
    QCOMPARE(SaveAsPdfReports({QFile::encodeName(Path("animated.webp"))}, QFile::encodeName(target)),
             QStringList());
    const std::optional<QList<PdfPage>> pages = ReadPdf(target);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 3);
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pages->at(i).size, QSizeF(40, 30));
        QCOMPARE(ColourAt(Rgb(pages->at(i).picture), 0.5, 0.5), colours[i]);
    }
    // The tile shows the first frame.
    const QImage tile = Tile(Path("animated.webp"));
    QVERIFY(!tile.isNull());
    QCOMPARE(ColourAt(tile, 0.5, 0.5), QColor(Qt::red));
}

void TestPhonePictures::turnedWebpPagesShowThePictureTurned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("tolerance");
    for (const int turns : {1, 2, 3, -1}) {
        QTest::addRow("a WebP photo, %d quarter turns", turns) << "photo.webp" << turns << 24;
        QTest::addRow("a lossless WebP, %d quarter turns", turns) << "lossless.webp" << turns << 0;
    }
}

// A page the user turned shows the picture turned clockwise, on a page of its turned shape.
void TestPhonePictures::turnedWebpPagesShowThePictureTurned()
{
    QFETCH(QString, name);
    QFETCH(int, turns);
    QFETCH(int, tolerance);
    PixelBudget budget(PixelBudget::LibraryMemoryLimit());
    const SlotOutcome written = WriteLibraryPdfPages(QFile::encodeName(Path(name)), budget, turns);
    QCOMPARE(written.outcome, SlotOutcome::Outcome::Written);
    QCOMPARE(written.reports, QStringList());
    const QString target = Path(QStringLiteral("turned-%1.pdf").arg(turns));
    QVERIFY(WriteSlotPages(written, QFile::encodeName(target)));
    const std::optional<QList<PdfPage>> pages = ReadPdf(target);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 1);
    const QImage expected = Rgb(QImage(Path("upright.png"))).transformed(QTransform().rotate(90 * turns));
    QCOMPARE(pages->first().size, QSizeF(expected.size()));
    const QImage page = Rgb(pages->first().picture);
    QCOMPARE(page.size(), expected.size());
    // Each quarter's middle keeps its colour, wherever the turn took it.
    for (const double x : {0.25, 0.75}) {
        for (const double y : {0.25, 0.75}) {
            QVERIFY2(SameColour(ColourAt(page, x, y), ColourAt(expected, x, y), qMax(tolerance, 8)),
                     qPrintable(QStringLiteral("at %1, %2: %3, not %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(ColourAt(page, x, y).name(), ColourAt(expected, x, y).name())));
        }
    }
}

void TestPhonePictures::storedThumbnailServesWhereLargeEnough_data()
{
    QTest::addColumn<QStringList>("thumbnail"); // heif-enc's option for it
    QTest::addColumn<QSize>("decoded");
    // The tile of a 1200 x 900 picture is 200 x 150.
    QTest::newRow("a stored thumbnail larger than the tile") << QStringList{"-t", "320"} << QSize(320, 240);
    QTest::newRow("a stored thumbnail smaller than the tile") << QStringList{"-t", "100"} << QSize(1200, 900);
    QTest::newRow("no stored thumbnail") << QStringList{} << QSize(1200, 900);
}

void TestPhonePictures::storedThumbnailServesWhereLargeEnough()
{
    QFETCH(QStringList, thumbnail);
    QFETCH(QSize, decoded);
    QImage picture(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 1200, y * 255 / 900, x < 600 ? 40 : 220));
    }
    QVERIFY(picture.save(Path("wide.png")));
    QVERIFY(Ran("heif-enc", QStringList{"-q", "90"} + thumbnail
                                + QStringList{"-o", Path("wide.heic"), Path("wide.png")}));
    QVERIFY(Ran("heif-convert", {Path("wide.heic"), Path("wide-heic.png")}));
    const DecodedThumbnail tile = DecodeThumbnail(QFile::encodeName(Path("wide.heic")));
    QVERIFY2(tile.read, qPrintable(tile.errorText));
    QCOMPARE(tile.decoded, decoded);
    QCOMPARE(tile.upright, QSize(1200, 900));
    QCOMPARE(tile.size, QSize(200, 150));
    // Whichever was decoded, the tile shows the picture as its decoder does.
    const QImage shown = tile.pixels.convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(Path("wide-heic.png"))
                                .convertToFormat(QImage::Format_RGB32)
                                .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(DifferenceOfMostPixels(shown, expected) <= 12,
             qPrintable(QString::number(DifferenceOfMostPixels(shown, expected))));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPhonePictures)
#include "tst_phonepictures.moc"
