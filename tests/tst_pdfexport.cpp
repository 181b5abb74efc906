// The export on real picture files made by the test, checked with a real PDF reader:
// which pages the document has, in which order, how large, and what each shows.
#include "Colours.h"
#include "ExportReports.h"
#include "ExportTexts.h"
#include "FileBytes.h"
#include "ImagingSession.h"
#include "ModalBoxes.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "PixelBudget.h"
#include "SmallFilesystem.h"
#include "WandPages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <memory>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// Data columns travel through Qt's metatype system, and the "colours" column further down carries
// such a list.
Q_DECLARE_METATYPE(QList<QColor>)

namespace {

// What one page should show: its size in points (one per pixel at the library's
// default of 72 dots per inch) and its colour in the middle.
struct Page {
    QColor colour;
    QSize size;
};

// The three looks differ in width, height and colour, so a page at the wrong place cannot pass for
// its neighbour: the widths alone are 40, 50 and 30.
const Page kRed{Qt::red, {40, 30}};
const Page kGreen{QColor(0, 128, 0), {50, 20}};
const Page kBlue{Qt::blue, {30, 60}};

// Hidden entries are listed too, so a temporary file left under a dotted name shows up. QDir sorts
// by name unless told otherwise, which lets the tests compare the result with a fixed list.
QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Format and size of every picture in a file, as the library reads it back.
QList<QPair<QString, QSize>> PicturesIn(const QString& path)
{
    QList<QPair<QString, QSize>> pictures;
    MagickWand* wand = NewMagickWand();
    // A file that cannot be read gives an empty list, which then fails the caller's comparison
    // instead of stopping the test here.
    if (MagickReadImage(wand, QFile::encodeName(path).constData()) == MagickTrue) {
        // After a read the wand does not stand before its first picture. The reset puts it there,
        // so that the first MagickNextImage() gives picture one and none is skipped.
        MagickResetIterator(wand);
        while (MagickNextImage(wand) == MagickTrue) {
            char* format = MagickGetImageFormat(wand);
            pictures.append(
                {QString::fromLatin1(format), QSize(static_cast<int>(MagickGetImageWidth(wand)),
                                                    static_cast<int>(MagickGetImageHeight(wand)))});
            // The library allocates the format string and leaves it to the caller. It is given
            // back once QString has made its own copy.
            MagickRelinquishMemory(format);
        }
    }
    DestroyMagickWand(wand);
    return pictures;
}

// The line is 27 bytes long, so 640 of them make 17280 bytes. That is large enough to take a real
// share of the 64 * 1024 given to the small file system in the full disk test, and a cut or
// overwritten copy is easy to tell from the whole.
const QByteArray kOld = QByteArray("%PDF-1.4 what the user had\n").repeated(640); // 17 KB

} // namespace

