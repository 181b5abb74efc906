// "Save as PDF" in the real main window: what the dialog proposes, what a confirmed or a
// cancelled dialog leaves for the next time, and what reaches the disk.
#include "Colours.h"
#include "Drops.h"
#include "FileBytes.h"
#include "ImagingSession.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "ReadingTexts.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QAbstractButton>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Stands where the desktop would open files, for as long as it lives.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class TestSaveAsPdfWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theFirstSaveProposesTodaysDateInTheHomeFolder();
    void aCancelledDialogProposesTheDateNameAgain();
    void anEmptyListOpensTheDialogAndSaysThereIsNothingToSave();
    void aConfirmedNameIsProposedNextTimeAndReplacingIsAsked();
    void pagesComeOutInTheTileOrder();
    void theSaveFolderAndTheWindowSurviveARestart();
    void aPictureDeletedAfterTheDropIsToldAndLeftOut();
    void aWholePhotoGoesInAsItIsADamagedOneAsDrawnAndTold();
    void numberedFilesThereAlreadyAreReplacedOnlyWhenTheUserSaysSo_data();
    void numberedFilesThereAlreadyAreReplacedOnlyWhenTheUserSaysSo();

private:
    // Drops the pictures onto the window and waits until each has its tile.
    void Drop(const QStringList& paths);
    QString Picture(const QString& name, int width, int height, const char* colour) const;
    // Clicks "Save as PDF" with the mouse while the answers meet what comes up.
    QList<SeenModal> ClickSave(QList<ModalAnswer> answers);
    // The files in a folder. Qt's file dialog keeps its own history under ~/.config, as
    // a desktop's dialog does; that folder is none of the program's writing.
    QStringList Entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    ImagingSession imaging_;
    QTemporaryDir home_;
    QTemporaryDir pictures_;
    ShownMainWindow form_;
};

namespace {

QString TodaysName()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_doc.pdf");
}

} // namespace

void TestSaveAsPdfWindow::initTestCase()
{
    // The dialog opens in the home folder; a private one keeps the user's untouched.
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
}

void TestSaveAsPdfWindow::init()
{
    QVERIFY(form_.Show());
    // The first accepted picture enables "Save as PDF"; it stays enabled when "Clear all"
    // empties the list again, which is where every test starts.
    Drop({Picture(QStringLiteral("first.png"), 20, 20, "gray")});
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("ButtonClearAll")), Qt::LeftButton);
    QCOMPARE(form_->Pages().PageCount(), 0);
    QVERIFY(form_->findChild<QPushButton*>(QStringLiteral("ButtonSaveAsPdf"))->isEnabled());
}

void TestSaveAsPdfWindow::Drop(const QStringList& paths)
{
    const int before = form_->Pages().PageCount();
    QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
    QTRY_COMPARE(form_->Pages().PageCount(), before + paths.size());
}

QString TestSaveAsPdfWindow::Picture(const QString& name, int width, int height, const char* colour) const
{
    const QString path = pictures_.filePath(name);
    if (!WriteCanvas(path, width, height, colour))
        qWarning("could not make the picture %s", qPrintable(path));
    return path;
}

void TestSaveAsPdfWindow::cleanup()
{
    form_.reset();
    QVERIFY(QDir(home_.path()).removeRecursively());
    QVERIFY(QDir().mkpath(home_.path()));
}

QList<SeenModal> TestSaveAsPdfWindow::ClickSave(QList<ModalAnswer> answers)
{
    return form_.Click(QStringLiteral("ButtonSaveAsPdf"), std::move(answers));
}

void TestSaveAsPdfWindow::theFirstSaveProposesTodaysDateInTheHomeFolder()
{
    QVERIFY(form_->SaveDialog.fileName.isEmpty());
    const QList<SeenModal> seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    const SeenModal& dialog = seen.first();
    QCOMPARE(dialog.kind, QStringLiteral("file dialog"));
    QVERIFY(dialog.saving);
    QCOMPARE(dialog.text, TodaysName());
    QCOMPARE(dialog.folder, home_.path());
    QCOMPARE(dialog.nameFilters, QStringList{"PDF Files (*.pdf)"});
    QCOMPARE(dialog.defaultSuffix, QStringLiteral("pdf"));
    QVERIFY(dialog.confirmsOverwrite);
    QVERIFY(dialog.resizable);
    QCOMPARE(form_->SaveDialog.initialDir, QStringLiteral("%HOMEPATH%"));
    QCOMPARE(form_->SaveDialog.title, QString());
}

