// Which PNG files a PDF reader shows as they are: the structure read from the bytes
// alone, on files the imaging library writes and on the ways a file can fall short.
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "Pictures.h"
#include "PngEdits.h"
#include "PngStructure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPngStructure : public QObject {
    Q_OBJECT
private slots:
    void readsWhatReadersNeed_data();
    void readsWhatReadersNeed();
    void checksDataOfAnySize_data();
    void checksDataOfAnySize();
    void judgesPngSuite_data();
    void judgesPngSuite();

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

// Works on its own copy, so the caller's PNG stays intact, and leaves the CRC as it was, so that
// it no longer matches.
QByteArray WithByteFlipped(QByteArray png, qsizetype at)
{
    png[at] = char(png[at] ^ 0x01);
    return png;
}

// A grey picture of 8 bits whose IDAT data is `data`.
QByteArray GreyPng(quint32 width, quint32 height, const QByteArray& data)
{
    QByteArray header = BigEndianWord(width) + BigEndianWord(height);
    header += QByteArray("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, deflate, adaptive filters, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", data)
           + PngChunk("IEND", {});
}

// Rows of a grey picture of 8 bits, each led by filter type 0, no two alike.
QByteArray GreyRows(int width, int height)
{
    QByteArray rows(qsizetype(height) * (width + 1), '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rows[qsizetype(y) * (width + 1) + 1 + x] = char((x + 3 * y) & 0xFF);
    }
    return rows;
}

// The zlib stream with `count` empty stored blocks put in before its own: the same rows,
// in a stream far longer than rows ever compress to.
QByteArray WithEmptyBlocks(const QByteArray& stream, int count)
{
    QByteArray padded = stream.left(2);
    for (int i = 0; i < count; ++i)
        padded += QByteArray("\x00\x00\x00\xFF\xFF", 5); // not the last, stored, length 0
    return padded + stream.mid(2);
}

QByteArray WithLastByteFlipped(QByteArray bytes)
{
    bytes.back() = char(bytes.back() ^ 1);
    return bytes;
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

// The data of a picture of common size is inflated at once, that of a very large one as
// it comes, and data longer than its rows could be is inflated as it comes from there
// on: each way takes what is right and refuses what is not.
void TestPngStructure::checksDataOfAnySize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("qualifies");

    const QByteArray small = GreyRows(300, 200);
    const QByteArray smallData = Deflated(small);
    QTest::newRow("a common size") << GreyPng(300, 200, smallData) << true;
    QTest::newRow("a common size, a wrong Adler-32")
        << GreyPng(300, 200, WithLastByteFlipped(smallData)) << false;
    QTest::newRow("padded with empty blocks") << GreyPng(300, 200, WithEmptyBlocks(smallData, 1000)) << true;
    QTest::newRow("padded with empty blocks, a wrong Adler-32")
        << GreyPng(300, 200, WithLastByteFlipped(WithEmptyBlocks(smallData, 1000))) << false;
    QTest::newRow("padded with empty blocks, one row short")
        << GreyPng(300, 201, WithEmptyBlocks(smallData, 1000)) << false;

    // 56 MB of rows: beyond what is inflated at once.
    constexpr int kWidth = 8000;
    constexpr int kHeight = 7000;
    QByteArray large = GreyRows(kWidth, kHeight);
    const QByteArray largeData = Deflated(large);
    QTest::newRow("very large") << GreyPng(kWidth, kHeight, largeData) << true;
    QTest::newRow("very large, a wrong Adler-32")
        << GreyPng(kWidth, kHeight, WithLastByteFlipped(largeData)) << false;
    QTest::newRow("very large, one row short") << GreyPng(kWidth, kHeight + 1, largeData) << false;
    QTest::newRow("very large, one row long") << GreyPng(kWidth, kHeight - 1, largeData) << false;
    large[qsizetype(kHeight / 2) * (kWidth + 1)] = 5; // a filter type PNG does not define
    QTest::newRow("very large, a row filter PNG does not define")
        << GreyPng(kWidth, kHeight, Deflated(large)) << false;
}

void TestPngStructure::checksDataOfAnySize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, qualifies);
    QCOMPARE(ReadPngStructure(bytes).has_value(), qualifies);
}

// PngSuite's damaged files are all refused; its plain ones of the kinds readers show as
// they are, all taken.
void TestPngStructure::judgesPngSuite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("qualifies");
    const QDir suite(QStringLiteral(FOLIVANE_PNGSUITE));
    const QStringList damaged = suite.entryList({QStringLiteral("x*.png")}, QDir::Files, QDir::Name);
    QVERIFY(damaged.size() >= 10);
    for (const QString& name : damaged)
        QTest::newRow(qPrintable(name)) << suite.filePath(name) << false;
    const QStringList plain = suite.entryList(
        {QStringLiteral("basn0g*.png"), QStringLiteral("basn2c*.png"), QStringLiteral("basn3p*.png")},
        QDir::Files, QDir::Name);
    QVERIFY(plain.size() >= 10);
    for (const QString& name : plain)
        QTest::newRow(qPrintable(name)) << suite.filePath(name) << true;
}

void TestPngStructure::judgesPngSuite()
{
    QFETCH(QString, path);
    QFETCH(bool, qualifies);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(ReadPngStructure(file).has_value(), qualifies);
}

void TestPngStructure::readsWhatReadersNeed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, qualifies);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    const std::optional<PngStructure> png = ReadPngStructure(bytes);
    QCOMPARE(png.has_value(), qualifies);
    // A refused file yields an empty optional, which must not be dereferenced below.
    if (!qualifies)
        return;
    QCOMPARE(png->width, 40);
    QCOMPARE(png->height, 30);
    QCOMPARE(png->colourType, colourType);
    QCOMPARE(png->bitDepth, bitDepth);
    QCOMPARE(png->palette.isEmpty(), colourType != 3);
    // The IDAT chunks' data, each range inside the file and just after its chunk's type.
    QVERIFY(!png->data.isEmpty());
    // A range's offset counts from the start of the file to the first data byte, so the four bytes
    // before it must be the chunk type.
    for (const PngStructure::Range& range : png->data)
        QCOMPARE(bytes.mid(range.offset - 4, 4), QByteArray("IDAT"));
}

FOLIVANE_IMAGING_TEST_MAIN(TestPngStructure)
#include "tst_pngstructure.moc"
