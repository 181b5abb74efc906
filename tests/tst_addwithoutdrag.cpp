// Adding pictures without dragging, on the real main window: Ctrl+O and the tile area's
// "Add pictures...", folders, and pasting files or a picture from the clipboard.
#include "AutoScrollBox.h"
#include "ChildProcess.h"
#include "Drops.h"
#include "FileBytes.h"
#include "FolderPictures.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "Pictures.h"
#include "ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Each test gets a fresh main window from init() and loses it in cleanup(), while the pictures
// p0.png to p3.png are written once and shared. A test may add files to the folder under names of
// its own, but must leave those four as they are.
class TestAddWithoutDrag : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chosenFilesAreAddedInTheirOrder_data();
    void chosenFilesAreAddedInTheirOrder();
    void folderGivesItsPicturesInNaturalOrder();
    void aFolderThatGivesNoPictureIsTold();
    void aFolderThatCannotBeListedIsToldWhy();
    void pastedFilesAreAddedAsADrop_data();
    void pastedFilesAreAddedAsADrop();
    void pastedPictureBecomesAPngPage();
    void pasteIsInTheAreaMenuWhileThereIsSomethingToPaste_data();
    void pasteIsInTheAreaMenuWhileThereIsSomethingToPaste();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QStringList Names() const;
    // Kept out of the private slots, since Qt Test would otherwise run it as a test of its own.
    void Activate();

    // Declared before form_ and so destroyed after it: the files outlast the window that shows
    // them.
    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

// In a file dialog: goes to `folder`, types the names as one does for several files,
// each in quotes, and presses "Open"; `chosen` gets what the dialog gives for them. In
// the typed order, or in the folder's once the dialog has listed it and selected them
// there, whichever came first.
ModalAnswer OpenFiles(const QString& folder, const QStringList& names, QStringList* chosen = nullptr)
{
    // The answer runs later, when the dialog is up, so the folder and names are captured by value.
    // `chosen` is a bare pointer and must stay valid until then.
    return [folder, names, chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // These are the object names inside Qt's own widget dialog. A native dialog has no such
        // children, and the answer then returns false.
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!dialog || !edit || !buttons || !buttons->button(QDialogButtonBox::Open))
            return false;
        dialog->setDirectory(folder);
        edit->clear();
        // For p2.png and p0.png this types "p2.png" "p0.png", quotes included, which the dialog
        // splits into two files.
        QTest::keyClicks(edit, u'"' + names.join(QStringLiteral("\" \"")) + u'"');
        // Read before the click, because "Open" ends the dialog.
        if (chosen)
            *chosen = dialog->selectedFiles();
        buttons->button(QDialogButtonBox::Open)->click();
        return true;
    };
}

} // namespace

void TestAddWithoutDrag::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the cache folder is the test's own
    QVERIFY(dir_.isValid());
    const char* const colours[] = {"red", "green", "blue", "orange"};
    for (int i = 0; i < 4; ++i)
        QVERIFY(WriteCanvas(Path(QStringLiteral("p%1.png").arg(i)), 60, 40, colours[i]));
}

void TestAddWithoutDrag::init()
{
    // Nothing is remembered from the window before, so no test depends on the folder another one
    // chose last.
    QVERIFY(form_.Show());
    Activate();
}

void TestAddWithoutDrag::Activate()
{
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the caller
    // goes on with its next line.
    QVERIFY(form_.Activate());
}

void TestAddWithoutDrag::cleanup()
{
    // Runs after a failed test too, so a window left open by one test doesn't take the keys of the
    // next.
    form_.reset();
}

// The pages' paths in page order, as text. Decoding can lose bytes of a name that isn't UTF-8, so
// pastedFilesAreAddedAsADrop compares FilePath itself.
QStringList TestAddWithoutDrag::Names() const
{
    QStringList names;
    for (int i = 0; i < form_->Pages().PageCount(); ++i)
        names << QFile::decodeName(form_->Pages()[i].FilePath);
    return names;
}

void TestAddWithoutDrag::chosenFilesAreAddedInTheirOrder_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Ctrl+O") << false;
    QTest::newRow("Add pictures... in the tile area's menu") << true;
}