void TestSaveAsPdfWindow::aCancelledDialogProposesTheDateNameAgain()
{
    QList<SeenModal> seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(form_->SaveDialog.fileName, TodaysName());
    seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, TodaysName());
    QCOMPARE(seen.first().folder, home_.path());
    // Nothing was written and nothing was said.
    QVERIFY2(Entries(home_.path()).isEmpty(), qPrintable(Entries(home_.path()).join(u' ')));
}

void TestSaveAsPdfWindow::anEmptyListOpensTheDialogAndSaysThereIsNothingToSave()
{
    QCOMPARE(form_->Pages().PageCount(), 0);
    const QList<SeenModal> seen = ClickSave({SaveAs(), Press(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].kind, QStringLiteral("file dialog"));
    QCOMPARE(seen[1].kind, QStringLiteral("message box"));
    QCOMPARE(seen[1].caption, QStringLiteral("Error"));
    QCOMPARE(seen[1].text, QStringLiteral("There are no pictures to save."));
    QVERIFY(seen[1].answered);
    QCOMPARE(Entries(home_.path()), QStringList{});
}

void TestSaveAsPdfWindow::aConfirmedNameIsProposedNextTimeAndReplacingIsAsked()
{
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("letters")));
    const QString folder = home_.filePath(QStringLiteral("letters"));
    const QString chosen = folder + QStringLiteral("/a.pdf");
    Drop({Picture("red.png", 40, 30, "red")});
    QList<SeenModal> seen = ClickSave({SaveAs(chosen)});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(form_->SaveDialog.fileName, chosen);
    QCOMPARE(ReadPdf(chosen).value_or(QList<PdfPage>()).size(), 1);

    // The next one opens in that folder with that name and, the file being there, asks
    // before replacing it; "Yes" replaces it with the document as it is now.
    Drop({Picture("blue.png", 30, 60, "blue")});
    seen = ClickSave({SaveAs(), Press(QMessageBox::Yes)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].folder, folder);
    QCOMPARE(seen[0].text, QStringLiteral("a.pdf"));
    QCOMPARE(seen[1].kind, QStringLiteral("message box"));
    QCOMPARE(seen[1].buttons, QStringList({"Yes", "No"}));
    QVERIFY2(seen[1].text.contains(QStringLiteral("a.pdf")), qPrintable(seen[1].text));
    const std::optional<QList<PdfPage>> pages = ReadPdf(chosen);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 2);
    QVERIFY(SameColour(ColourAt(pages->at(1).picture, 0.5, 0.5), Qt::blue));
    QCOMPARE(Entries(folder), QStringList{"a.pdf"});
}

void TestSaveAsPdfWindow::pagesComeOutInTheTileOrder()
{
    Drop({Picture("red.png", 40, 30, "red"), Picture("green.gif", 50, 20, "lime"),
          Picture("blue.jpg", 30, 60, "blue")});
    // ">>" on the first tile, then "<<" on the last: green, blue, red.
    QTest::mouseClick(form_->Pages()[0].ButtonDown, Qt::LeftButton);
    QTest::mouseClick(form_->Pages()[2].ButtonUp, Qt::LeftButton);

    // The user confirms the proposed name as it stands; success brings no box, the window
    // says where the document went, and offers to open it or its folder.
    const QList<SeenModal> seen = ClickSave({SaveAs()});
    QCOMPARE(seen.size(), 1);
    const QString pdf = home_.filePath(TodaysName());
    auto* notice = form_->findChild<QWidget*>(QStringLiteral("FrameSavedNotice"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->findChild<QLabel*>(QStringLiteral("LabelSavedNotice"))->text(),
             QStringLiteral("Saved 3 pages to %1").arg(TodaysName()));
    {
        const UrlRecorder desktop;
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("ButtonOpenDocument")),
                          Qt::LeftButton);
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("ButtonShowInFolder")),
                          Qt::LeftButton);
        QCOMPARE(desktop.opened, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(home_.path())}));
    }
    // Gone with the next change, or when closed.
    QTest::mouseClick(form_->Pages()[0].ButtonDown, Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    QCOMPARE(form_->SaveDialog.fileName, pdf);
    QCOMPARE(Entries(home_.path()), QStringList{TodaysName()});

    const std::optional<QList<PdfPage>> pages = ReadPdf(pdf);
    QVERIFY(pages);
    QCOMPARE(pages->size(), 3);
    const QList<std::pair<QColor, QSize>> expected{
        {QColor(0, 255, 0), {50, 20}}, {Qt::blue, {30, 60}}, {Qt::red, {40, 30}}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pages->at(i).size.toSize(), expected[i].second);
        QVERIFY2(SameColour(ColourAt(pages->at(i).picture, 0.5, 0.5), expected[i].first),
                 qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }
}

