// A Cancel reaches into the imaging library: a large picture being read or written is
// given up at the library's next report of progress, not left to end.
#include "ImagingTestMain.h"
#include "MagickHandles.h"
#include "PictureFile.h"
#include "Pictures.h"
#include "StopWhenCancelled.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

// Runs the same read or write twice on a 3000 x 2250 red canvas, first with the cancel flag clear
// and then with it set. The first run proves that the format works and gives the full result, so a
// shortfall in the second can be put down to the flag. Each data row names one format, and the
// files go into a temporary directory that the test object owns.
class TestStopWhenCancelled : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aReadGivesUpOnceCancelled_data();
    void aReadGivesUpOnceCancelled();
    void aWriteGivesUpOnceCancelled_data();
    void aWriteGivesUpOnceCancelled();

private:
    QByteArray Scan(const QString& name);
    QTemporaryDir dir_;
};

namespace {

// Samples one pixel, x = 10 of the last row (2249 for a height of 2250), so the picture must be
// wider than 10. A failed lookup counts as not red.
bool BottomRowIsRed(MagickWand* wand)
{
    const PixelWandPtr colour(NewPixelWand());
    MagickSetFirstIterator(wand);
    const auto bottom = static_cast<ssize_t>(MagickGetImageHeight(wand)) - 1;
    return MagickGetImagePixelColor(wand, 10, bottom, colour.get()) == MagickTrue
           && PixelGetRed(colour.get()) > 0.99 && PixelGetGreen(colour.get()) < 0.01
           && PixelGetBlue(colour.get()) < 0.01;
}

} // namespace

void TestStopWhenCancelled::initTestCase()
{
    QVERIFY(dir_.isValid());
}

// Returns the path in the file system's encoding, or an empty array when the canvas could not be
// written, which callers must check.
QByteArray TestStopWhenCancelled::Scan(const QString& name)
{
    const QString path = dir_.filePath(name);
    return WriteCanvas(path, 3000, 2250, "red") ? QFile::encodeName(path) : QByteArray();
}

void TestStopWhenCancelled::aReadGivesUpOnceCancelled_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("TIFF") << "scan.tif";
    QTest::newRow("PNG") << "scan.png";
    QTest::newRow("BMP") << "scan.bmp";
}

void TestStopWhenCancelled::aReadGivesUpOnceCancelled()
{
    QFETCH(QString, name);
    const QByteArray scan = Scan(name);
    QVERIFY(!scan.isEmpty());
    std::atomic<bool> cancelled{false};
    {
        const WandPtr wand = NewWand();
        StopWhenCancelled(wand.get(), cancelled);
        QVERIFY(PictureFile(scan).Read(wand.get()));
        QVERIFY(BottomRowIsRed(wand.get()));
    }
    // Set before the second read starts, so the result does not hang on timing between threads.
    cancelled = true;
    const WandPtr wand = NewWand();
    StopWhenCancelled(wand.get(), cancelled);
    // Given up: nothing read, or the picture not decoded to its last row.
    const bool read = PictureFile(scan).Read(wand.get());
    // The order matters: the pixel is looked up only after a read that succeeded and left a
    // picture in the wand.
    QVERIFY(!read || MagickGetNumberImages(wand.get()) == 0 || !BottomRowIsRed(wand.get()));
}

void TestStopWhenCancelled::aWriteGivesUpOnceCancelled_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("PDF") << "PDF";
    QTest::newRow("TIFF") << "TIFF";
    QTest::newRow("PNG") << "PNG";
}

void TestStopWhenCancelled::aWriteGivesUpOnceCancelled()
{
    QFETCH(QString, format);
    const QByteArray scan = Scan(QStringLiteral("written.bmp"));
    QVERIFY(!scan.isEmpty());
    // Declared before the wand, so it outlives the wand that watches it.
    std::atomic<bool> cancelled{false};
    const WandPtr wand = NewWand();
    StopWhenCancelled(wand.get(), cancelled);
    QVERIFY(PictureFile(scan).Read(wand.get()));
    MagickSetImageFormat(wand.get(), format.toLatin1().constData());
    // Gives the file's size, or -1 when the library reports failure, so a refused write also
    // counts as smaller than the whole.
    const auto written = [&](const QString& name) {
        const QByteArray path = QFile::encodeName(dir_.filePath(name));
        const bool done = MagickWriteImage(wand.get(), path.constData()) == MagickTrue;
        return done ? QFileInfo(QFile::decodeName(path)).size() : -1;
    };
    const qint64 whole = written(QStringLiteral("whole.") + format.toLower());
    QVERIFY(whole > 0);
    // Set only now, so that the wand already holds the complete picture and the write alone is cut
    // short.
    cancelled = true;
    const qint64 stopped = written(QStringLiteral("stopped.") + format.toLower());
    QVERIFY2(stopped < whole, qPrintable(QStringLiteral("%1 of %2 bytes").arg(stopped).arg(whole)));
}

FOLIVANE_IMAGING_TEST_MAIN(TestStopWhenCancelled)
#include "tst_stopwhencancelled.moc"
