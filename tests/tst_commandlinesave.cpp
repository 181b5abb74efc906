// `folivane -o OUT FILE...`, the save without a window, as a script runs it: what it
// says on standard error and what it writes.
#include "Colours.h"
#include "DamagedJpegs.h"
#include "ExportTexts.h"
#include "FileBytes.h"
#include "GatedFile.h"
#include "ImagingTestMain.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "PngEdits.h"
#include "ReadingTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

class TestCommandLineSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void picturesLeftOutAreSummedUpOnce_data();
    void picturesLeftOutAreSummedUpOnce();
    void numberedFilesAreReplacedWithoutAQuestion();
    void damagedJpegsAreNamedNeverDrawnBroken_data();
    void filesClaimingWithoutBoundAreRefusedAtOnce_data();
    void aFileOfAsManyPicturesAsAreReadIsReadWhole();
    void anEndingSignalCancelsTheSaveAndLeavesNothing_data();
    void anEndingSignalCancelsTheSaveAndLeavesNothing();
    void aFileTooLargeIsToldAndTheOldOneKept();
    void theLibrarysFilesOfAKilledSaveGoAtTheNextStart();
    void aPictureChangedDuringTheSaveCostsItsPageOnly_data();
    void aPictureChangedDuringTheSaveCostsItsPageOnly();
    void aNameOfNoWrittenFormatIsAUsageError_data();
    void aNameOfNoWrittenFormatIsAUsageError();
    void aPictureNamedWithAnAtIsAFileLikeAnyOther();
    void aTargetOfLinksInACircleIsRefused();
    void aDamagedPageInARunCostsThatPageOnly();
    void manyPagesKeepWithinALimitOfMemory();
    void filesClaimingWithoutBoundAreRefusedAtOnce();
    void damagedJpegsAreNamedNeverDrawnBroken();

private:
    // Runs the program with the arguments; gives its exit status and standard error.
    // `before`: a program that runs it, with its own arguments first (taskset).
    int Run(const QStringList& arguments, QString& told, const QStringList& before = {});
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestCommandLineSave::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(WriteCanvas(Path("red.png"), 40, 30, "red"));
    QVERIFY(WriteCanvas(Path("blue.png"), 30, 60, "blue"));
}

int TestCommandLineSave::Run(const QStringList& arguments, QString& told, const QStringList& before)
{
    QProcess program;
    if (before.isEmpty()) {
        program.setProgram(QStringLiteral(FOLIVANE_EXECUTABLE));
        program.setArguments(arguments);
    } else {
        program.setProgram(before.front());
        program.setArguments(before.mid(1) + QStringList{QStringLiteral(FOLIVANE_EXECUTABLE)} + arguments);
    }
    program.start();
    if (!program.waitForFinished(120000))
        return -1;
    told = QString::fromLocal8Bit(program.readAllStandardError());
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

void TestCommandLineSave::picturesLeftOutAreSummedUpOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << "album.pdf";
    QTest::newRow("TIFF") << "album.tif";
}

void TestCommandLineSave::picturesLeftOutAreSummedUpOnce()
{
    QFETCH(QString, name);
    QString told;
    const int status = Run({"-o", Path(name), Path("red.png"), Path("gone.jpg"), Path("blue.png")}, told);
    QCOMPARE(status, 1);
    const QStringList lines = told.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("folivane: ") && lines[0].contains(Path("gone.jpg")), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("folivane: Pages saved to %1: 2. Left out: gone.jpg").arg(name));
    if (name.endsWith(".pdf")) {
        QCOMPARE(PdfPageCount(Path(name)), 2);
    } else {
        QVERIFY(LibraryReads(QFile::encodeName(Path(name))));
    }
}

