// Thumbnails through the real imaging library: the fit, the colours, transparency,
// orientation, several pictures in one file, names the library could misread, screens
// of several device pixels to the point, and files that cannot be read.
#include "Colours.h"
#include "ImagingTestMain.h"
#include "ModalBoxes.h"
#include "Pictures.h"
#include "ReferenceViews.h"
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "ThumbnailFit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>

class TestThumbnail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fitKeepsProportionsWithTruncatingSteps_data();
    void fitKeepsProportionsWithTruncatingSteps();
    void tinyPicturesShowEnlargedByWholeFactors_data();
    void tinyPicturesShowEnlargedByWholeFactors();
    void onePixelShowsAsASharpBlock();
    void controlTakesTheFittedSize_data();
    void controlTakesTheFittedSize();
    void coloursAreTheFilesColours_data();
    void coloursAreTheFilesColours();
    void aPngKnownByItsGammaShowsAsAViewerShowsIt_data();
    void aPngKnownByItsGammaShowsAsAViewerShowsIt();
    void cmykPictureKeepsItsColours();
    void turnedPhotoIsShownUpright();
    void fileWithSeveralPicturesShowsTheFirst_data();
    void fileWithSeveralPicturesShowsTheFirst();
    void onlyTheFirstPictureIsDecoded_data();
    void onlyTheFirstPictureIsDecoded();
    void namesReachTheLibraryAsTheyAre_data();
    void namesReachTheLibraryAsTheyAre();
    void transparentPartsShowTheTilesWhite_data();
    void transparentPartsShowTheTilesWhite();
    void pixelsFollowTheScreensPixelRatio_data();
    void pixelsFollowTheScreensPixelRatio();
    void unreadableFileShowsTheLibrarysTextOnce_data();
    void unreadableFileShowsTheLibrarysTextOnce();
    void aTooLargePictureWhoseNameIsNoUtf8IsToldItsSize();
    void decodingOnAnotherThreadGivesTheSamePicture();
    void handMadePngWithinTheLimitsIsRead();

    void aSplitsDamagedPageInARunCostsThatPageOnly();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

namespace {

// A tile's thumbnail as the tile makes it, decoded here on the user-interface thread.
void MakeThumbnail(QLabel* imageThumb, const QByteArray& path)
{
    ShowThumbnail(imageThumb, DecodeThumbnail(path, nullptr, ThumbnailPixelRatio()));
}

// A fresh image control as a tile makes it.
std::unique_ptr<QLabel> NewImageControl()
{
    auto label = std::make_unique<QLabel>();
    label->resize(105, 105);
    return label;
}

QColor PixelOf(const QLabel& label, int x, int y)
{
    return label.pixmap().toImage().pixelColor(x, y);
}

// A tiny picture shows enlarged, each of its pixels a sharp block of `factor` x `factor`:
// the block's colour when all of it has one, else an invalid colour.
QColor BlockOf(const QLabel& label, int x, int y, int factor)
{
    const QImage shown = label.pixmap().toImage();
    const QColor colour = shown.pixelColor(x * factor, y * factor);
    for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
            if (shown.pixelColor(x * factor + dx, y * factor + dy) != colour)
                return {};
        }
    }
    return colour;
}

// The library's room for pixels, in memory, mapped and on disk alike, held to `bytes`
// for one scope.
class LibraryLimits {
public:
    explicit LibraryLimits(MagickSizeType bytes)
    {
        for (const ResourceType kind : kKinds) {
            saved_.append(GetMagickResourceLimit(kind));
            SetMagickResourceLimit(kind, bytes);
        }
    }
    ~LibraryLimits()
    {
        for (qsizetype i = 0; i < saved_.size(); ++i)
            SetMagickResourceLimit(kKinds[i], saved_[i]);
    }

private:
    static constexpr ResourceType kKinds[] = {MemoryResource, MapResource, DiskResource};
    QList<MagickSizeType> saved_;
};

// Within one level: what a colour becomes through lossless formats and alpha blending.
constexpr int kOneLevel = 1;

} // namespace

