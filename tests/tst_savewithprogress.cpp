// A long "Save as PDF" on the real main window: the window stays alive and tells what is
// going on, takes no other input, and Cancel leaves the target as it was. A picture
// that stays unreadable until the test opens its gate (its opening held back, as a slow
// network folder behaves) keeps the save running as long as the test needs.
#include "Colours.h"
#include "Drops.h"
#include "FileBytes.h"
#include "GatedFile.h"
#include "ImagingSession.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "ScratchFolders.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <wand/MagickWand.h>

class TestSaveWithProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theWindowLivesAndTellsTheProgress_data() { Formats(); }
    void theWindowLivesAndTellsTheProgress();
    void cancelLeavesTheTargetAsItWas_data() { Formats(); }
    void cancelLeavesTheTargetAsItWas();
    void unreadablePicturesAreToldInSlotOrderWhileTheSaveGoesOn_data() { Formats(); }
    void unreadablePicturesAreToldInSlotOrderWhileTheSaveGoesOn();
    void cancelWhileTheDocumentIsWrittenDoesNotWaitForIt();
    void aPictureChangedWhileSavingCostsItsPageOnly();
    void cancelStopsLargePicturesBeingReadAndWritten_data() { Formats(); }
    void cancelStopsLargePicturesBeingReadAndWritten();
    void theQuestionOfNumberedFilesComesWhileTheWindowLives();

private:
    // A PDF goes page by page; another format is read into one wand, file by file.
    void Formats();
    // Drops `count` pictures of distinct colours and waits for their tiles.
    void DropPictures(int count);
    // Turns the picture in `slot` into one that cannot be read until the gate opens.
    std::unique_ptr<GatedFile> Gate(int slot);
    // Clicks "Save as PDF", saves as `target` (replacing it if asked), and runs `script`
    // once, inside the save, as soon as the save has begun.
    QList<SeenModal> SaveWhile(const QString& target, const std::function<void()>& script,
                               QList<ModalAnswer> moreAnswers = {});
    QProgressDialog* Progress() const { return form_->findChild<QProgressDialog*>(); }
    QPushButton* Button(const char* name) const { return form_->findChild<QPushButton*>(name); }

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> pictures_;
    ShownMainWindow form_;
    QStringList colours_;
};

namespace {

const char* const kColours[] = {"red", "lime", "blue", "yellow", "magenta", "cyan", "white", "black"};

// Where the test keeps its own files: beside the temporary folder the program uses.
QString& OwnFolder()
{
    static QString folder;
    return folder;
}

// What the save could leave in the temporary folder: its folder of pages, the library's
// temporary copies of pictures.
QStringList SaveLeftovers()
{
    QStringList left = QDir(QDir::tempPath())
                           .entryList({"folivane-*", "magick-*"},
                                      QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The imaging session's folder for the library's files lives as long as the test;
    // what a save left in it does not.
    const QString library = ImagingSession::LibraryFilesFolder();
    left.removeAll(QFileInfo(library).fileName());
    if (!library.isEmpty())
        left += QDir(library).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The session's mark of the folder as the program's stays as long as the folder.
    left.removeAll(ScratchFolder::MarkName());
    return left;
}

// Whatever the save left in a folder (the folder of the target, or the temporary one).
QStringList Leftovers(const QString& folder, const QStringList& expected = {})
{
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                              | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        left.removeAll(name);
    return left;
}

// The size of every picture saved at path, in order: a PDF's pages as a PDF reader
// sees them (a picture's pixels are its points), another file's pictures as the
// imaging library reads them.
QList<QSize> SavedPictures(const QString& path)
{
    QList<QSize> sizes;
    if (path.endsWith(QLatin1String(".pdf"))) {
        for (const PdfPage& page : ReadPdf(path).value_or(QList<PdfPage>()))
            sizes << page.size.toSize();
        return sizes;
    }
    MagickWand* wand = NewMagickWand();
    if (MagickPingImage(wand, QFile::encodeName(path).constData()) == MagickTrue) {
        MagickResetIterator(wand);
        while (MagickNextImage(wand) == MagickTrue)
            sizes << QSize(int(MagickGetImageWidth(wand)), int(MagickGetImageHeight(wand)));
    }
    DestroyMagickWand(wand);
    return sizes;
}

// The sizes DropPictures gives the pictures of those slots.
QList<QSize> SizesOf(const QList<int>& slotsKept)
{
    QList<QSize> sizes;
    for (int slot : slotsKept)
        sizes << QSize(40 + slot, 30);
    return sizes;
}

} // namespace

void TestSaveWithProgress::Formats()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("PDF") << QStringLiteral(".pdf");
    QTest::newRow("TIFF") << QStringLiteral(".tif");
}

