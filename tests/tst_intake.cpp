// Files dropped on the real main window: which become pages, in which order, and what
// the user is told about the others.
#include "AutoScrollBox.h"
#include "Drops.h"
#include "FileBytes.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "Pictures.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>

// Sends drags and drops to a real main window and checks the pages, thumbnails, labels and message
// boxes that follow. The basic pictures are written once into a temporary folder shared by the
// whole run, while init() and cleanup() give every test row a window of its own. Pages may appear
// after the drop call has returned, so the tests wait for the page count before they look at the
// list. Where boxes matter, the drop and the wait run inside AnswerBoxesDuring, which returns the
// boxes seen meanwhile for comparison.
class TestIntake : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dropAppendsAcceptedNamesInOrder_data();
    void dropAppendsAcceptedNamesInOrder();
    void dropOfRejectedNamesOnlyChangesNothing();
    void dragWithoutFilesOrCopyIsRefused_data();
    void dragWithoutFilesOrCopyIsRefused();
    void badInputIsReportedAndKeepsTheOthersInPlace_data();
    void badInputIsReportedAndKeepsTheOthersInPlace();
    void sameFileDroppedTwiceGivesTwoPages();
    void namesKeepTheBytesTheFileManagerSent_data();
    void namesKeepTheBytesTheFileManagerSent();
    void laterDropsComeAfterEarlierOnes();
    void aDropThatMeetsSeveralFailuresShowsOneBoxInDropOrder();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QWidget* Control(const QString& name) const;
    // The names are compared as bytes, since a file name need not be valid text in any encoding.
    QList<QByteArray> Paths() const { return form_->Pages().FilePaths(); }

    QTemporaryDir dir_;
    // Declared after the folder, so it is destroyed first and the window is gone before its files
    // are removed.
    ShownMainWindow form_;
};

namespace {

const QString kInvalid = QStringLiteral("Invalid file type");

} // namespace

void TestIntake::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The sizes are chosen for the thumbnails expected later: 400 x 300 is halved to 200 x 150,
    // and 300 x 600 is quartered to 75 x 150.
    QVERIFY(WriteCanvas(Path("first.png"), 400, 300, "red"));
    QVERIFY(WriteCanvas(Path("first.jpg"), 400, 300, "red"));
    QVERIFY(WriteCanvas(Path("last.png"), 300, 600, "blue"));
    // The frames differ in shape, so the expected 80 x 60 thumbnail shows that the first one is
    // used and that a small picture is not enlarged.
    QVERIFY(WriteFrames(Path("moving.gif"), {{{80, 60}, "lime"}, {{60, 80}, "navy"}}));
    // The file exists and can be read, so it can only be refused for its name.
    QVERIFY(WriteBytes(Path("notes.txt"), "shopping list\n"));
}

void TestIntake::init()
{
    QVERIFY(form_.Show("TheMainWindow"));
}

void TestIntake::cleanup()
{
    form_.reset();
}

QWidget* TestIntake::Control(const QString& name) const
{
    // findChild() searches below the window and would not find the window itself.
    if (name == "TheMainWindow")
        return form_.get();
    if (name == "tile area")
        return form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles")->Content();
    // Needs at least one page; the caller has to drop a picture before asking for this control.
    if (name == "first tile's Delete button")
        return form_->Pages()[0].ButtonDel;
    // Gives null when no child has that name, which the caller checks before dropping on it.
    return form_->findChild<QWidget*>(name);
}

void TestIntake::dropAppendsAcceptedNamesInOrder_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("dropped on the window itself") << "TheMainWindow";
    QTest::newRow("dropped on the tile area") << "tile area";
    QTest::newRow("dropped on the drop hint") << "LabelDropHint";
    QTest::newRow("dropped on the Exit button") << "ButtonExit";
    QTest::newRow("dropped on a footer link") << "LabelMakerSite";
    QTest::newRow("dropped on a tile's button") << "first tile's Delete button";
}