void TestAddWithoutDrag::chosenFilesAreAddedInTheirOrder()
{
    QFETCH(bool, byMenu);
    // Brings up the file dialog by either way. It is passed to AnswerModalsDuring as the action,
    // so that the dialog is answered while this is still running.
    const auto open = [&] {
        if (!byMenu) {
            QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
            return;
        }
        auto* area = form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles");
        // The click goes to the window rather than to the widget, so Qt finds the widget under the
        // pointer as it does for a real mouse. With no pages yet, the point lies on free area.
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          area->viewport()->mapTo(form_.get(), QPoint(300, 300)));
        QMenu* menu = nullptr;
        // The condition also stores the menu it finds, so `menu` is set once the wait succeeds. A
        // failure leaves the lambda only, and the checks on `seen` below then fail.
        QVERIFY(QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        for (QAction* action : menu->actions()) {
            if (action->text() == "Add pictures...")
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    };
    QStringList chosen;
    QList<SeenModal> seen = AnswerModalsDuring(
        open, {OpenFiles(dir_.path(), {"p2.png", "p0.png", "p3.png"}, &chosen)});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].kind, "file dialog");
    QVERIFY(!seen[0].saving);
    // A first run has no last folder to go back to, so the dialog starts in the home folder.
    QCOMPARE(seen[0].folder, QDir::homePath());
    QCOMPARE(seen[0].nameFilters,
             QStringList({"Pictures (*.jpg *.jpeg *.gif *.bmp *.png *.tiff *.tif *.tga *.emf *.pbm *.pcx "
                          "*.pgm *.ppm *.dib *.heic *.heif *.webp *.avif *.pdf)"}));
    // The dialog may give the files in the typed order or in the folder's, so the sorted copy
    // checks only which files were chosen.
    QStringList sorted = chosen;
    sorted.sort();
    QCOMPARE(sorted, QStringList({Path("p0.png"), Path("p2.png"), Path("p3.png")}));
    // The order itself is checked here, unsorted: the pages must stand just as the dialog gave the
    // files.
    QTRY_COMPARE(Names(), chosen);
    QVERIFY(!form_->findChild<QLabel*>("LabelDropHint")->isVisible());
    QVERIFY(form_->findChild<QPushButton*>("ButtonSaveAsPdf")->isEnabled());
    // The dialog was the active window, and the next Ctrl+O must reach the main window.
    Activate();

    // The next dialog starts where the last choice was made; a cancel adds nothing.
    seen = AnswerModalsDuring([&] { QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier); },
                              {CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].folder, dir_.path());
    QCOMPARE(form_->Pages().PageCount(), 3);
    // Added as one step, as a drop is.
    Activate();
    // A single undo takes the count from 3 to 0. Had each file been a step of its own, 2 pages
    // would remain.
    QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->Pages().PageCount(), 0);

    // The next run's dialog starts there too.
    QVERIFY(form_->close());
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    Activate();
    seen = AnswerModalsDuring([&] { QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier); },
                              {CancelDialog()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].folder, dir_.path());
}

void TestAddWithoutDrag::folderGivesItsPicturesInNaturalOrder()
{
    const QString folder = Path("album");
    QVERIFY(QDir().mkpath(folder + "/inner.png")); // a subfolder named like a picture
    // Natural order compares the numbers by value and ignores case: Page1, page2, page2b, page10.
    // Plain character order would put page10 before page2.
    for (const char* name : {"page10.png", "page2.png", "Page1.jpg", "page2b.png"})
        QVERIFY(WriteCanvas(folder + '/' + name, 30, 20, "teal"));
    // A picture one level down, which must not turn up among the pages: only the folder's own
    // files are taken.
    QVERIFY(WriteCanvas(folder + "/inner.png/deep.png", 30, 20, "teal"));
    QFile text(folder + "/notes.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("p0.png"), folder, Path("p1.png")})));
        // Six pages: p0.png, the four pictures directly in the folder, and p1.png. Waiting inside
        // the lambda keeps the box watcher running until the adding is done.
        QTRY_COMPARE(form_->Pages().PageCount(), 6);
    });
    QCOMPARE(boxes.size(), 0); // the text file in the folder is no page and no complaint
    // The folder's pictures take its place in the drop, between p0.png and p1.png, instead of
    // going to the end.
    QCOMPARE(Names(), QStringList({Path("p0.png"), folder + "/Page1.jpg", folder + "/page2.png",
                                   folder + "/page2b.png", folder + "/page10.png", Path("p1.png")}));
}