void TestThumbnail::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void TestThumbnail::fitKeepsProportionsWithTruncatingSteps_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("400 x 300 is halved") << QSize(400, 300) << QSize(200, 150);
    QTest::newRow("800 x 600 fits the box exactly") << QSize(800, 600) << QSize(200, 150);
    QTest::newRow("1024 x 768 fits the box exactly") << QSize(1024, 768) << QSize(200, 150);
    QTest::newRow("4000 x 3000 fits the box exactly") << QSize(4000, 3000) << QSize(200, 150);
    QTest::newRow("3000 x 2000 is limited by its width") << QSize(3000, 2000) << QSize(200, 133);
    QTest::newRow("1200 x 1600 is limited by its height") << QSize(1200, 1600) << QSize(112, 150);
    QTest::newRow("300 x 600 takes both steps") << QSize(300, 600) << QSize(75, 150);
    // One common factor would give 199 x 150; the first step leaves h = 150.
    QTest::newRow("201 x 151 gives 200 x 150, not 199 x 150") << QSize(201, 151) << QSize(200, 150);
    QTest::newRow("200 x 150 keeps its size") << QSize(200, 150) << QSize(200, 150);
    QTest::newRow("100 x 100 is not enlarged") << QSize(100, 100) << QSize(100, 100);
    QTest::newRow("2 x 1000 truncates its width to 0") << QSize(2, 1000) << QSize(0, 150);
    QTest::newRow("1000 x 2 truncates its height to 0") << QSize(1000, 2) << QSize(200, 0);
    QTest::newRow("1 x 1 stays one pixel") << QSize(1, 1) << QSize(1, 1);
    // h x 200 is beyond 32 bits here; the quotient must still come out right.
    QTest::newRow("a huge picture does not overflow") << QSize(100000000, 20000000) << QSize(200, 40);
}

void TestThumbnail::fitKeepsProportionsWithTruncatingSteps()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, thumbnail);
    QCOMPARE(FitThumbnail(picture.width(), picture.height()), thumbnail);
}

void TestThumbnail::tinyPicturesShowEnlargedByWholeFactors_data()
{
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("1 x 1 becomes 48 x 48") << QSize(1, 1) << QSize(48, 48);
    QTest::newRow("6 x 2 by 8") << QSize(6, 2) << QSize(48, 16);
    QTest::newRow("5 x 7 by 6, within 48") << QSize(5, 7) << QSize(30, 42);
    QTest::newRow("20 x 20 by 2") << QSize(20, 20) << QSize(40, 40);
    QTest::newRow("25 x 10 stays: twice would pass 48") << QSize(25, 10) << QSize(25, 10);
    QTest::newRow("48 x 2 stays") << QSize(48, 2) << QSize(48, 2);
    QTest::newRow("200 x 150 stays") << QSize(200, 150) << QSize(200, 150);
    QTest::newRow("a side of 0 stays") << QSize(0, 5) << QSize(0, 5);
}

void TestThumbnail::tinyPicturesShowEnlargedByWholeFactors()
{
    QFETCH(QSize, fitted);
    QFETCH(QSize, shown);
    QCOMPARE(VisibleThumbnailSize(fitted), shown);
}

void TestThumbnail::onePixelShowsAsASharpBlock()
{
    const QString path = Path(QStringLiteral("dot.png"));
    QVERIFY(WritePixels(path, {{QColor(10, 20, 30)}}));
    auto control = NewImageControl();
    MakeThumbnail(control.get(), QFile::encodeName(path));
    QCOMPARE(control->size(), QSize(48, 48));
    QCOMPARE(control->pixmap().deviceIndependentSize(), QSizeF(48, 48));
    QCOMPARE(BlockOf(*control, 0, 0, 48), QColor(10, 20, 30));
}

