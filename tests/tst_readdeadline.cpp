// A picture whose reading takes far longer than any picture needs is given up at its
// deadline and told in plain words, costing its own page only: in the window's drop (a
// box; the tile stands blank, as for any picture that cannot be read), in a save, and
// on the command line; whoever reads it: the imaging library, libtiff, libwebp, or
// libjpeg checking a JPEG that would go in as it is. The deadline is lowered for this
// process (and the program it runs) so that a picture of a fraction of a second's
// decoding stands for one of hours.
#include "Drops.h"
#include "ExportReports.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PageList.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "PngPictures.h"
#include "ReadDeadline.h"
#include "ShownMainWindow.h"
#include "Thumbnail.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <wand/MagickWand.h>

namespace {

// A twentieth of a second of processor time: the slow picture below takes some 0.3 s
// to read, the others a few milliseconds.
constexpr const char* kLoweredLimit = "0.05";

bool LowerTheDeadline()
{
    return ::setenv("FOLIVANE_READ_SECONDS", kLoweredLimit, 1) == 0;
}

// A gray picture with an opacity sample, which libtiff reads for the imaging library,
// in strips of 64 rows.
bool WriteGrayAlphaTiff(const QString& path, int side)
{
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(QFile::encodeName(path).constData(), "w"),
                                                      TIFFClose);
    if (!tiff)
        return false;
    const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, std::uint32_t(side));
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, std::uint32_t(side));
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 2);
    TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<unsigned char> row(std::size_t(side) * 2);
    for (int x = 0; x < side; ++x) {
        row[2 * std::size_t(x)] = static_cast<unsigned char>(x);
        row[2 * std::size_t(x) + 1] = 128;
    }
    for (int y = 0; y < side; ++y)
        if (TIFFWriteScanline(tiff.get(), row.data(), std::uint32_t(y), 0) < 0)
            return false;
    return true;
}

// A side x side picture of random colours, which no compression makes small; the
// format follows the name.
bool WriteNoisePicture(const QString& path, int side)
{
    std::vector<quint32> pixels(std::size_t(side) * std::size_t(side));
    QRandomGenerator(7).fillRange(pixels.data(), pixels.size());
    const std::unique_ptr<MagickWand, MagickWand* (*)(MagickWand*)> wand(NewMagickWand(), DestroyMagickWand);
    return MagickConstituteImage(wand.get(), size_t(side), size_t(side), "RGBA", CharPixel, pixels.data())
               == MagickTrue
           && MagickSetImageAlphaChannel(wand.get(), DeactivateAlphaChannel) == MagickTrue
           && MagickWriteImage(wand.get(), QFile::encodeName(path).constData()) == MagickTrue;
}

// A whole, valid gray JPEG of one scan for each bit of each coefficient (704): a
// reader goes over every block once a scan, so it takes many times a photo's decoding.
// `arithmetic`: arithmetic-coded, as a JPEG the program codes again with Huffman codes.
bool WriteManyScanJpeg(const QString& path, int side, bool arithmetic = false)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.arith_code = arithmetic ? TRUE : FALSE;
    // The first scan of each band takes its bits from the 10th on, each next one bit more.
    std::vector<jpeg_scan_info> scans;
    for (int k = 0; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, 10});
        for (int bit = 9; bit >= 0; --bit)
            scans.push_back({1, {0}, k, k, bit + 1, bit});
    }
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(side));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < side; ++x)
            row[std::size_t(x)] = JSAMPLE((x * 7 + int(info.next_scanline) * 3) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

} // namespace

class TestReadDeadline : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theLimitIsTheOneAskedFor();
    void libpngsReadStopsAtTheDeadlineOrACancel();
    void aSlowPictureCostsOnlyItsOwnPage_data();
    void aSlowPictureCostsOnlyItsOwnPage();
    void theCommandLineTellsASlowPicture_data();
    void theCommandLineTellsASlowPicture();
    void theWindowTellsASlowPictureAndTakesTheRest();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Told(const QString& name) const
    {
        return QStringLiteral("\"%1\" took too long to read and was given up: it may be damaged.")
            .arg(Path(name));
    }

    QTemporaryDir dir_;
    QList<QByteArray> good_;
};

void TestReadDeadline::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Read by libtiff, libwebp and libjpeg, none of which reports progress. Written
    // first: the window's drop below reads the library's slow picture fastest while it
    // is freshly written, and slower than its progress takes to show seconds later.
    QVERIFY(WriteGrayAlphaTiff(Path("slow-gray.tif"), 6000));
    QVERIFY(WriteNoisePicture(Path("slow.webp"), 3000));
    QVERIFY(WriteManyScanJpeg(Path("slow.jpg"), 2000));
    QVERIFY(WriteManyScanJpeg(Path("slow-arithmetic.jpg"), 2000, true));
    QVERIFY(WriteCanvas(Path("red.png"), 40, 30, "red"));
    // Read by the library too (its opacity), but quickly.
    QVERIFY(WriteCanvas(Path("blue.png"), 30, 60, "rgba(0,0,255,0.5)"));
    good_ = {Encoded(Path("red.png")), Encoded(Path("blue.png"))};
    // Half-transparent, so that it never goes in as it is: decoded by libpng for a PDF's
    // page (PngPictures.h), by the library for a tile and a TIFF.
    QVERIFY(WriteCanvas(Path("slow.png"), 6000, 6000, "rgba(0,255,0,0.5)"));
    QVERIFY(WriteCanvas(Path("slow.tif"), 6000, 6000, "rgba(0,255,0,0.5)"));
}

