// A HEIF or AVIF container's item properties as the program reads them beside libheif:
// the transformations in their order, the chroma of the coding, the mirrors taken out;
// and files cut short or with their properties' bytes changed read as nothing or as
// what is there, never beyond.

#include "HeifBoxes.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <libheif/heif.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call replaces the whole file, so tests can rewrite one name many times without bytes of a
// longer earlier version staying behind. The file closes on return, before anything reads it
// again.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives 0 when libheif can't read the container. The context works on the caller's bytes without a
// copy, so it is freed here while they surely still exist.
std::uint32_t PrimaryOf(const QByteArray& bytes)
{
    heif_context* context = heif_context_alloc();
    heif_item_id id = 0;
    if (heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr)
            .code
        == heif_error_Ok)
        heif_context_get_primary_image_ID(context, &id);
    heif_context_free(context);
    return id;
}

// Puts kinds, values, order and count into one string, so a single comparison checks them all: a
// crop, a quarter turn and a mirror give "crop turn 1 mirror 0". No transformations give an empty
// string, which the HEIC rows expect.
QString KindsOf(const std::vector<HeifTransform>& transforms)
{
    QString kinds;
    for (const HeifTransform& transform : transforms) {
        if (!kinds.isEmpty())
            kinds += ' ';
        switch (transform.kind) {
        case HeifTransform::Kind::Crop:
            kinds += "crop";
            break;
        case HeifTransform::Kind::Turn:
            kinds += QStringLiteral("turn %1").arg(transform.value);
            break;
        case HeifTransform::Kind::Mirror:
            kinds += QStringLiteral("mirror %1").arg(transform.value);
            break;
        }
    }
    return kinds;
}

} // namespace

// Compares what HeifBoxes reads from containers with what avifenc and heif-enc were told to write,
// or with what libheif makes of the same bytes. Qt Test runs initTestCase first, and the other
// tests find its picture.png in the shared folder.
class TestHeifBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void propertiesAreReadInTheirOrder_data();
    void propertiesAreReadInTheirOrder();
    void mirrorsAreTakenOutInPlace();
    void cropsLieWhereLibheifPutsThem_data();
    void cropsLieWhereLibheifPutsThem();
    void damagedContainersReadNothingBeyondThem();

private:
    QString Path(const QString& name) const { return folder_.filePath(name); }
    // Runs in the temporary folder, so bare file names among the arguments mean files there. False
    // covers a program that can't be started, one still running after 60 seconds, a crash and a
    // nonzero exit code.
    bool Make(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(folder_.path());
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    // Lives as long as the test object and is deleted with its contents, so files made by one test
    // or row stay available to later ones.
    QTemporaryDir folder_;
};

void TestHeifBoxes::initTestCase()
{
    QVERIFY(folder_.isValid());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(Path("picture.png")));
}

void TestHeifBoxes::propertiesAreReadInTheirOrder_data()
{
    QTest::addColumn<QStringList>("make"); // the file's maker and its arguments; it writes "made"
    QTest::addColumn<QString>("transforms");
    QTest::addColumn<int>("chroma");
    // The first entry is the program to run; it also decides the suffix of the file made.
    const QStringList avif{"avifenc", "--min", "0", "--max", "8"};
    // The crop is 40/1 by 30/1 with no offset: in the 64 x 48 picture it leaves 12 columns and 9
    // rows on each side, so it falls on whole pixels.
    QTest::newRow("an AVIF cropped, turned and mirrored")
        << avif + QStringList{"--clap", "40,1,30,1,0,1,0,1", "--irot", "1", "--imir",
                              "0",      "picture.png",       "made"}
        << "crop turn 1 mirror 0" << int(HeifChroma::Full);
    QTest::newRow("an AVIF mirrored the other way, chroma halved")
        << avif + QStringList{"-y", "420", "--imir", "1", "picture.png", "made"} << "mirror 1"
        << int(HeifChroma::HalvedBoth);
    QTest::newRow("an AVIF turned three quarters, chroma halved across")
        << avif + QStringList{"-y", "422", "--irot", "3", "picture.png", "made"} << "turn 3"
        << int(HeifChroma::HalvedAcross);
    QTest::newRow("a HEIC") << QStringList{"heif-enc", "-o", "made", "picture.png"} << ""
                            << int(HeifChroma::HalvedBoth);
    QTest::newRow("a HEIC of full chroma")
        << QStringList{"heif-enc", "-p", "chroma=444", "-o", "made", "picture.png"} << ""
        << int(HeifChroma::Full);
}

