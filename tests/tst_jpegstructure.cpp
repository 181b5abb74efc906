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

// Builds small JPEG files through MagickWand and the cjpeg program, derives broken or unusual
// copies from them by changing a byte, a segment or the tail, and checks what ReadJpegStructure
// makes of the bytes. The data method lays out the rows: the bytes, whether they qualify, and
// either the structure or the refusal expected. The test method then runs once per row and
// compares one or the other. The editing helpers find their place through SegmentAt, so the marker
// they are asked for has to be in the fixture.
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
    // The walk starts after the two-byte start marker. A segment's length counts its own two bytes
    // but not the marker's two, so a length of 67 moves the walk 69 bytes on.
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const int found = static_cast<unsigned char>(jpeg[at + 1]);
        // Compared before the stop at 0xDA, so that a search for the scan header itself finds it.
        if (found == marker)
            return at;
        if (found == 0xDA)
            return -1;
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return -1;
}

// Big-endian, as JPEG stores its lengths: 0x00 0x43 gives 67. The casts keep bytes above 0x7F from
// turning negative where char is signed.
int WordOf(const QByteArray& bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

QByteArray WithByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Takes out the first segment with that marker, so callers nest one call per segment. The segment
// must exist: SegmentAt's -1 would otherwise be used as a position.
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
    // Needs a baseline file, whose frame marker is 0xC0. Counted from the 0xFF, offset 1 is the
    // marker's code and offset 4 the sample precision.
    jpeg[SegmentAt(jpeg, 0xC0) + offset] = value;
    return jpeg;
}

} // namespace