// Each test makes its pictures in a folder of its own, runs the export while collecting the
// message boxes it raises, and then checks both the boxes and the files on disk. Qt Test pairs a
// slot ending in "_data" with the test of the same name and runs that test once per row.
class TestPdfExport : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, but init() before every test and again before
    // every data row. What must outlast a row belongs here, and what must start empty belongs in
    // init().
    void initTestCase();
    void init();
    void pagesFollowTheOrderOfThePictures_data();
    void pagesFollowTheOrderOfThePictures();
    void aFileOfSeveralPicturesGivesAllAtItsPlace_data();
    void aFileOfSeveralPicturesGivesAllAtItsPlace();
    void anUnreadablePictureIsReportedAndLeftOut_data();
    void anUnreadablePictureIsReportedAndLeftOut();
    void eachUnreadablePictureIsReportedByItself();
    void picturesInARowLeftOutForTheSameReasonShareOneBox_data();
    void picturesInARowLeftOutForTheSameReasonShareOneBox();
    void aTifNameGivesAMultiPageTiff();
    void aPictureBeyondTheLibrarysMemoryIsToldWithItsSize();
    void aTiffOfMorePicturesThanTheLibraryHoldsGetsEveryPage();
    void aTaggedPhotoComesOutUpright_data();
    void aTaggedPhotoComesOutUpright();
    void aWriteThatCannotSucceedIsReportedAndLosesNothing_data();
    void aWriteThatCannotSucceedIsReportedAndLosesNothing();
    void aFullDiskIsToldAndLosesNothing_data();
    void aFullDiskIsToldAndLosesNothing();
    void otherFormatsGiveTheFilesTheLibraryWouldWrite_data();
    void otherFormatsGiveTheFilesTheLibraryWouldWrite();
    void aFileNamedLikeTheFormatIsNeverOpened();
    void writesUnderTheStockPolicy();
    void aNumberedFileNobodyAgreedToReplaceStays();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }
    QByteArray Picture(const QString& name, const Page& page) const;
    QList<QByteArray> ThreePictures() const;
    void VerifyPages(const QString& pdf, const QList<Page>& expected) const;
    // Lists the top level of the test's folder, including the source pictures made there, so
    // expected lists have to name those as well.
    QStringList Entries() const
    {
        return QDir(folder_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Made once and kept for the whole run. Members are destroyed in reverse order, so the folder
    // goes before the imaging session does.
    std::unique_ptr<ImagingSession> imaging_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestPdfExport::initTestCase()
{
    imaging_ = std::make_unique<ImagingSession>();
}

void TestPdfExport::init()
{
    // Replacing the pointer deletes the previous folder with all its files, so a row never sees
    // what an earlier one left. Tests may therefore reuse names such as "doc.pdf".
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

QByteArray TestPdfExport::Picture(const QString& name, const Page& page) const
{
    const QString path = Path(name);
    // A failure is only a warning because QVERIFY expands to a plain "return;" and cannot stand in
    // a function that returns a value. The path is returned even then, and the test fails later on
    // the missing picture.
    if (!WriteCanvas(path, page.size.width(), page.size.height(), page.colour.name().toLatin1().constData()))
        qWarning("could not make the picture %s", qPrintable(path));
    return Encoded(path);
}

QList<QByteArray> TestPdfExport::ThreePictures() const
{
    // The three pictures are of three different formats, in the order red, green, blue that the
    // indexes in the tests rely on. All three files are written on every call, also when the
    // caller uses just some of the paths.
    return {Picture("red.png", kRed), Picture("green.gif", kGreen), Picture("blue.jpg", kBlue)};
}

// A failed check returns from this helper alone. The test is marked as failed, but the caller runs
// on with its next statement, so nothing after a call may rely on the pages having been right.
void TestPdfExport::VerifyPages(const QString& pdf, const QList<Page>& expected) const
{
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY2(pages, qPrintable("poppler cannot open " + pdf));
    // The counts must agree before the loop, since the index runs over the expected pages and is
    // used on the pages read as well.
    QCOMPARE(pages->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const PdfPage& page = pages->at(i);
        const QString where = QStringLiteral("page %1").arg(i + 1);
        // Sizes are fractional points, so they may differ by less than one. With one point per
        // pixel, a page that is a whole pixel too wide, 41 instead of 40, still fails.
        QVERIFY2(qAbs(page.size.width() - expected[i].size.width()) < 1.0, qPrintable(where));
        QVERIFY2(qAbs(page.size.height() - expected[i].size.height()) < 1.0, qPrintable(where));
        const QColor middle = ColourAt(page.picture, 0.5, 0.5);
        QVERIFY2(SameColour(middle, expected[i].colour),
                 qPrintable(where + " shows " + middle.name() + ", not " + expected[i].colour.name()));
    }
}

void TestPdfExport::pagesFollowTheOrderOfThePictures_data()
{
    // The numbers are indexes into ThreePictures(): {2, 0, 1} asks for blue, red, green. In {0, 2,
    // 0} the same path is handed over twice and has to give a page both times.
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("three pictures in the order they came") << QList<int>{0, 1, 2};
    QTest::newRow("the last picture moved to the front") << QList<int>{2, 0, 1};
    QTest::newRow("the order turned round") << QList<int>{2, 1, 0};
    QTest::newRow("one picture alone") << QList<int>{1};
    QTest::newRow("a picture that stands twice gives two pages") << QList<int>{0, 2, 0};
}

void TestPdfExport::pagesFollowTheOrderOfThePictures()
{
    QFETCH(QList<int>, order);
    const QList<QByteArray> pictures = ThreePictures();
    const QList<Page> looks{kRed, kGreen, kBlue};
    QList<QByteArray> paths;
    QList<Page> expected;
    // One index picks both the path and the look, so the expected pages follow the order of the
    // paths by construction.
    for (int i : order) {
        paths << pictures[i];
        expected << looks[i];
    }
    const QString pdf = Path("20261218_doc.pdf");
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(pdf)); });
    QVERIFY(boxes.isEmpty()); // success says nothing
    VerifyPages(pdf, expected);
    // The filter matches ".pdf" anywhere in a name, so a leftover such as a temporary file with
    // more text after the ending would be listed too. The source pictures drop out.
    QCOMPARE(Entries().filter(QStringLiteral(".pdf")), QStringList{"20261218_doc.pdf"});
}

void TestPdfExport::aFileOfSeveralPicturesGivesAllAtItsPlace_data()
{
    // The colours stand in the order of the frames. None of them is the red or blue of the
    // pictures placed around the file, so a frame that slips past its neighbour is noticed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QColor>>("colours");
    QTest::newRow("the three frames of a GIF")
        << "frames.gif" << QList<QColor>{Qt::yellow, Qt::magenta, Qt::cyan};
    QTest::newRow("the two pages of a TIFF") << "pages.tif" << QList<QColor>{Qt::yellow, Qt::black};
    // Names the library could take for a selection of pictures or a sequence of files.
    QTest::newRow("a TIFF whose name has brackets") << "scans[1].tif" << QList<QColor>{Qt::yellow, Qt::black};
    QTest::newRow("a GIF whose name has a sequence sign")
        << "film%d.gif" << QList<QColor>{Qt::yellow, Qt::magenta, Qt::cyan};
}