void TestHeifBoxes::propertiesAreReadInTheirOrder()
{
    QFETCH(QStringList, make);
    QFETCH(QString, transforms);
    QFETCH(int, chroma);
    const QString suffix = make.first() == "avifenc" ? ".avif" : ".heic";
    // The row's placeholder gets its suffix here, as an argument of its own; the name must match
    // the path read below.
    make.replace(make.indexOf("made"), "made" + suffix);
    // Make takes the list by reference, so its body sees the list with the program already taken
    // off, whichever argument is evaluated first.
    QVERIFY(Make(make.takeFirst(), make));
    const QString path = Path("made" + suffix);
    const std::uint32_t id = PrimaryOf(Read(path));
    QVERIFY(id != 0);
    const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(QFile::encodeName(path), id);
    QVERIFY(properties);
    QCOMPARE(KindsOf(properties->transforms), transforms);
    QVERIFY(properties->chroma);
    QCOMPARE(int(*properties->chroma), chroma);
    // No other item has them.
    const std::optional<HeifItemProperties> none = HeifItemPropertiesOf(QFile::encodeName(path), id + 100);
    // An item the file doesn't have still gives a value, with an empty list.
    QVERIFY(none);
    QVERIFY(none->transforms.empty());
}

// Libheif then reads the same picture, as large, with no mirror left.
void TestHeifBoxes::mirrorsAreTakenOutInPlace()
{
    QVERIFY(Make("avifenc", {"--irot", "1", "--imir", "1", "picture.png", "mirrored.avif"}));
    const QByteArray path = QFile::encodeName(Path("mirrored.avif"));
    const QByteArray original = Read(Path("mirrored.avif"));
    const std::uint32_t id = PrimaryOf(original);
    const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(path, id);
    QVERIFY(properties);
    const QByteArray unmirrored = WithoutMirrors(path, properties->transforms);
    // The container records where its picture data lies, so a changed length would leave those
    // positions pointing at the wrong bytes.
    QCOMPARE(unmirrored.size(), original.size());
    // Compared with the original's count, not with zero, because the same four letters could also
    // turn up by chance in the compressed data.
    QCOMPARE(unmirrored.count("imir"), original.count("imir") - 1);
    QVERIFY(Write(Path("unmirrored.avif"), unmirrored));
    const std::optional<HeifItemProperties> after = HeifItemPropertiesOf(
        QFile::encodeName(Path("unmirrored.avif")), PrimaryOf(unmirrored));
    QVERIFY(after);
    QCOMPARE(KindsOf(after->transforms), "turn 1");
}

// The rows hold no expected rectangles: libheif's own result is the measure. For the first row the
// crop starts at (160 - 120) / 2 = 20 across and (240 - 200) / 2 = 20 down; an offset is added to
// that.
void TestHeifBoxes::cropsLieWhereLibheifPutsThem_data()
{
    // The clean aperture's eight numbers (width, height, offset across and down, each a
    // numerator and a denominator), written into the crop of a 160 x 240 picture.
    QTest::addColumn<QList<qint64>>("aperture");
    QTest::newRow("120 x 200 about the centre") << QList<qint64>{120, 1, 200, 1, 0, 1, 0, 1};
    QTest::newRow("odd sizes: halves rounded") << QList<qint64>{119, 1, 199, 1, 0, 1, 0, 1};
    QTest::newRow("odd sizes the other way") << QList<qint64>{121, 1, 201, 1, 0, 1, 0, 1};
    QTest::newRow("offset by halves") << QList<qint64>{120, 1, 200, 1, 1, 2, 1, 2};
    QTest::newRow("offset back by halves") << QList<qint64>{120, 1, 200, 1, -1, 2, -1, 2};
    QTest::newRow("sizes in halves") << QList<qint64>{241, 2, 401, 2, 0, 1, 0, 1};
    QTest::newRow("offset by thirds") << QList<qint64>{120, 1, 200, 1, -1, 3, -2, 3};
    QTest::newRow("offset by quarters") << QList<qint64>{120, 1, 200, 1, 5, 4, -7, 4};
    QTest::newRow("offset by whole pixels") << QList<qint64>{120, 1, 200, 1, 3, 1, -5, 1};
    // Before rounding, the left edge is 20 - 40.5 = -20.5 and the top edge 20 - 40.7 = -20.7.
    QTest::newRow("beyond the left edge, rounded toward zero")
        << QList<qint64>{120, 1, 200, 1, -81, 2, -407, 10};
    QTest::newRow("larger than the picture") << QList<qint64>{200, 1, 300, 1, 0, 1, 0, 1};
    QTest::newRow("one pixel") << QList<qint64>{1, 1, 1, 1, 0, 1, 0, 1};
    // The crop would run from column 20 - 200 = -180 to -60, so no column of the picture is left
    // in it.
    QTest::newRow("wholly beyond the picture, refused") << QList<qint64>{120, 1, 200, 1, -200, 1, 0, 1};
    QTest::newRow("no width, refused") << QList<qint64>{0, 1, 200, 1, 0, 1, 0, 1};
    // The fractions still come to 120 x 200, as in the first row; only their terms are large.
    QTest::newRow("denominators beyond libheif's range")
        << QList<qint64>{12000000, 100000, 20000000, 100000, 0, 1, 0, 1};
}

