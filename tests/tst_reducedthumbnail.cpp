// Thumbnails decoded at reduced size: the same size and the same picture as a thumbnail
// made from the full-size decode, decoded at the scale the library really takes, and
// decoded in batches that hand the library its own threads back.
#include "Colours.h"
#include "ImagingTestMain.h"
#include "JpegDecodeSize.h"
#include "MagickHandles.h"
#include "Pictures.h"
#include "ProcessWideLibraryThreads.h"
#include "Thumbnail.h"
#include "ThumbnailBatch.h"

#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestReducedThumbnail : public QObject {
    Q_OBJECT
private slots:
    void jpegDecoderTakesTheLibrarysScale_data();
    void jpegDecoderTakesTheLibrarysScale();
    void hasExactlyTheFittedSize_data();
    void hasExactlyTheFittedSize();
    void looksLikeTheFullSizeThumbnail_data();
    void looksLikeTheFullSizeThumbnail();
    void reportsAFileThatCannotBeRead_data();
    void reportsAFileThatCannotBeRead();
    void parallelWorkHandsTheLibraryItsThreadsBack();
    void aBatchHandsTheWindowItsPixelsAndKeepsItsMakersPriority();

private:
    QTemporaryDir dir_;
};

namespace {

// The thumbnail as it is made without any size hint: full decode, upright, then Lanczos.
QImage FullSizeThumbnail(const QByteArray& path, QSize fitted)
{
    WandPtr wand = NewWand();
    if (MagickReadImage(wand.get(), path.constData()) != MagickTrue)
        return {};
    MagickSetFirstIterator(wand.get());
    MagickAutoOrientImage(wand.get());
    MagickResizeImage(wand.get(), static_cast<size_t>(fitted.width()), static_cast<size_t>(fitted.height()),
                      LanczosFilter, 1.0);
    QImage image(fitted, QImage::Format_RGB888);
    for (int y = 0; y < fitted.height(); ++y)
        MagickExportImagePixels(wand.get(), 0, y, static_cast<size_t>(fitted.width()), 1, "RGB", CharPixel,
                                image.scanLine(y));
    return image;
}

// The size at which the library decodes the JPEG at `path` when given the hint.
QSize LibraryDecodedSize(const QByteArray& path, QSize hint)
{
    WandPtr wand = NewWand();
    const QByteArray size = QByteArray::number(hint.width()) + 'x' + QByteArray::number(hint.height());
    MagickSetOption(wand.get(), "jpeg:size", size.constData());
    if (MagickReadImage(wand.get(), path.constData()) != MagickTrue)
        return {};
    return {static_cast<int>(MagickGetImageWidth(wand.get())),
            static_cast<int>(MagickGetImageHeight(wand.get()))};
}

} // namespace

void TestReducedThumbnail::jpegDecoderTakesTheLibrarysScale_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("decoded");
    // The library asks for 1/d, d the whole times the hint goes into the picture; the
    // JPEG library decodes at the next n/8 not below it, each side rounded up.
    QTest::newRow("a 12-megapixel photo comes at an eighth")
        << QSize(4000, 3000) << QSize(400, 300) << QSize(500, 375);
    QTest::newRow("seven times the hint comes at a quarter")
        << QSize(3000, 2000) << QSize(400, 266) << QSize(750, 500);
    QTest::newRow("the smaller count decides: three by the width, two by the height, a half")
        << QSize(1200, 900) << QSize(400, 400) << QSize(600, 450);
    QTest::newRow("three times comes at three eighths, each side rounded up")
        << QSize(1201, 901) << QSize(400, 300) << QSize(451, 338);
    QTest::newRow("just under three times comes at a half")
        << QSize(1199, 899) << QSize(400, 300) << QSize(600, 450);
    QTest::newRow("just over twice comes at a half, rounded up")
        << QSize(801, 601) << QSize(400, 300) << QSize(401, 301);
    QTest::newRow("a small photo at 560 x 420 comes at full size, not at 6/8")
        << QSize(560, 420) << QSize(400, 300) << QSize(560, 420);
    QTest::newRow("780 x 585 comes at full size, not at 5/8")
        << QSize(780, 585) << QSize(400, 300) << QSize(780, 585);
    QTest::newRow("a 200 x 150 JPEG asked for 400 x 300 comes at twice its size")
        << QSize(200, 150) << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("a flat picture is taken by its height: twice")
        << QSize(1001, 3) << QSize(400, 300) << QSize(2002, 6);
    QTest::newRow("with no hint it comes as stored") << QSize(1024, 768) << QSize() << QSize(1024, 768);
}

void TestReducedThumbnail::jpegDecoderTakesTheLibrarysScale()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, hint);
    QFETCH(QSize, decoded);
    QCOMPARE(JpegDecodedSize(stored, hint), decoded);
    if (hint.isEmpty())
        return;
    // The rule is the library's own: a real JPEG of that size comes out so.
    const QByteArray path = QFile::encodeName(
        dir_.filePath(QStringLiteral("scale-%1x%2.jpg").arg(stored.width()).arg(stored.height())));
    QVERIFY(QFile::exists(QFile::decodeName(path)) || WriteQuarters(path, stored));
    QCOMPARE(LibraryDecodedSize(path, hint), decoded);
    // A hint is given only where it reduces.
    const bool reduces = decoded.width() < stored.width();
    QCOMPARE(ReducingJpegHint(stored, hint), reduces ? hint : QSize());
}