void TestPdfExport::aFileOfSeveralPicturesGivesAllAtItsPlace()
{
    QFETCH(QString, name);
    QFETCH(QList<QColor>, colours);
    const QSize size(36, 24);
    QList<Frame> frames;
    for (const QColor& colour : colours)
        frames << Frame{size, colour};
    // Written under a plain name and renamed, so that the writer reads nothing into it.
    const QString plain = Path(QStringLiteral("plain.") + QFileInfo(name).suffix());
    // The ending is taken over from the final name: "scans[1].tif" is first written as
    // "plain.tif", "film%d.gif" as "plain.gif".
    QVERIFY(WriteFrames(plain, frames));
    QVERIFY(QFile::rename(plain, Path(name)));
    const QList<QByteArray> paths{Picture("red.png", kRed), Encoded(Path(name)), Picture("blue.png", kBlue)};

    const QString pdf = Path("doc.pdf");
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(pdf)); });
    QVERIFY(boxes.isEmpty());
    // The file in the middle is expected to unfold where it stands. A GIF of three frames gives 1
    // + 3 + 1 = 5 pages, a TIFF of two gives 4.
    QList<Page> expected{kRed};
    for (const QColor& colour : colours)
        expected << Page{colour, size};
    expected << kBlue;
    VerifyPages(pdf, expected);
}

void TestPdfExport::anUnreadablePictureIsReportedAndLeftOut_data()
{
    // The word says what happens to the middle picture after its path was taken. For "enlarge" the
    // new side length in pixels follows after a space.
    QTest::addColumn<QString>("change");
    QTest::newRow("a picture deleted after it was dropped") << "delete";
    QTest::newRow("a picture damaged after it was dropped") << "damage";
    // The library refuses a picture beyond its limits in words that do not say so, or
    // none: a side longer than it takes, or more pixels than its memory and disk hold.
    QTest::newRow("a picture grown beyond the library's limits") << "enlarge 20000";
    // The library would wait on it for ever.
    QTest::newRow("a picture replaced by a named pipe") << "pipe";
}

void TestPdfExport::anUnreadablePictureIsReportedAndLeftOut()
{
    QFETCH(QString, change);
    QList<QByteArray> paths = ThreePictures();
    // A picture beyond the limits is a PNG, which can be made so large.
    if (change.startsWith("enlarge"))
        paths[1] = Picture("green.png", kGreen);
    // Taken after the possible switch to "green.png", so that the change, the expected text and
    // the export all mean the same file.
    const QString gone = QFile::decodeName(paths[1]);
    if (change == "delete") {
        QVERIFY(QFile::remove(gone));
    } else if (change == "damage") {
        // The file object goes out of scope at the end of this branch, which flushes and closes
        // it. The text is thus on disk before anything reads the damaged picture.
        QFile file(gone);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture at all");
    } else if (change == "pipe") {
        QVERIFY(QFile::remove(gone));
        // Opening a pipe for reading blocks until someone opens it for writing, and nobody does
        // here. The export has to notice the kind of file before it opens it, or this row hangs.
        QVERIFY(mkfifo(paths[1].constData(), 0644) == 0);
    } else {
        // "enlarge " is eight characters long, so mid(8) of "enlarge 20000" is "20000", used as
        // the side of the square picture.
        QVERIFY(WriteBlackPng(gone, change.mid(8).toInt()));
    }
    const QString side = change.mid(8);
    // Just the chosen branch is evaluated, so ExpectedReadError() is never called on the pipe or
    // on the oversized picture. For the other rows it runs after the change and meets the file in
    // the state the export will find. Both "%2" take the same side, giving "20000 x 20000".
    const QString expected =
        change.startsWith("enlarge") ? QStringLiteral("The picture \"%1\" is %2 x %2 pixels, larger than the "
                                                      "imaging library is allowed to decode.")
                                           .arg(gone, side)
        : change == "pipe"
            ? QStringLiteral("\"%1\" is not a picture file: it is not a regular file.").arg(gone)
            : ExpectedReadError(paths[1]);
    // Guards the comparison below: an expected text that is empty or names no file would prove
    // little even if it matched.
    QVERIFY(expected.contains(gone));

    const QString pdf = Path("doc.pdf");
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(pdf)); });
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.first().caption, QStringLiteral("Error"));
    QCOMPARE(boxes.first().text, expected);
    // Once saved, one line says what the document lacks.
    QCOMPARE(boxes[1].text, LeftOutSummaryText(2, Encoded(pdf), {paths[1]}));
    // The document is still written, with the others in order and no gap.
    VerifyPages(pdf, {kRed, kBlue});

    // So is a file of another format, read into one wand.
    const QString tif = Path("doc.tif");
    // The same list is saved once more with the picture still unreadable, so the same two boxes
    // must come again, now with the TIFF's name in the summary.
    const QList<SeenModal> again = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(tif)); });
    QCOMPARE(again.size(), 2);
    QCOMPARE(again.first().text, expected);
    QCOMPARE(again[1].text, LeftOutSummaryText(2, Encoded(tif), {paths[1]}));
    MagickWand* wand = NewMagickWand();
    // Pinging finds out about the pictures without loading their pixels, which is enough to count
    // them. The results are kept in variables and the wand destroyed before the checks, because a
    // failing check returns at once and would leak it.
    const bool pinged = MagickPingImage(wand, Encoded(tif).constData()) == MagickTrue;
    const size_t count = MagickGetNumberImages(wand);
    DestroyMagickWand(wand);
    QVERIFY(pinged);
    QCOMPARE(count, size_t(2));
}

