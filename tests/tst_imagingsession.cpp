// The imaging library as the program starts it: it reads the formats of the pictures
// the program takes and nothing else, whatever a file's content asks for, and writes
// those, the formats their names name, and PDF, whatever the system's policy says.
// PDF is never read, so a dropped PDF never reaches Ghostscript.
#include "Colours.h"
#include "FileBytes.h"
#include "FileNames.h"
#include "ImagingSession.h"
#include "MagickHandles.h"
#include "PdfPages.h"
#include "PictureFile.h"
#include "ReadingTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

// Drives the imaging library through its C wands and checks what it writes, what it refuses to
// read and how it ends on a fatal error. One session object and one temporary folder serve the
// whole run, as both are members of the test object. Most tests draw a plain canvas with
// NewCanvas, write it from a wand in a scope of its own, and then read the file with a second
// wand, through the library's own call or through PictureFile. A refusal counts only when the
// library's error, fetched by LastError, speaks of its security policy, so a read that fails for
// another reason does not pass.
class TestImagingSession : public QObject {
    Q_OBJECT
private slots:
    void pdfCanBeWritten();
    void pdfCannotBeRead();
    void everyAcceptedNameHasItsReaders();
    void theProgramsFormatsAreWrittenAndReadByName_data();
    void theProgramsFormatsAreWrittenAndReadByName();
    void noOtherReaderCanBeReached_data();
    void noOtherReaderCanBeReached();
    void picturesTheWriterHandsOnBecomePages_data();
    void picturesTheWriterHandsOnBecomePages();
    void aFatalErrorOfTheLibraryEndsInPlainWords();

private:
    // The library takes file names as bytes, so the QString is turned into the file system's own
    // encoding here.
    QByteArray Path(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }

    // The session must outlive the wands. They are locals of the tests, so they are gone before
    // this member is destroyed.
    ImagingSession imaging_;
    QTemporaryDir dir_;
};

namespace {

// Made in memory, as no generated picture may be read.
bool NewCanvas(MagickWand* wand, size_t width, size_t height, const char* colour)
{
    // MagickNewImage adds to the images the wand already holds, so two calls on one wand give a
    // document of two pages. A colour name the library cannot parse stops the && before an image
    // is made.
    const PixelWandPtr background(NewPixelWand());
    return PixelSetColor(background.get(), colour) && MagickNewImage(wand, width, height, background.get());
}

QString LastError(MagickWand* wand)
{
    // The call demands a place for the severity, though only the text is wanted. The text is the
    // library's allocation and the caller's to free, which the handle does.
    ExceptionType severity;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text.get());
}

} // namespace

void TestImagingSession::pdfCanBeWritten()
{
    const QByteArray target = Path("two.pdf");
    const WandPtr wand = NewWand();
    QVERIFY(NewCanvas(wand.get(), 30, 20, "red"));
    QVERIFY(NewCanvas(wand.get(), 20, 30, "blue"));
    // MagickTrue joins the wand's images into one file. With MagickFalse they would be written as
    // separate files.
    QVERIFY2(MagickWriteImages(wand.get(), target.constData(), MagickTrue),
             qPrintable(LastError(wand.get())));

    QCOMPARE(PdfPageCount(dir_.filePath("two.pdf")), 2);
    // Pages count from 0, so this is the 20 x 30 canvas. Only the order of its sides is compared,
    // so the resolution of the page does not matter; a page made from the 30 x 20 canvas would
    // fail.
    const QSizeF second = PdfPageSize(dir_.filePath("two.pdf"), 1);
    QCOMPARE(second.width() < second.height(), true);
}

void TestImagingSession::pdfCannotBeRead()
{
    const QByteArray target = Path("one.pdf");
    {
        const WandPtr writer = NewWand();
        QVERIFY(NewCanvas(writer.get(), 10, 10, "green"));
        // A real PDF has to be there, or the read below would fail simply for want of a file.
        QVERIFY(MagickWriteImages(writer.get(), target.constData(), MagickTrue));
    }
    const WandPtr reader = NewWand();
    QVERIFY(!MagickReadImage(reader.get(), target.constData()));
    QVERIFY2(LastError(reader.get()).contains("security policy"), qPrintable(LastError(reader.get())));
}

