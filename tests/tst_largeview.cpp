// A page shown large on the real main window: opened by a double click on a tile's
// picture or by Enter and Space on it, walked with the arrow keys and Page Up and Down,
// turned and deleted into the history (Ctrl+Z brings a page back), zoomed, closed by
// Escape; the larger decoding arrives later without holding the window.
#include "Drops.h"
#include "ImagingTestMain.h"
#include "LargeView.h"
#include "MainWindow.h"
#include "PageEntry.h"
#include "Pictures.h"
#include "ShownMainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

// Drives the large view through the real main window with synthetic mouse, key and wheel events.
// The three pictures are written once; before each test a fresh window gets them dropped on it,
// and the test starts when all three pages are there, as slots 0, 1 and 2. Each test opens the
// view from a tile's picture, acts on it, then reads the result from the view, the page list or
// the undo stack. QTRY checks stand where the window may need the event loop to catch up.
class TestLargeView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensOnADoubleClickAndWalks();
    void opensFromTheKeyboard_data();
    void opensFromTheKeyboard();
    void deleteAndTurnGoIntoTheHistory();
    void zoomsAndFits();
    void theLargerPictureArrives();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Belongs to the window of the running test, so it is asked for anew each time and is valid
    // only between init() and cleanup().
    LargeView* View() const { return form_->PageLargeView(); }
    QString PageLabel() const { return View()->findChild<QLabel*>("LabelLargeViewPage")->text(); }

    // Declared before the window and therefore destroyed after it, so the pictures outlast the
    // window that reads them.
    QTemporaryDir dir_;
    ShownMainWindow form_;
};

void TestLargeView::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Made much larger than the others so that theLargerPictureArrives() can tell the file's own
    // decoding from the thumbnail.
    QVERIFY(WritePhotoLike(QFile::encodeName(Path("a.jpg")), QSize(2400, 1800), 1));
    QVERIFY(WriteCanvas(Path("b.png"), 300, 900, "navy"));
    QVERIFY(WriteCanvas(Path("c.png"), 400, 300, "maroon"));
}

void TestLargeView::init()
{
    QVERIFY(form_.Show());
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("a.jpg"), Path("b.png"), Path("c.png")})));
    // Waits for the pages, as they need not be there when the drop returns. The tests index
    // Pages() directly and rely on all three.
    QTRY_COMPARE(form_->Pages().PageCount(), 3);
    QVERIFY(!View()->isVisible());
}

void TestLargeView::cleanup()
{
    form_.reset();
}

void TestLargeView::opensOnADoubleClickAndWalks()
{
    // Taken after the drop, which may have put steps of its own on the stack; only the difference
    // matters at the end.
    const int steps = form_->History().Stack().count();
    QTest::mouseDClick(form_->Pages()[1].ImageThumb, Qt::LeftButton);
    QTRY_VERIFY(View()->isVisible());
    QCOMPARE(View()->Slot(), 1);
    QCOMPARE(PageLabel(), "Page 2 of 3");
    QVERIFY(View()->windowTitle().startsWith("b.png"));
    // Within the screen it stands on.
    QVERIFY(View()->screen()->availableGeometry().contains(View()->frameGeometry()));
    // Each pair is a key and the slot expected after it, starting from slot 1. The second Right
    // stays at 2 and the second Page Up stays at 0: the walk stops at both ends instead of going
    // round.
    const QList<std::pair<Qt::Key, int>> walk = {
        {Qt::Key_Right, 2},  {Qt::Key_Right, 2},    {Qt::Key_Left, 1}, {Qt::Key_PageUp, 0},
        {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 1}, {Qt::Key_End, 2},  {Qt::Key_Home, 0}};
    for (const auto& [key, slot] : walk) {
        QTest::keyClick(View(), key);
        QCOMPARE(View()->Slot(), slot);
    }
    QCOMPARE(PageLabel(), "Page 1 of 3");
    // The walk ended on the first page, where there is nothing before it to go to.
    QVERIFY(!View()->findChild<QPushButton*>("ButtonPrevious")->isEnabled());
    QTest::mouseClick(View()->findChild<QPushButton*>("ButtonNext"), Qt::LeftButton);
    QCOMPARE(View()->Slot(), 1);
    QTest::keyClick(View(), Qt::Key_Escape);
    QTRY_VERIFY(!View()->isVisible());
    // Walking changed no page.
    QCOMPARE(form_->Pages().PageCount(), 3);
    QCOMPARE(form_->History().Stack().count(), steps);
}