void TestReducedThumbnail::hasExactlyTheFittedSize_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<QSize>("decoded");
    // `jpeg`: the size a JPEG is decoded at, asked for twice the fit where that reduces.
    const struct {
        const char* name;
        QSize source;
        QSize fitted;
        QSize jpeg;
    } table[] = {
        {"400 x 300 halves", {400, 300}, {200, 150}, {400, 300}},
        {"800 x 600 fills the box", {800, 600}, {200, 150}, {400, 300}},
        {"1024 x 768 fills the box", {1024, 768}, {200, 150}, {512, 384}},
        {"a 12-megapixel photo fills the box", {4000, 3000}, {200, 150}, {500, 375}},
        {"3000 x 2000 is cut by width", {3000, 2000}, {200, 133}, {750, 500}},
        {"1200 x 1600 is cut by height", {1200, 1600}, {112, 150}, {300, 400}},
        {"300 x 600 is cut by width, then by height", {300, 600}, {75, 150}, {150, 300}},
        {"201 x 151 truncates step by step", {201, 151}, {200, 150}, {201, 151}},
        {"560 x 420 is too small to reduce", {560, 420}, {200, 150}, {560, 420}},
        {"200 x 150 keeps its size", {200, 150}, {200, 150}, {200, 150}},
        {"100 x 100 is never enlarged", {100, 100}, {100, 100}, {100, 100}},
        {"2 x 1000 loses its width", {2, 1000}, {0, 150}, {2, 1000}},
        {"1000 x 2 loses its height", {1000, 2}, {200, 0}, {1000, 2}},
    };
    // JPEG is where the decoder scales down; PNG shows the hint changes nothing elsewhere;
    // a still WebP is decoded at its fit itself (a side of none as one pixel).
    for (const char* format : {"jpg", "png", "webp"}) {
        const bool jpeg = qstrcmp(format, "jpg") == 0;
        const bool webp = qstrcmp(format, "webp") == 0;
        for (const auto& row : table) {
            QTest::addRow("%s as %s gives its fit", row.name, format)
                << QString::fromLatin1(format) << row.source << row.fitted
                << (jpeg   ? row.jpeg
                    : webp ? row.fitted.expandedTo(QSize(1, 1))
                           : row.source);
        }
    }
}

void TestReducedThumbnail::hasExactlyTheFittedSize()
{
    QFETCH(QString, format);
    QFETCH(QSize, source);
    QFETCH(QSize, fitted);
    QFETCH(QSize, decoded);
    const QByteArray path = QFile::encodeName(
        dir_.filePath(QStringLiteral("%1x%2.%3").arg(source.width()).arg(source.height()).arg(format)));
    QVERIFY(WriteQuarters(path, source));

    const DecodedThumbnail thumbnail = DecodeThumbnail(path);
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    QCOMPARE(thumbnail.size, fitted);
    QCOMPARE(thumbnail.decoded, decoded);
    if (fitted.isEmpty()) {
        QVERIFY(thumbnail.pixels.isNull());
        return;
    }
    QCOMPARE(thumbnail.pixels.size(), fitted);
    // The middle of each quarter shows that quarter's colour, red first in the byte order.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int x = fitted.width() / 4 + (quarter % 2) * fitted.width() / 2;
        const int y = fitted.height() / 4 + (quarter / 2) * fitted.height() / 2;
        const QColor seen = thumbnail.pixels.pixelColor(x, y);
        QVERIFY2(ColourDistance(seen, kQuarterColours[quarter]) <= 12,
                 qPrintable(QStringLiteral("quarter %1 shows %2").arg(quarter).arg(seen.name())));
    }
}

void TestReducedThumbnail::looksLikeTheFullSizeThumbnail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<double>("meanLimit");
    QTest::addColumn<int>("largestLimit");
    // Decoding at an eighth of the size must not show: the thumbnail stays within a few
    // levels of the one made from every pixel.
    QTest::newRow("an 8-megapixel photo decoded at an eighth")
        << "photo" << QSize(3264, 2448) << 1 << QSize(200, 150) << 1.5 << 8;
    QTest::newRow("a small photo decoded at three quarters")
        << "photo" << QSize(560, 420) << 1 << QSize(200, 150) << 1.5 << 8;
    // The hint is given in the file's own orientation, and the fit is that of the
    // picture upright: a tall thumbnail, not a squeezed wide one. Sharp halves differ
    // along their border only.
    QTest::newRow("a photo turned a quarter by its tag is fitted upright")
        << "halves" << QSize(4000, 3000) << 6 << QSize(112, 150) << 3.0 << 255;
    QTest::newRow("a photo turned the other way is fitted upright")
        << "halves" << QSize(4000, 3000) << 8 << QSize(112, 150) << 3.0 << 255;
    QTest::newRow("a photo turned half round keeps its fit")
        << "halves" << QSize(4000, 3000) << 3 << QSize(200, 150) << 3.0 << 255;
}