void TestThumbnail::controlTakesTheFittedSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("a 400 x 300 picture gives a 200 x 150 control") << QSize(400, 300) << QSize(200, 150);
    QTest::newRow("a 201 x 151 picture gives a 200 x 150 control") << QSize(201, 151) << QSize(200, 150);
    QTest::newRow("a 300 x 600 picture gives a 75 x 150 control") << QSize(300, 600) << QSize(75, 150);
    QTest::newRow("a 100 x 100 picture keeps its size") << QSize(100, 100) << QSize(100, 100);
    QTest::newRow("a 2 x 1000 picture gives a control 0 wide") << QSize(2, 1000) << QSize(0, 150);
    QTest::newRow("a 1000 x 2 picture gives a control 0 high") << QSize(1000, 2) << QSize(200, 0);
}

void TestThumbnail::controlTakesTheFittedSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, thumbnail);
    const QString path = Path(QStringLiteral("size-%1x%2.png").arg(picture.width()).arg(picture.height()));
    QVERIFY(WriteCanvas(path, picture.width(), picture.height(), "orange"));
    auto control = NewImageControl();
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { MakeThumbnail(control.get(), QFile::encodeName(path)); });
    QVERIFY(boxes.isEmpty());
    QCOMPARE(control->size(), thumbnail);
    if (thumbnail.isEmpty()) {
        // Nothing to paint: the control gets no picture at all.
        QVERIFY(control->pixmap().isNull());
    } else {
        QCOMPARE(control->pixmap().size(), thumbnail);
        QCOMPARE(PixelOf(*control, thumbnail.width() / 2, thumbnail.height() / 2), QColor(255, 165, 0));
    }
}

void TestThumbnail::coloursAreTheFilesColours_data()
{
    QTest::addColumn<QString>("name");
    // Lossless formats, so every pixel must come back exactly.
    QTest::newRow("a PNG picture") << QStringLiteral("bars.png");
    QTest::newRow("a BMP picture") << QStringLiteral("bars.bmp");
    QTest::newRow("a PPM picture") << QStringLiteral("bars.ppm");
}

void TestThumbnail::coloursAreTheFilesColours()
{
    QFETCH(QString, name);
    const QList<QColor> row = {Qt::red, Qt::green, Qt::blue, QColor(10, 20, 30), Qt::white, Qt::black};
    QVERIFY(WritePixels(Path(name), {row, row}));
    auto control = NewImageControl();
    MakeThumbnail(control.get(), QFile::encodeName(Path(name)));
    // 6 x 2 pixels, each shown as a block of 8 x 8.
    QCOMPARE(control->size(), QSize(48, 16));
    for (int x = 0; x < row.size(); ++x) {
        QCOMPARE(BlockOf(*control, x, 0, 8), row[x]);
        QCOMPARE(BlockOf(*control, x, 1, 8), row[x]);
    }
}

void TestThumbnail::aPngKnownByItsGammaShowsAsAViewerShowsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("copiedAs"); // the file's name for the test, when not its own
    // Gammas from far below to far above sRGB's, grey and colour, and odd primaries.
    for (const char* name :
         {"g03n2c08.png", "g10n2c08.png", "g25n2c08.png", "g03n0g16.png", "g25n3p04.png", "ccwn2c08.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray();
    // Its chunks are read by the name's bytes too, which no UTF-8 spells.
    QTest::newRow("g25n2c08.png named in Latin-1")
        << QStringLiteral("g25n2c08.png") << QByteArray("latin\xe9\xff.png");
}

void TestThumbnail::aPngKnownByItsGammaShowsAsAViewerShowsIt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, copiedAs);
    const QString path = QDir(QStringLiteral(FOLIVANE_PNGSUITE)).filePath(name);
    if (!QFile::exists(path))
        QSKIP("PngSuite is not on this machine");
    const QImage view = ColourManagedView(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!view.isNull());
    QByteArray shown = QFile::encodeName(path);
    if (!copiedAs.isEmpty()) {
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        shown = QFile::encodeName(dir_.path()) + '/' + copiedAs;
        std::FILE* copy = std::fopen(shown.constData(), "wb");
        QVERIFY(copy);
        const QByteArray bytes = source.readAll();
        QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), copy), size_t(bytes.size()));
        QCOMPARE(std::fclose(copy), 0);
    }
    auto control = NewImageControl();
    MakeThumbnail(control.get(), shown);
    const QImage tile = control->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(tile.size(), view.size());
    int worst = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QRgb a = tile.pixel(x, y);
            const QRgb b = view.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    QVERIFY2(worst <= 6, qPrintable(QStringLiteral("colours differ by %1").arg(worst)));
}