void TestIntake::dropAppendsAcceptedNamesInOrder()
{
    QFETCH(QString, target);
    QList<QByteArray> before;
    // A tile's button exists only once there is a page, so this row drops one picture first. With
    // one page in before, the drop below must end at 1 + 2 = 3 pages, the new ones at indexes 1
    // and 2.
    if (target == "first tile's Delete button") {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("last.png")})));
        QTRY_COMPARE(form_->Pages().PageCount(), 1);
        before << Encoded(Path("last.png"));
    }
    QWidget* control = Control(target);
    QVERIFY(control);
    QList<int> pagesWhenBoxShowed;
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] {
            // A failed QVERIFY in a lambda leaves only the lambda, so the checks after
            // AnswerBoxesDuring still run.
            QVERIFY(DropUrls(control, FileUrls({Path("first.png"), Path("notes.txt"), Path("moving.gif")})));
            QTRY_COMPARE(form_->Pages().PageCount(), before.size() + 2);
        },
        [&](const SeenModal&) { pagesWhenBoxShowed << form_->Pages().PageCount(); });
    // The count comes first because boxes[0] needs a list that is not empty.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, kInvalid);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].ownerName, QStringLiteral("TheMainWindow"));
    // The text file is met between the two pictures: its box shows once the drop is
    // done, both pictures pages.
    QCOMPARE(pagesWhenBoxShowed, QList<int>{int(before.size()) + 2});
    QCOMPARE(Paths(), (before + QList<QByteArray>{Encoded(Path("first.png")), Encoded(Path("moving.gif"))}));
    QVERIFY(form_->findChild<QPushButton*>("ButtonSaveAsPdf")->isEnabled());
    QVERIFY(!form_->findChild<QLabel*>("LabelDropHint")->isVisible());
    QCOMPARE(form_->Pages()[before.size()].ImageThumb->size(), QSize(200, 150));
    // The two-frame GIF gives a single page: the drop added two pages for its two pictures.
    QCOMPARE(form_->Pages()[before.size() + 1].ImageThumb->size(), QSize(80, 60));
}

void TestIntake::dropOfRejectedNamesOnlyChangesNothing()
{
    // The content does not matter, as the extension alone gets the file refused.
    QVERIFY(WriteBytes(Path("movie.mp4"), "RIFF"));
    int shown = 0;
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] {
            // A web address that names a picture is still no file of ours.
            const QList<QUrl> urls = FileUrls({Path("notes.txt"), Path("movie.mp4")})
                                     + QList<QUrl>{QUrl("https://example.org/a.jpg")};
            QVERIFY(DropUrls(form_.get(), urls));
            // The page count stays at 0 here and gives nothing to wait for, so the wait is for the
            // box itself, counted by the second callback.
            QTRY_COMPARE(shown, 1);
        },
        [&](const SeenModal&) { ++shown; });
    // One box, each refused name in its details.
    QCOMPARE(boxes.size(), 1);
    // The refusal text holds no file name, so three refused items, the web address among them,
    // give the same text three times with a blank line between.
    QCOMPARE(boxes[0].details, QStringList({kInvalid, kInvalid, kInvalid}).join("\n\n"));
    QCOMPARE(form_->Pages().PageCount(), 0);
    QVERIFY(!form_->findChild<QPushButton*>("ButtonSaveAsPdf")->isEnabled());
    QVERIFY(form_->findChild<QLabel*>("LabelDropHint")->isVisible());
}

void TestIntake::dragWithoutFilesOrCopyIsRefused_data()
{
    QTest::addColumn<bool>("withUrls");
    QTest::addColumn<int>("offered");
    QTest::newRow("a drag of plain text is refused") << false << int(Qt::CopyAction);
    // Accepting a move would let the file manager delete the user's file.
    QTest::newRow("a drag that can only move is refused") << true << int(Qt::MoveAction);
}

