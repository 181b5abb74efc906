// Which JPEG files a PDF reader shows as they are: the structure read from the bytes
// alone, on files the imaging library and libjpeg's own cjpeg write, and on the ways
// a file can fall short.
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "JpegStructure.h"
#include "MagickHandles.h"
#include "Pictures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestJpegStructure : public QObject {
    Q_OBJECT
private slots:
    void readsWhatReadersNeed_data();
    void readsWhatReadersNeed();

private:
    QTemporaryDir dir_;
    QByteArray Photo(ColorspaceType colourspace = sRGBColorspace, InterlaceType interlace = NoInterlace);
    QByteArray Cjpeg(const QStringList& options);
};

namespace {

// Where the segment with that marker starts (at its 0xFF), among those before the
// first scan; -1 when there is none.
qsizetype SegmentAt(const QByteArray& jpeg, int marker)
{
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const int found = static_cast<unsigned char>(jpeg[at + 1]);
        if (found == marker)
            return at;
        if (found == 0xDA)
            return -1;
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return -1;
}

QByteArray Without(QByteArray jpeg, int marker)
{
    const qsizetype at = SegmentAt(jpeg, marker);
    const int length = static_cast<unsigned char>(jpeg[at + 2]) << 8
                       | static_cast<unsigned char>(jpeg[at + 3]);
    return jpeg.remove(at, 2 + length);
}

// The frame header's byte at `offset` from its marker replaced.
QByteArray WithFrameByte(QByteArray jpeg, int offset, char value)
{
    jpeg[SegmentAt(jpeg, 0xC0) + offset] = value;
    return jpeg;
}

} // namespace

QByteArray TestJpegStructure::Photo(ColorspaceType colourspace, InterlaceType interlace)
{
    const QByteArray png = QFile::encodeName(dir_.filePath(QStringLiteral("quarters.png")));
    if (!WriteQuarters(png, {64, 48}))
        return {};
    WandPtr wand = NewWand();
    const QByteArray jpeg = QFile::encodeName(dir_.filePath(QStringLiteral("photo.jpg")));
    if (MagickReadImage(wand.get(), png.constData()) != MagickTrue
        || MagickTransformImageColorspace(wand.get(), colourspace) != MagickTrue
        || MagickSetInterlaceScheme(wand.get(), interlace) != MagickTrue
        || MagickWriteImage(wand.get(), jpeg.constData()) != MagickTrue)
        return {};
    return ReadBytes(jpeg);
}

// A photo written by libjpeg's own encoder with the options given.
QByteArray TestJpegStructure::Cjpeg(const QStringList& options)
{
    const QByteArray ppm = QFile::encodeName(dir_.filePath(QStringLiteral("photo.ppm")));
    if (!WritePhotoLike(ppm, {64, 48}, 1))
        return {};
    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"), options + QStringList{QFile::decodeName(ppm)});
    if (!cjpeg.waitForFinished() || cjpeg.exitCode() != 0)
        return {};
    return cjpeg.readAllStandardOutput();
}

void TestJpegStructure::readsWhatReadersNeed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("qualifies");
    QTest::addColumn<int>("components");
    QTest::addColumn<bool>("adobeMarker");
    QTest::addColumn<qsizetype>("length");

    const QByteArray photo = Photo();
    QVERIFY(!photo.isEmpty());
    const QByteArray cmyk = Photo(CMYKColorspace);
    const QByteArray progressive = Photo(sRGBColorspace, JPEGInterlace);
    QVERIFY(progressive.contains("\xFF\xC2") && progressive.count("\xFF\xDA") > 1);
    const QByteArray arithmetic = Cjpeg({QStringLiteral("-arithmetic")});
    const QByteArray rgb = Cjpeg({QStringLiteral("-rgb")});
    QVERIFY2(!arithmetic.isEmpty() && !rgb.isEmpty(), "cjpeg (libjpeg-turbo-progs) writes the fixtures");

    QTest::newRow("a colour photo") << photo << true << 3 << false << photo.size();
    QTest::newRow("a gray photo") << Photo(GRAYColorspace) << true << 1 << false << qsizetype(-1);
    QTest::newRow("a CMYK photo with its Adobe marker") << cmyk << true << 4 << true << cmyk.size();
    QTest::newRow("a progressive photo, many scans")
        << progressive << true << 3 << false << progressive.size();
    QTest::newRow("restart markers inside the scan")
        << Cjpeg({QStringLiteral("-restart"), QStringLiteral("1")}) << true << 3 << false << qsizetype(-1);
    QTest::newRow("RGB stored as it is, said by the Adobe marker") << rgb << true << 3 << true << rgb.size();
    QTest::newRow("a second picture after the first one's end is left out")
        << photo + cmyk << true << 3 << false << photo.size();

    QTest::newRow("arithmetic coding") << arithmetic << false << 0 << false << qsizetype(0);
    QTest::newRow("12-bit samples") << WithFrameByte(photo, 4, 12) << false << 0 << false << qsizetype(0);
    QTest::newRow("a lossless frame")
        << WithFrameByte(photo, 1, '\xC3') << false << 0 << false << qsizetype(0);
    QTest::newRow("CMYK without the Adobe marker, read inverted by some and not by others")
        << Without(cmyk, 0xEE) << false << 0 << false << qsizetype(0);
    QTest::newRow("RGB named R, G, B with neither JFIF nor Adobe marker")
        << Without(rgb, 0xEE) << false << 0 << false << qsizetype(0);
    QTest::newRow("cut off in the middle of its scan")
        << photo.left(photo.size() / 2) << false << 0 << false << qsizetype(0);
    QTest::newRow("cut off before its end marker") << photo.chopped(2) << false << 0 << false << qsizetype(0);
    QTest::newRow("cut off in its headers") << photo.left(100) << false << 0 << false << qsizetype(0);
    QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) << false << 0 << false
                           << qsizetype(0);
    QTest::newRow("nothing") << QByteArray() << false << 0 << false << qsizetype(0);
}

void TestJpegStructure::readsWhatReadersNeed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, qualifies);
    QFETCH(int, components);
    QFETCH(bool, adobeMarker);
    QFETCH(qsizetype, length);
    const std::optional<JpegStructure> jpeg = ReadJpegStructure(bytes);
    QCOMPARE(jpeg.has_value(), qualifies);
    if (!qualifies)
        return;
    QCOMPARE(jpeg->width, 64);
    QCOMPARE(jpeg->height, 48);
    QCOMPARE(jpeg->components, components);
    QCOMPARE(jpeg->adobeMarker, adobeMarker);
    QCOMPARE(jpeg->length, length < 0 ? bytes.size() : length);
}

FOLIVANE_IMAGING_TEST_MAIN(TestJpegStructure)
#include "tst_jpegstructure.moc"