// A lossless picture whose every pixel names its place (red its column, green its row),
// cropped by libheif as the file says: the rectangle computed here is where libheif's
// picture starts and how large it is, or nothing where libheif refuses the crop.
void TestHeifBoxes::cropsLieWhereLibheifPutsThem()
{
    QFETCH(QList<qint64>, aperture);
    // The first row makes the file and later rows reuse it, each changing only its own copy of the
    // bytes.
    if (!QFile::exists(Path("places.avif"))) {
        // Both sides stay below 256, so each column and each row fits in one colour byte.
        QImage places(160, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 160; ++x)
                places.setPixel(x, y, qRgb(x, y, 0));
        }
        QVERIFY(places.save(Path("places.png")));
        QVERIFY(
            Make("avifenc", {"--lossless", "--clap", "120,1,200,1,0,1,0,1", "places.png", "places.avif"}));
    }
    QByteArray bytes = Read(Path("places.avif"));
    // The numbers follow the four letters of the box type: eight of four bytes each, 32 in all. If
    // the type isn't found, indexOf gives -1 and this becomes 3, which the next check catches.
    const qsizetype at = bytes.indexOf("clap") + 4;
    QVERIFY(at >= 4 && at + 32 <= bytes.size());
    for (int i = 0; i < 8; ++i) {
        // Written with the highest byte first, negative numbers as two's complement: 120 becomes
        // 00 00 00 78 and -1 becomes FF FF FF FF.
        const auto value = quint32(aperture[i]);
        for (int b = 0; b < 4; ++b)
            bytes[at + 4 * i + b] = char(value >> (24 - 8 * b) & 0xFF);
    }
    const QString path = Path("cropped.avif");
    QVERIFY(Write(path, bytes));
    const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(QFile::encodeName(path),
                                                                              PrimaryOf(bytes));
    QVERIFY(properties);
    QCOMPARE(properties->transforms.size(), size_t(1));
    // Read back as signed numbers, so an offset of -1 must not come out as 4294967295.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(properties->transforms[0].aperture[size_t(i)], aperture[i]);
    const std::optional<HeifCropRect> rect = CropRectOf(properties->transforms[0], 160, 240);

    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    // Each step needs the one before it, and a failure at any of them counts as libheif refusing
    // the crop.
    const bool decoded =
        heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr)
                .code
            == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok
        && heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
               == heif_error_Ok;
    int width = 0;
    int height = 0;
    int left = -1;
    int top = -1;
    if (decoded) {
        width = heif_image_get_width(image, heif_channel_interleaved);
        height = heif_image_get_height(image, heif_channel_interleaved);
        int stride = 0;
        const std::uint8_t* first = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        // The first pixel's red and green are the column and row it had before the crop, 20 and 20
        // for the centred one. -1 can't be a colour byte, so it marks a missing plane.
        left = first ? first[0] : -1;
        top = first ? first[1] : -1;
    }
    // Released before the comparisons, because a failing QCOMPARE returns from the function at
    // once.
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    // Fails both for a rectangle where libheif refuses and for none where libheif decodes.
    QCOMPARE(bool(rect), decoded);
    if (!decoded)
        return;
    QCOMPARE(rect->width, width);
    QCOMPARE(rect->height, height);
    QCOMPARE(rect->left, left);
    QCOMPARE(rect->top, top);
}

// Every length the file could be cut to, and every byte of its first kilobyte changed.
void TestHeifBoxes::damagedContainersReadNothingBeyondThem()
{
    QVERIFY(Make("avifenc",
                 {"--clap", "40,1,30,1,0,1,0,1", "--irot", "2", "--imir", "0", "picture.png", "whole.avif"}));
    const QByteArray whole = Read(Path("whole.avif"));
    // Taken from the undamaged file, since a damaged one may no longer name its primary picture.
    const std::uint32_t id = PrimaryOf(whole);
    const QByteArray path = QFile::encodeName(Path("damaged.avif"));
    int readWhole = 0;
    for (qsizetype length = 0; length < whole.size(); ++length) {
        QVERIFY(Write(Path("damaged.avif"), whole.left(length)));
        const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(path, id);
        // Three stands for the crop, the turn and the mirror all being found.
        if (properties && properties->transforms.size() == 3)
            ++readWhole;
        // What was read of the mirror lies within the file.
        if (properties) {
            for (const HeifTransform& transform : properties->transforms)
                QVERIFY(transform.typeAt + 4 <= length);
        }
    }
    // The properties come before the pictures' data: a file cut in its data keeps them.
    QVERIFY(readWhole > 0);
    for (qsizetype at = 0; at < std::min<qsizetype>(whole.size(), 1024); ++at) {
        for (const char value : {'\0', '\x7F', '\xFF'}) {
            // A fresh copy each time, so exactly one position differs from the whole file at most.
            QByteArray changed = whole;
            changed[at] = value;
            QVERIFY(Write(Path("damaged.avif"), changed));
            const std::optional<HeifItemProperties> properties = HeifItemPropertiesOf(path, id);
            // Reading nothing is accepted. If something was read, WithoutMirrors must return the
            // file's bytes, unless there are no transformations; it gets the path, so the changed
            // file has to stay in place until then.
            if (properties)
                QVERIFY(!WithoutMirrors(path, properties->transforms).isEmpty()
                        || properties->transforms.empty());
        }
    }
}

// QImage and QProcess work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestHeifBoxes)
#include "tst_heifboxes.moc"
