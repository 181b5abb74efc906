// A still WebP's or a BMP's size read from its first bytes, as the imaging library's
// own decoder gives it; anything else, an animation and a cut header give nothing.
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "Pictures.h"
#include "StillPictureHeader.h"

#include <QColor>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Gives false for a program not on the PATH, a run longer than 60 seconds, a crash or a nonzero
// exit code. Under QVERIFY, a missing encoder thus fails the test instead of skipping it.
bool Ran(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return false;
    QProcess process;
    process.start(found, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// Gives fewer bytes when the file is shorter, and an empty array when it cannot be opened.
QByteArray Head(const QString& path, qsizetype bytes = kStillPictureHeaderBytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// The size the library's ping gives.
QSize PingedSize(const QString& path)
{
    const WandPtr wand = NewWand();
    // A failed ping gives an invalid QSize, -1 by -1, which equals no real picture's size.
    if (MagickPingImage(wand.get(), QFile::encodeName(path).constData()) == MagickFalse)
        return {};
    // Width and height are those of the wand's current image, so the first one is made current.
    MagickSetFirstIterator(wand.get());
    return QSize(int(MagickGetImageWidth(wand.get())), int(MagickGetImageHeight(wand.get())));
}

} // namespace

class TestStillPictureHeader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsWhatTheDecoderGives_data();
    void readsWhatTheDecoderGives();
    void givesNothingForOthers_data();
    void givesNothingForOthers();

private:
    QString Path(const QString& name) const { return folder_.filePath(name); }
    QTemporaryDir folder_;
};

// Qt Test runs this once before the other tests, and a failure here keeps them from running on
// files that were not written.
void TestStillPictureHeader::initTestCase()
{
    QVERIFY(folder_.isValid());
    QVERIFY(WriteCanvas(Path("opaque.png"), 321, 123, "teal"));
    // 45 rows of 67 pixels, each at alpha 128 of 255, so the encoders have real opacity to keep.
    QList<QList<QColor>> rows(45, QList<QColor>(67, QColor(200, 30, 40, 128)));
    QVERIFY(WritePixels(Path("translucent.png"), rows));
    QVERIFY(Ran("cwebp", {"-quiet", "-q", "80", Path("opaque.png"), "-o", Path("lossy.webp")}));
    QVERIFY(Ran("cwebp", {"-quiet", "-lossless", Path("opaque.png"), "-o", Path("lossless.webp")}));
    QVERIFY(
        Ran("cwebp", {"-quiet", "-lossless", Path("translucent.png"), "-o", Path("lossless-alpha.webp")}));
    QVERIFY(Ran("cwebp", {"-quiet", "-q", "80", Path("translucent.png"), "-o", Path("lossy-alpha.webp")}));
    QVERIFY(Ran("cwebp",
                {"-quiet", "-q", "80", "-metadata", "icc", Path("opaque.png"), "-o", Path("extended.webp")}));
    QVERIFY(WriteCanvas(Path("other.png"), 321, 123, "orange"));
    // Two pictures of one size but different colours, so that the result holds two distinct
    // frames.
    QVERIFY(Ran("img2webp", {"-lossless", Path("opaque.png"), "-d", "100", Path("other.png"), "-o",
                             Path("animated.webp")}));
    // 3001 is 11 * 256 + 185: a reader taking only the width's low byte would give 185.
    QVERIFY(WriteCanvas(Path("rgb.bmp"), 3001, 17, "navy"));
    QVERIFY(WritePixels(Path("alpha.bmp"), rows));
}

void TestStillPictureHeader::readsWhatTheDecoderGives_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("lossy");
    QTest::newRow("a lossy WebP") << "lossy.webp" << false << true;
    QTest::newRow("a lossless WebP") << "lossless.webp" << false << false;
    QTest::newRow("a lossless WebP with opacity") << "lossless-alpha.webp" << true << false;
    // Expected as not lossy although it is encoded with "-q 80": the flag is true only for the
    // plain lossy row above.
    QTest::newRow("a lossy WebP with opacity (extended)") << "lossy-alpha.webp" << true << false;
    QTest::newRow("a BMP") << "rgb.bmp" << false << false;
    QTest::newRow("a BMP with opacity") << "alpha.bmp" << true << false;
}

void TestStillPictureHeader::readsWhatTheDecoderGives()
{
    QFETCH(QString, name);
    QFETCH(bool, alpha);
    QFETCH(bool, lossy);
    const std::optional<StillPicture> still = StillPictureOfHeader(Head(Path(name)));
    // QVERIFY returns from the test on failure, so the empty optional is never dereferenced below.
    QVERIFY(still);
    QCOMPARE(still->size, PingedSize(Path(name)));
    QCOMPARE(still->alpha, alpha);
    QCOMPARE(still->lossy, lossy);
}

void TestStillPictureHeader::givesNothingForOthers_data()
{
    QTest::addColumn<QString>("name");
    // Each row's value must have exactly this type, hence the casts of the plain numbers below.
    QTest::addColumn<qsizetype>("bytes");
    QTest::newRow("a PNG") << "opaque.png" << kStillPictureHeaderBytes;
    QTest::newRow("an animated WebP") << "animated.webp" << kStillPictureHeaderBytes;
    // The RIFF and chunk headers take 20 bytes, the frame tag and start code 6 more: the width
    // starts at byte 26, past the cut.
    QTest::newRow("a WebP cut short") << "lossy.webp" << qsizetype(24);
    // A BMP's width fills bytes 18 to 21, so this cut falls in its middle.
    QTest::newRow("a BMP cut short") << "rgb.bmp" << qsizetype(20);
    QTest::newRow("nothing") << "opaque.png" << qsizetype(0);
}

void TestStillPictureHeader::givesNothingForOthers()
{
    QFETCH(QString, name);
    QFETCH(qsizetype, bytes);
    QVERIFY(!StillPictureOfHeader(Head(Path(name), bytes)));
}

FOLIVANE_IMAGING_TEST_MAIN(TestStillPictureHeader)
#include "tst_stillpictureheader.moc"
