// EMF drawings of the kinds people have, through every reader of dropped files: the
// thumbnail, the page-by-page PDF export and the one-wand export, compared with what
// was drawn; and the message when they cannot be rendered.
#include "Colours.h"
#include "EmfPictures.h"
#include "EmfRendering.h"
#include "ExportReports.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "LibraryPdfPages.h"
#include "ModalBoxes.h"
#include "PdfPages.h"
#include "PixelBudget.h"
#include "ScratchFolders.h"
#include "Thumbnail.h"
#include "ThumbnailBatch.h"
#include "WandPages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The size of the drawing's frame on paper, 62.5 x 31.25 mm, in points.
const QSizeF kFrameInPoints(62.5 / 25.4 * 72, 31.25 / 25.4 * 72);

// The drawing: red on the left half, blue on the right.
void VerifyDrawing(const QImage& picture)
{
    QVERIFY(!picture.isNull());
    QVERIFY2(SameColour(ColourAt(picture, 0.25, 0.5), Qt::red),
             qPrintable(ColourAt(picture, 0.25, 0.5).name()));
    QVERIFY2(SameColour(ColourAt(picture, 0.75, 0.5), Qt::blue),
             qPrintable(ColourAt(picture, 0.75, 0.5).name()));
}

// Whether `size` has the drawing's proportions, twice as wide as high.
bool TwiceAsWide(QSizeF size)
{
    return qAbs(size.width() / size.height() - 2.0) < 0.05;
}

// While it lives, the program found as "inkscape" is the given script, or none at all.
class StandInInkscape {
public:
    explicit StandInInkscape(const QByteArray& script) : saved(qgetenv("PATH"))
    {
        QByteArray path = folder.path().toLocal8Bit();
        if (!script.isEmpty()) {
            QFile file(folder.filePath(QStringLiteral("inkscape")));
            if (file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n" + script + '\n') > 0)
                file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Ahead of the real one; the script's own tools stay at hand.
            path += ':' + saved;
        }
        qputenv("PATH", path);
    }
    ~StandInInkscape() { qputenv("PATH", saved); }

private:
    const QTemporaryDir folder;
    const QByteArray saved;
};

} // namespace

class TestEmfPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachKindShowsItsDrawing_data();
    void eachKindShowsItsDrawing();
    void theFramesUnpaintedPartIsWhite();
    void anEmfThatCannotBeRenderedIsAnUnreadablePicture_data();
    void anEmfThatCannotBeRenderedIsAnUnreadablePicture();
    void aRendererThatHangsIsStoppedAtItsTimeLimit();
    void theRendererWorksInAMarkedFolderOfItsOwn();
    void aBigDropRunsAFewRenderersAtOnce();
    void aDrawingIsRenderedOnceUntilItChanges();
    void onlyAnEmfNamedSoIsRendered_data();
    void onlyAnEmfNamedSoIsRendered();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QByteArray NotUtf8Name() const { return Encoded(dir_.path()) + "/caf\xE9.emf"; }
    QTemporaryDir dir_;
};

void TestEmfPictures::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void TestEmfPictures::cleanupTestCase()
{
    // QTemporaryDir cannot name it to remove it.
    std::remove(NotUtf8Name().constData());
}

void TestEmfPictures::eachKindShowsItsDrawing_data()
{
    QTest::addColumn<QByteArray>("path");
    // pstoedit's pages take the drawing's own extent, in whatever size its header says.
    QTest::addColumn<bool>("sizedByItsFrame");
    const auto add = [&](const char* row, const QString& name,
                         const std::function<bool(const QString&)>& write, bool sizedByItsFrame) {
        const QString path = Path(name);
        QVERIFY2(write(path), row);
        QTest::newRow(row) << Encoded(path) << sizedByItsFrame;
    };
    add(
        "drawn with libEMF", QStringLiteral("libemf.emf"),
        [](const QString& p) { return WriteLibEmfDrawing(p); }, true);
    add("EMF+ with its plain EMF records, as office programs write it", QStringLiteral("office.emf"),
        WriteEmfPlusDrawing, true);
    add(
        "pstoedit's default, whose frame misses its drawing", QStringLiteral("pstoedit.emf"),
        [](const QString& p) { return WritePstoeditDrawing(p, PstoeditKind::Default); }, false);
    add(
        "pstoedit's for other programs", QStringLiteral("pstoedit-oo.emf"),
        [](const QString& p) { return WritePstoeditDrawing(p, PstoeditKind::ForOtherPrograms); }, false);
    // The renderer is handed a name of its own, so the file's may be any bytes.
    const QByteArray notUtf8 = NotUtf8Name();
    QVERIFY(WriteLibEmfDrawing(Path(QStringLiteral("plain.emf"))));
    QVERIFY(std::rename(Encoded(Path(QStringLiteral("plain.emf"))).constData(), notUtf8.constData()) == 0);
    QTest::newRow("named with bytes that are not UTF-8") << notUtf8 << true;
}