// Returns empty bytes when a step fails. Each call overwrites the same two files, which does not
// disturb earlier fixtures because the content is returned, not the path.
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
    // A cjpeg that is not installed also ends here, as waitForFinished is false for a process that
    // never started.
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
    // -1 stands for the whole input, for rows whose bytes are made in place and have no variable
    // to take the size from.
    QTest::addColumn<qsizetype>("length");
    // Why it is refused, when it is.
    QTest::addColumn<int>("refusal");
    constexpr int kUnsupported = int(JpegRefusal::Unsupported);
    constexpr int kDamaged = int(JpegRefusal::Damaged);

    const QByteArray photo = Photo();
    QVERIFY(!photo.isEmpty());
    const QByteArray cmyk = Photo(CMYKColorspace);
    const QByteArray progressive = Photo(sRGBColorspace, JPEGInterlace);
    // Makes sure the fixture has a progressive frame (0xC2) and more than one scan; otherwise the
    // row below would pass without testing what its name says.
    QVERIFY(progressive.contains("\xFF\xC2") && progressive.count("\xFF\xDA") > 1);
    const QByteArray arithmetic = Cjpeg({QStringLiteral("-arithmetic")});
    const QByteArray rgb = Cjpeg({QStringLiteral("-rgb")});
    QVERIFY2(!arithmetic.isEmpty() && !rgb.isEmpty(), "cjpeg (libjpeg-turbo-progs) writes the fixtures");

    QTest::newRow("a colour photo") << photo << true << 3 << false << photo.size() << -1;
    QTest::newRow("a gray photo") << Photo(GRAYColorspace) << true << 1 << false << qsizetype(-1) << -1;
    QTest::newRow("a CMYK photo with its Adobe marker") << cmyk << true << 4 << true << cmyk.size() << -1;
    QTest::newRow("a progressive photo, many scans")
        << progressive << true << 3 << false << progressive.size() << -1;
    QTest::newRow("restart markers inside the scan")
        << Cjpeg({QStringLiteral("-restart"), QStringLiteral("1")}) << true << 3 << false << qsizetype(-1)
        << -1;
    QTest::newRow("RGB stored as it is, said by the Adobe marker")
        << rgb << true << 3 << true << rgb.size() << -1;
    // The expected length is the first picture's alone, so the reader has to stop at the first end
    // marker instead of taking the size of the input.
    QTest::newRow("a second picture after the first one's end is left out")
        << photo + cmyk << true << 3 << false << photo.size() << -1;

    QTest::newRow("arithmetic coding")
        << arithmetic << false << 0 << false << qsizetype(0) << int(JpegRefusal::Arithmetic);
    QTest::newRow("12-bit samples") << WithFrameByte(photo, 4, 12) << false << 0 << false << qsizetype(0)
                                    << kUnsupported;
    QTest::newRow("a lossless frame")
        << WithFrameByte(photo, 1, '\xC3') << false << 0 << false << qsizetype(0) << kUnsupported;
    QTest::newRow("CMYK without the Adobe marker, read inverted by some and not by others")
        << Without(cmyk, 0xEE) << false << 0 << false << qsizetype(0) << kUnsupported;
    QTest::newRow("RGB named R, G, B with neither JFIF nor Adobe marker")
        << Without(rgb, 0xEE) << false << 0 << false << qsizetype(0) << kUnsupported;
    QTest::newRow("cut off in the middle of its scan")
        << photo.left(photo.size() / 2) << false << 0 << false << qsizetype(0) << kDamaged;
    // The last two bytes are the end marker, so the picture data is complete here and its end
    // marker alone is gone.
    QTest::newRow("cut off before its end marker")
        << photo.chopped(2) << false << 0 << false << qsizetype(0) << kDamaged;
    QTest::newRow("cut off in its headers")
        << photo.left(100) << false << 0 << false << qsizetype(0) << kDamaged;
    // The size is given because the bytes contain zeros: without it the array would end after the
    // 8-byte signature.
    QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) << false << 0 << false
                           << qsizetype(0) << kUnsupported;
    QTest::newRow("nothing") << QByteArray() << false << 0 << false << qsizetype(0) << kUnsupported;

    // Markers incomplete or inconsistent: readers would draw a broken page.
    const auto no = [](const char* what, const QByteArray& bytes) {
        QTest::newRow(what) << bytes << false << 0 << false << qsizetype(0) << int(JpegRefusal::Damaged);
    };
    const qsizetype dqt = SegmentAt(photo, 0xDB);
    // The whole segment, marker included, so that the copy inserted below is a well-formed
    // duplicate.
    const qsizetype dqtLength = 2 + WordOf(photo, dqt + 2);
    const qsizetype dht = SegmentAt(photo, 0xC4);
    const qsizetype dhtLength = 2 + WordOf(photo, dht + 2);
    no("no quantisation table", Without(Without(photo, 0xDB), 0xDB));
    no("a quantisation table twice before its scan",
       QByteArray(photo).insert(dqt, photo.mid(dqt, dqtLength)));
    // The byte after the length holds the precision in its high half and the table number in its
    // low half. 0x05 is thus an 8-bit table numbered 5, while JPEG has numbers 0 to 3.
    no("a quantisation table numbered 5", WithByte(photo, dqt + 4, 0x05));
    no("a quantisation value of 0", WithByte(photo, dqt + 5, 0));
    no("a quantisation table's length one short", WithByte(photo, dqt + 3, char(photo[dqt + 3] - 1)));
    no("no Huffman table", Without(Without(Without(Without(photo, 0xC4), 0xC4), 0xC4), 0xC4));
    no("a Huffman table twice before its scan", QByteArray(photo).insert(dht, photo.mid(dht, dhtLength)));
    // dht + 5 is the count of 1-bit codes. One bit can tell two codes apart at most, so 3 cannot
    // fit.
    no("a Huffman table of more codes than its lengths hold", WithByte(photo, dht + 5, 0x03));
    // After the table's number at dht + 4 come 16 counts, which puts the first symbol at dht + 4 +
    // 17.
    no("a DC Huffman table with a size of 16 bits", WithByte(photo, dht + 4 + 17, 0x10));
    // 19 bytes are the frame header of three components: 2 for the marker, 8 for the fixed fields
    // and 3 for each component.
    no("a second frame",
       QByteArray(photo).insert(SegmentAt(photo, 0xC0), photo.mid(SegmentAt(photo, 0xC0), 19)));
    no("a scan of a component the frame has not", WithByte(photo, SegmentAt(photo, 0xDA) + 5, 'x'));
    // With three components the scan header names them in bytes 5 to 10, so byte 11 is the first
    // coefficient. A sequential scan must start at 0, not 5.
    no("a sequential scan of part of the coefficients", WithByte(photo, SegmentAt(photo, 0xDA) + 11, 5));
}

void TestJpegStructure::readsWhatReadersNeed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, qualifies);
    QFETCH(int, components);
    QFETCH(bool, adobeMarker);
    QFETCH(qsizetype, length);
    QFETCH(int, refusal);
    JpegRefusal why = JpegRefusal::Unsupported;
    const std::optional<JpegStructure> jpeg = ReadJpegStructure(bytes, &why);
    // A mismatch returns here, so the structure is read further down only when there is one.
    QCOMPARE(jpeg.has_value(), qualifies);
    if (!qualifies) {
        QCOMPARE(int(why), refusal);
        return;
    }
    QCOMPARE(jpeg->width, 64);
    QCOMPARE(jpeg->height, 48);
    QCOMPARE(jpeg->components, components);
    QCOMPARE(jpeg->adobeMarker, adobeMarker);
    QCOMPARE(jpeg->length, length < 0 ? bytes.size() : length);
}

FOLIVANE_IMAGING_TEST_MAIN(TestJpegStructure)
#include "tst_jpegstructure.moc"