void TestSaveWithProgress::initTestCase()
{
    // The file dialog opens in the home folder; a private one keeps the user's untouched.
    home_ = std::make_unique<QTemporaryDir>(OwnFolder() + QStringLiteral("/home-XXXXXX"));
    QVERIFY(home_->isValid());
    qputenv("HOME", QFile::encodeName(home_->path()));
}

void TestSaveWithProgress::init()
{
    pictures_ = std::make_unique<QTemporaryDir>(OwnFolder() + QStringLiteral("/pictures-XXXXXX"));
    QVERIFY(pictures_->isValid());
    QVERIFY(form_.Show("TheMainWindow"));
}

void TestSaveWithProgress::cleanup()
{
    form_.reset();
    colours_.clear();
    pictures_.reset();
    // What a cancelled save left to end goes on its own, once it has ended: a large
    // picture's read may take its time on a loaded machine or under the sanitizers.
    QTRY_COMPARE_WITH_TIMEOUT(SaveLeftovers(), QStringList(), 60000);
}

void TestSaveWithProgress::DropPictures(int count)
{
    QStringList paths;
    for (int slot = 0; slot < count; ++slot) {
        const QString path = pictures_->filePath(QStringLiteral("p%1.png").arg(slot));
        const char* colour = kColours[slot % 8];
        QVERIFY(WriteCanvas(path, 40 + slot, 30, colour));
        paths << path;
        colours_ << QString::fromLatin1(colour);
    }
    QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
    QTRY_COMPARE(form_->Pages().PageCount(), count);
}

std::unique_ptr<GatedFile> TestSaveWithProgress::Gate(int slot)
{
    const QString path = QFile::decodeName(form_->Pages()[slot].FilePath);
    auto gate = std::make_unique<GatedFile>(path);
    return gate->IsValid() ? std::move(gate) : nullptr;
}

QList<SeenModal> TestSaveWithProgress::SaveWhile(const QString& target, const std::function<void()>& script,
                                                 QList<ModalAnswer> moreAnswers)
{
    // The save has begun once the file dialog is no more and the window is still busy.
    QTimer watcher;
    QPointer<QFileDialog> dialog;
    bool sawDialog = false;
    bool ran = false;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* fileDialog = qobject_cast<QFileDialog*>(modal)) {
            dialog = fileDialog;
            sawDialog = true;
        }
        if (!sawDialog || dialog || modal || ran)
            return;
        ran = true;
        script();
    });
    if (script)
        watcher.start();
    QList<ModalAnswer> answers{SaveAs(target)};
    if (QFile::exists(target))
        answers << Press(QMessageBox::Yes);
    answers << moreAnswers;
    const QList<SeenModal> seen = AnswerModalsDuring(
        [this] { QTest::mouseClick(Button("ButtonSaveAsPdf"), Qt::LeftButton); }, answers);
    [&] { QVERIFY(ran || !script); }();
    return seen;
}

