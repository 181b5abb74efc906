// The imaging library as the program starts it: PDF may be written, whatever the
// system's policy says, but never read, so a dropped PDF never reaches Ghostscript.
#include "ImagingSession.h"
#include "MagickHandles.h"
#include "PdfPages.h"

#include <QTemporaryDir>
#include <QTest>

class TestImagingSession : public QObject {
    Q_OBJECT
private slots:
    void pdfCanBeWritten();
    void pdfCannotBeRead();
    void otherPicturesStillRead();

private:
    ImagingSession imaging;
    QTemporaryDir dir;
};

namespace {

bool ReadCanvas(MagickWand* wand, size_t width, size_t height, const char* colour)
{
    MagickSetSize(wand, width, height);
    return MagickReadImage(wand, (QByteArray("xc:") + colour).constData());
}

QString LastError(MagickWand* wand)
{
    ExceptionType severity;
    const MagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text.get());
}

} // namespace

void TestImagingSession::pdfCanBeWritten()
{
    const QByteArray target = QFile::encodeName(dir.filePath("two.pdf"));
    const WandPtr wand = NewWand();
    QVERIFY(ReadCanvas(wand.get(), 30, 20, "red"));
    QVERIFY(ReadCanvas(wand.get(), 20, 30, "blue"));
    QVERIFY2(MagickWriteImages(wand.get(), target.constData(), MagickTrue),
             qPrintable(LastError(wand.get())));

    QCOMPARE(PdfPageCount(dir.filePath("two.pdf")), 2);
    const QSizeF second = PdfPageSize(dir.filePath("two.pdf"), 1);
    QCOMPARE(second.width() < second.height(), true);
}

void TestImagingSession::pdfCannotBeRead()
{
    const QByteArray target = QFile::encodeName(dir.filePath("one.pdf"));
    {
        const WandPtr writer = NewWand();
        QVERIFY(ReadCanvas(writer.get(), 10, 10, "green"));
        QVERIFY(MagickWriteImages(writer.get(), target.constData(), MagickTrue));
    }
    const WandPtr reader = NewWand();
    QVERIFY(!MagickReadImage(reader.get(), target.constData()));
    QVERIFY2(LastError(reader.get()).contains("security policy"), qPrintable(LastError(reader.get())));
}

void TestImagingSession::otherPicturesStillRead()
{
    const QByteArray target = QFile::encodeName(dir.filePath("p.png"));
    const WandPtr writer = NewWand();
    QVERIFY(ReadCanvas(writer.get(), 12, 10, "green"));
    QVERIFY(MagickWriteImage(writer.get(), target.constData()));
    const WandPtr reader = NewWand();
    QVERIFY(MagickReadImage(reader.get(), target.constData()));
    QCOMPARE(MagickGetImageWidth(reader.get()), size_t{12});
}

QTEST_GUILESS_MAIN(TestImagingSession)
#include "tst_imagingsession.moc"