void TestPdfExport::eachUnreadablePictureIsReportedByItself()
{
    const QList<QByteArray> present = ThreePictures();
    const QString first = Path("first-missing.png");
    const QString second = Path("second-missing.png");
    // A readable picture stands between the two missing ones, so they do not form a row and must
    // not share a box as in picturesInARowLeftOutForTheSameReasonShareOneBox().
    const QList<QByteArray> paths{Encoded(first), present[0], Encoded(second), present[2]};

    const QString pdf = Path("doc.pdf");
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(pdf)); });
    QCOMPARE(boxes.size(), 3);
    // The second box tells of the second file only, not again of the first.
    QVERIFY2(boxes[0].text.contains(first), qPrintable(boxes[0].text));
    QVERIFY2(boxes[1].text.contains(second), qPrintable(boxes[1].text));
    QVERIFY2(!boxes[1].text.contains(first), qPrintable(boxes[1].text));
    QCOMPARE(boxes[2].text, LeftOutSummaryText(2, Encoded(pdf), {Encoded(first), Encoded(second)}));
    VerifyPages(pdf, {kRed, kBlue});
}

void TestPdfExport::picturesInARowLeftOutForTheSameReasonShareOneBox_data()
{
    // Both kinds of target are run, so that the grouping of the boxes holds for a PDF as well as
    // for a TIFF.
    QTest::addColumn<QString>("target");
    QTest::newRow("PDF") << "doc.pdf";
    QTest::newRow("TIFF") << "doc.tif";
}

void TestPdfExport::picturesInARowLeftOutForTheSameReasonShareOneBox()
{
    // Three gone in a row, one damaged after them, one gone after a picture.
    const QList<QByteArray> present = ThreePictures();
    const QList<QByteArray> gone{Encoded(Path("gone-a.png")), Encoded(Path("gone-b.png")),
                                 Encoded(Path("gone-c.png")), Encoded(Path("gone-d.png"))};
    const QByteArray damaged = Encoded(Path("damaged.png"));
    {
        // The inner block closes the file before the export reads it. It starts like a PNG and
        // then breaks off, so the reason for leaving it out is another than that of the missing
        // files.
        QFile file(QFile::decodeName(damaged));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n but nothing after the signature");
    }
    const QList<QByteArray> paths{present[0], gone[0],    gone[1], gone[2],
                                  damaged,    present[1], gone[3], present[2]};
    QFETCH(QString, target);
    const QByteArray saved = Encoded(Path(target));

    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, saved); });
    QStringList texts;
    for (const SeenModal& box : boxes)
        texts << box.text;
    // Traced through the list: "gone-a" opens a box that "gone-b" and "gone-c" join. The damaged
    // file has another reason and gets its own. "gone-d" is missing like the first three but comes
    // after other pictures, so it starts a new box. The summary then counts 3 pages and names all
    // five files left out.
    QCOMPARE(texts,
             QStringList({SameReasonText(ExpectedReadError(gone[0]), {"gone-b.png", "gone-c.png"}),
                          ExpectedReadError(damaged), ExpectedReadError(gone[3]),
                          LeftOutSummaryText(3, saved, {gone[0], gone[1], gone[2], damaged, gone[3]})}));
    // The texts above are built by helper functions. Here the wording is spelled out, so that a
    // change in a helper cannot slip through unnoticed. Only bare file names are listed, not whole
    // paths.
    QCOMPARE(texts.first(), ExpectedReadError(gone[0]) + "\n\nThe same for: gone-b.png, gone-c.png");
    QCOMPARE(texts.last(),
             QStringLiteral("Pages saved to %1: 3. Left out: gone-a.png, gone-b.png, gone-c.png, "
                            "damaged.png, gone-d.png")
                 .arg(target));
}