void TestSaveWithProgress::theWindowLivesAndTellsTheProgress()
{
    DropPictures(6);
    const std::unique_ptr<GatedFile> gate = Gate(3);
    QVERIFY(gate);
    QFETCH(QString, extension);
    const QString target = pictures_->filePath(QStringLiteral("album") + extension);

    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    const QList<QByteArray> before = form_->Pages().FilePaths();

    SaveWhile(target, [&] {
        const OpenGateOnExit opens{*gate};
        const int ticksAtStart = ticks;
        // Nothing shows at first, and nothing the user does reaches the window: no
        // button, no tile button, no drop, no close.
        QVERIFY(!Progress());
        QTest::mouseClick(Button("ButtonClearAll"), Qt::LeftButton);
        QTest::mouseClick(form_->Pages()[0].ButtonDel, Qt::LeftButton);
        QTest::mouseClick(form_->Pages()[1].ButtonDown, Qt::LeftButton);
        QVERIFY(!DropUrls(form_.get(), FileUrls({pictures_->filePath("p0.png")})));
        QVERIFY(!TakesDrops(form_.get()));
        QVERIFY(!form_->close());
        QCOMPARE(form_->Pages().FilePaths(), before);
        QVERIFY(form_->isVisible());

        // After about half a second the progress shows, over the window, counting the
        // pages done while the fourth one cannot be read yet.
        QTRY_VERIFY(Progress() && Progress()->isVisible());
        QCOMPARE(Progress()->windowModality(), Qt::WindowModal);
        QCOMPARE(Progress()->parentWidget(), form_.get());
        QTRY_COMPARE(Progress()->labelText(), QStringLiteral("Saving page 4 of 6"));
        QCOMPARE(Progress()->findChild<QProgressBar*>()->value(), 3);
        QCOMPARE(Progress()->maximum(), 6);
        QCOMPARE(form_->cursor().shape(), Qt::BusyCursor);
        // The event loop has been running all along.
        QVERIFY2(ticks - ticksAtStart >= 20, qPrintable(QString::number(ticks - ticksAtStart)));
        // It can be resized meanwhile, the tile area growing with it.
        const int height = form_->height();
        const int area = form_->findChild<QWidget*>("ScrollBoxTiles")->height();
        form_->resize(form_->width(), height + 40);
        QTRY_COMPARE(form_->findChild<QWidget*>("ScrollBoxTiles")->height(), area + 40);
    });

    // Done: the progress is gone, the window takes input again, and the document is whole.
    QVERIFY(!Progress());
    QCOMPARE(form_->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(TakesDrops(form_.get()));
    QCOMPARE(form_->Pages().FilePaths(), before);
    QCOMPARE(SavedPictures(target), SizesOf({0, 1, 2, 3, 4, 5}));
    if (extension == QLatin1String(".pdf")) {
        const std::optional<QList<PdfPage>> pages = ReadPdf(target);
        QVERIFY(pages && pages->size() == 6);
        for (int slot = 0; slot < 6; ++slot)
            QVERIFY2(SameColour(ColourAt(pages->at(slot).picture, 0.5, 0.5), QColor(colours_[slot])),
                     qPrintable(QStringLiteral("page %1").arg(slot + 1)));
    }
    QCOMPARE(Leftovers(pictures_->path(), {QFileInfo(target).fileName()}).filter(extension), QStringList());
}

void TestSaveWithProgress::cancelLeavesTheTargetAsItWas()
{
    DropPictures(6);
    const std::unique_ptr<GatedFile> gate = Gate(2);
    QVERIFY(gate);
    QFETCH(QString, extension);
    const QString target = pictures_->filePath(QStringLiteral("kept") + extension);
    const QByteArray old("%PDF-1.4 what the user saved last week\n");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList files = Leftovers(pictures_->path());
    const QList<QByteArray> before = form_->Pages().FilePaths();

    SaveWhile(target, [&] {
        const OpenGateOnExit opens{*gate};
        QTRY_VERIFY(Progress() && Progress()->isVisible());
        QTRY_COMPARE(Progress()->labelText(), QStringLiteral("Saving page 3 of 6"));
        auto* cancel = Progress()->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        // Until the save has stopped, the dialog says so.
        QVERIFY(Progress()->isVisible());
        QCOMPARE(Progress()->labelText(), QStringLiteral("Cancelling"));
        QCOMPARE(Progress()->findChild<QProgressBar*>()->value(), 2);
        QVERIFY(!cancel->isEnabled());
        // The picture that does not open is not waited for: the window takes input
        // again while it is still shut.
        QTRY_VERIFY(!Progress());
        QVERIFY(!gate->IsOpen());
        QVERIFY(TakesDrops(form_.get()));
        QCOMPARE(ReadBytes(target), old);
        QCOMPARE(Leftovers(pictures_->path()), files);
    });

    QCOMPARE(ReadBytes(target), old);
    QCOMPARE(Leftovers(pictures_->path()), files);
    QTRY_COMPARE(SaveLeftovers(), QStringList());
    QCOMPARE(form_->Pages().FilePaths(), before);

    // A later save of the same list works, and replaces the old file.
    SaveWhile(target, {});
    QCOMPARE(SavedPictures(target), SizesOf({0, 1, 2, 3, 4, 5}));
    QCOMPARE(Leftovers(pictures_->path()), files);
}

void TestSaveWithProgress::unreadablePicturesAreToldInSlotOrderWhileTheSaveGoesOn()
{
    // The pictures in slots 1 and 4 are gone; the one in slot 3 cannot be read yet.
    // The save goes on with no box over its progress; at its end one box lists both,
    // in slot order, slot 4 (done long before) after slot 3's wait.
    DropPictures(6);
    const QString gone1 = QFile::decodeName(form_->Pages()[1].FilePath);
    const QString gone4 = QFile::decodeName(form_->Pages()[4].FilePath);
    QVERIFY(QFile::remove(gone1));
    QVERIFY(QFile::remove(gone4));
    const std::unique_ptr<GatedFile> gate = Gate(3);
    QVERIFY(gate);
    QFETCH(QString, extension);
    const QString target = pictures_->filePath(QStringLiteral("gaps") + extension);

    QList<bool> gateOpenAtBox;
    const ModalAnswer noteAndPressOk = [&](QWidget* box) {
        gateOpenAtBox << gate->IsOpen();
        return Press(QMessageBox::Ok)(box);
    };

    const QList<SeenModal> seen = SaveWhile(target,
                                            [&] {
                                                const OpenGateOnExit opens{*gate};
                                                QTRY_VERIFY(Progress() && Progress()->isVisible());
                                                QTRY_COMPARE(Progress()->labelText(),
                                                             QStringLiteral("Saving page 4 of 6"));
                                                QCOMPARE(gateOpenAtBox.size(), 0);
                                            },
                                            {noteAndPressOk, noteAndPressOk});
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen[1].text.startsWith(QStringLiteral("Pages saved to gaps.")), qPrintable(seen[1].text));
    const qsizetype first = seen[1].details.indexOf(gone1);
    QVERIFY2(first >= 0 && seen[1].details.indexOf(gone4) > first, qPrintable(seen[1].details));
    QCOMPARE(gateOpenAtBox, QList<bool>{true});

    QCOMPARE(SavedPictures(target), SizesOf({0, 2, 3, 5}));
}