void TestEmfPictures::eachKindShowsItsDrawing()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, sizedByItsFrame);

    // Decoded as a drop decodes them, on worker threads, two at once.
    ThumbnailBatch drop({path, path}, 1.0);
    const DecodedThumbnail& thumbnail = drop.Wait(0);
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    QVERIFY(TwiceAsWide(thumbnail.size));
    QCOMPARE(thumbnail.size.width(), 200);
    VerifyDrawing(thumbnail.pixels);
    QCOMPARE(drop.Wait(1).pixels, thumbnail.pixels);

    PixelBudget budget(PixelBudget::LibraryMemoryLimit());
    const QString part = Path(QStringLiteral("part.pdf"));
    const SlotOutcome written = WriteLibraryPdfPages(path, budget);
    QCOMPARE(written.outcome, SlotOutcome::Outcome::Written);
    QCOMPARE(written.reports, QStringList());
    QVERIFY(WriteSlotPages(written, Encoded(part)));
    const std::optional<QList<PdfPage>> parts = ReadPdf(part);
    QVERIFY(parts);
    QCOMPARE(parts->size(), 1);
    VerifyDrawing(parts->first().picture);
    QVERIFY(TwiceAsWide(parts->first().size));
    if (sizedByItsFrame) {
        QVERIFY2(qAbs(parts->first().size.width() - kFrameInPoints.width()) < 1.0,
                 qPrintable(QString::number(parts->first().size.width())));
        QVERIFY(qAbs(parts->first().size.height() - kFrameInPoints.height()) < 1.0);
    }

    const QString document = Path(QStringLiteral("one-wand.pdf"));
    QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        const WandPtr wand = ReadPages({path});
        QString failure;
        QVERIFY2(SavePages(wand.get(), Encoded(document), failure), qPrintable(failure));
    });
    QCOMPARE(boxes.size(), 0);
    const std::optional<QList<PdfPage>> pages = ReadPdf(document);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 1);
    VerifyDrawing(pages->first().picture);
    QCOMPARE(pages->first().size, parts->first().size);
}

void TestEmfPictures::theFramesUnpaintedPartIsWhite()
{
    // A renderer leaves the unpainted part transparent, and its stored colour is black;
    // in a picture viewer, as on paper, it is the white the drawing is made on.
    const QString path = Path(QStringLiteral("tall-frame.emf"));
    QVERIFY(WriteLibEmfDrawing(path, 200));
    const DecodedThumbnail thumbnail = DecodeThumbnail(Encoded(path));
    QVERIFY2(thumbnail.read, qPrintable(thumbnail.errorText));
    QCOMPARE(thumbnail.size, QSize(150, 150));
    QVERIFY(SameColour(ColourAt(thumbnail.pixels, 0.25, 0.25), Qt::red));
    QCOMPARE(ColourAt(thumbnail.pixels, 0.5, 0.75), QColor(Qt::white));

    PixelBudget budget(PixelBudget::LibraryMemoryLimit());
    const QString part = Path(QStringLiteral("tall.pdf"));
    const SlotOutcome written = WriteLibraryPdfPages(Encoded(path), budget);
    QCOMPARE(written.outcome, SlotOutcome::Outcome::Written);
    QVERIFY(WriteSlotPages(written, Encoded(part)));
    const std::optional<QList<PdfPage>> pages = ReadPdf(part);
    QVERIFY(pages && pages->size() == 1);
    QVERIFY(SameColour(ColourAt(pages->first().picture, 0.75, 0.25), Qt::blue));
    QCOMPARE(ColourAt(pages->first().picture, 0.5, 0.75), QColor(Qt::white));
}