void TestPdfExport::aTifNameGivesAMultiPageTiff()
{
    const QString tiff = Path("scan.tif");
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { SaveAsTheWindowDoes(ThreePictures(), Encoded(tiff)); });
    QVERIFY(boxes.isEmpty());

    // Read back with the imaging library, which tells the format from the content.
    MagickWand* wand = NewMagickWand();
    // The outcome is kept and checked after the wand is destroyed. Until then it also guards the
    // loop, which does not run on a file that could not be read.
    const bool read = MagickReadImage(wand, Encoded(tiff).constData()) == MagickTrue;
    const size_t count = MagickGetNumberImages(wand);
    MagickResetIterator(wand);
    QStringList formats;
    QList<QSize> sizes;
    while (read && MagickNextImage(wand) == MagickTrue) {
        char* format = MagickGetImageFormat(wand);
        formats << QString::fromLatin1(format);
        MagickRelinquishMemory(format);
        sizes << QSize(static_cast<int>(MagickGetImageWidth(wand)),
                       static_cast<int>(MagickGetImageHeight(wand)));
    }
    DestroyMagickWand(wand);
    QVERIFY(read);
    QCOMPARE(count, size_t(3));
    QCOMPARE(formats, QStringList({"TIFF", "TIFF", "TIFF"}));
    // The three sizes differ, so this comparison proves the order of the pages as well.
    QCOMPARE(sizes, QList<QSize>({kRed.size, kGreen.size, kBlue.size}));
    QVERIFY(!ReadPdf(tiff)); // and it is no PDF
}

void TestPdfExport::aPictureBeyondTheLibrarysMemoryIsToldWithItsSize()
{
    // Within the library's side limits, but more pixels than its memory and disk cache
    // hold: its own words ("cache resources exhausted", or none) do not say so.
    QList<QByteArray> paths = ThreePictures();
    paths[1] = Picture("green.png", kGreen);
    const QString big = QFile::decodeName(paths[1]);
    // This replaces the small green picture with 12000 x 12000 = 144 million pixels under the same
    // name, so its path in the list still holds.
    QVERIFY(WriteBlackPng(big, 12000));
    const QString tiff = Path("scan.tif");
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(tiff)); });
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, LeftOutSummaryText(2, Encoded(tiff), {paths[1]}));
    QCOMPARE(boxes.first().text, QStringLiteral("The picture \"%1\" is 12000 x 12000 pixels, larger than the "
                                                "imaging library is allowed to decode.")
                                     .arg(big));
    // The inner parentheses keep the commas of the type and the braces from being taken for
    // separate macro arguments.
    QCOMPARE(PicturesIn(tiff), (QList<QPair<QString, QSize>>{{"TIFF", kRed.size}, {"TIFF", kBlue.size}}));
}

void TestPdfExport::aTiffOfMorePicturesThanTheLibraryHoldsGetsEveryPage()
{
    // The library's memory and disk cache held to what a dozen of these pictures take,
    // as twenty 12-megapixel photos are to its stock limits.
    const QStringList colours{"red", "lime", "blue", "yellow", "magenta", "cyan", "white", "black"};
    QList<QByteArray> paths;
    for (int i = 0; i < 20; ++i) {
        const QString path = Path(QStringLiteral("photo%1.png").arg(i));
        // The eight colours repeat, so the width grows by one pixel per picture to tell them
        // apart: pictures 0 and 8 are both red, but 1200 and 1208 wide.
        QVERIFY(WriteCanvas(path, 1200 + i, 1000, colours[i % 8].toLatin1().constData()));
        paths << Encoded(path);
    }
    // The limits hold for the whole process, so the present values are remembered in order to be
    // put back after the save.
    const MagickSizeType memory = MagickGetResourceLimit(MemoryResource);
    const MagickSizeType disk = MagickGetResourceLimit(DiskResource);
    const MagickSizeType map = MagickGetResourceLimit(MapResource);
    const MagickSizeType picture = PixelBudget::PixelBytes(1200, 1000);
    // Six pictures' worth of memory and six of disk make the dozen, counted for the smallest
    // picture of 1200 x 1000. Twenty pictures cannot all be held at once, so the save has to
    // manage with fewer at a time.
    MagickSetResourceLimit(MemoryResource, 6 * picture);
    MagickSetResourceLimit(MapResource, 6 * picture);
    MagickSetResourceLimit(DiskResource, 6 * picture);
    const QString tiff = Path("album.tif");
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(tiff)); });
    // Put back before the first check, since a failing check returns at once and would leave the
    // later tests with the small limits. The reading below also needs them back, as it holds all
    // twenty pages in one wand.
    MagickSetResourceLimit(MemoryResource, memory);
    MagickSetResourceLimit(MapResource, map);
    MagickSetResourceLimit(DiskResource, disk);
    QStringList told;
    for (const SeenModal& box : boxes)
        told << box.text;
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QStringLiteral(" | "))));

    // Every page, each of its own size and colour, as the library reads the file.
    MagickWand* wand = NewMagickWand();
    const bool read = MagickReadImage(wand, Encoded(tiff).constData()) == MagickTrue;
    QList<QSize> sizes;
    QStringList shown;
    MagickResetIterator(wand);
    while (read && MagickNextImage(wand) == MagickTrue) {
        sizes << QSize(static_cast<int>(MagickGetImageWidth(wand)),
                       static_cast<int>(MagickGetImageHeight(wand)));
        PixelWand* colour = NewPixelWand();
        // Column 600 exists in every picture, the narrowest being 1200 wide, and row 999 is the
        // last of 1000. A page whose lower part was lost would show a wrong colour there.
        MagickGetImagePixelColor(wand, 600, 999, colour);
        shown << QColor::fromRgbF(float(PixelGetRed(colour)), float(PixelGetGreen(colour)),
                                  float(PixelGetBlue(colour)))
                     .name();
        DestroyPixelWand(colour);
    }
    DestroyMagickWand(wand);
    QVERIFY(read);
    QList<QSize> expectedSizes;
    QStringList expectedColours;
    for (int i = 0; i < 20; ++i) {
        expectedSizes << QSize(1200 + i, 1000);
        // Both lists go through QColor::name(), so "lime" is compared as "#00ff00" and not by its
        // word.
        expectedColours << QColor(colours[i % 8]).name();
    }
    QCOMPARE(sizes, expectedSizes);
    QCOMPARE(shown, expectedColours);
}

