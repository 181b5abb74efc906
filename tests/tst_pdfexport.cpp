// The export on real picture files made by the test, checked with a real PDF reader:
// which pages the document has, in which order, how large, and what each shows.
#include "ImagingSession.h"
#include "ModalBoxes.h"
#include "PdfExport.h"
#include "PdfPages.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <wand/MagickWand.h>

#include <memory>

Q_DECLARE_METATYPE(QList<QColor>)

namespace {

// What one page should show: its size in points (one per pixel at the library's
// default of 72 dots per inch) and its colour in the middle.
struct Page {
    QColor colour;
    QSize size;
};

const Page kRed{Qt::red, {40, 30}};
const Page kGreen{QColor(0, 128, 0), {50, 20}};
const Page kBlue{Qt::blue, {30, 60}};

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pagesFollowTheOrderOfThePictures_data();
    void pagesFollowTheOrderOfThePictures();
    void aFileOfSeveralPicturesGivesAllAtItsPlace_data();
    void aFileOfSeveralPicturesGivesAllAtItsPlace();
    void anUnreadablePictureIsReportedAndLeftOut_data();
    void anUnreadablePictureIsReportedAndLeftOut();
    void eachUnreadablePictureIsReportedByItself();
    void aTifNameGivesAMultiPageTiff();
    void aTaggedPhotoComesOutUpright_data();
    void aTaggedPhotoComesOutUpright();
    void aWriteThatCannotSucceedIsReportedAndLosesNothing_data();
    void aWriteThatCannotSucceedIsReportedAndLosesNothing();
    void writesUnderTheStockPolicy();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }
    QByteArray Picture(const QString& name, const Page& page) const;
    QList<QByteArray> ThreePictures() const;
    void VerifyPages(const QString& pdf, const QList<Page>& expected) const;
    QStringList Entries() const
    {
        return QDir(folder_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<ImagingSession> imaging_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestPdfExport::initTestCase()
{
    imaging_ = std::make_unique<ImagingSession>();
}

void TestPdfExport::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

QByteArray TestPdfExport::Picture(const QString& name, const Page& page) const
{
    const QString path = Path(name);
    if (!WriteCanvas(path, page.size.width(), page.size.height(), page.colour.name().toLatin1().constData()))
        qWarning("could not make the picture %s", qPrintable(path));
    return Encoded(path);
}

QList<QByteArray> TestPdfExport::ThreePictures() const
{
    return {Picture("red.png", kRed), Picture("green.gif", kGreen), Picture("blue.jpg", kBlue)};
}

void TestPdfExport::VerifyPages(const QString& pdf, const QList<Page>& expected) const
{
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY2(pages, qPrintable("poppler cannot open " + pdf));
    QCOMPARE(pages->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const PdfPage& page = pages->at(i);
        const QString where = QStringLiteral("page %1").arg(i + 1);
        QVERIFY2(qAbs(page.size.width() - expected[i].size.width()) < 1.0, qPrintable(where));
        QVERIFY2(qAbs(page.size.height() - expected[i].size.height()) < 1.0, qPrintable(where));
        const QColor middle = ColourAt(page.picture, 0.5, 0.5);
        QVERIFY2(SameColour(middle, expected[i].colour),
                 qPrintable(where + " shows " + middle.name() + ", not " + expected[i].colour.name()));
    }
}

void TestPdfExport::pagesFollowTheOrderOfThePictures_data()
{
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
    for (int i : order) {
        paths << pictures[i];
        expected << looks[i];
    }
    const QString pdf = Path("20261218_doc.pdf");
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(paths, Encoded(pdf)); });
    QVERIFY(boxes.isEmpty()); // success says nothing
    VerifyPages(pdf, expected);
    QCOMPARE(Entries().filter(QStringLiteral(".pdf")), QStringList{"20261218_doc.pdf"});
}

void TestPdfExport::aFileOfSeveralPicturesGivesAllAtItsPlace_data()
{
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
    QList<QByteArray> names;
    for (const QColor& colour : colours)
        names << colour.name().toLatin1();
    QList<Frame> frames;
    for (const QByteArray& colourName : names)
        frames << Frame{size.width(), size.height(), colourName.constData()};
    // Written under a plain name and renamed, so that the writer reads nothing into it.
    const QString plain = Path(QStringLiteral("plain.") + QFileInfo(name).suffix());
    QVERIFY(WriteFrames(plain, frames));
    QVERIFY(QFile::rename(plain, Path(name)));
    const QList<QByteArray> paths{Picture("red.png", kRed), Encoded(Path(name)), Picture("blue.png", kBlue)};

    const QString pdf = Path("doc.pdf");
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(paths, Encoded(pdf)); });
    QVERIFY(boxes.isEmpty());
    QList<Page> expected{kRed};
    for (const QColor& colour : colours)
        expected << Page{colour, size};
    expected << kBlue;
    VerifyPages(pdf, expected);
}

void TestPdfExport::anUnreadablePictureIsReportedAndLeftOut_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a picture deleted after it was dropped") << "delete";
    QTest::newRow("a picture damaged after it was dropped") << "damage";
    // The library refuses a picture beyond its size limits without a text of its own.
    QTest::newRow("a picture grown beyond the library's limits") << "enlarge";
}