void TestEmfPictures::anEmfThatCannotBeRenderedIsAnUnreadablePicture_data()
{
    QTest::addColumn<QByteArray>("path");
    // Empty: Inkscape itself; otherwise what the program found as "inkscape" does.
    QTest::addColumn<QByteArray>("standIn");
    const QString drawing = Path(QStringLiteral("fine.emf"));
    QVERIFY(WriteLibEmfDrawing(drawing));
    QTest::newRow("a sound drawing without Inkscape") << Encoded(drawing) << QByteArray("missing");
    QTest::newRow("a sound drawing and a renderer that fails") << Encoded(drawing) << QByteArray("exit 3");
    // Its header and nothing else: Inkscape ends without a picture.
    QFile source(drawing);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile damaged(Path(QStringLiteral("damaged.emf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QVERIFY(damaged.write(source.read(60)) == 60);
    QTest::newRow("a damaged drawing") << Encoded(damaged.fileName()) << QByteArray();
}

void TestEmfPictures::anEmfThatCannotBeRenderedIsAnUnreadablePicture()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, standIn);
    std::optional<StandInInkscape> renderer;
    if (!standIn.isEmpty())
        renderer.emplace(standIn == "missing" ? QByteArray() : standIn);
    const QString expected = QStringLiteral("The picture could not be read: ") + QFile::decodeName(path);

    const DecodedThumbnail thumbnail = DecodeThumbnail(path);
    QVERIFY(!thumbnail.read);
    QCOMPARE(thumbnail.errorText, expected);

    PixelBudget budget(PixelBudget::LibraryMemoryLimit());
    const SlotOutcome written = WriteLibraryPdfPages(path, budget);
    QCOMPARE(written.outcome, SlotOutcome::Outcome::Unreadable);
    QCOMPARE(written.reports, QStringList{expected});

    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { ReadPages({path}); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, expected);
}

void TestEmfPictures::aRendererThatHangsIsStoppedAtItsTimeLimit()
{
    const QString drawing = Path(QStringLiteral("waited-for.emf"));
    QVERIFY(WriteLibEmfDrawing(drawing));
    const StandInInkscape hanging("exec sleep 600");
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(RenderEmf(Encoded(drawing), std::chrono::milliseconds(500)), std::nullopt);
    // Stopped at the limit: not at once, and not after the ten minutes it would take.
    QVERIFY2(waited.elapsed() >= 500 && waited.elapsed() < 10000,
             qPrintable(QString::number(waited.elapsed())));
}

void TestEmfPictures::theRendererWorksInAMarkedFolderOfItsOwn()
{
    // A renderer killed on the way leaves its folder; marked as the program's, a later
    // start removes it (tst_pagefolders). The stand-in tells what it finds beside the
    // drawing it is given, and whether the folder's mark is held.
    const QString drawing = Path(QStringLiteral("in-its-folder.emf"));
    QVERIFY(WriteLibEmfDrawing(drawing));
    const QTemporaryDir temporary;
    const QString log = Path(QStringLiteral("renderer-folder.log"));
    const StandInInkscape looking(
        "for last; do :; done; d=$(dirname \"$last\"); { echo \"$d\"; ls -A \"$d\"; "
        "readlink \"$last\"; flock -n -x \"$d/"
        + Encoded(ScratchFolder::MarkName()) + "\" true || echo held; } > '" + Encoded(log) + "'; exit 3");
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", Encoded(temporary.path()));
    const std::optional<QByteArray> rendered = RenderEmf(Encoded(drawing));
    qputenv("TMPDIR", saved);
    QCOMPARE(rendered, std::nullopt);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList seen = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(seen.size(), 5);
    const QString folder = QStringLiteral("%1/%2%3-").arg(temporary.path(), EmfFolderPrefix()).arg(getpid());
    QVERIFY2(seen[0].startsWith(folder), qPrintable(seen[0]));
    QCOMPARE(seen.mid(1), QStringList({ScratchFolder::MarkName(), EmfLinkName(), drawing, "held"}));
    // And gone once the rendering is over.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestEmfPictures::aBigDropRunsAFewRenderersAtOnce()
{
    // Each renderer takes some 85 MB; a drop of many drawings must not start one per core.
    // The stand-in notes how many run beside it, each in a file of its own.
    const QString drawing = Path(QStringLiteral("one-of-many.emf"));
    QVERIFY(WriteLibEmfDrawing(drawing));
    const QTemporaryDir running;
    const QByteArray folder = Encoded(running.path());
    const StandInInkscape counting("touch '" + folder + "/run.'$$; ls '" + folder + "' | grep -c '^run' > '"
                                   + folder + "/seen.'$$; sleep 0.3; rm '" + folder + "/run.'$$");
    ThumbnailBatch drop(QList<QByteArray>(12, Encoded(drawing)), 1.0);
    for (int i = 0; i < drop.Count(); ++i)
        QVERIFY(!drop.Wait(i).read);
    int most = 0;
    const QStringList seen = QDir(running.path()).entryList({QStringLiteral("seen.*")});
    QVERIFY(!seen.isEmpty());
    for (const QString& name : seen) {
        QFile file(QDir(running.path()).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        most = std::max(most, file.readAll().trimmed().toInt());
    }
    QVERIFY2(most >= 1 && most <= 4, qPrintable(QString::number(most)));
}

void TestEmfPictures::aDrawingIsRenderedOnceUntilItChanges()
{
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    QVERIFY(!inkscape.isEmpty());
    const QString log = Path(QStringLiteral("renderings.log"));
    // Inkscape itself, each rendering of a picture noted.
    const StandInInkscape counting(QByteArray("case \"$*\" in *--export-type*) echo x >> '") + Encoded(log)
                                   + "';; esac\nexec '" + Encoded(inkscape) + "' \"$@\"");
    const auto renderings = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    const QString drawing = Path(QStringLiteral("counted.emf"));
    QVERIFY(WriteLibEmfDrawing(drawing));

    // Its thumbnail, then a save of it twice in another format, which looks at every
    // picture's size before it reads them: one rendering for all.
    const DecodedThumbnail thumbnail = DecodeThumbnail(Encoded(drawing));
    QVERIFY(thumbnail.read);
    const QString saved = Path(QStringLiteral("counted.png"));
    QCOMPARE(SaveAsPdfReports({Encoded(drawing), Encoded(drawing)}, Encoded(saved)), QStringList());
    QVERIFY(QFile::exists(Path(QStringLiteral("counted-0.png"))));
    QVERIFY(QFile::exists(Path(QStringLiteral("counted-1.png"))));
    QCOMPARE(renderings(), 1);

    // Changed on the disk, it is drawn anew, once.
    QVERIFY(WriteLibEmfDrawing(drawing, 150));
    const DecodedThumbnail changed = DecodeThumbnail(Encoded(drawing));
    QVERIFY(changed.read);
    QCOMPARE(SaveAsPdfReports({Encoded(drawing)}, Encoded(Path(QStringLiteral("changed.pdf")))),
             QStringList());
    QCOMPARE(renderings(), 2);
    QVERIFY(changed.decoded != thumbnail.decoded);
}

void TestEmfPictures::onlyAnEmfNamedSoIsRendered_data()
{
    // The file's name, whether it holds a drawing (or else a PNG picture), and the start
    // of what the user is told ("%1": the file's path).
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<QString>("told");
    QTest::newRow("a drawing named .png")
        << "drawing.png" << true << "\"%1\" is not a picture in the PNG format.";
    QTest::newRow("a PNG named .emf") << "picture.emf" << false << "\"%1\" is not an EMF picture.";
}

void TestEmfPictures::onlyAnEmfNamedSoIsRendered()
{
    QFETCH(QString, name);
    QFETCH(bool, drawing);
    QFETCH(QString, told);
    const QString path = Path(name);
    if (drawing) {
        QVERIFY(WriteLibEmfDrawing(path));
    } else {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QVERIFY(picture.save(path, "PNG"));
    }
    // The stand-in notes each start.
    const QTemporaryDir started;
    const QString log = QDir(started.path()).filePath(QStringLiteral("started"));
    const StandInInkscape noting("echo started >> '" + Encoded(log) + "'; exit 3");
    const QString expected = told.arg(path);

    const DecodedThumbnail thumbnail = DecodeThumbnail(Encoded(path));
    QVERIFY(!thumbnail.read);
    QVERIFY2(thumbnail.errorText.startsWith(expected), qPrintable(thumbnail.errorText));
    PixelBudget budget(PixelBudget::LibraryMemoryLimit());
    const SlotOutcome written = WriteLibraryPdfPages(Encoded(path), budget);
    QCOMPARE(written.outcome, SlotOutcome::Outcome::Unreadable);
    QCOMPARE(written.reports, QStringList{thumbnail.errorText});
    QVERIFY(!QFile::exists(log));
}

FOLIVANE_IMAGING_TEST_MAIN(TestEmfPictures)

#include "tst_emfpictures.moc"