void TestPdfExport::aTaggedPhotoComesOutUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("pageSize");
    // The points are fractions of the page's width and height, so they hold for either page shape.
    // For orientation 6 the stored left half ends up on top: a page of 40 x 60 with red at a
    // quarter of its height and blue at three quarters.
    QTest::addColumn<QPointF>("redAt");
    QTest::addColumn<QPointF>("blueAt");
    // Stored: 60 x 40 pixels, the left half red, the right half blue.
    QTest::newRow("orientation 1 is already upright")
        << 1 << QSize(60, 40) << QPointF(0.25, 0.5) << QPointF(0.75, 0.5);
    QTest::newRow("orientation 6 is turned a quarter clockwise: red on top")
        << 6 << QSize(40, 60) << QPointF(0.5, 0.25) << QPointF(0.5, 0.75);
    QTest::newRow("orientation 8 is turned a quarter anticlockwise: red below")
        << 8 << QSize(40, 60) << QPointF(0.5, 0.75) << QPointF(0.5, 0.25);
}

void TestPdfExport::aTaggedPhotoComesOutUpright()
{
    QFETCH(int, orientation);
    QFETCH(QSize, pageSize);
    QFETCH(QPointF, redAt);
    QFETCH(QPointF, blueAt);
    const QString photo = Path("photo.jpg");
    QVERIFY(WriteOrientedJpeg(photo, 60, 40, orientation));
    // The fixture really carries the tag; the stored pixels are 60 x 40.
    QCOMPARE(ReadOrientation(photo), orientation);

    const QString pdf = Path("doc.pdf");
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { SaveAsTheWindowDoes({Encoded(photo)}, Encoded(pdf)); });
    QVERIFY(boxes.isEmpty());
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 1);
    const PdfPage& page = pages->first();
    QCOMPARE(page.size.toSize(), pageSize);
    // JPEG does not keep colours exactly, so a deviation of 40 is allowed here. Pure red and pure
    // blue lie much further apart, so swapped halves still fail.
    QVERIFY(SameColour(ColourAt(page.picture, redAt.x(), redAt.y()), Qt::red, 40));
    QVERIFY(SameColour(ColourAt(page.picture, blueAt.x(), blueAt.y()), Qt::blue, 40));
}

void TestPdfExport::aWriteThatCannotSucceedIsReportedAndLosesNothing_data()
{
    // The target is relative to the test's folder. In the expected text "%1" stands for its full
    // path; the texts about an empty list have none.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("withPictures");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("says");
    // The text names the file the user chose, with the system's reason.
    QTest::newRow("a target in a folder that does not exist")
        << "missing/doc.pdf" << true << false << "Could not save \"%1\": No such file or directory";
    QTest::newRow("a TIFF target in a folder that does not exist")
        << "missing/scan.tif" << true << false << "Could not save \"%1\": No such file or directory";
    QTest::newRow("an empty list where no file stands")
        << "doc.pdf" << false << false << "There are no pictures to save.";
    QTest::newRow("an empty list while a file stands at the target")
        << "doc.pdf" << false << true << "There are no pictures to save.";
    QTest::newRow("an empty list under another format's name")
        << "scan.tif" << false << true << "There are no pictures to save.";
}