void TestIntake::dragWithoutFilesOrCopyIsRefused()
{
    QFETCH(bool, withUrls);
    QFETCH(int, offered);
    // The events keep only a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    if (withUrls)
        data.setUrls(FileUrls({Path("first.png")}));
    else
        data.setText(Path("first.png"));
    // The events are built by hand so that the test sets the offered actions and can ask each
    // event afterwards whether it was accepted. In the plain text row the text is the path of a
    // real picture, which still must not count as a file.
    QDragEnterEvent enter(QPoint(100, 100), Qt::DropActions(offered), &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QVERIFY(!enter.isAccepted());
    // A real drag that was refused on entering would bring no drop. Sending one anyway shows that
    // the drop is refused in its own right.
    QDropEvent drop(QPointF(100, 100), Qt::DropActions(offered), &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    QVERIFY(!drop.isAccepted());
    // Lets work that a wrongly taken drop had queued run now, so that its page would show in the
    // count.
    QCoreApplication::processEvents();
    QCOMPARE(form_->Pages().PageCount(), 0);
}

void TestIntake::badInputIsReportedAndKeepsTheOthersInPlace_data()
{
    QTest::addColumn<QString>("name");
    // An accepted name gets a page even when its file cannot be read; readable says whether that
    // page has a picture. A name that is not accepted gets no page.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("readable");
    QTest::newRow("a name with an unaccepted extension") << "notes.txt" << false << false;
    QTest::newRow("a missing file") << "gone.png" << true << false;
    QTest::newRow("an empty file") << "empty.jpg" << true << false;
    QTest::newRow("a damaged file with an accepted extension") << "damaged.gif" << true << false;
    // The library would wait on it for ever.
    QTest::newRow("a named pipe named like a picture") << "pipe.png" << true << false;
    // Tiny on disk, far beyond what the library is allowed to decode.
    QTest::newRow("a picture larger than the library allows") << "huge.png" << true << false;
    QTest::newRow("a name with spaces and non-ASCII letters")
        << QStringLiteral("Sommer in K\u00f8benhavn \u00e9t\u00e9 \u65e5\u672c.png") << true << true;
    // The folders and the file name come to 120 + 1 + 120 + 1 + 64 = 306 characters, before the
    // temporary folder is added. Each part stays below the 255 bytes that file systems commonly
    // allow for one name.
    QTest::newRow("a path longer than 260 characters")
        << QString(QString(120, u'a') + "/" + QString(120, u'b') + "/" + QString(60, u'c') + ".tif") << true
        << true;
}

void TestIntake::badInputIsReportedAndKeepsTheOthersInPlace()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(bool, readable);
    const QString path = Path(name);
    // Each kind of file is made here under its own name. Nothing is made for gone.png, which has
    // to be missing, or for notes.txt, which initTestCase() has written.
    if (name == "empty.jpg")
        QVERIFY(WriteBytes(path, {}));
    else if (name == "damaged.gif")
        QVERIFY(WriteBytes(path, QByteArray("GIF89a\x10\x00\x10\x00", 10) + QByteArray(40, '\x7f')));
    else if (name == "huge.png")
        QVERIFY(WriteBlackPng(path, 20000));
    else if (name == "pipe.png")
        QVERIFY(mkfifo(Encoded(path).constData(), 0644) == 0);
    else if (readable) {
        // The row with the long path lies in nested folders that do not exist yet.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(WriteCanvas(path, 640, 480, "purple"));
    }
    if (name.startsWith(QString(120, u'a')))
        QVERIFY(Encoded(path).size() > 260);
    // Checks the row's own claim against the library before the window is tested. The pipe is left
    // out because opening it for reading would block with nobody writing.
    if (name != "pipe.png")
        QCOMPARE(LibraryReads(Encoded(path)), readable);
    const QString tooLarge = QStringLiteral("The picture \"%1\" is 20000 x 20000 pixels, larger than the "
                                            "imaging library is allowed to decode.")
                                 .arg(path);
    const QString notRegular =
        QStringLiteral("\"%1\" is not a picture file: it is not a regular file.").arg(path);
    // A refused name comes first because its file is not opened at all, so no reading error
    // applies. Missing, empty and damaged files share the last case; for readable rows the text is
    // not used.
    const QString expectedText = !accepted            ? kInvalid
                                 : name == "huge.png" ? tooLarge
                                 : name == "pipe.png" ? notRegular
                                                      : ExpectedReadError(Encoded(path));

    const QList<QByteArray> good = {Encoded(Path("first.png")), Encoded(Path("last.png"))};
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        // The file under test goes between two good ones, so a page that was lost or moved would
        // show in the order.
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), path, Path("last.png")})));
        QTRY_COMPARE(form_->Pages().PageCount(), accepted ? 3 : 2);
    });
    QCOMPARE(boxes.size(), readable ? 0 : 1);
    if (!readable) {
        QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text, expectedText);
    }
    // Every accepted name keeps its page and its place, readable or not.
    QList<QByteArray> expected = good;
    // Index 1 is the place between the two good pictures, where the file was dropped.
    if (accepted)
        expected.insert(1, Encoded(path));
    QCOMPARE(Paths(), expected);
    const PageList& pages = form_->Pages();
    QCOMPARE(pages[0].ImageThumb->size(), QSize(200, 150));
    // The last page is at index 2 or 1, depending on whether the middle name was accepted; either
    // way it is the 300 x 600 picture, shown at 75 x 150.
    QCOMPARE(pages[pages.PageCount() - 1].ImageThumb->size(), QSize(75, 150));
    if (accepted) {
        // The readable pictures are 640 x 480 and shrink to 200 x 150; a page without a picture
        // has a square of 105 x 105 instead.
        QCOMPARE(pages[1].ImageThumb->size(), readable ? QSize(200, 150) : QSize(105, 105));
        QCOMPARE(pages[1].ImageThumb->pixmap().isNull(), !readable);
        // One that could not be read is marked, and its tip tells why.
        const QString tip = ToolTipShownOver(pages[1].ImageThumb);
        const QString fileName = QFileInfo(path).fileName();
        if (readable) {
            QVERIFY2(tip.startsWith(fileName + QStringLiteral("\nin ")), qPrintable(tip));
            QVERIFY(pages[1].ImageThumb->text().isEmpty());
        } else {
            QCOMPARE(pages[1].ImageThumb->text(), QStringLiteral("Left out"));
            QCOMPARE(tip, fileName + QStringLiteral(" could not be read and is left out of the document:\n")
                              + expectedText);
        }
        // A page that is left out still takes its number in the list.
        QCOMPARE(pages[1].LabelNumber->text(), QStringLiteral("2."));
    }
    // The count under "Save as PDF" is what a save writes: not the page left out.
    QCOMPARE(form_->findChild<QLabel*>("LabelPageCount")->text(),
             QStringLiteral("%1 pages").arg(accepted && readable ? 3 : 2));
}