void TestCommandLineSave::numberedFilesAreReplacedWithoutAQuestion()
{
    // Takes the name the second page will get: two pages saved to copy.png become copy-0.png and
    // copy-1.png. This text is no picture, so if it stayed in place QImage would load nothing and
    // the size check would fail.
    QFile mine(Path("copy-1.png"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("the user's own file\n");
    mine.close();
    QString told;
    QCOMPARE(Run({"-o", Path("copy.png"), Path("red.png"), Path("blue.png")}, told), 0);
    QCOMPARE(told, QString());
    QCOMPARE(QImage(Path("copy-0.png")).size(), QSize(40, 30));
    QCOMPARE(QImage(Path("copy-1.png")).size(), QSize(30, 60));
}

void TestCommandLineSave::damagedJpegsAreNamedNeverDrawnBroken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    const QByteArray made = QFile::encodeName(Path("photo.jpg"));
    QVERIFY(WritePhotoLike(made, {320, 240}, 3));
    const QByteArray photo = ReadBytes(made);
    QVERIFY(photo.startsWith("\xFF\xD8") && photo.endsWith("\xFF\xD9"));
    const QList<JpegVariant> variants = JpegVariantsOf(photo);
    QVERIFY(!variants.isEmpty());
    for (const JpegVariant& variant : variants)
        QTest::newRow(qPrintable(variant.name))
            << variant.bytes << (variant.damage != JpegVariant::Damage::None);
}

void TestCommandLineSave::damagedJpegsAreNamedNeverDrawnBroken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    const QString picture = Path(QStringLiteral("%1.jpg").arg(QTest::currentDataTag()));
    const QString pdf = picture + ".pdf";
    QVERIFY(WriteBytes(picture, bytes));
    QString told;
    const int status = Run({"-o", pdf, picture, Path("red.png")}, told);
    QVERIFY2(status == 0 || status == 1, qPrintable(told));
    // Whatever became of the picture, the document's every page is drawn as it is.
    const QStringList errors = PdfRenderErrors(pdf);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    const QByteArray document = ReadBytes(pdf);
    if (!damaged) {
        QCOMPARE(status, 0);
        QCOMPARE(told, QString());
        QCOMPARE(PdfPageCount(pdf), 2);
        QVERIFY(document.contains(bytes)); // it went in as it is
        return;
    }
    // A damaged picture never goes in as it is; the user reads its name, either as
    // damaged with the page the library could read or as left out, and either is a
    // message: exit status 1.
    QVERIFY(!document.contains(bytes.mid(ScanDataAt(bytes), 200)));
    QVERIFY2(told.contains(picture), qPrintable(told));
    QCOMPARE(status, 1);
    const bool drawn = told.contains(DamagedPictureText(QFile::encodeName(picture)));
    QVERIFY2(drawn || told.contains("Left out: " + QFileInfo(picture).fileName()), qPrintable(told));
    QCOMPARE(PdfPageCount(pdf), drawn ? 2 : 1);
}

namespace {

QByteArray LittleEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray LittleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A TIFF of `pages` gray pages of one pixel each, every directory followed by its pixel.
QByteArray TiffOfOnePixelPages(int pages)
{
    const struct {
        quint16 tag;
        quint16 type;
        quint32 value;
    } kEntries[] = {{256, 3, 1}, {257, 3, 1}, {258, 3, 8}, {259, 3, 1},
                    {262, 3, 1}, {273, 4, 0}, {278, 3, 1}, {279, 4, 1}};
    constexpr quint32 kDirectoryBytes = 2 + 12 * 8 + 4;
    QByteArray tiff("II*\0", 4);
    tiff += LittleEndian32(8);
    tiff.reserve(qsizetype(pages) * (kDirectoryBytes + 1) + 8);
    for (int page = 0; page < pages; ++page) {
        const quint32 at = quint32(tiff.size());
        tiff += LittleEndian16(8);
        for (const auto& entry : kEntries) {
            tiff += LittleEndian16(entry.tag) + LittleEndian16(entry.type) + LittleEndian32(1);
            const quint32 value = entry.tag == 273 ? at + kDirectoryBytes : entry.value;
            tiff += entry.type == 3 ? LittleEndian16(quint16(value)) + LittleEndian16(0)
                                    : LittleEndian32(value);
        }
        tiff += LittleEndian32(page + 1 == pages ? 0 : at + kDirectoryBytes + 1);
        tiff += '\x80';
    }
    return tiff;
}

// A GIF of `frames` frames of one pixel each.
QByteArray GifOfOnePixelFrames(int frames)
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const QByteArray frame("\x21\xf9\x04\x00\x01\x00\x00\x00"
                           "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                           "\x02\x02\x44\x01\x00",
                           23);
    gif += frame.repeated(frames);
    return gif + ';';
}