void TestThumbnail::cmykPictureKeepsItsColours()
{
    const QString path = Path(QStringLiteral("print.tif"));
    const QList<QColor> row = {Qt::red, Qt::green, Qt::blue, Qt::white};
    QVERIFY(WritePixels(path, {row}, true));
    auto control = NewImageControl();
    MakeThumbnail(control.get(), QFile::encodeName(path));
    QCOMPARE(control->size(), QSize(48, 12));
    for (int x = 0; x < row.size(); ++x)
        QCOMPARE(BlockOf(*control, x, 0, 12), row[x]);
}

void TestThumbnail::turnedPhotoIsShownUpright()
{
    // Stored 300 x 200, left half red; orientation 6 means "turn 90 degrees clockwise
    // to view", so upright it is 200 x 300 with the red half on top.
    const QString path = Path(QStringLiteral("phone.jpg"));
    QVERIFY(WriteOrientedJpeg(path, 300, 200, 6));
    QCOMPARE(ReadOrientation(path), 6);
    auto control = NewImageControl();
    MakeThumbnail(control.get(), QFile::encodeName(path));
    QCOMPARE(control->size(), QSize(100, 150));
    const QColor top = PixelOf(*control, 50, 20);
    const QColor bottom = PixelOf(*control, 50, 130);
    QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
    QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
}

void TestThumbnail::fileWithSeveralPicturesShowsTheFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("an animated GIF shows its first frame") << QStringLiteral("moving.gif");
    QTest::newRow("a multi-page TIFF shows its first page") << QStringLiteral("pages.tif");
}

void TestThumbnail::fileWithSeveralPicturesShowsTheFirst()
{
    QFETCH(QString, name);
    QVERIFY(WriteFrames(Path(name), {{{60, 30}, "red"}, {{30, 60}, "blue"}, {{40, 40}, "lime"}}));
    auto control = NewImageControl();
    MakeThumbnail(control.get(), QFile::encodeName(Path(name)));
    QCOMPARE(control->size(), QSize(60, 30));
    QCOMPARE(PixelOf(*control, 30, 15), QColor(Qt::red));
}

void TestThumbnail::onlyTheFirstPictureIsDecoded_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a multi-page TIFF") << QStringLiteral("scans.tif");
    QTest::newRow("an animated GIF") << QStringLiteral("film.gif");
}

void TestThumbnail::onlyTheFirstPictureIsDecoded()
{
    // Each picture takes 3.8 MB of the library's pixels; it may hold 8 MB, so all six
    // at once do not fit and a read of them all fails. The first alone does.
    QFETCH(QString, name);
    QList<Frame> frames = {{{600, 800}, "red"}};
    for (const char* colour : {"blue", "lime", "navy", "teal", "purple"})
        frames.append({{600, 800}, colour});
    QVERIFY(WriteFrames(Path(name), frames));
    const QByteArray path = QFile::encodeName(Path(name));
    const LibraryLimits limits(8'000'000);
    QVERIFY(!LibraryReads(path));
    const DecodedThumbnail thumbnail = DecodeThumbnail(path);
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    QCOMPARE(thumbnail.size, QSize(112, 150));
    QCOMPARE(thumbnail.pixels.pixelColor(56, 75), QColor(Qt::red));
}