void TestPdfExport::aWriteThatCannotSucceedIsReportedAndLosesNothing()
{
    QFETCH(QString, target);
    QFETCH(bool, withPictures);
    QFETCH(bool, targetExists);
    QFETCH(QString, says);
    const QList<QByteArray> paths = withPictures ? ThreePictures() : QList<QByteArray>();
    const QByteArray old("%PDF-1.4 the user's earlier document");
    if (targetExists) {
        QFile file(Path(target));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Taken after the pictures and the earlier document were made, so any difference afterwards
    // comes from the save. A folder "missing" created on the way would count as one too.
    const QStringList before = Entries();

    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { SaveAsTheWindowDoes(paths, Encoded(Path(target))); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Error"));
    // replace() leaves a text without "%1" as it is, where arg() would complain of a missing
    // place. It changes the string in place, hence the copy.
    QCOMPARE(boxes.first().text, QString(says).replace(QStringLiteral("%1"), Path(target)));
    QCOMPARE(Entries(), before); // no temporary file left, no document appeared
    if (targetExists)
        QCOMPARE(ReadBytes(Path(target)), old);
}

void TestPdfExport::aFullDiskIsToldAndLosesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pictures");
    QTest::newRow("a PDF joined from its pages") << "doc.pdf" << 3;
    QTest::newRow("a TIFF written by the imaging library") << "scan.tif" << 3;
    QTest::newRow("numbered PNG files, one per picture") << "out.png" << 3;
    QTest::newRow("one PNG file") << "out.png" << 1;
}

void TestPdfExport::aFullDiskIsToldAndLosesNothing()
{
    QFETCH(QString, name);
    QFETCH(int, pictures);
    const QString small = Path("small");
    QVERIFY(QDir().mkpath(small));
    // The object has to live until the end of the test, as the checks at the bottom still read
    // from the small file system.
    const SmallFilesystem disk(small, 64 * 1024);
    if (!disk.IsMounted())
        QSKIP("no file system can be mounted here to fill");
    const QString target = small + '/' + name;
    // Written after mounting, because a mount hides what the folder held before. The old file also
    // takes its share of the little space there is.
    QVERIFY(WriteBytes(target, kOld));
    QList<QByteArray> paths;
    for (int i = 0; i < pictures; ++i) {
        // The source pictures lie outside the small file system, so its space is used up by the
        // export's own files and the old one.
        paths << Encoded(Path(QStringLiteral("noise%1.png").arg(i)));
        // Noise hardly compresses, so the saved file stays large. The row with one picture depends
        // on that, since a plain coloured one would fit easily.
        QVERIFY(WriteNoise(QFile::decodeName(paths.last()), 160));
    }

    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(target)); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Error"));
    // The file named is the one the user chose, or a numbered one beside it.
    const QString told = boxes.first().text;
    // All names end in a dot and three letters, so cutting four characters leaves ".../out", which
    // begins both "out.png" and "out-0.png".
    QVERIFY2(told.startsWith(QStringLiteral("Could not save \"%1").arg(target.chopped(4))), qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral("\": No space left on device")), qPrintable(told));
    QCOMPARE(ReadBytes(target), kOld);
    // Nothing but the old file may remain: no temporary file and none of the numbered files
    // already finished when the space ran out.
    QCOMPARE(EntriesOf(small), QStringList{name});
}

void TestPdfExport::otherFormatsGiveTheFilesTheLibraryWouldWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pictures");
    // The names stand in the sorted order in which EntriesOf() gives them. "-" sorts before ".",
    // so "out-0.png" comes first and the plain name last, and the test relies on that.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("format");
    // A format of one picture per file gives numbered files beside the name; what stood
    // at the name itself is not the library's to touch.
    QTest::newRow("three pictures as PNG give three numbered files")
        << "out.png" << 3 << QStringList{"out-0.png", "out-1.png", "out-2.png", "out.png"} << "PNG";
    QTest::newRow("two pictures as JPEG give two numbered files")
        << "out.jpg" << 2 << QStringList{"out-0.jpg", "out-1.jpg", "out.jpg"} << "JPEG";
    QTest::newRow("one picture as PNG goes to the name itself")
        << "out.png" << 1 << QStringList{"out.png"} << "PNG";
    // A "%" is part of the name, never a pattern for numbers.
    QTest::newRow("a % in a TIFF name is kept as it stands")
        << "scan%02d.tif" << 3 << QStringList{"scan%02d.tif"} << "TIFF";
    QTest::newRow("a % in a PNG name is kept in every numbered file")
        << "page%d.png" << 2 << QStringList{"page%d-0.png", "page%d-1.png", "page%d.png"} << "PNG";
}