void TestSaveAsPdfWindow::theSaveFolderAndTheWindowSurviveARestart()
{
    Drop({Picture("red.png", 40, 30, "red")});
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("albums")));
    const QString albums = home_.filePath(QStringLiteral("albums"));
    // Within the test's screen of 800 x 600, away from the centre.
    form_->resize(form_->width(), 540);
    form_->move(3, 8);
    QTRY_COMPARE(form_->height(), 540);
    const QRect before = form_->geometry();
    QCOMPARE(ClickSave({SaveAs(albums + QStringLiteral("/holiday.pdf"))}).size(), 1);
    QVERIFY(QFile::exists(albums + QStringLiteral("/holiday.pdf")));
    QVERIFY(form_->close());

    // The next run: the window where it was left, the dialog in the folder last saved to.
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->geometry(), before);
    QCOMPARE(form_->SaveDialog.initialDir, albums);
    Drop({Picture("blue.png", 40, 30, "blue")});
    const QList<SeenModal> seen = ClickSave({CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].folder, albums);
    QCOMPARE(seen[0].text, TodaysName());

    // A folder that has gone since is not proposed; nor a place no screen shows.
    QVERIFY(QDir(albums).removeRecursively());
    form_->move(5000, 5000);
    form_->History().MarkSaved();
    QVERIFY(form_->close());
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->SaveDialog.initialDir, QStringLiteral("%HOMEPATH%"));
    QVERIFY(form_->screen()->availableGeometry().contains(form_->frameGeometry()));
}

void TestSaveAsPdfWindow::aPictureDeletedAfterTheDropIsToldAndLeftOut()
{
    const QString gone = Picture("green.gif", 50, 20, "lime");
    Drop({Picture("red.png", 40, 30, "red"), gone, Picture("blue.jpg", 30, 60, "blue")});
    QVERIFY(QFile::remove(gone));

    const UrlRecorder desktop;
    const ModalAnswer open = [](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Open")) {
                button->click();
                return true;
            }
        }
        return false;
    };
    const QList<SeenModal> seen = ClickSave({SaveAs(), open});
    QCOMPARE(seen.size(), 2);
    // Once the document is written, one warning, not an error, says what it lacks (why
    // in its details), with the same two actions as after a good save.
    QVERIFY2(seen[1].details.contains(gone), qPrintable(seen[1].details));
    QCOMPARE(seen[1].text, QStringLiteral("Pages saved to %1: 2. Left out: green.gif").arg(TodaysName()));
    QCOMPARE(seen[1].caption, QStringLiteral("Warning"));
    QCOMPARE(seen[1].icon, QMessageBox::Warning);
    QCOMPARE(seen[1].buttons.size(), 4);
    QVERIFY(seen[1].buttons.contains(QStringLiteral("Show Details...")));
    QVERIFY(seen[1].buttons.contains(QStringLiteral("Open")));
    QVERIFY(seen[1].buttons.contains(QStringLiteral("Show in folder")));
    QVERIFY(seen[1].buttons.contains(QStringLiteral("OK")));
    QVERIFY(seen[1].answered);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(home_.filePath(TodaysName()))});
    QVERIFY(!form_->findChild<QWidget*>(QStringLiteral("FrameSavedNotice"))->isVisible());

    const std::optional<QList<PdfPage>> pages = ReadPdf(home_.filePath(TodaysName()));
    QVERIFY(pages);
    QCOMPARE(pages->size(), 2);
    QVERIFY(SameColour(ColourAt(pages->at(0).picture, 0.5, 0.5), Qt::red));
    QVERIFY(SameColour(ColourAt(pages->at(1).picture, 0.5, 0.5), Qt::blue));
}

