// Which PNG files a PDF reader shows as they are: the structure read from the bytes
// alone, on files the imaging library writes and on the ways a file can fall short.
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "Pictures.h"
#include "PngEdits.h"
#include "PngStructure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPngStructure : public QObject {
    Q_OBJECT
private slots:
    void readsWhatReadersNeed_data();
    void readsWhatReadersNeed();

private:
    QTemporaryDir dir_;
    QByteArray Png(const char* colourType, const char* bitDepth, InterlaceType interlace = NoInterlace,
                   bool translucent = false);
    QByteArray PhotoPng();
};

namespace {

// Where the first chunk of that type starts (at its length); -1 when there is none.
qsizetype ChunkAt(const QByteArray& png, const QByteArray& type)
{
    for (qsizetype at = 8; at + 12 <= png.size();) {
        if (png.mid(at + 4, 4) == type)
            return at;
        at += 12 + qsizetype(BigEndianWordAt(png, at));
    }
    return -1;
}

// The chunk put in just before the first IDAT.
QByteArray WithChunkBeforeData(QByteArray png, const QByteArray& chunk)
{
    return png.insert(ChunkAt(png, "IDAT"), chunk);
}

QByteArray WithByteFlipped(QByteArray png, qsizetype at)
{
    png[at] = char(png[at] ^ 0x01);
    return png;
}

// The image data inflated, its rows changed by `edit`, and deflated again.
template <typename Edit>
QByteArray WithRowsEdited(const QByteArray& png, Edit edit)
{
    QByteArray rows = Inflated(IdatDataOf(png));
    edit(rows);
    return WithIdatData(png, Deflated(rows));
}

} // namespace

QByteArray TestPngStructure::Png(const char* colourType, const char* bitDepth, InterlaceType interlace,
                                 bool translucent)
{
    const QByteArray quarters = QFile::encodeName(dir_.filePath(QStringLiteral("quarters.png")));
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("written.png")));
    WandPtr wand = NewWand();
    if (!WriteQuarters(quarters, {40, 30}) || MagickReadImage(wand.get(), quarters.constData()) != MagickTrue)
        return {};
    if (translucent)
        MagickSetImageOpacity(wand.get(), 0.5);
    if (colourType[0] == '0')
        MagickTransformImageColorspace(wand.get(), GRAYColorspace);
    if (colourType[0] == '3')
        MagickQuantizeImage(wand.get(), 4, sRGBColorspace, 0, MagickFalse, MagickFalse);
    MagickSetOption(wand.get(), "png:color-type", colourType);
    MagickSetOption(wand.get(), "png:bit-depth", bitDepth);
    MagickSetInterlaceScheme(wand.get(), interlace);
    if (MagickWriteImage(wand.get(), path.constData()) != MagickTrue)
        return {};
    return ReadBytes(path);
}

// A photo's PNG, whose image data is long and varied, as a damaged file's would be.
QByteArray TestPngStructure::PhotoPng()
{
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("photo.png")));
    if (!WritePhotoLike(path, {200, 150}, 3))
        return {};
    return ReadBytes(path);
}