void TestIntake::sameFileDroppedTwiceGivesTwoPages()
{
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("first.png"), Path("first.png")})));
    QTRY_COMPARE(form_->Pages().PageCount(), 2);
    // Dropping the same name again is not treated as a duplicate to be merged: each page has a
    // tile of its own.
    QVERIFY(form_->Pages()[0].PanelTile != form_->Pages()[1].PanelTile);
    QCOMPARE(Paths(), (QList<QByteArray>{Encoded(Path("first.png")), Encoded(Path("first.png"))}));
}

void TestIntake::namesKeepTheBytesTheFileManagerSent_data()
{
    QTest::addColumn<QByteArray>("name");
    // A folder written in Latin-1: the file manager sends caf%E9.png, which is no UTF-8.
    QTest::newRow("a name in Latin-1 is not read as UTF-8") << QByteArray("caf\xe9.png");
    QTest::newRow("a photo's name in Latin-1, as latin%E9%FF.jpg") << QByteArray("latin\xe9\xff.jpg");
    QTest::newRow("a name in UTF-8 keeps its letters") << QByteArray("caf\xc3\xa9.png");
    QTest::newRow("escaped signs come back as themselves") << QByteArray("50% off #2 [draft].png");
}

void TestIntake::namesKeepTheBytesTheFileManagerSent()
{
    QFETCH(QByteArray, name);
    // The path is put together from bytes, since a QString could not carry a lone E9 byte through
    // to the file system.
    const QByteArray path = Encoded(dir_.path()) + '/' + name;
    // QFile::copy takes QString names, so the copy is made under a plain name and then renamed by
    // its bytes. The rename also frees the plain name for the next row, as QFile::copy does not
    // overwrite a file.
    QVERIFY(QFile::copy(name.endsWith(".jpg") ? Path("first.jpg") : Path("first.png"), Path("renamed.png")));
    QCOMPARE(::rename(Encoded(Path("renamed.png")).constData(), path.constData()), 0);
    // The temporary folder removes by QString names, which cannot spell this one.
    const auto removal = qScopeGuard([&] { ::remove(path.constData()); });
    // Bytes outside the unreserved set are escaped and only the slashes kept, so "50% off #2"
    // travels as 50%25%20off%20%232. Left bare, the # would start the address's fragment and cut
    // the name short.
    const QUrl address = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), {address}));
        QTRY_COMPARE(form_->Pages().PageCount(), 1);
    });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    QCOMPARE(Paths(), QList<QByteArray>{path});
    // A full thumbnail shows that the file was also opened by these bytes, not merely listed under
    // them.
    QCOMPARE(form_->Pages()[0].ImageThumb->size(), QSize(200, 150));
}