void TestAddWithoutDrag::aFolderThatGivesNoPictureIsTold()
{
    // Only a text file and a subfolder of pictures: nothing to add, and the user is told
    // so, while the pictures beside it go in.
    const QString folder = Path("notes");
    QVERIFY(QDir().mkpath(folder + "/inner"));
    QVERIFY(WriteCanvas(folder + "/inner/deep.png", 30, 20, "teal"));
    QFile text(folder + "/notes.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({folder, Path("p0.png")})));
        // The folder comes first in the drop, so reaching one page shows that its failure doesn't
        // stop the items after it.
        QTRY_COMPARE(form_->Pages().PageCount(), 1);
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, QStringLiteral("There are no pictures to add in the folder \"%1\".").arg(folder));
    QCOMPARE(Names(), QStringList({Path("p0.png")}));
}

void TestAddWithoutDrag::aFolderThatCannotBeListedIsToldWhy()
{
    // A folder closed to the user, as the user "nobody" meets it.
    const QString folder = Path("closed");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteCanvas(folder + "/page.png", 30, 20, "teal"));
    // Without the read permission the folder can be entered but not listed.
    QVERIFY(QFile::setPermissions(folder, QFile::WriteOwner | QFile::ExeOwner));
    // QTemporaryDir makes its folder for the owner alone. The execute permission lets another user
    // pass through it to the closed folder.
    QVERIFY(QFile::setPermissions(dir_.path(),
                                  QFile::permissions(dir_.path()) | QFile::ExeOther | QFile::ExeGroup));
    bool ended = false;
    // In a child process, so that the test process keeps its own rights for the clean-up and the
    // tests after this one.
    const QByteArray told = RunInChild(
        [&] {
            if (!DropPrivileges())
                return QByteArray("could not become nobody");
            const OpenedItems opened = WithFoldersOpened({QFile::encodeName(folder)});
            // Each outcome gives its own text, so a failed comparison tells whether the privileges
            // stayed, the folder was listed after all, or the message differs.
            return opened.names.isEmpty() ? opened.told.join('|').toUtf8() : QByteArray("listed");
        },
        &ended);
    // The owner can read the folder again, which removing the temporary folder needs. This stands
    // before the checks of the result, as a failed check would leave the test early.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(ended);
    QCOMPARE(QString::fromUtf8(told),
             QStringLiteral("Could not open the folder \"%1\": Permission denied").arg(folder));
}

void TestAddWithoutDrag::pastedFilesAreAddedAsADrop_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("text/uri-list") << "text/uri-list";
    QTest::newRow("x-special/gnome-copied-files") << "x-special/gnome-copied-files";
}

void TestAddWithoutDrag::pastedFilesAreAddedAsADrop()
{
    QFETCH(QString, format);
    // A name that is not UTF-8 keeps its bytes.
    const QByteArray latin1 = Encoded(dir_.path()) + "/caf\xe9.png";
    QVERIFY(WriteBytes(latin1, ReadBytes(Path("p1.png"))));
    QList<QByteArray> addresses = {QUrl::fromLocalFile(Path("p3.png")).toEncoded(),
                                   "file://" + latin1.toPercentEncoding("/"),
                                   QUrl::fromLocalFile(Path("p0.png")).toEncoded()};
    auto* data = new QMimeData;
    // The formats differ in framing: a URI list ends each line with CR LF, while the other starts
    // with the operation, "copy", and separates the addresses with bare line feeds.
    if (format == "text/uri-list")
        data->setData(format, addresses.join("\r\n") + "\r\n");
    else
        data->setData(format, "copy\n" + addresses.join('\n'));
    // The clipboard takes ownership of `data`, so it isn't deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QTest::keyClick(form_.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(form_->Pages().PageCount(), 3);
    });
    QCOMPARE(boxes.size(), 0);
    // The order is that of the clipboard, p3, caf, p0, which no sorting by name would give.
    QCOMPARE(form_->Pages()[0].FilePath, Encoded(Path("p3.png")));
    QCOMPARE(form_->Pages()[1].FilePath, latin1);
    QCOMPARE(form_->Pages()[2].FilePath, Encoded(Path("p0.png")));
    // A thumbnail shows that the file was found and decoded under its odd name, not just listed.
    QVERIFY(!form_->Pages()[1].ImageThumb->pixmap().isNull());
    QCOMPARE(std::remove(latin1.constData()), 0); // the temporary folder could not name it
}