void TestImagingSession::everyAcceptedNameHasItsReaders()
{
    for (const QByteArray& extension : AcceptedExtensions()) {
        QVERIFY2(!ReadersOf("picture" + extension).readers.isEmpty(), extension.constData());
        // A name in capitals must give the same readers: for ".png", PICTURE.PNG and picture.png
        // are compared.
        QCOMPARE(ReadersOf("PICTURE" + extension.toUpper()).readers,
                 ReadersOf("picture" + extension).readers);
    }
    QVERIFY(ReadersOf("notes.txt").readers.isEmpty());
    QVERIFY(ReadersOf("drawing.emf").emf);
    QVERIFY(!ReadersOf("photo.jpg").emf);
}

void TestImagingSession::theProgramsFormatsAreWrittenAndReadByName_data()
{
    QTest::addColumn<QString>("extension");
    for (const char* extension :
         {"jpg", "jpeg", "JPG", "gif", "bmp", "png", "tiff", "tif", "tga", "pbm", "pcx", "pgm", "ppm", "dib"})
        QTest::newRow(extension) << QString::fromLatin1(extension);
}

void TestImagingSession::theProgramsFormatsAreWrittenAndReadByName()
{
    // As a save in another format writes them, and as a dropped file is read.
    QFETCH(QString, extension);
    const QByteArray path = Path(QStringLiteral("picture.") + extension);
    {
        const WandPtr writer = NewWand();
        QVERIFY(NewCanvas(writer.get(), 12, 10, "black"));
        // No format is set on the wand, so the library picks the writer by the file name's
        // extension.
        QVERIFY2(MagickWriteImage(writer.get(), path.constData()), qPrintable(LastError(writer.get())));
    }
    PictureFile picture(path);
    const WandPtr reader = NewWand();
    QVERIFY2(picture.Read(reader.get()), qPrintable(picture.FailureText()));
    // The sides differ, 12 by 10, so a picture read back with its sides swapped would fail.
    QCOMPARE(MagickGetImageWidth(reader.get()), size_t{12});
    QCOMPARE(MagickGetImageHeight(reader.get()), size_t{10});
}

void TestImagingSession::noOtherReaderCanBeReached_data()
{
    // Each asks for a reader by its content or its name, as the library would take it
    // when handed the file alone.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Only the name is needed while the rows are built. The test itself writes this file before it
    // reads the drawing that points at it.
    const QByteArray other = Path("other.png");
    QTest::newRow("an SVG drawing that shows another file")
        << "drawing.png"
        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
                      R"( width="20" height="20"><image xlink:href="file://)"
                      + other + R"(" width="20" height="20"/></svg>)");
    QTest::newRow("a vector drawing that shows another file")
        << "drawing.jpg"
        << "push graphic-context\nviewbox 0 0 20 20\nimage over 0,0 20,20 '" + other
               + "'\npop graphic-context\n";
    QTest::newRow("pixels written out as text")
        << "pixels.jpg"
        << QByteArray("# ImageMagick pixel enumeration: 1,1,255,srgb\n"
                      "0,0: (255,0,255)  #FF00FF  magenta\n");
    // Empty content marks a row whose name is no file: the test hands it to the library as it
    // stands.
    QTest::newRow("a picture the library would make up") << "xc:magenta" << QByteArray();
}

void TestImagingSession::noOtherReaderCanBeReached()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    {
        // The picture the drawings refer to really exists, so a refusal cannot come from a broken
        // reference.
        const WandPtr writer = NewWand();
        QVERIFY(NewCanvas(writer.get(), 20, 20, "magenta"));
        QVERIFY(MagickWriteImage(writer.get(), Path("other.png").constData()));
    }
    // Path() would put the folder in front of "xc:magenta" and make a file name of it, and the
    // library would no longer see the prefix that asks for its reader.
    const QByteArray path = content.isEmpty() ? name.toLatin1() : Path(name);
    if (!content.isEmpty())
        QVERIFY(WriteBytes(path, content));
    const WandPtr reader = NewWand();
    // The library is called directly, not through PictureFile, so that it chooses the reader
    // itself.
    QVERIFY(!MagickReadImage(reader.get(), path.constData()));
    QVERIFY2(LastError(reader.get()).contains("security policy"), qPrintable(LastError(reader.get())));
}

