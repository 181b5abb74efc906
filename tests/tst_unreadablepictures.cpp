// Files that cannot be read as the pictures their names say, among good pictures: each
// is told in its own words (the library's, or the system's where the file cannot even
// be opened), shows no picture on its tile, and costs its own page and no other;
// nothing the file's content points to ever shows. Thumbnails through the real
// decoding, documents through the real save, pages as a PDF reader shows them.
#include "ChildProcess.h"
#include "Colours.h"
#include "ExportReports.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "Thumbnail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one-colour pictures a TIFF holds, as the library reads them back.
QList<QColor> ColoursInTiff(const QByteArray& path)
{
    QList<QColor> colours;
    MagickWand* wand = NewMagickWand();
    if (MagickReadImage(wand, ("TIFF:" + path).constData()) == MagickTrue) {
        MagickResetIterator(wand);
        while (MagickNextImage(wand) == MagickTrue) {
            PixelWand* pixel = NewPixelWand();
            MagickGetImagePixelColor(wand, 0, 0, pixel);
            colours << QColor::fromRgbF(float(PixelGetRed(pixel)), float(PixelGetGreen(pixel)),
                                        float(PixelGetBlue(pixel)));
            DestroyPixelWand(pixel);
        }
    }
    DestroyMagickWand(wand);
    return colours;
}

// A JPEG's bytes with its frame header saying 12 bits a sample, which the library's
// decoder of 8 bits cannot take.
QByteArray TwelveBitJpeg(const QByteArray& jpeg)
{
    QByteArray twelve = jpeg;
    const qsizetype frame = twelve.indexOf("\xFF\xC0");
    if (frame < 0)
        return {};
    twelve[frame + 1] = '\xC1'; // extended sequential, the only kind with 12 bits
    twelve[frame + 4] = 12;
    return twelve;
}

// A JPEG's header, without its scan, and zeros where the picture's data would be.
QByteArray HeaderAndZeros(const QByteArray& jpeg)
{
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    return scan < 0 ? QByteArray() : jpeg.left(scan) + QByteArray(4096, '\0');
}

} // namespace

class TestUnreadablePictures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachCostsOnlyItsOwnPage_data();
    void eachCostsOnlyItsOwnPage();
    void aFileWithoutReadPermissionIsToldSo();
    void aPictureThereIsNoMemoryForCostsOnlyItsOwnPage();

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    QList<QByteArray> good_;
};

void TestUnreadablePictures::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteCanvas(Path("red.png"), 40, 30, "red"));
    QVERIFY(WriteCanvas(Path("blue.jpg"), 30, 60, "blue"));
    good_ = {Encoded(Path("red.png")), Encoded(Path("blue.jpg"))};
    // What hostile content would show: magenta, which no good picture has.
    QVERIFY(WriteCanvas(Path("private.png"), 20, 20, "magenta"));
    QVERIFY(WriteCanvas(Path("private.gif"), 20, 20, "magenta"));
    QVERIFY(WritePhotoLike(Encoded(Path("photo.jpg")), {64, 48}, 7));
}

void TestUnreadablePictures::eachCostsOnlyItsOwnPage_data()
{
    // The file's name, how to make it, and what the user is told ("%1": the file's
    // path), in plain words: never the library's own.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("told");
    // Content that asks for a reader of its own, and one that would show another file.
    QTest::newRow("an SVG drawing named .png that shows another file")
        << "scan.png"
        << "svg"
        << "\"%1\" is not a picture in the PNG format.";
    QTest::newRow("a vector drawing named .jpg that shows another file")
        << "drawing.jpg"
        << "mvg"
        << "\"%1\" is not a picture in the JPEG format.";
    QTest::newRow("pixels written out as text, named .jpg") << "pixels.jpg"
                                                            << "text"
                                                            << "\"%1\" is not a picture in the JPEG format.";
    // A good picture of another kind than its name says.
    QTest::newRow("a PNG named .jpg") << "photo-of-it.jpg"
                                      << "png"
                                      << "\"%1\" is not a picture in the JPEG format.";
    QTest::newRow("a GIF named .png") << "logo.png"
                                      << "gif"
                                      << "\"%1\" is not a picture in the PNG format.";
    // Read by the library as pictures of no pixels.
    QTest::newRow("a JPEG of 12 bits a sample")
        << "twelve.jpg"
        << "twelve"
        << "\"%1\" uses 12 bits a sample, which this program cannot read.";
    QTest::newRow("a JPEG header followed by zeros") << "zeros.jpg"
                                                     << "zeros"
                                                     << "\"%1\" is damaged and cannot be read.";
    // Files the program cannot open, in the system's words.
    QTest::newRow("a link that leads round in a circle")
        << "loop.png"
        << "loop"
        << "Could not open \"%1\": Too many levels of symbolic links";
    QTest::newRow("a folder named like a picture") << "album.png"
                                                   << "folder"
                                                   << "\"%1\" is a folder, not a picture file.";
}