void TestAddWithoutDrag::pastedPictureBecomesAPngPage()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor("purple"));
    QGuiApplication::clipboard()->setImage(picture);
    QTest::keyClick(form_.get(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(form_->Pages().PageCount(), 1);
    // The same picture once more, after the first page has arrived: it must become a second page
    // with a file of its own, as the comparison of the two paths checks below.
    QTest::keyClick(form_.get(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(form_->Pages().PageCount(), 2);

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        const QFileInfo file(QFile::decodeName(form_->Pages()[i].FilePath));
        // Copied out of the page list, because the window and its pages are gone when the files
        // are looked for again at the end.
        paths << file.filePath();
        QVERIFY2(file.filePath().startsWith(cache + '/'), qPrintable(file.filePath()));
        QVERIFY(file.fileName().startsWith("Pasted " + QDate::currentDate().toString("yyyy-MM-dd")));
        QVERIFY(file.fileName().endsWith(".png"));
        QFile png(file.filePath());
        QVERIFY(png.open(QIODevice::ReadOnly));
        // The PNG signature, so that the contents are checked and not only the ending of the name.
        QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
        QCOMPARE(QImage(file.filePath()).size(), QSize(64, 48));
        // A picture this small is shown at its own size, not enlarged to fill the thumbnail's
        // place.
        QCOMPARE(form_->Pages()[i].ImageThumb->size(), QSize(64, 48));
    }
    QVERIFY(paths[0] != paths[1]);
    const QString folder = QFileInfo(paths[0]).path();
    // Gone with the program.
    form_.reset();
    for (const QString& path : paths)
        QVERIFY(!QFile::exists(path));
    // The folder that held the pasted pictures has to go too, not just the files in it.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestAddWithoutDrag::pasteIsInTheAreaMenuWhileThereIsSomethingToPaste_data()
{
    QTest::addColumn<QString>("held"); // what the clipboard holds
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("pages"); // after choosing "Paste"
    QTest::newRow("files") << "files" << true << 1;
    QTest::newRow("a picture") << "picture" << true << 1;
    // Plain text is nothing to paste here: the item stays in the menu but is disabled, and
    // clicking it adds no page.
    QTest::newRow("words") << "words" << false << 0;
}

void TestAddWithoutDrag::pasteIsInTheAreaMenuWhileThereIsSomethingToPaste()
{
    QFETCH(QString, held);
    QFETCH(bool, offered);
    QFETCH(int, pages);
    if (held == "files") {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(Path("p1.png"))});
        // Set before the menu is opened, since the item's state is read from the menu as it comes
        // up.
        QGuiApplication::clipboard()->setMimeData(data);
    } else if (held == "picture") {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(picture);
    } else {
        QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    }
    auto* area = form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles");
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      area->viewport()->mapTo(form_.get(), QPoint(400, 300)));
    QMenu* menu = nullptr;
    QVERIFY(
        QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Paste")
            paste = action;
    }
    // Required in every row, with words on the clipboard too: the item is greyed out then, not
    // left out.
    QVERIFY(paste);
    QCOMPARE(paste->isEnabled(), offered);
    QCOMPARE(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    // Clicking a disabled item leaves the menu open, so it is closed by hand. Otherwise the wait
    // for the popup to go would run out.
    if (!offered)
        menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(form_->Pages().PageCount(), pages);
}

FOLIVANE_IMAGING_TEST_MAIN(TestAddWithoutDrag)

#include "tst_addwithoutdrag.moc"