QByteArray PngOfOnePixel(const QByteArray& before)
{
    const QByteArray header = BigEndianWord(1) + BigEndianWord(1) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", header) + before
           + PngChunk("IDAT", Deflated(QByteArray(4, '\0'))) + PngChunk("IEND", {});
}

} // namespace

void TestCommandLineSave::filesClaimingWithoutBoundAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a TIFF of a million pages") << "million.tif" << TiffOfOnePixelPages(1000000);
    QTest::newRow("a GIF of 100,000 frames") << "frames.gif" << GifOfOnePixelFrames(100000);
    // 1 KB that says a text of 2 GB follows.
    const QByteArray png = PngOfOnePixel({});
    QTest::newRow("a PNG chunk of 2 GB in a file of 1 KB")
        << "chunk.png"
        << png.left(33) + BigEndianWord(0x7FFFFFFF) + "tEXtComment" + QByteArray(1, '\0')
               + QByteArray(900, 'x');
    QTest::newRow("a PNG text of 2 MB that inflates to 2 GiB")
        << "text.png"
        << PngOfOnePixel(PngChunk("zTXt", QByteArray("Comment\0\0", 9) + DeflatedZeros(qint64(2) << 30)));
}

void TestCommandLineSave::filesClaimingWithoutBoundAreRefusedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes.size() > 900);
    QVERIFY(WriteBytes(Path(name), bytes));
    QString told;
    // The file is left out, in words, and the other page is saved.
    QCOMPARE(Run({"-o", Path(name + ".pdf"), Path(name), Path("red.png")}, told), 1);
    const QStringList lines = told.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(Path(name)), qPrintable(told));
    QCOMPARE(PdfPageCount(Path(name + ".pdf")), 1);
    QFile::remove(Path(name));
}

void TestCommandLineSave::aFileOfAsManyPicturesAsAreReadIsReadWhole()
{
    // The library's own limit on a list of pictures once refused the last one, telling
    // it as too large.
    QVERIFY(WriteBytes(Path("bound.gif"), GifOfOnePixelFrames(1000)));
    QString told;
    QCOMPARE(Run({"-o", Path("bound.pdf"), Path("red.png"), Path("bound.gif")}, told), 0);
    QCOMPARE(told, QString());
    QCOMPARE(PdfPageCount(Path("bound.pdf")), 1001);
    QFile::remove(Path("bound.gif"));
}

void TestCommandLineSave::anEndingSignalCancelsTheSaveAndLeavesNothing_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM, as kill sends it") << int(SIGTERM);
    QTest::newRow("SIGINT, as Ctrl+C sends it") << int(SIGINT);
    QTest::newRow("SIGHUP, as a closed terminal sends it") << int(SIGHUP);
}

void TestCommandLineSave::anEndingSignalCancelsTheSaveAndLeavesNothing()
{
    QFETCH(int, signal);
    // Enough large pictures that the save is still at them when the signal comes.
    QStringList arguments{"-o", Path("signalled.tif")};
    for (int i = 0; i < 6; ++i) {
        const QString noise = Path(QStringLiteral("noise-%1.png").arg(i));
        QVERIFY(QFile::exists(noise) || WriteNoise(noise, 2500));
        for (int copy = 0; copy < 8; ++copy)
            arguments << noise;
    }
    QVERIFY(WriteBytes(Path("signalled.tif"), "the user's old file"));
    QTemporaryDir temporary;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), arguments);
    QVERIFY(program.waitForStarted());
    QTest::qWait(300);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);
    QCOMPARE(ReadBytes(Path("signalled.tif")), QByteArray("the user's old file"));
    // Neither the save's own files nor the library's are left anywhere.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(QDir(dir_.path()).entryList({".folivane-*", "signalled.tif?*"}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