void TestThumbnail::namesReachTheLibraryAsTheyAre_data()
{
    // Each file is orange; the decoys beside it, which the library could take it for,
    // are blue.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("decoys");
    QTest::newRow("brackets within the name") << QStringLiteral("scan[1].png") << QStringList{"scan.png"};
    QTest::newRow("brackets and a name known by its extension alone")
        << QStringLiteral("logo[2].tga") << QStringList{"logo.tga"};
    QTest::newRow("a number sign for pictures in sequence")
        << QStringLiteral("page%d.png") << QStringList{"page0.png"};
    QTest::newRow("a colon after a word the library knows")
        << QStringLiteral("png:cover.jpg") << QStringList{};
    QTest::newRow("a file named like the first picture of this one")
        << QStringLiteral("twin.png") << QStringList{"twin.png[0]"};
    QTest::newRow("files named like every way to ask for the first picture")
        << QStringLiteral("triplet.gif")
        << QStringList{"triplet.gif[0]", "triplet.gif[0-0]", "triplet.gif[0,0]"};
}

void TestThumbnail::namesReachTheLibraryAsTheyAre()
{
    QFETCH(QString, name);
    QFETCH(QStringList, decoys);
    // Written under plain names and renamed, so that the writer reads nothing into them.
    const auto write = [&](const QString& target, const char* colour) {
        const QString plain = Path(QStringLiteral("plain.") + QFileInfo(target).suffix().section('[', 0, 0));
        return WriteCanvas(plain, 40, 30, colour) && QFile::rename(plain, Path(target));
    };
    QVERIFY(write(name, "orange"));
    for (const QString& decoy : decoys)
        QVERIFY(write(decoy, "blue"));
    const DecodedThumbnail thumbnail = DecodeThumbnail(QFile::encodeName(Path(name)));
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    QCOMPARE(thumbnail.size, QSize(40, 30));
    QVERIFY2(SameColour(thumbnail.pixels.pixelColor(20, 15), QColor(255, 165, 0), kOneLevel),
             qPrintable(thumbnail.pixels.pixelColor(20, 15).name()));
}

void TestThumbnail::transparentPartsShowTheTilesWhite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("partly"); // the format keeps alpha between none and full
    QTest::newRow("a PNG") << QStringLiteral("clear.png") << true;
    QTest::newRow("a TIFF") << QStringLiteral("clear.tif") << true;
    QTest::newRow("a TGA") << QStringLiteral("clear.tga") << true;
    QTest::newRow("a BMP of 32 bits") << QStringLiteral("clear.bmp") << true;
    QTest::newRow("a DIB of 32 bits") << QStringLiteral("clear.dib") << true;
    QTest::newRow("a PCX of four planes") << QStringLiteral("clear.pcx") << true;
    QTest::newRow("a GIF, whose pixels are clear or not") << QStringLiteral("clear.gif") << false;
}

void TestThumbnail::transparentPartsShowTheTilesWhite()
{
    // The clear pixels store black, as many programs leave them; the page shows them
    // on white paper, and so must the tile.
    QFETCH(QString, name);
    QFETCH(bool, partly);
    const QColor clear(0, 0, 0, 0);
    const QColor halfBlue(0, 0, 255, 128);
    QList<QColor> row = {Qt::red, clear, Qt::green};
    QList<QColor> expected = {Qt::red, Qt::white, Qt::green};
    if (partly) {
        row << halfBlue;
        expected << QColor(127, 127, 255);
    }
    QVERIFY(WritePixels(Path(name), {row, row}));
    auto control = NewImageControl();
    MakeThumbnail(control.get(), QFile::encodeName(Path(name)));
    const int factor = 48 / int(row.size());
    QCOMPARE(control->size(), QSize(int(row.size()), 2) * factor);
    for (int x = 0; x < row.size(); ++x) {
        const QColor seen = BlockOf(*control, x, 1, factor);
        QVERIFY2(SameColour(seen, expected[x], kOneLevel),
                 qPrintable(QStringLiteral("pixel %1 shows %2").arg(x).arg(seen.name())));
    }
}

void TestThumbnail::pixelsFollowTheScreensPixelRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("one device pixel to the point") << 1.0 << QSize(200, 150);
    QTest::newRow("two device pixels to the point") << 2.0 << QSize(400, 300);
    QTest::newRow("one and a half, rounded") << 1.5 << QSize(300, 225);
}