void TestSaveWithProgress::cancelWhileTheDocumentIsWrittenDoesNotWaitForIt()
{
    // The last picture cannot be read yet; while the save waits for it, the first
    // picture's file, whose data goes into the document as it is, is made not to open,
    // so the writing of the document stops there once the last is let through.
    DropPictures(6);
    const std::unique_ptr<GatedFile> last = Gate(5);
    QVERIFY(last);
    const QString target = pictures_->filePath(QStringLiteral("written.pdf"));
    const QByteArray old("%PDF-1.4 what the user saved last week\n");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList files = Leftovers(pictures_->path());
    std::unique_ptr<GatedFile> gate;

    const QList<SeenModal> seen = SaveWhile(target, [&] {
        {
            const OpenGateOnExit lets{*last};
            QTRY_VERIFY(Progress() && Progress()->isVisible());
            QTRY_COMPARE(Progress()->labelText(), QStringLiteral("Saving page 6 of 6"));
            gate = Gate(0);
            QVERIFY(gate);
        }
        const OpenGateOnExit opens{*gate};
        QTRY_COMPARE(Progress()->labelText(), QStringLiteral("Writing the document"));
        Progress()->findChild<QPushButton*>()->click();
        QTRY_VERIFY(!Progress());
        QVERIFY(!gate->IsOpen());
        QVERIFY(TakesDrops(form_.get()));
        QCOMPARE(ReadBytes(target), old);
    });
    // Cancelled: nothing told after the name and the question to replace.
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen[1].text.endsWith(QStringLiteral("Do you want to replace it?")), qPrintable(seen[1].text));

    // Once the file opens, the writing left behind gives up and takes its file with it.
    QCOMPARE(ReadBytes(target), old);
    QTRY_COMPARE(Leftovers(pictures_->path()), files);
}

void TestSaveWithProgress::aPictureChangedWhileSavingCostsItsPageOnly()
{
    // The last picture cannot be read yet; meanwhile two pictures read before, whose
    // data goes into the document as it is, change: one written again, one removed.
    // The document is written without those two, and the one box at the end says so.
    DropPictures(6);
    const std::unique_ptr<GatedFile> gate = Gate(5);
    QVERIFY(gate);
    const QString target = pictures_->filePath(QStringLiteral("changed.pdf"));
    const QString rewritten = QFile::decodeName(form_->Pages()[1].FilePath);
    const QString removed = QFile::decodeName(form_->Pages()[3].FilePath);

    const QList<SeenModal> seen = SaveWhile(target, [&] {
        const OpenGateOnExit opens{*gate};
        QTRY_VERIFY(Progress() && Progress()->isVisible());
        QTRY_COMPARE(Progress()->labelText(), QStringLiteral("Saving page 6 of 6"));
        QVERIFY(WriteCanvas(rewritten, 90, 20, "black"));
        QVERIFY(QFile::remove(removed));
    });
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].caption, QStringLiteral("Warning"));
    QCOMPARE(seen[1].text, QStringLiteral("Pages saved to changed.pdf: 4. Left out: p1.png, p3.png"));
    QCOMPARE(seen[1].details,
             QStringLiteral("\"%1\" changed while the document was being written, and was left out.\n\n"
                            "\"%2\" changed while the document was being written, and was left out.")
                 .arg(rewritten, removed));
    QCOMPARE(SavedPictures(target), SizesOf({0, 2, 4, 5}));
    const std::optional<QList<PdfPage>> pages = ReadPdf(target);
    QVERIFY(pages && pages->size() == 4);
    for (int page = 0; page < 4; ++page)
        QVERIFY2(SameColour(ColourAt(pages->at(page).picture, 0.5, 0.5),
                            QColor(colours_[QList{0, 2, 4, 5}[page]])),
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
    QCOMPARE(Leftovers(pictures_->path()).filter(QStringLiteral(".folivane-")), QStringList());
}