void TestPdfExport::anUnreadablePictureIsReportedAndLeftOut()
{
    QFETCH(QString, change);
    const QList<QByteArray> paths = ThreePictures();
    const QString gone = QFile::decodeName(paths[1]);
    if (change == "delete") {
        QVERIFY(QFile::remove(gone));
    } else if (change == "damage") {
        QFile file(gone);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture at all");
    } else {
        QVERIFY(WriteBlackPng(gone, 20000));
    }
    const QString expected = ExpectedReadError(paths[1]);
    QVERIFY(expected.contains(gone));

    const QString pdf = Path("doc.pdf");
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(paths, Encoded(pdf)); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Error"));
    QCOMPARE(boxes.first().text, expected);
    // The document is still written, with the others in order and no gap.
    VerifyPages(pdf, {kRed, kBlue});
}

void TestPdfExport::eachUnreadablePictureIsReportedByItself()
{
    const QList<QByteArray> present = ThreePictures();
    const QString first = Path("first-missing.png");
    const QString second = Path("second-missing.png");
    const QList<QByteArray> paths{Encoded(first), present[0], Encoded(second), present[2]};

    const QString pdf = Path("doc.pdf");
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(paths, Encoded(pdf)); });
    QCOMPARE(boxes.size(), 2);
    // The second box tells of the second file only, not again of the first.
    QVERIFY2(boxes[0].text.contains(first), qPrintable(boxes[0].text));
    QVERIFY2(boxes[1].text.contains(second), qPrintable(boxes[1].text));
    QVERIFY2(!boxes[1].text.contains(first), qPrintable(boxes[1].text));
    VerifyPages(pdf, {kRed, kBlue});
}

void TestPdfExport::aTifNameGivesAMultiPageTiff()
{
    const QString tiff = Path("scan.tif");
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(ThreePictures(), Encoded(tiff)); });
    QVERIFY(boxes.isEmpty());

    // Read back with the imaging library, which tells the format from the content.
    MagickWand* wand = NewMagickWand();
    const bool read = MagickReadImage(wand, Encoded(tiff).constData()) == MagickTrue;
    const size_t count = MagickGetNumberImages(wand);
    MagickResetIterator(wand);
    QStringList formats;
    QList<QSize> sizes;
    while (read && MagickNextImage(wand) == MagickTrue) {
        char* format = MagickGetImageFormat(wand);
        formats << QString::fromLatin1(format);
        MagickRelinquishMemory(format);
        sizes << QSize(static_cast<int>(MagickGetImageWidth(wand)), static_cast<int>(MagickGetImageHeight(wand)));
    }
    DestroyMagickWand(wand);
    QVERIFY(read);
    QCOMPARE(count, size_t(3));
    QCOMPARE(formats, QStringList({"TIFF", "TIFF", "TIFF"}));
    QCOMPARE(sizes, QList<QSize>({kRed.size, kGreen.size, kBlue.size}));
    QVERIFY(!ReadPdf(tiff)); // and it is no PDF
}

void TestPdfExport::aTaggedPhotoComesOutUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("pageSize");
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
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf({Encoded(photo)}, Encoded(pdf)); });
    QVERIFY(boxes.isEmpty());
    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 1);
    const PdfPage& page = pages->first();
    QCOMPARE(page.size.toSize(), pageSize);
    QVERIFY(SameColour(ColourAt(page.picture, redAt.x(), redAt.y()), Qt::red, 40));
    QVERIFY(SameColour(ColourAt(page.picture, blueAt.x(), blueAt.y()), Qt::blue, 40));
}

void TestPdfExport::aWriteThatCannotSucceedIsReportedAndLosesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("withPictures");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("says");
    // The library's text names the file it could not open: the temporary one, in the
    // folder the user chose.
    QTest::newRow("a target in a folder that does not exist")
        << "missing/doc.pdf" << true << false << "missing/doc-";
    // The library refuses to write no pictures; an empty list is no special case.
    QTest::newRow("an empty list where no file stands")
        << "doc.pdf" << false << false << "contains no images";
    QTest::newRow("an empty list while a file stands at the target")
        << "doc.pdf" << false << true << "contains no images";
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
    const QStringList before = Entries();

    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(paths, Encoded(Path(target))); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Error"));
    QVERIFY2(boxes.first().text.contains(says), qPrintable(boxes.first().text));
    QCOMPARE(Entries(), before); // no temporary file left, no document appeared
    if (targetExists)
        QCOMPARE(ReadBytes(Path(target)), old);
}

void TestPdfExport::writesUnderTheStockPolicy()
{
    // The system's policy still refuses PDF: reading stays forbidden, so a dropped PDF
    // never reaches Ghostscript, and the save works all the same.
    QVERIFY(IsRightsAuthorized(CoderPolicyDomain, ReadPolicyRights, "PDF") == MagickFalse);
    QVERIFY(IsRightsAuthorized(CoderPolicyDomain, WritePolicyRights, "PDF") == MagickTrue);
    const QString pdf = Path("doc.pdf");
    const QList<SeenBox> boxes = AnswerBoxesDuring([&] { SaveAsPdf(ThreePictures(), Encoded(pdf)); });
    QVERIFY(boxes.isEmpty());
    VerifyPages(pdf, {kRed, kGreen, kBlue});
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