void TestReducedThumbnail::looksLikeTheFullSizeThumbnail()
{
    QFETCH(QString, kind);
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(QSize, fitted);
    QFETCH(double, meanLimit);
    QFETCH(int, largestLimit);
    const QString name = dir_.filePath(QStringLiteral("%1-%2x%3-%4.jpg")
                                           .arg(kind)
                                           .arg(stored.width())
                                           .arg(stored.height())
                                           .arg(orientation));
    const QByteArray path = QFile::encodeName(name);
    QVERIFY(kind == "photo" ? WritePhotoLike(path, stored, 11)
                            : WriteOrientedJpeg(name, stored.width(), stored.height(), orientation));
    const DecodedThumbnail thumbnail = DecodeThumbnail(path);
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    QCOMPARE(thumbnail.size, fitted);
    const QImage reference = FullSizeThumbnail(path, fitted);
    QCOMPARE(reference.size(), thumbnail.pixels.size());
    int largest = 0;
    double total = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const int difference = ColourDistance(reference.pixelColor(x, y),
                                                  thumbnail.pixels.pixelColor(x, y));
            largest = std::max(largest, difference);
            total += difference;
        }
    }
    const double mean = total / (reference.width() * reference.height());
    QVERIFY2(mean <= meanLimit && largest <= largestLimit,
             qPrintable(QStringLiteral("mean difference %1, largest %2").arg(mean).arg(largest)));
}

void TestReducedThumbnail::reportsAFileThatCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a missing file") << QByteArray();
    QTest::newRow("a JPEG that stops after its first bytes") << QByteArray("\xff\xd8\xff\xe0 cut");
}

void TestReducedThumbnail::reportsAFileThatCannotBeRead()
{
    QFETCH(QByteArray, content);
    const QString name = dir_.filePath(QStringLiteral("broken%1.jpg").arg(content.size()));
    if (!content.isEmpty()) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const DecodedThumbnail thumbnail = DecodeThumbnail(QFile::encodeName(name));
    QVERIFY(!thumbnail.read);
    QVERIFY(thumbnail.pixels.isNull());
    // The library's own words, which name the file.
    QVERIFY2(thumbnail.errorText.contains(QFileInfo(name).fileName()), qPrintable(thumbnail.errorText));
}

void TestReducedThumbnail::parallelWorkHandsTheLibraryItsThreadsBack()
{
    // Not the library's default, so a restore to anything else shows.
    const MagickSizeType own = GetMagickResourceLimit(ThreadResource);
    SetMagickResourceLimit(ThreadResource, 3);
    const auto restore = qScopeGuard([own] { SetMagickResourceLimit(ThreadResource, own); });
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("batch.png")));
    QVERIFY(WriteQuarters(path, {64, 48}));
    // While parallel work runs, each picture is decoded on one thread; overlapping
    // work keeps it so until the last one ends.
    const MagickSizeType during = QThread::idealThreadCount() > 1 ? 1 : 3;
    {
        ThumbnailBatch batch({path, path, path}, 1.0);
        QCOMPARE(GetMagickResourceLimit(ThreadResource), during);
        {
            const ProcessWideLibraryThreads more(2);
            QCOMPARE(GetMagickResourceLimit(ThreadResource), during);
        }
        QCOMPARE(GetMagickResourceLimit(ThreadResource), during);
        for (int index = 0; index < batch.Count(); ++index)
            QVERIFY(batch.Wait(index).read);
    }
    QCOMPARE(GetMagickResourceLimit(ThreadResource), MagickSizeType{3});
}

void TestReducedThumbnail::aBatchHandsTheWindowItsPixelsAndKeepsItsMakersPriority()
{
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("priority.png")));
    QVERIFY(WriteQuarters(path, {64, 48}));
    const DecodedThumbnail alone = DecodeThumbnail(path, nullptr, 2.0);
    QVERIFY(alone.read);
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    {
        ThumbnailBatch batch(QList<QByteArray>(20, path), 2.0);
        // Stopped at once: the slots no worker took are decoded here, on the maker's thread.
        batch.Stop();
        for (int index = 0; index < batch.Count(); ++index) {
            const DecodedThumbnail& thumbnail = batch.Wait(index);
            QVERIFY(thumbnail.read);
            // As the window's pixmaps hold them, the same pixels at the same ratio.
            QCOMPARE(thumbnail.pixels.format(), QImage::Format_RGB32);
            QCOMPARE(thumbnail.pixels.devicePixelRatio(), 2.0);
            QCOMPARE(thumbnail.pixels, alone.pixels.convertToFormat(QImage::Format_RGB32));
        }
    }
    // The decoding threads go below the window; the thread that made the batch never does.
    QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
}

FOLIVANE_IMAGING_TEST_MAIN(TestReducedThumbnail)
#include "tst_reducedthumbnail.moc"