void TestImagingSession::picturesTheWriterHandsOnBecomePages_data()
{
    // The PDF writer has other writers encode some pictures for it.
    QTest::addColumn<int>("compression");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a bilevel scan in CCITT Group 4") << int(Group4Compression) << QColor(Qt::black);
    QTest::newRow("a JPEG-compressed scan") << int(JPEGCompression) << QColor(Qt::red);
}

void TestImagingSession::picturesTheWriterHandsOnBecomePages()
{
    QFETCH(int, compression);
    QFETCH(QColor, colour);
    const QByteArray scan = Path("scan.tif");
    {
        const WandPtr writer = NewWand();
        QVERIFY(NewCanvas(writer.get(), 64, 48, colour.name().toLatin1().constData()));
        // Group 4 codes pixels of one bit only, so the canvas is made bilevel before that
        // compression is set.
        if (compression == Group4Compression)
            QVERIFY(MagickSetImageType(writer.get(), BilevelType));
        // This sets the compression on the image, the next call on the wand's own settings for
        // writing.
        QVERIFY(MagickSetImageCompression(writer.get(), static_cast<CompressionType>(compression)));
        QVERIFY(MagickSetCompression(writer.get(), static_cast<CompressionType>(compression)));
        QVERIFY(MagickWriteImage(writer.get(), scan.constData()));
    }
    PictureFile picture(scan);
    const WandPtr wand = NewWand();
    QVERIFY2(picture.Read(wand.get()), qPrintable(picture.FailureText()));
    // Shows that the scan came back with the row's compression; otherwise the PDF below would be
    // made from some other kind of picture.
    QCOMPARE(MagickGetImageCompression(wand.get()), static_cast<CompressionType>(compression));
    const QByteArray pdf = Path("scan.pdf");
    QVERIFY(MagickWriteImages(wand.get(), pdf.constData(), MagickTrue));
    // A write can report success and still leave a warning on the wand, so the exception is
    // checked as well.
    QCOMPARE(MagickGetExceptionType(wand.get()), UndefinedException);
    const std::optional<QList<PdfPage>> pages = ReadPdf(QFile::decodeName(pdf));
    // The size is checked before first() is used, which needs a list that is not empty.
    QVERIFY(pages && pages->size() == 1);
    QVERIFY2(SameColour(ColourAt(pages->first().picture, 0.5, 0.5), colour),
             qPrintable(ColourAt(pages->first().picture, 0.5, 0.5).name()));
}

void TestImagingSession::aFatalErrorOfTheLibraryEndsInPlainWords()
{
    // As the library tells memory it could not get for its own structures, in a child
    // process of the session's: the library's own handler printed its words and ended
    // with exit(), whose clean-up ran beneath the threads still inside it.
    int pipeEnds[2];
    QCOMPARE(pipe(pipeEnds), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child's standard error goes into the pipe, so the parent can compare what the
        // handler prints.
        dup2(pipeEnds[1], STDERR_FILENO);
        ExceptionInfo* exception = AcquireExceptionInfo();
        // This only records the error in the exception; CatchException passes it to the handler
        // for fatal errors.
        ThrowMagickException(exception, GetMagickModule(), ResourceLimitFatalError, "MemoryAllocationFailed",
                             "`%s'", "pixel cache");
        CatchException(exception);
        _exit(99); // not reached: the handler ends the process
    }
    // The read loop ends when no write end is open any more. If the parent kept its own, read()
    // would wait for ever after the child had ended.
    close(pipeEnds[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    // The pipe is emptied before the wait, so a child with much to say cannot block on a full pipe
    // while the parent waits for it.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // The handler's own exit code is 2; the 99 above would mean that CatchException had returned.
    QCOMPARE(WEXITSTATUS(status), 2);
    QCOMPARE(QString::fromLocal8Bit(told), QStringLiteral("folivane: ") + LibraryCouldNotGoOnText() + u'\n');
}

QTEST_GUILESS_MAIN(TestImagingSession)
#include "tst_imagingsession.moc"