void TestCommandLineSave::aFileTooLargeIsToldAndTheOldOneKept()
{
    QVERIFY(WriteBytes(Path("large.pdf"), "the user's old file"));
    const QString noise = Path(QStringLiteral("noise-0.png"));
    QVERIFY(QFile::exists(noise) || WriteNoise(noise, 2500));
    QProcess program;
    // The file-size limit of a shell's ulimit -f: 1 MB.
    program.setChildProcessModifier([] {
        const rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", Path("large.pdf"), noise});
    QVERIFY(program.waitForFinished(60000));
    const QString told = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    QVERIFY2(told.contains(QStringLiteral("File too large")) && told.contains(Path("large.pdf")),
             qPrintable(told));
    QCOMPARE(ReadBytes(Path("large.pdf")), QByteArray("the user's old file"));
}

void TestCommandLineSave::theLibrarysFilesOfAKilledSaveGoAtTheNextStart()
{
    const QString noise = Path(QStringLiteral("noise-0.png"));
    QVERIFY(QFile::exists(noise) || WriteNoise(noise, 2500));
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    // So little memory for the library that it spills every picture to its disk cache.
    environment.insert(QStringLiteral("MAGICK_MEMORY_LIMIT"), QStringLiteral("1MiB"));
    environment.insert(QStringLiteral("MAGICK_MAP_LIMIT"), QStringLiteral("1MiB"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE),
                  {"-o", Path("killed.tif"), noise, noise, noise, noise, noise, noise, noise, noise});
    QVERIFY(program.waitForStarted());
    const QDir folder(temporary.path());
    const auto libraryFiles = [&folder] {
        QStringList found;
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found += QDir(folder.filePath(name)).entryList({"magick-*"}, QDir::Files);
        return found;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!libraryFiles().isEmpty(), 20000);
    // Only in a folder of the program's own.
    QCOMPARE(folder.entryList({"magick-*"}, QDir::Files), QStringList());
    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(!libraryFiles().isEmpty());
    const QStringList killed = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const auto runNext = [&environment, this] {
        QProcess next;
        next.setProcessEnvironment(environment);
        next.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", Path("next.pdf"), Path("red.png")});
        QVERIFY(next.waitForFinished(60000));
        QCOMPARE(next.exitCode(), 0);
    };
    // Killed a moment ago, its folders stay a while: a process of another PID namespace
    // sharing the folder may look ended.
    runNext();
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), killed);
    for (const QString& name : killed)
        QVERIFY(SetTimesBack(folder.filePath(name), 11 * 60));
    runNext();
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestCommandLineSave::aPictureChangedDuringTheSaveCostsItsPageOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("alone"); // the only picture that would give a page
    QTest::addColumn<bool>("withDocument"); // a PDF document that stays as it was comes last
    // Small data goes through qpdf, data of 64 KB or more is copied on the way into the file.
    QTest::newRow("a small photo written again")
        << "changing.jpg" << QSize(64, 48) << "write" << false << false;
    QTest::newRow("a large photo written again")
        << "changing.jpg" << QSize(2400, 1600) << "write" << false << false;
    QTest::newRow("a same-size copy with its time kept put in its place, as cp -p does")
        << "changing.jpg" << QSize(2400, 1600) << "copy" << false << false;
    QTest::newRow("a photo removed") << "changing.jpg" << QSize(2400, 1600) << "remove" << false << false;
    QTest::newRow("the only picture written again")
        << "changing.jpg" << QSize(2400, 1600) << "write" << true << false;
    // The document written again still has the unchanged document's page.
    QTest::newRow("a photo written again, a PDF document beside it")
        << "changing.jpg" << QSize(2400, 1600) << "write" << false << true;
    // The library reads a document's pages from its file while the document is written.
    QTest::newRow("a PDF document written again in place")
        << "changing.pdf" << QSize() << "write" << false << false;
    QTest::newRow("a PDF document, a same-size copy with its time kept put in its place")
        << "changing.pdf" << QSize() << "copy" << false << false;
    QTest::newRow("a PDF document written again, another beside it")
        << "changing.pdf" << QSize() << "write" << false << true;
}

