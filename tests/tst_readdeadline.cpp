// A picture whose reading takes far longer than any picture needs is given up at its
// deadline and told in plain words, costing its own page only: in the window's drop (a
// box; the tile stands blank, as for any picture that cannot be read), in a save, and
// on the command line. The deadline is lowered for this process (and the
// program it runs) so that a picture of a few seconds' decoding stands for one of hours.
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
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// A twentieth of a second of processor time: the slow picture below takes some 0.3 s
// to read, the others a few milliseconds.
constexpr const char* kLoweredLimit = "0.05";

bool LowerTheDeadline()
{
    return ::setenv("FOLIVANE_READ_SECONDS", kLoweredLimit, 1) == 0;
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

void TestReadDeadline::theCommandLineTellsASlowPicture()
{
    QProcess program;
    program.setProgram(QStringLiteral(FOLIVANE_EXECUTABLE));
    program.setArguments({"-o", Path("cli.pdf"), Path("red.png"), Path("slow.png"), Path("blue.png")});
    program.start();
    QVERIFY(program.waitForFinished(120000));
    const QString told = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(told.startsWith("folivane: " + Told("slow.png") + "\n"), qPrintable(told));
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
    QCOMPARE(boxes[0].ownerName, QStringLiteral("TheMainWindow"));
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