void TestSaveWithProgress::cancelStopsLargePicturesBeingReadAndWritten()
{
    // Scans as large as a flatbed gives them, which the imaging library reads and
    // writes for a while each.
    QStringList paths;
    for (int slot = 0; slot < 8; ++slot) {
        const QString path = pictures_->filePath(QStringLiteral("scan%1.tif").arg(slot));
        QVERIFY(WriteNoise(path, 3000));
        paths << path;
    }
    QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
    QTRY_COMPARE_WITH_TIMEOUT(form_->Pages().PageCount(), 8, 30000);
    QFETCH(QString, extension);
    const QString target = pictures_->filePath(QStringLiteral("scans") + extension);
    const QByteArray old("what the user saved last week\n");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList files = Leftovers(pictures_->path());

    SaveWhile(target, [&] {
        QTRY_VERIFY(Progress() && Progress()->isVisible());
        Progress()->findChild<QPushButton*>()->click();
        QTRY_VERIFY(!Progress());
        QVERIFY(TakesDrops(form_.get()));
    });

    QCOMPARE(ReadBytes(target), old);
    QTRY_COMPARE(Leftovers(pictures_->path()), files);
}

void TestSaveWithProgress::theQuestionOfNumberedFilesComesWhileTheWindowLives()
{
    // Six pictures saved as a PNG give album-0.png to album-5.png; the first is there
    // already. Which files there will be is learnt from every picture's header, and
    // the fourth picture does not open yet.
    DropPictures(6);
    const QString mine = pictures_->filePath(QStringLiteral("album-0.png"));
    {
        QFile file(mine);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own file\n");
    }
    const std::unique_ptr<GatedFile> gate = Gate(3);
    QVERIFY(gate);
    bool asked = false;
    QString question;
    const ModalAnswer noteAndPressYes = [&](QWidget* box) {
        asked = true;
        question = Describe(box).text;
        return Press(QMessageBox::Yes)(box);
    };
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    SaveWhile(pictures_->filePath(QStringLiteral("album.png")),
              [&] {
                  const OpenGateOnExit opens{*gate};
                  const int ticksAtStart = ticks;
                  // The window lives and shows the progress, with Cancel, while the headers
                  // are read; the question waits for them.
                  QTRY_VERIFY(Progress() && Progress()->isVisible());
                  QCOMPARE(Progress()->labelText(), QStringLiteral("Saving page 1 of 6"));
                  QVERIFY(Progress()->findChild<QPushButton*>()->isEnabled());
                  QVERIFY(!asked);
                  QVERIFY2(ticks - ticksAtStart >= 20, qPrintable(QString::number(ticks - ticksAtStart)));
                  gate->Open();
                  QTRY_VERIFY(asked);
              },
              {noteAndPressYes});

    QCOMPARE(question, QStringLiteral("album-0.png already exists. Do you want to replace it?"));
    for (int slot = 0; slot < 6; ++slot)
        QCOMPARE(QImage(pictures_->filePath(QStringLiteral("album-%1.png").arg(slot))).size(),
                 QSize(40 + slot, 30));
}

// A temporary folder of the test's own, so that anything the save leaves there shows.
bool OwnTemporaryFolder()
{
    static QTemporaryDir own;
    if (!own.isValid() || !QDir(own.path()).mkdir(QStringLiteral("tmp")))
        return false;
    OwnFolder() = own.path();
    qputenv("TMPDIR", QFile::encodeName(own.filePath(QStringLiteral("tmp"))));
    return true;
}

FOLIVANE_IMAGING_TEST_MAIN_WITH(TestSaveWithProgress, QApplication, OwnTemporaryFolder)
#include "tst_savewithprogress.moc"