void TestUnreadablePictures::eachCostsOnlyItsOwnPage()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, told);
    const QString path = Path(name);
    const QByteArray privateFile = Encoded(Path("private.png"));
    if (make == "svg") {
        QVERIFY(WriteBytes(
            path, R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
                  R"( width="20" height="20"><image xlink:href="file://)"
                      + privateFile + R"(" width="20" height="20"/></svg>)"));
    } else if (make == "mvg") {
        QVERIFY(WriteBytes(path, "push graphic-context\nviewbox 0 0 20 20\nimage over 0,0 20,20 '"
                                     + privateFile + "'\npop graphic-context\n"));
    } else if (make == "text") {
        QByteArray pixels("# ImageMagick pixel enumeration: 20,20,255,srgb\n");
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                pixels += QByteArray::number(x) + ',' + QByteArray::number(y)
                          + ": (255,0,255)  #FF00FF  magenta\n";
        QVERIFY(WriteBytes(path, pixels));
    } else if (make == "png" || make == "gif") {
        QVERIFY(QFile::copy(Path("private." + make), path));
    } else if (make == "twelve" || make == "zeros") {
        const QByteArray photo = ReadBytes(Path("photo.jpg"));
        const QByteArray bad = make == "twelve" ? TwelveBitJpeg(photo) : HeaderAndZeros(photo);
        QVERIFY(!bad.isEmpty());
        QVERIFY(WriteBytes(path, bad));
    } else if (make == "loop") {
        QVERIFY(symlink("loop-back.png", Encoded(path).constData()) == 0);
        QVERIFY(symlink(Encoded(name).constData(), Encoded(Path("loop-back.png")).constData()) == 0);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    const QByteArray bytes = Encoded(path);
    const QString expected = told.arg(path);

    const DecodedThumbnail thumbnail = DecodeThumbnail(bytes);
    QVERIFY(!thumbnail.read);
    QVERIFY(thumbnail.pixels.isNull());
    QVERIFY2(thumbnail.errorText.startsWith(expected), qPrintable(thumbnail.errorText));

    const QList<QByteArray> paths{good_[0], bytes, good_[1]};
    const QString pdf = Path("doc.pdf");
    const Saved document = Save(paths, Encoded(pdf));
    QVERIFY2(document.saved, qPrintable(document.failed));
    QCOMPARE(document.leftOut, (QList<bool>{false, true, false}));
    QCOMPARE(document.reports.size(), 1);
    QVERIFY2(document.reports[0].startsWith(expected), qPrintable(document.reports[0]));
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 2);
    QCOMPARE(pages->at(0).size, QSizeF(40, 30));
    QVERIFY(SameColour(ColourAt(pages->at(0).picture, 0.5, 0.5), Qt::red));
    QCOMPARE(pages->at(1).size, QSizeF(30, 60));
    QVERIFY(SameColour(ColourAt(pages->at(1).picture, 0.5, 0.5), Qt::blue));

    // Read into one wand for another format, the same.
    const QString tiff = Path("doc.tif");
    const Saved scans = Save(paths, Encoded(tiff));
    QVERIFY2(scans.saved, qPrintable(scans.failed));
    QCOMPARE(scans.reports, document.reports);
    const QList<QColor> colours = ColoursInTiff(Encoded(tiff));
    QCOMPARE(colours.size(), 2);
    QVERIFY(SameColour(colours[0], Qt::red));
    QVERIFY(SameColour(colours[1], Qt::blue, 24));
}