void TestIntake::laterDropsComeAfterEarlierOnes()
{
    // A drop made while the first one is still being handled (its box, at its end, is
    // open) is refused, as the window takes no input then; one made after it comes after it.
    bool secondTaken = true;
    const QList<SeenModal> boxes = AnswerBoxesDuring(
        [&] {
            QVERIFY(DropUrls(form_.get(), FileUrls({Path("notes.txt"), Path("first.png")})));
            QTRY_COMPARE(form_->Pages().PageCount(), 1);
        },
        [&](const SeenModal&) {
            // Runs while the first drop's box is open.
            secondTaken = DropUrls(form_->findChild<QWidget*>("ButtonClearAll"),
                                   FileUrls({Path("last.png")}));
        });
    QCOMPARE(boxes.size(), 1);
    // The flag starts as true, so this also fails if no box came and the second drop was not
    // tried.
    QVERIFY(!secondTaken);
    QCOMPARE(Paths(), QList<QByteArray>{Encoded(Path("first.png"))});

    // The same drop on the same button now succeeds, so it was the open box that stood in its way.
    QVERIFY(DropUrls(form_->findChild<QWidget*>("ButtonClearAll"), FileUrls({Path("last.png")})));
    QTRY_COMPARE(form_->Pages().PageCount(), 2);
    QCOMPARE(Paths(), (QList<QByteArray>{Encoded(Path("first.png")), Encoded(Path("last.png"))}));
}

void TestIntake::aDropThatMeetsSeveralFailuresShowsOneBoxInDropOrder()
{
    // Pictures that are gone, a name refused and a folder without pictures, among
    // pictures that are fine: one box at the end, its details naming each failure in
    // drop order (the folder's in its place, not first). Every accepted name keeps its tile.
    QVERIFY(QDir(dir_.path()).mkdir("empty"));
    // Five of the seven names give pages: the two good pictures and the three that are gone. The
    // empty folder and the text file give none. The failures also number five, but they are the
    // three missing pictures, the folder and the text file.
    const QStringList names{"first.png", "gone-a.png", "gone-b.png", "empty",
                            "notes.txt", "gone-c.png", "last.png"};
    QStringList paths;
    for (const QString& name : names)
        paths << Path(name);
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
        QTRY_COMPARE(form_->Pages().PageCount(), 5);
        // The box comes after the last page, so the page count alone does not show that the drop
        // is finished. The window takes drops again only once the box has been answered.
        QTRY_VERIFY(TakesDrops(form_.get()));
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].text,
             QStringLiteral("Problems with 5 of the dropped files. The details list each with its reason."));
    const QStringList failures{
        ExpectedReadError(Encoded(Path("gone-a.png"))), ExpectedReadError(Encoded(Path("gone-b.png"))),
        QStringLiteral("There are no pictures to add in the folder \"%1\".").arg(Path("empty")), kInvalid,
        ExpectedReadError(Encoded(Path("gone-c.png")))};
    // The order of the joined texts is part of the check, so failures collected by kind instead of
    // by place would not match.
    QCOMPARE(boxes[0].details, failures.join("\n\n"));
    QCOMPARE(form_->Pages().PageCount(), 5);
    // Slots 1 to 3 are gone-a, gone-b and gone-c; the folder and the text file between them take
    // up no slot.
    for (int slot : {1, 2, 3})
        QCOMPARE(form_->Pages()[slot].ImageThumb->size(), QSize(105, 105));

    // One failure alone is its own box, as it stands, with no details.
    const QList<SeenModal> alone = AnswerBoxesDuring([&] {
        QVERIFY(DropUrls(form_.get(), FileUrls({Path("notes.txt"), Path("last.png")})));
        // The window still holds the five pages from before, and last.png makes the sixth.
        QTRY_COMPARE(form_->Pages().PageCount(), 6);
        QTRY_VERIFY(TakesDrops(form_.get()));
    });
    QCOMPARE(alone.size(), 1);
    QCOMPARE(alone[0].text, kInvalid);
    // With a single failure the box's text is the reason itself, not a count that points to the
    // details.
    QCOMPARE(alone[0].details, QString());
}

FOLIVANE_IMAGING_TEST_MAIN(TestIntake)

#include "tst_intake.moc"