void TestReadDeadline::theLimitIsTheOneAskedFor()
{
    QCOMPARE(ReadTimeLimit(), std::chrono::milliseconds(50));
}

void TestReadDeadline::libpngsReadStopsAtTheDeadlineOrACancel()
{
    DecodedPng png;
    LargeBytes samples;
    QCOMPARE(DecodePng(Encoded(Path("slow.png")), png, samples), PngRead::TookTooLong);
    QCOMPARE(DecodePng(Encoded(Path("blue.png")), png, samples), PngRead::Decoded);
    QCOMPARE(png.size, QSize(30, 60));
    const std::atomic<bool> cancelled{true};
    QCOMPARE(DecodePng(Encoded(Path("blue.png")), png, samples, &cancelled), PngRead::Cancelled);
}

void TestReadDeadline::aSlowPictureCostsOnlyItsOwnPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::newRow("a PNG into a PDF") << "slow.png"
                                      << "doc.pdf";
    QTest::newRow("a TIFF into a PDF") << "slow.tif"
                                       << "doc.pdf";
    QTest::newRow("a PNG into a TIFF") << "slow.png"
                                       << "doc.tif";
    QTest::newRow("a gray TIFF with opacity (libtiff)") << "slow-gray.tif"
                                                        << "doc.pdf";
    QTest::newRow("a still WebP (libwebp)") << "slow.webp"
                                            << "doc.pdf";
    QTest::newRow("a JPEG that would go in as it is (libjpeg's check)") << "slow.jpg"
                                                                        << "doc.pdf";
    QTest::newRow("an arithmetic-coded JPEG (coded again by libjpeg)") << "slow-arithmetic.jpg"
                                                                       << "doc.pdf";
}

void TestReadDeadline::aSlowPictureCostsOnlyItsOwnPage()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    // The tile's decoding, as the window's drop does it.
    const DecodedThumbnail thumbnail = DecodeThumbnail(Encoded(Path(name)));
    QVERIFY(!thumbnail.read);
    QCOMPARE(thumbnail.errorText, Told(name));
    for (const QByteArray& good : std::as_const(good_))
        QVERIFY2(DecodeThumbnail(good).read, good.constData());

    const Saved document = Save({good_[0], Encoded(Path(name)), good_[1]}, Encoded(Path(target)));
    QVERIFY2(document.saved, qPrintable(document.failed));
    QCOMPARE(document.leftOut, (QList<bool>{false, true, false}));
    QCOMPARE(document.reports, QStringList{Told(name)});
    if (target.endsWith(".pdf")) {
        const std::optional<QList<PdfPage>> pages = ReadPdf(Path(target));
        QVERIFY(pages);
        QCOMPARE(pages->size(), 2);
        QCOMPARE(pages->at(0).size, QSizeF(40, 30));
        QCOMPARE(pages->at(1).size, QSizeF(30, 60));
    }
}

void TestReadDeadline::theCommandLineTellsASlowPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a PNG") << "slow.png";
    QTest::newRow("a JPEG that would go in as it is") << "slow.jpg";
    QTest::newRow("a still WebP") << "slow.webp";
}

void TestReadDeadline::theCommandLineTellsASlowPicture()
{
    QFETCH(QString, name);
    QProcess program;
    program.setProgram(QStringLiteral(FOLIVANE_EXECUTABLE));
    program.setArguments({"-o", Path("cli.pdf"), Path("red.png"), Path(name), Path("blue.png")});
    program.start();
    QVERIFY(program.waitForFinished(120000));
    const QString told = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(told.startsWith("folivane: " + Told(name) + "\n"), qPrintable(told));
    const std::optional<QList<PdfPage>> pages = ReadPdf(Path("cli.pdf"));
    QVERIFY(pages);
    QCOMPARE(pages->size(), 2);
}

void TestReadDeadline::theWindowTellsASlowPictureAndTakesTheRest()
{
    ShownMainWindow form;
    QVERIFY(form.Show("TheMainWindow"));
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form.get(), FileUrls({Path("red.png"), Path("slow.tif"), Path("blue.png")})));
        QTRY_COMPARE_WITH_TIMEOUT(form->Pages().PageCount(), 3, 60000);
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, Told("slow.tif"));
    // Over the main window, or over the drop's progress where the drop took long enough
    // for it to show.
    QVERIFY2(boxes[0].ownerWindows.contains(QStringLiteral("TheMainWindow")),
             qPrintable(boxes[0].ownerWindows.join(u',')));
    // As any picture that cannot be read, its tile stands, blank, in its place; a save
    // leaves it out.
    const QList<PageSource> sources = form->Pages().Sources();
    QCOMPARE(sources.size(), 3);
    QCOMPARE(sources.at(0).path, good_[0]);
    QCOMPARE(sources.at(1).path, Encoded(Path("slow.tif")));
    QCOMPARE(sources.at(2).path, good_[1]);
}

FOLIVANE_IMAGING_TEST_MAIN_WITH(TestReadDeadline, QApplication, LowerTheDeadline)
#include "tst_readdeadline.moc"