void TestCommandLineSave::aPictureChangedDuringTheSaveCostsItsPageOnly()
{
    // The photo is read (its slot told) before the damaged file after it is told; the
    // picture after that cannot be opened until its gate opens, so the document is not
    // written before the photo has changed.
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, change);
    QFETCH(bool, alone);
    QFETCH(bool, withDocument);
    const QString photo = Path(name);
    const bool document = name.endsWith(".pdf");
    QString made;
    if (document) {
        QCOMPARE(Run({"-o", photo, Path("red.png"), Path("blue.png")}, made), 0);
        QCOMPARE(Run({"-o", Path("other.pdf"), Path("blue.png")}, made), 0);
    } else {
        QVERIFY(WritePhotoLike(QFile::encodeName(photo), size, 1));
    }
    QVERIFY(WriteBytes(Path("damaged.png"), "not a picture at all"));
    QFile::remove(Path("gated.png"));
    if (alone)
        QVERIFY(WriteBytes(Path("gated.png"), "not a picture either"));
    else
        QVERIFY(QFile::copy(Path("blue.png"), Path("gated.png")));
    GatedFile gate(Path("gated.png"));
    QVERIFY(gate.IsValid());
    const QString target = Path("changed.pdf");
    QVERIFY(WriteBytes(target, "the user's old file"));

    QProcess program;
    QStringList arguments{"-o", target, photo, Path("damaged.png"), Path("gated.png")};
    if (!alone)
        arguments << Path("red.png");
    if (withDocument) {
        QCOMPARE(Run({"-o", Path("kept.pdf"), Path("blue.png")}, made), 0);
        arguments << Path("kept.pdf");
    }
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), arguments);
    QString told;
    {
        const OpenGateOnExit opens{gate};
        QTRY_VERIFY_WITH_TIMEOUT(
            (told += QString::fromLocal8Bit(program.readAllStandardError())).contains(Path("damaged.png")),
            60000);
        QVERIFY2(!told.contains(photo), qPrintable(told));
        if (change == "write") {
            QVERIFY(document ? WriteBytes(photo, ReadBytes(Path("other.pdf")))
                             : WritePhotoLike(QFile::encodeName(photo), {120, 90}, 4));
        } else if (change == "copy") {
            const QByteArray copy = QFile::encodeName(photo + ".copy");
            QByteArray bytes = ReadBytes(photo);
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
            QVERIFY(WriteBytes(copy, bytes));
            struct stat before {};
            QCOMPARE(stat(QFile::encodeName(photo).constData(), &before), 0);
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(utimensat(AT_FDCWD, copy.constData(), times, 0), 0);
            QCOMPARE(std::rename(copy.constData(), QFile::encodeName(photo).constData()), 0);
        } else {
            QVERIFY(QFile::remove(photo));
        }
    }
    QVERIFY(program.waitForFinished(120000));
    told += QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(told));
    const QStringList lines = told.split('\n', Qt::SkipEmptyParts);
    const QString changed =
        QStringLiteral("folivane: \"%1\" changed while the document was being written, and was left out.")
            .arg(photo);
    if (alone) {
        // Nothing left to save: nothing written, the old file kept.
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].contains(Path("gated.png")), qPrintable(lines[1]));
        QCOMPARE(lines[2], changed);
        QCOMPARE(lines[3], QStringLiteral("folivane: There are no pictures to save."));
        QCOMPARE(ReadBytes(target), QByteArray("the user's old file"));
        QCOMPARE(QDir(dir_.path()).entryList({".folivane-*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        return;
    }
    // Saved without it: told as left out, in the summary too, and the command says so.
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(lines.size() == 3, qPrintable(told));
    QCOMPARE(lines[1], changed);
    QCOMPARE(lines[2], QStringLiteral("folivane: Pages saved to changed.pdf: %1. Left out: damaged.png, %2")
                           .arg(withDocument ? 3 : 2)
                           .arg(name));
    const std::optional<QList<PdfPage>> pages = ReadPdf(target);
    QVERIFY(pages);
    QCOMPARE(pages->size(), withDocument ? 3 : 2);
    QCOMPARE(pages->at(0).size.toSize(), QSize(30, 60));
    QCOMPARE(pages->at(1).size.toSize(), QSize(40, 30));
    if (withDocument)
        QCOMPARE(pages->at(2).size.toSize(), QSize(30, 60)); // blue.png's, as the gated one
    QCOMPARE(QDir(dir_.path()).entryList({".folivane-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

void TestCommandLineSave::aNameOfNoWrittenFormatIsAUsageError_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no extension") << "mydoc";
    QTest::newRow("an extension of no format") << "x.xyz";
    QTest::newRow("a name ending in a dot") << "report.";
}

void TestCommandLineSave::aNameOfNoWrittenFormatIsAUsageError()
{
    QFETCH(QString, name);
    QString told;
    QCOMPARE(Run({"-o", Path(name), Path("red.png")}, told), 2);
    QVERIFY2(told.contains(Path(name)) && told.contains("--help"), qPrintable(told));
    QCOMPARE(QDir(dir_.path()).entryList({name + "*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

void TestCommandLineSave::aPictureNamedWithAnAtIsAFileLikeAnyOther()
{
    // To the imaging library "@name" means a list of names to read.
    QVERIFY(QFile::copy(Path("red.png"), Path("@list.png")));
    QProcess program;
    program.setWorkingDirectory(dir_.path());
    program.start(QStringLiteral(FOLIVANE_EXECUTABLE), {"-o", "at.pdf", "@list.png", "blue.png"});
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(PdfPageCount(Path("at.pdf")), 2);
    QCOMPARE(PdfPageSize(Path("at.pdf"), 0), QSizeF(40, 30));
}

void TestCommandLineSave::aTargetOfLinksInACircleIsRefused()
{
    QVERIFY(QFile::link(Path("circle-b.pdf"), Path("circle-a.pdf")));
    QVERIFY(QFile::link(Path("circle-a.pdf"), Path("circle-b.pdf")));
    QString told;
    QCOMPARE(Run({"-o", Path("circle-a.pdf"), Path("red.png")}, told), 2);
    QVERIFY2(told.contains(QString::fromLocal8Bit(std::strerror(ELOOP))), qPrintable(told));
    QCOMPARE(QFileInfo(Path("circle-a.pdf")).symLinkTarget(), Path("circle-b.pdf"));
}

void TestCommandLineSave::aDamagedPageInARunCostsThatPageOnly()
{
    // Twelve pages of ramps, compressed. On one core they are read in runs of three;
    // the fifth page's strip is garbled, in the middle of the run of the fourth to the
    // sixth, so that run cannot be read whole and is read a page at a time.
    constexpr int kPages = 12;
    constexpr int kDamaged = 4;
    QVERIFY(WriteTiffWithDamagedPage(Path("run.tif"), Path("run-damaged.tif"), Path("run-rgba"), kPages,
                                     kDamaged));

    QString told;
    QCOMPARE(Run({"-o", Path("run.pdf"), Path("run-damaged.tif")}, told, {"taskset", "-c", "0"}), 1);
    const QStringList lines = told.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1, qPrintable(told));
    const QByteArray damaged = Encoded(Path("run-damaged.tif"));
    QCOMPARE(lines[0],
             QStringLiteral("folivane: ") + PageLeftOutText(damaged, kDamaged, DamagedFileText(damaged)));
    QCOMPARE(PdfPageCount(Path("run.pdf")), kPages - 1);
    for (int page = 0, shown = 0; page < kPages; ++page) {
        if (page == kDamaged)
            continue;
        const QImage expected(Path(QStringLiteral("run-rgba-%1.png").arg(page)));
        QCOMPARE(expected.size(), QSize(40, 30));
        const QImage drawn = RenderPdfPage(Path("run.pdf"), shown++);
        QCOMPARE(drawn.size(), expected.size());
        QVERIFY2(DifferenceOfMostPixels(drawn, expected) <= 8,
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
    }
}

void TestCommandLineSave::manyPagesKeepWithinALimitOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs more address space than the limit leaves");
#endif
    // Under a limit of address space, on two cores (so that the threads are as many on
    // any machine): the library's blocks taken 64 times as large, and its blank pictures
    // for the pages before each run, once made the library run out of memory inside
    // its own error handling, where it hung for ever or ended with SIGSEGV.
    QVERIFY(WriteBytes(Path("pages.tif"), TiffOfOnePixelPages(1000)));
    QString told;
    QCOMPARE(Run({"-o", Path("pages.pdf"), Path("pages.tif"), Path("red.png")}, told,
                 {"taskset", "-c", "0,1", "prlimit", QStringLiteral("--as=%1").arg(qint64(640) << 20)}),
             0);
    QCOMPARE(told, QString());
    QCOMPARE(PdfPageCount(Path("pages.pdf")), 1001);
    QFile::remove(Path("pages.tif"));
}

FOLIVANE_IMAGING_TEST_MAIN(TestCommandLineSave)
#include "tst_commandlinesave.moc"