// The tiles' decoding vouches for the whole photo, whose bytes go in as they are; the
// photo cut short goes in as the library draws it, and the user is told.
void TestSaveAsPdfWindow::aWholePhotoGoesInAsItIsADamagedOneAsDrawnAndTold()
{
    const QString whole = pictures_.filePath(QStringLiteral("whole.jpg"));
    QVERIFY(WritePhotoLike(QFile::encodeName(whole), {1600, 1200}, 2));
    const QByteArray photo = ReadBytes(whole);
    const QString cut = pictures_.filePath(QStringLiteral("cut.jpg"));
    QVERIFY(WriteBytes(cut, photo.left(photo.size() / 2)));
    Drop({whole, cut});

    const QList<SeenModal> seen = ClickSave({SaveAs(), Press(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    const QString told = seen[1].text + '\n' + seen[1].details;
    QVERIFY2(told.contains(DamagedPictureText(QFile::encodeName(cut))), qPrintable(told));
    const QString saved = home_.filePath(TodaysName());
    QCOMPARE(PdfPageCount(saved), 2);
    QVERIFY(ReadBytes(saved).contains(photo));
}

void TestSaveAsPdfWindow::numberedFilesThereAlreadyAreReplacedOnlyWhenTheUserSaysSo_data()
{
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("yes");
    const QString one = QStringLiteral("keep-1.png already exists. Do you want to replace it?");
    const QString both = QStringLiteral(
        "2 of the files to be written already exist, such as keep-0.png. Do you want to replace them?");
    QTest::newRow("one of them, No") << QStringList{"keep-1.png"} << one << false;
    QTest::newRow("one of them, Yes") << QStringList{"keep-1.png"} << one << true;
    QTest::newRow("both, No") << QStringList{"keep-0.png", "keep-1.png"} << both << false;
    QTest::newRow("both, Yes") << QStringList{"keep-0.png", "keep-1.png"} << both << true;
    // The dialog asks about the name itself, which is not written; nothing else is there.
    QTest::newRow("only the name itself") << QStringList{"keep.png"} << QString() << true;
}

void TestSaveAsPdfWindow::numberedFilesThereAlreadyAreReplacedOnlyWhenTheUserSaysSo()
{
    // Two pictures saved as a PNG go to keep-0.png and keep-1.png beside the name.
    QFETCH(QStringList, there);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    const QByteArray mine("the user's own file\n");
    for (const QString& name : there) {
        QFile file(home_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(mine), mine.size());
    }
    Drop({Picture("red.png", 40, 30, "red"), Picture("blue.png", 30, 60, "blue")});
    QList<ModalAnswer> answers{SaveAs(home_.filePath(QStringLiteral("keep.png")))};
    if (there.contains(QStringLiteral("keep.png")))
        answers << Press(QMessageBox::Yes);
    if (!question.isEmpty())
        answers << Press(yes ? QMessageBox::Yes : QMessageBox::No);
    const QList<SeenModal> seen = ClickSave(answers);
    QCOMPARE(seen.size(), answers.size());
    for (const SeenModal& modal : seen)
        QVERIFY2(modal.answered, qPrintable(modal.caption + ": " + modal.text));
    if (!question.isEmpty()) {
        QCOMPARE(seen.last().kind, QStringLiteral("message box"));
        QCOMPARE(seen.last().caption, QStringLiteral("Confirm Save As"));
        QCOMPARE(seen.last().text, question);
        QCOMPARE(seen.last().buttons, QStringList({"Yes", "No"}));
    }

    const auto sizeOf = [&](const QString& name) { return QImage(home_.filePath(name)).size(); };
    if (yes) {
        QCOMPARE(sizeOf("keep-0.png"), QSize(40, 30));
        QCOMPARE(sizeOf("keep-1.png"), QSize(30, 60));
    }
    QStringList expected = there;
    if (yes)
        expected << "keep-0.png"
                 << "keep-1.png";
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(Entries(home_.path()), expected);
    // What was not replaced holds the user's bytes still.
    for (const QString& name : there) {
        if (!yes || name == QLatin1String("keep.png")) {
            QFile file(home_.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), mine);
        }
    }
}

QTEST_MAIN(TestSaveAsPdfWindow)
#include "tst_saveaspdfwindow.moc"