void TestUnreadablePictures::aFileWithoutReadPermissionIsToldSo()
{
    // Its folder may be searched by all; the file may be read by its owner alone.
    const QString path = Path("mine.png");
    QVERIFY(WriteCanvas(path, 20, 20, "green"));
    QVERIFY(chmod(Encoded(path).constData(), 0600) == 0);
    QVERIFY(chmod(Encoded(dir_->path()).constData(), 0755) == 0);
    if (geteuid() != 0 && access(Encoded(path).constData(), R_OK) == 0)
        QSKIP("the file stays readable here");
    const QString out = Path("out");
    QVERIFY(QDir().mkpath(out));
    QVERIFY(chmod(Encoded(out).constData(), 0777) == 0);
    const QString pdf = out + QStringLiteral("/doc.pdf");
    const QList<QByteArray> paths{good_[0], Encoded(path), good_[1]};
#if defined(__SANITIZE_THREAD__)
    QSKIP("the thread sanitizer cannot start threads in a child forked from threads");
#endif
    bool ended = false;
    const QByteArray outcome = RunInChild(
        [&] {
            if (!DropPrivileges())
                return QByteArray("could not drop privileges");
            const DecodedThumbnail thumbnail = DecodeThumbnail(paths[1]);
            const Saved document = Save(paths, Encoded(pdf));
            return (thumbnail.errorText + '\n' + document.reports.join('\n')).toLocal8Bit();
        },
        &ended);
    QVERIFY(ended);
    const QString expected = QStringLiteral("Could not open \"%1\": Permission denied").arg(path);
    QCOMPARE(QString::fromLocal8Bit(outcome), expected + '\n' + expected);
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 2);
}

void TestUnreadablePictures::aPictureThereIsNoMemoryForCostsOnlyItsOwnPage()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer needs more address space than the limit leaves");
#endif
    // A JPEG's header on 3 GB of nothing, which takes no room on the disk; the process
    // may map only 1 GB more than it has.
    const QString huge = Path("huge.jpg");
    QVERIFY(WriteBytes(huge, HeaderAndZeros(ReadBytes(Path("photo.jpg")))));
    QVERIFY(truncate(Encoded(huge).constData(), off_t(3) << 30) == 0);
    const QList<QByteArray> paths{good_[0], Encoded(huge), good_[1]};
    const QString pdf = Path("doc.pdf");
    bool ended = false;
    const QByteArray outcome = RunInChild(
        [&] {
            long pages = 0;
            long pageSize = sysconf(_SC_PAGESIZE);
            QFile statm(QStringLiteral("/proc/self/statm"));
            if (statm.open(QIODevice::ReadOnly))
                pages = statm.readAll().split(' ').value(0).toLong();
            const rlim_t limit = rlim_t(pages) * rlim_t(pageSize) + (rlim_t(1) << 30);
            const rlimit limited{limit, limit};
            if (pages == 0 || setrlimit(RLIMIT_AS, &limited) != 0)
                return QByteArray("could not limit the memory");
            const Saved document = Save(paths, Encoded(pdf));
            return (QByteArray::number(document.saved) + '\n' + document.failed.toLocal8Bit() + '\n'
                    + QByteArray::number(document.reports.size()) + '\n'
                    + document.reports.join('\n').toLocal8Bit());
        },
        &ended);
    QVERIFY(ended);
    const QList<QByteArray> lines = outcome.split('\n');
    QVERIFY2(lines.size() == 4, outcome.constData());
    QCOMPARE(lines[0], QByteArray("1"));
    QCOMPARE(lines[1], QByteArray());
    QCOMPARE(lines[2], QByteArray("1"));
    QVERIFY2(lines[3].contains(Encoded(huge)), lines[3].constData());
    QVERIFY2(!lines[3].contains("temporary folder"), lines[3].constData());
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 2);
    QVERIFY(SameColour(ColourAt(pages->at(0).picture, 0.5, 0.5), Qt::red));
    QVERIFY(SameColour(ColourAt(pages->at(1).picture, 0.5, 0.5), Qt::blue));
}

FOLIVANE_IMAGING_TEST_MAIN(TestUnreadablePictures)
#include "tst_unreadablepictures.moc"