void TestThumbnail::pixelsFollowTheScreensPixelRatio()
{
    QFETCH(double, ratio);
    QFETCH(QSize, pixels);
    // Stripes one pixel wide: on a screen of two device pixels to the point the
    // 400 x 300 picture is shown pixel for pixel, not scaled down and up again.
    const QString path = Path(QStringLiteral("stripes.png"));
    QList<QList<QColor>> rows(300, QList<QColor>(400));
    for (QList<QColor>& row : rows) {
        for (int x = 0; x < row.size(); ++x)
            row[x] = x % 2 ? QColor(Qt::black) : QColor(Qt::yellow);
    }
    QVERIFY(QFile::exists(path) || WritePixels(path, rows));
    const DecodedThumbnail thumbnail = DecodeThumbnail(QFile::encodeName(path), nullptr, ratio);
    QVERIFY(thumbnail.read);
    QCOMPARE(thumbnail.size, QSize(200, 150)); // the tile's arithmetic stays in points
    QCOMPARE(thumbnail.pixels.size(), pixels);
    QCOMPARE(thumbnail.pixels.devicePixelRatio(), ratio);
    if (ratio == 2.0) {
        for (int x = 0; x < 8; ++x)
            QCOMPARE(thumbnail.pixels.pixelColor(x, 100), rows[100][x]);
    }
    auto control = NewImageControl();
    ShowThumbnail(control.get(), thumbnail);
    QCOMPARE(control->size(), QSize(200, 150));
    QCOMPARE(control->pixmap().deviceIndependentSize(), QSizeF(200, 150));
}

void TestThumbnail::unreadableFileShowsTheLibrarysTextOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: the file is not made
    QTest::newRow("a missing file") << QStringLiteral("missing.png") << QByteArray();
    // The library reads a word before a colon as a format; it must still name the path.
    QTest::newRow("a missing file in a folder with a colon")
        << QStringLiteral("at 10:30/missing.png") << QByteArray();
    QTest::newRow("an empty file") << QStringLiteral("empty.png") << QByteArray("");
    QTest::newRow("text in a file named like a picture")
        << QStringLiteral("damaged.jpg") << QByteArray("this is not a picture\n");
    QTest::newRow("a PNG cut off after its signature")
        << QStringLiteral("cut.png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The library refuses it by its size limits, and says nothing itself.
    QTest::newRow("a picture beyond the library's size limits")
        << QStringLiteral("huge.png") << QByteArray("huge");
    QTest::newRow("a picture beyond the library's memory") << QStringLiteral("big.png") << QByteArray("big");
}

void TestThumbnail::unreadableFileShowsTheLibrarysTextOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = Path(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const int side = content == "huge" ? 20000 : 12000;
    if (content == "huge" || content == "big") {
        QVERIFY(WriteBlackPng(path, side));
    } else if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray bytes = QFile::encodeName(path);
    QVERIFY(!LibraryReads(bytes));
    // Which picture, how large, and why it cannot be shown.
    const QString expected = content == "huge" || content == "big"
                                 ? QStringLiteral("The picture \"%1\" is %2 x %2 pixels, larger than the "
                                                  "imaging library is allowed to decode.")
                                       .arg(path)
                                       .arg(side)
                                 : ExpectedReadError(bytes);
    QVERIFY(!expected.isEmpty());

    auto control = NewImageControl();
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { MakeThumbnail(control.get(), bytes); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, expected);
    QCOMPARE(control->size(), QSize(105, 105));
    QVERIFY(control->pixmap().isNull());
}