void TestPdfExport::otherFormatsGiveTheFilesTheLibraryWouldWrite()
{
    QFETCH(QString, name);
    QFETCH(int, pictures);
    QFETCH(QStringList, files);
    QFETCH(QString, format);
    const QList<QByteArray> paths = ThreePictures().mid(0, pictures);
    const QList<QSize> sizes = QList<QSize>{kRed.size, kGreen.size, kBlue.size}.mid(0, pictures);
    const QString folder = Path("saved");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + '/' + name;
    // The user answered yes to replacing the file of that name.
    QVERIFY(WriteBytes(target, kOld));

    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { SaveAsTheWindowDoes(paths, Encoded(target)); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    QCOMPARE(EntriesOf(folder), files);
    // With several files the last one is the plain name that was there before, and it is left out
    // of the files written. With a single file that name is itself the result.
    const QStringList written = files.size() == 1 ? files : files.mid(0, files.size() - 1);
    if (files.size() > 1)
        QCOMPARE(ReadBytes(target), kOld);
    QList<QPair<QString, QSize>> expected;
    QList<QPair<QString, QSize>> found;
    for (int i = 0; i < pictures; ++i)
        expected.append({format, sizes[i]});
    // The pictures of all files are joined into one list, so three PNG files of one picture and
    // one TIFF of three are checked the same way.
    for (const QString& file : written)
        found += PicturesIn(folder + '/' + file);
    QCOMPARE(found, expected);
}

void TestPdfExport::aFileNamedLikeTheFormatIsNeverOpened()
{
    // The format of "out.tif" comes from its name alone: no file in the current folder
    // that happens to be called like it, such as "x.tif", is read for it.
    const QString current = Path("current");
    QVERIFY(QDir().mkpath(current));
    const QString bystander = current + "/x.tif";
    QVERIFY(WriteBytes(bystander, "not the user's picture"));
    // Non-blocking, so that reading an empty queue fails at once instead of waiting for an event
    // that should never come.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // The watch starts after the file was written, so the test's own opening of it is not
    // recorded.
    QVERIFY(inotify_add_watch(watch, Encoded(bystander).constData(), IN_OPEN | IN_ACCESS) >= 0);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current));

    const QString target = Path("out.tif");
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { SaveAsTheWindowDoes(ThreePictures(), Encoded(target)); });
    // The current folder belongs to the whole process. It is set back, and the queue read and
    // closed, before any check can leave the function.
    QDir::setCurrent(before);
    char events[4096];
    const ssize_t seen = read(watch, events, sizeof events);
    close(watch);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    QCOMPARE(PicturesIn(target).size(), 3);
    QCOMPARE(PicturesIn(target).value(0).first, QStringLiteral("TIFF"));
    // A negative result means that no event was waiting. One opening or reading of the bystander
    // would have given a positive number of bytes.
    QVERIFY2(seen < 0, "x.tif in the current folder was opened");
}

void TestPdfExport::writesUnderTheStockPolicy()
{
    // The system's policy still refuses PDF: reading stays forbidden, so a dropped PDF
    // never reaches Ghostscript, and the save works all the same.
    QVERIFY(IsRightsAuthorized(CoderPolicyDomain, ReadPolicyRights, "PDF") == MagickFalse);
    QVERIFY(IsRightsAuthorized(CoderPolicyDomain, WritePolicyRights, "PDF") == MagickTrue);
    const QString pdf = Path("doc.pdf");
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] { SaveAsTheWindowDoes(ThreePictures(), Encoded(pdf)); });
    QVERIFY(boxes.isEmpty());
    VerifyPages(pdf, {kRed, kGreen, kBlue});
}

void TestPdfExport::aNumberedFileNobodyAgreedToReplaceStays()
{
    // Two pictures saved as "out.png" go to out-0.png and out-1.png; out-1.png is the
    // user's, there before, and only the user's "Yes" may replace it.
    const QList<QByteArray> paths = ThreePictures().mid(0, 2);
    const QByteArray target = Encoded(Path("out.png"));
    const QString mine = Path("out-1.png");
    {
        QFile file(mine);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    // Of the two names the save would use, "out-0.png" is free, so just the other one is reported.
    // A TIFF takes both pictures in one file and has no numbered names to report.
    QCOMPARE(ExistingNumberedTargets(Unturned(paths), target), QList<QByteArray>{Encoded(mine)});
    QCOMPARE(ExistingNumberedTargets(Unturned(paths), Encoded(Path("out.tif"))), QList<QByteArray>{});

    const WandPtr wand = ReadPages(paths);
    QString failure;
    // No agreed replacements are passed, so the save must refuse and name the file in the way.
    QVERIFY(!SavePages(wand.get(), target, failure));
    QCOMPARE(failure, QStringLiteral("Could not save \"%1\": the file already exists").arg(mine));
    // "out-0.png" is absent although its name was free: a refused save leaves no part of the set
    // behind. "blue.jpg" is there because ThreePictures() writes all three files before the list
    // is cut to two.
    QCOMPARE(Entries(), QStringList({"blue.jpg", "green.gif", "out-1.png", "red.png"}));
    QFile kept(mine);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("mine"));
    kept.close();

    // The same pages are saved again, now with the user's file named as one that may be replaced.
    // The sizes then show that picture one went to "out-0.png" and picture two to "out-1.png".
    QVERIFY2(SavePages(wand.get(), target, failure, {Encoded(mine)}), qPrintable(failure));
    QCOMPARE(QImage(Path("out-0.png")).size(), kRed.size);
    QCOMPARE(QImage(mine).size(), kGreen.size);
}

int main(int argc, char** argv)
{
    // Before any thread starts, so that every thread sees the small file systems.
    EnterPrivateMounts();
    // The message boxes are widgets and need the application object, which therefore has to exist
    // before the tests run and outlive them.
    QApplication application(argc, argv);
    TestPdfExport test;
    // The number of failed tests becomes the exit status, so zero means that all passed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pdfexport.moc"