void TestLargeView::opensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestLargeView::opensFromTheKeyboard()
{
    QFETCH(int, key);
    QLabel* picture = form_->Pages()[2].ImageThumb;
    picture->setFocus(Qt::TabFocusReason);
    // The focus has to arrive first, since the picture is to be opened as a keyboard user would
    // open it.
    QTRY_COMPARE(QApplication::focusWidget(), picture);
    QTest::keyClick(picture, Qt::Key(key));
    QTRY_VERIFY(View()->isVisible());
    QCOMPARE(View()->Slot(), 2);
}

void TestLargeView::deleteAndTurnGoIntoTheHistory()
{
    QTest::mouseDClick(form_->Pages()[1].ImageThumb, Qt::LeftButton);
    QTRY_VERIFY(View()->isVisible());
    QTest::keyClick(View(), Qt::Key_BracketRight);
    QCOMPARE(form_->Pages()[1].quarterTurns, 1);
    QTest::mouseClick(View()->findChild<QPushButton*>("ButtonTurnLeft"), Qt::LeftButton);
    QTest::mouseClick(View()->findChild<QPushButton*>("ButtonTurnLeft"), Qt::LeftButton);
    // Quarter turns wrap round within 0 to 3: one turn right gives 1, the first turn left brings 0
    // and the second gives 3, not -1.
    QCOMPARE(form_->Pages()[1].quarterTurns, 3);
    QTest::keyClick(View(), Qt::Key_Delete);
    QCOMPARE(form_->Pages().PageCount(), 2);
    QVERIFY(form_->Pages()[1].FilePath.endsWith("c.png"));
    // The page after takes the deleted one's place in the view.
    QCOMPARE(View()->Slot(), 1);
    QCOMPARE(PageLabel(), "Page 2 of 2");
    QVERIFY(View()->windowTitle().startsWith("c.png"));
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(form_->Pages().PageCount(), 3);
    QVERIFY(form_->Pages()[1].FilePath.endsWith("b.png"));
    // One undo takes back the deletion alone; the page returns with the turns it had when it was
    // deleted.
    QCOMPARE(form_->Pages()[1].quarterTurns, 3);
    QCOMPARE(PageLabel(), "Page 2 of 3");
    // Deleting the last page there is closes the view.
    for (int left = 3; left > 0; --left)
        QTest::keyClick(View(), Qt::Key_Delete);
    // The view stood on the middle page, so the three deletions also take the page before it: with
    // no page after, the view has to move back to the one that is left.
    QCOMPARE(form_->Pages().PageCount(), 0);
    QTRY_VERIFY(!View()->isVisible());
}

void TestLargeView::zoomsAndFits()
{
    QTest::mouseDClick(form_->Pages()[0].ImageThumb, Qt::LeftButton);
    QTRY_VERIFY(View()->isVisible());
    QCOMPARE(View()->Zoom(), 1.0);
    QWidget* canvas = View()->findChild<QWidget*>("CanvasLargeView");
    // The canvas size at zoom 1.0, kept to show that the 0 key restores the size itself and not
    // just the number.
    const QSize fitted = canvas->size();
    QTest::keyClick(View(), Qt::Key_Plus);
    QTest::keyClick(View(), Qt::Key_Plus);
    QVERIFY(View()->Zoom() > 1.5);
    QVERIFY(canvas->width() > fitted.width() * 1.5);
    // One notch towards the user with Ctrl held, which is to zoom out. It is sent to the scroll
    // area's viewport, where a real turn over the canvas would pass on its way to scrolling.
    QWheelEvent wheel(QPointF(50, 50), canvas->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    const double before = View()->Zoom();
    QApplication::sendEvent(
        View()->findChild<QWidget*>("ScrollLargeView")->findChild<QWidget*>("qt_scrollarea_viewport"),
        &wheel);
    QVERIFY(View()->Zoom() < before);
    QTest::keyClick(View(), Qt::Key_0);
    QCOMPARE(View()->Zoom(), 1.0);
    QCOMPARE(canvas->size(), fitted);
}

void TestLargeView::theLargerPictureArrives()
{
    const QSize thumbnail = form_->Pages()[0].decodedPixels.size();
    QTest::mouseDClick(form_->Pages()[0].ImageThumb, Qt::LeftButton);
    QTRY_VERIFY(View()->isVisible());
    // Shown at once from the thumbnail, then at the screen's size from the file.
    QVERIFY(!View()->ShownPixels().isEmpty());
    // More than twice the thumbnail's width cannot come from the thumbnail's own pixels, so this
    // waits for the decoding from the file.
    QTRY_VERIFY_WITH_TIMEOUT(View()->ShownPixels().width() > 2 * thumbnail.width(), 20000);
    // 2400 is the width of a.jpg: the picture is not to be decoded larger than it is.
    QVERIFY(View()->ShownPixels().width() <= 2400);
}

FOLIVANE_IMAGING_TEST_MAIN(TestLargeView)

#include "tst_largeview.moc"