void TestThumbnail::aTooLargePictureWhoseNameIsNoUtf8IsToldItsSize()
{
    // Its size is read from its header by another reader than the library's, which must
    // find the file by the same bytes.
    QVERIFY(WriteBlackPng(Path("huge-latin.png"), 20000));
    const QByteArray bytes = QFile::encodeName(dir_.path()) + "/huge\xe9\xff.png";
    QCOMPARE(::rename(QFile::encodeName(Path("huge-latin.png")).constData(), bytes.constData()), 0);
    const auto removal = qScopeGuard([&] { std::remove(bytes.constData()); });
    const QString expected = QStringLiteral("The picture \"%1\" is 20000 x 20000 pixels, larger than the "
                                            "imaging library is allowed to decode.")
                                 .arg(QFile::decodeName(bytes));
    auto control = NewImageControl();
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { MakeThumbnail(control.get(), bytes); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, expected);
}

void TestThumbnail::decodingOnAnotherThreadGivesTheSamePicture()
{
    // Decoding touches no widget, so a worker thread may do it while the window waits.
    const QString path = Path(QStringLiteral("worker.png"));
    QVERIFY(WriteCanvas(path, 640, 480, "purple"));
    const QByteArray bytes = QFile::encodeName(path);
    const QByteArray missing = QFile::encodeName(Path(QStringLiteral("absent.gif")));
    auto picture = std::async(std::launch::async, [&] { return DecodeThumbnail(bytes); });
    auto failure = std::async(std::launch::async, [&] { return DecodeThumbnail(missing); });
    const DecodedThumbnail here = DecodeThumbnail(bytes);
    const DecodedThumbnail there = picture.get();
    QVERIFY(there.read);
    QCOMPARE(there.size, QSize(200, 150));
    QCOMPARE(there.pixels, here.pixels);
    const DecodedThumbnail failed = failure.get();
    QVERIFY(!failed.read);
    QCOMPARE(failed.errorText, ExpectedReadError(missing));
}

void TestThumbnail::handMadePngWithinTheLimitsIsRead()
{
    // The same writer as the picture beyond the limits, so that one is refused for its
    // size and not for a fault of its own.
    const QString path = Path(QStringLiteral("big-black.png"));
    QVERIFY(WriteBlackPng(path, 3000));
    auto control = NewImageControl();
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { MakeThumbnail(control.get(), QFile::encodeName(path)); });
    QVERIFY(boxes.isEmpty());
    QCOMPARE(control->size(), QSize(150, 150));
    QCOMPARE(PixelOf(*control, 75, 75), QColor(Qt::black));
}

void TestThumbnail::aSplitsDamagedPageInARunCostsThatPageOnly()
{
    // A split reads a TIFF's pages in runs of up to 64; the fifth page's strip is garbled
    // in the middle of the run of all twelve, which is then read a page at a time.
    constexpr int kPages = 12;
    constexpr int kDamaged = 4;
    QVERIFY(WriteTiffWithDamagedPage(Path("split.tif"), Path("split-damaged.tif"), Path("split-rgba"), kPages,
                                     kDamaged));
    const QByteArray damaged = QFile::encodeName(Path("split-damaged.tif"));
    const QList<DecodedThumbnail> thumbnails = DecodeEachPicture(damaged, kPages, 1.0);
    QCOMPARE(thumbnails.size(), kPages);
    for (int page = 0; page < kPages; ++page) {
        const DecodedThumbnail& thumbnail = thumbnails[page];
        if (page == kDamaged) {
            QVERIFY(!thumbnail.read);
            QVERIFY2(thumbnail.errorText.contains(Path("split-damaged.tif")),
                     qPrintable(thumbnail.errorText));
            continue;
        }
        QVERIFY2(thumbnail.read,
                 qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(thumbnail.errorText)));
        // The tile shows the page enlarged by a whole factor: as libtiff reads it, so enlarged.
        const QImage expected = QImage(Path(QStringLiteral("split-rgba-%1.png").arg(page)))
                                    .convertToFormat(QImage::Format_RGB32)
                                    .scaled(thumbnail.pixels.size(), Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
        QVERIFY2(DifferenceOfMostPixels(thumbnail.pixels.convertToFormat(QImage::Format_RGB32), expected)
                     <= 8,
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
    }
}

FOLIVANE_IMAGING_TEST_MAIN(TestThumbnail)

#include "tst_thumbnail.moc"