void TestPngStructure::readsWhatReadersNeed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("qualifies");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("bitDepth");

    const QByteArray rgb = Png("2", "8");
    QVERIFY(!rgb.isEmpty());
    QTest::newRow("RGB, 8 bits") << rgb << true << 2 << 8;
    QTest::newRow("RGB, 16 bits") << Png("2", "16") << true << 2 << 16;
    QTest::newRow("gray, 8 bits") << Png("0", "8") << true << 0 << 8;
    QTest::newRow("gray, 16 bits") << Png("0", "16") << true << 0 << 16;
    QTest::newRow("a palette of 4 colours, in 4 bits as the library writes it")
        << Png("3", "2") << true << 3 << 4;
    QTest::newRow("a palette in 8 bits") << Png("3", "8") << true << 3 << 8;
    QTest::newRow("with an ancillary chunk readers skip")
        << WithChunkBeforeData(rgb, PngChunk("tEXt", "Comment\0a screenshot")) << true << 2 << 8;
    const QByteArray rgbData = IdatDataOf(rgb);
    QVERIFY(rgbData.size() > 40);
    QTest::newRow("its image data in chunks of 7 bytes") << WithIdatData(rgb, rgbData, 7) << true << 2 << 8;

    QTest::newRow("interlaced") << Png("2", "8", PNGInterlace) << false << 0 << 0;
    QTest::newRow("with an alpha channel") << Png("6", "8", NoInterlace, true) << false << 0 << 0;
    QTest::newRow("with a transparent colour (tRNS)")
        << WithChunkBeforeData(rgb, PngChunk("tRNS", QByteArray(6, '\0'))) << false << 0 << 0;
    QTest::newRow("animated (acTL)") << WithChunkBeforeData(rgb, PngChunk("acTL", QByteArray(8, '\0')))
                                     << false << 0 << 0;
    QTest::newRow("a chunk that decoders must know and readers do not")
        << WithChunkBeforeData(rgb, PngChunk("ZZZZ", "?")) << false << 0 << 0;
    QTest::newRow("a damaged byte in its data")
        << WithByteFlipped(rgb, ChunkAt(rgb, "IDAT") + 10) << false << 0 << 0;
    QTest::newRow("its rows deflated afresh") << WithRowsEdited(rgb, [](QByteArray&) {}) << true << 2 << 8;
    // Damage that every CRC agrees with: the data must inflate to the picture's rows.
    const QByteArray photo = PhotoPng();
    QVERIFY(IdatDataOf(photo).size() > 1000);
    QVERIFY(ReadPngStructure(photo).has_value());
    QTest::newRow("64 bytes of a photo's image data changed, CRCs right")
        << WithIdatDataDamaged(photo, 64) << false << 0 << 0;
    QTest::newRow("one byte of a photo's image data changed, CRCs right")
        << WithIdatDataDamaged(photo, 1) << false << 0 << 0;
    QTest::newRow("a wrong Adler-32, CRCs right")
        << WithIdatData(rgb, rgbData.chopped(1) + char(rgbData.back() ^ 1)) << false << 0 << 0;
    QTest::newRow("image data cut short, CRCs right")
        << WithIdatData(photo, IdatDataOf(photo).chopped(300)) << false << 0 << 0;
    QTest::newRow("bytes after the image data's end, CRCs right")
        << WithIdatData(rgb, rgbData + QByteArray(4, '\0')) << false << 0 << 0;
    QTest::newRow("a whole stream one row short")
        << WithRowsEdited(rgb, [](QByteArray& rows) { rows.chop(rows.size() / 30); }) << false << 0 << 0;
    QTest::newRow("a whole stream one row long")
        << WithRowsEdited(rgb, [](QByteArray& rows) { rows += rows.right(rows.size() / 30); }) << false << 0
        << 0;
    QTest::newRow("a row filter PNG does not define")
        << WithRowsEdited(rgb, [](QByteArray& rows) { rows[(rows.size() / 30) * 12] = 5; }) << false << 0
        << 0;
    QTest::newRow("a damaged CRC") << WithByteFlipped(rgb, ChunkAt(rgb, "IEND") - 1) << false << 0 << 0;
    QTest::newRow("truncated") << rgb.left(rgb.size() - 20) << false << 0 << 0;
    QTest::newRow("without its end") << rgb.left(ChunkAt(rgb, "IEND")) << false << 0 << 0;
    QTest::newRow("a JPEG") << QByteArray("\xFF\xD8\xFF\xE0", 4) << false << 0 << 0;
}

void TestPngStructure::readsWhatReadersNeed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, qualifies);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    const std::optional<PngStructure> png = ReadPngStructure(bytes);
    QCOMPARE(png.has_value(), qualifies);
    if (!qualifies)
        return;
    QCOMPARE(png->width, 40);
    QCOMPARE(png->height, 30);
    QCOMPARE(png->colourType, colourType);
    QCOMPARE(png->bitDepth, bitDepth);
    QCOMPARE(png->palette.isEmpty(), colourType != 3);
    // The IDAT chunks' data, each range inside the file and just after its chunk's type.
    QVERIFY(!png->data.isEmpty());
    for (const PngStructure::Range& range : png->data)
        QCOMPARE(bytes.mid(range.offset - 4, 4), QByteArray("IDAT"));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPngStructure)
#include "tst_pngstructure.moc"
