// Arranging pages by hand on the real main window, with real mouse and key events:
// dragging a tile to its place, a tile's context menu, turning a page, and the keyboard
// focus that follows its page.
#include "AutoScrollBox.h"
#include "Colours.h"
#include "Drops.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "Pictures.h"
#include "ShownMainWindow.h"
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "TileButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestArrangeByHand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dragMovesThePageToTheSlotUnderThePointer_data();
    void dragMovesThePageToTheSlotUnderThePointer();
    void insertionMarkStandsBetweenTheTiles();
    void cancelledDragChangesNothing_data();
    void cancelledDragChangesNothing();
    void dragNearTheBottomEdgeScrollsTheArea();
    void dragBegunOnAButtonIsAClick();
    void fileDropOnATileIsNoReorder();
    void menuMovesAndDeletesAsTheButtonsDo_data();
    void menuMovesAndDeletesAsTheButtonsDo();
    void menuKeyOpensTheMenuAndTheFocusFollows();
    void changesByMouseLeaveTheViewWhereItIs();
    void spaceOnAMoveButtonKeepsTheFocusWithThePage_data();
    void spaceOnAMoveButtonKeepsTheFocusWithThePage();
    void spaceOnDeleteGoesOnToTheNextPage_data();
    void spaceOnDeleteGoesOnToTheNextPage();
    void keysOnAFocusedTileActOnItsPage_data();
    void keysOnAFocusedTileActOnItsPage();
    void turnsShowInTheThumbnailAtOnce_data();
    void turnsShowInTheThumbnailAtOnce();
    void turnedAcrossIsDecodedAtItsNewSize();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // `count` distinct files of one small picture, added in order; page k is "p<k>".
    void AddPages(int count);
    QList<int> Order() const;
    void VerifyGrid() const;
    platform::AutoScrollBox* Area() const
    {
        return form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles");
    }
    const PageEntry& Entry(int slot) const { return form_->Pages()[slot]; }
    QWindow* Window() const { return form_->windowHandle(); }
    QPoint InWindow(const QWidget* widget, QPoint at) const { return widget->mapTo(form_.get(), at); }
    // A point of the tile area given in content coordinates, in window coordinates.
    QPoint ContentPoint(QPoint at) const { return InWindow(Area()->Content(), at); }
    // Presses on the picture of the tile in `slot` and moves the mouse to `to` (window
    // coordinates) by way of a point further than the drag distance; the button stays down.
    void PressAndMove(int slot, QPoint to);
    QMenu* OpenMenuByRightClick(int slot);
    // Chooses the item with a click, or with Return when `byKey`.
    void Choose(QMenu* menu, const QString& item, bool byKey = false);

    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

QMenu* OpenMenu()
{
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
    return menu; // null when none came up; Choose() fails then
}

// Found by object name. The frame has to exist even while no drag is under way, as tests call
// isHidden() on it then.
QFrame* Mark(QWidget* form)
{
    return form->findChild<QFrame*>("InsertionMark");
}

// `x` and `y` are fractions from 0 to 1 of the pixmap's own pixels, so the same spot is read at
// whatever pixel ratio. Scaling by size - 1 keeps 1.0 on the last pixel: at width 112, 0.95 gives
// column 105.
QColor ThumbColour(const PageEntry& entry, double x, double y)
{
    const QImage picture = entry.ImageThumb->pixmap().toImage();
    return picture.pixelColor(static_cast<int>(x * (picture.width() - 1)),
                              static_cast<int>(y * (picture.height() - 1)));
}

} // namespace

void TestArrangeByHand::initTestCase()
{
    // A failure in here stops the whole run, as no later test could find its pictures.
    QVERIFY(dir_.isValid());
    QVERIFY(WriteCanvas(Path("small.png"), 100, 100, "teal"));
    QVERIFY(WriteMarkedCorner(Path("corner.png"), 400, 300));
    QVERIFY(WriteMarkedCorner(Path("corner.jpg"), 400, 300));
    // Stored 400 x 300, red left and blue right; upright it stands 300 x 400, red on top.
    QVERIFY(WriteOrientedJpeg(Path("turned.jpg"), 400, 300, 6));
}

void TestArrangeByHand::init()
{
    // Tall enough for three full rows of tiles.
    QVERIFY(form_.Show({}, 800));
    QVERIFY(form_.Activate());
}

void TestArrangeByHand::cleanup()
{
    form_.reset();
}

void TestArrangeByHand::AddPages(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = Path(QStringLiteral("p%1.png").arg(i));
        if (!QFile::exists(path))
            QVERIFY(QFile::copy(Path("small.png"), path));
        paths << path;
    }
    QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
    QTRY_COMPARE(form_->Pages().PageCount(), count);
    // A drop slow enough (a loaded machine) shows its progress, which takes the keys
    // while it stands; the window has them again afterwards.
    QTRY_VERIFY(form_->isActiveWindow());
}

QList<int> TestArrangeByHand::Order() const
{
    QList<int> order;
    for (int i = 0; i < form_->Pages().PageCount(); ++i) {
        // "p12.png" becomes "p12", then "12", then 12. FilePath holds an encoded file name, hence
        // decodeName().
        const QString name = QFileInfo(QFile::decodeName(Entry(i).FilePath)).baseName();
        order << name.mid(1).toInt();
    }
    return order;
}

void TestArrangeByHand::VerifyGrid() const
{
    // Three tiles to a row, 250 apart across and 210 down. Slot 4 is column 1 of row 1, so its
    // tile stands at (260, 220) and its label reads "5.". Positions are relative to the content,
    // so scrolling does not change them, and a tile scrolled out of view still counts as visible.
    // With no pages nothing is checked.
    for (int i = 0; i < form_->Pages().PageCount(); ++i) {
        QCOMPARE(Entry(i).Index, i);
        QCOMPARE(Entry(i).PanelTile->pos(), QPoint(i % 3 * 250 + 10, i / 3 * 210 + 10));
        QCOMPARE(Entry(i).LabelNumber->text(), QString::number(i + 1) + u'.');
        QVERIFY(Entry(i).PanelTile->isVisible());
    }
}

void TestArrangeByHand::PressAndMove(int slot, QPoint to)
{
    // Mapped once, before any movement. With a drag distance of 10 the first move goes 15 to the
    // right, which turns the press into a drag; the second one sets the target.
    const QPoint start = InWindow(Entry(slot).ImageThumb, {50, 50});
    QTest::mousePress(Window(), Qt::LeftButton, {}, start);
    QTest::mouseMove(Window(), start + QPoint(QApplication::startDragDistance() + 5, 0));
    QTest::mouseMove(Window(), to);
}

QMenu* TestArrangeByHand::OpenMenuByRightClick(int slot)
{
    QTest::mouseClick(Window(), Qt::RightButton, {}, InWindow(Entry(slot).ImageThumb, {20, 20}));
    return OpenMenu();
}

void TestArrangeByHand::Choose(QMenu* menu, const QString& item, bool byKey)
{
    QVERIFY(menu);
    QAction* chosen = nullptr;
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items << action->text();
        if (action->text() == item)
            chosen = action;
    }
    QCOMPARE(items.mid(0, 6), QStringList({"View large", "Turn left", "Turn right", "Move to first",
                                           "Move to last", "Delete"}));
    // Then the history's steps, named with what they undo and redo.
    QCOMPARE(items.size(), 8);
    QVERIFY(items[6].startsWith("Undo"));
    QVERIFY(items[7].startsWith("Redo"));
    if (byKey) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    }
    // A disabled item does nothing and leaves the menu open, as any menu does.
    if (!chosen->isEnabled()) {
        QVERIFY(QApplication::activePopupWidget() == menu);
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestArrangeByHand::dragMovesThePageToTheSlotUnderThePointer_data()
{
    // Zero-based, while the row names count from the 1st.
    QTest::addColumn<int>("from");
    QTest::addColumn<QPoint>("to"); // in content coordinates
    QTest::addColumn<QList<int>>("order");
    // The mark is 4 wide and ends where a tile would begin: the 3rd tile starts at 510, so the
    // mark before it is at 506. Behind the last column it stands at 756, where a fourth tile would
    // start.
    QTest::addColumn<QPoint>("mark"); // its top left before the release; (-1, -1): none
    // Tiles stand at 10 + 250 * column, 245 wide, in rows 210 apart: the gaps between
    // them are 255 to 260 and 505 to 510.
    QTest::newRow("the 1st of 7 forward into the gap between the 2nd and the 3rd")
        << 0 << QPoint(507, 60) << QList<int>{1, 0, 2, 3, 4, 5, 6} << QPoint(506, 10);
    // Being 10 inside the tile's left edge means before it, even for a page coming from the front.
    // The insertion point is 3, and taking the page out ahead of it leaves slot 2.
    QTest::newRow("the 1st of 7 forward to the left edge of the 4th")
        << 0 << QPoint(20, 300) << QList<int>{1, 2, 0, 3, 4, 5, 6} << QPoint(6, 220);
    QTest::newRow("the 1st of 7 forward to the right edge of the 2nd")
        << 0 << QPoint(495, 60) << QList<int>{1, 0, 2, 3, 4, 5, 6} << QPoint(506, 10);
    // The same order as in the row above for the left edge of the 4th, but the mark stays at the
    // end of the row the pointer is in.
    QTest::newRow("the 1st of 7 forward behind the 3rd, at the row's end")
        << 0 << QPoint(758, 60) << QList<int>{1, 2, 0, 3, 4, 5, 6} << QPoint(756, 10);
    // The gap is insertion point 2. A page from behind lands in slot 2, while the 1st page dropped
    // at the same spot lands in slot 1, since its own removal shifts the rest.
    QTest::newRow("the 6th of 7 back into the gap between the 2nd and the 3rd")
        << 5 << QPoint(507, 60) << QList<int>{0, 1, 5, 2, 3, 4, 6} << QPoint(506, 10);
    // The 1st tile covers 10 to 255, so 245 is near its right edge: the page goes after that tile,
    // although it comes from behind.
    QTest::newRow("the 6th of 7 back to the right edge of the 1st")
        << 5 << QPoint(245, 60) << QList<int>{0, 5, 1, 2, 3, 4, 6} << QPoint(256, 10);
    QTest::newRow("the 6th of 7 back before the 4th, at the row's start")
        << 5 << QPoint(4, 300) << QList<int>{0, 1, 2, 5, 3, 4, 6} << QPoint(6, 220);
    // 300 is 40 inside the 2nd tile, away from its edges. Here the direction decides: from behind
    // the page goes before the tile, and from the front it goes after it, so either way it takes
    // that tile's slot.
    QTest::newRow("the 5th of 7 onto the 2nd place")
        << 4 << QPoint(300, 60) << QList<int>{0, 4, 1, 2, 3, 5, 6} << QPoint(256, 10);
    QTest::newRow("the 5th of 7 onto the last tile")
        << 4 << QPoint(60, 480) << QList<int>{0, 1, 2, 3, 5, 6, 4} << QPoint(256, 430);
    // Past the last tile there is no slot to take, so the page goes to the end, with the mark
    // behind the last tile.
    QTest::newRow("the 5th of 7 to the free area behind the last tile")
        << 4 << QPoint(600, 500) << QList<int>{0, 1, 2, 3, 5, 6, 4} << QPoint(256, 430);
    QTest::newRow("the 2nd of 7 onto the 6th place")
        << 1 << QPoint(700, 300) << QList<int>{0, 2, 3, 4, 5, 1, 6} << QPoint(756, 220);
    QTest::newRow("the 5th of 7 onto itself")
        << 4 << QPoint(290, 300) << QList<int>{0, 1, 2, 3, 4, 5, 6} << QPoint(-1, -1);
    // Insertion point 5 for the page in slot 4 is where it already stands, so no mark may promise
    // a move.
    QTest::newRow("the 5th of 7 into the gap after itself")
        << 4 << QPoint(507, 300) << QList<int>{0, 1, 2, 3, 4, 5, 6} << QPoint(-1, -1);
}

void TestArrangeByHand::dragMovesThePageToTheSlotUnderThePointer()
{
    QFETCH(int, from);
    QFETCH(QPoint, to);
    QFETCH(QList<int>, order);
    QFETCH(QPoint, mark);
    AddPages(7);
    PressAndMove(from, ContentPoint(to));
    // The mark stands where the page will go.
    if (mark.x() < 0)
        QVERIFY(Mark(form_.get())->isHidden());
    else
        QCOMPARE(Mark(form_.get())->geometry(), QRect(mark, QSize(4, Entry(0).PanelTile->height())));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, ContentPoint(to));
    // Compared without waiting: the reorder has to be done by the time the release has been
    // handled.
    QCOMPARE(Order(), order);
    VerifyGrid();
    QCOMPARE(form_->Pages().PageCount(), 7);
    QVERIFY(Mark(form_.get())->isHidden());
}

void TestArrangeByHand::insertionMarkStandsBetweenTheTiles()
{
    AddPages(7);
    // This one pointer is used for the whole drag, so the mark must be moved, shown and hidden,
    // not created anew.
    QFrame* mark = Mark(form_.get());
    // From behind: before the tile under the pointer, in the gap to its left.
    PressAndMove(4, ContentPoint({300, 60}));
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->geometry(), QRect(256, 10, 4, Entry(1).PanelTile->height()));
    // Back over its own tile: no mark, nothing would change.
    QTest::mouseMove(Window(), ContentPoint({300, 300}));
    QVERIFY(mark->isHidden());
    // From before it: after the tile under the pointer.
    QTest::mouseMove(Window(), ContentPoint({700, 300}));
    QCOMPARE(mark->geometry(), QRect(756, 220, 4, Entry(5).PanelTile->height()));
    QVERIFY(mark->isVisible());
    // The mark is drawn above the tiles, in the tile area's content.
    QCOMPARE(mark->parentWidget(), Area()->Content());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, ContentPoint({700, 300}));
    QVERIFY(mark->isHidden());
    // The mark behind the 6th tile is insertion point 6; with the page in slot 4 taken out, it
    // lands in slot 5.
    QCOMPARE(Order(), QList<int>({0, 1, 2, 3, 5, 4, 6}));
}

void TestArrangeByHand::cancelledDragChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape, then the release over a tile") << true;
    QTest::newRow("released outside the tile area") << false;
}

void TestArrangeByHand::cancelledDragChangesNothing()
{
    QFETCH(bool, escape);
    AddPages(7);
    auto* save = form_->findChild<QPushButton*>("ButtonSaveAsPdf");
    const QPoint outside = InWindow(save, save->rect().center());
    const QPoint end = escape ? ContentPoint({300, 60}) : outside;
    PressAndMove(4, end);
    QCOMPARE(Mark(form_.get())->isVisible(), escape);
    if (escape) {
        QTest::keyClick(Window(), Qt::Key_Escape);
        QVERIFY(Mark(form_.get())->isHidden());
        // Moving on after Escape marks nothing until the button is let go.
        QTest::mouseMove(Window(), ContentPoint({60, 60}));
        QVERIFY(Mark(form_.get())->isHidden());
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, end);
    QCOMPARE(Order(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    VerifyGrid();
    QVERIFY(!QApplication::activeModalWidget()); // the release was no click on "Save as PDF"
    // The next drag works as ever.
    PressAndMove(4, ContentPoint({60, 60}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, ContentPoint({60, 60}));
    QCOMPARE(Order(), QList<int>({4, 0, 1, 2, 3, 5, 6}));
}

void TestArrangeByHand::dragNearTheBottomEdgeScrollsTheArea()
{
    // Ten rows of tiles, far more than the window's height, so there is something to scroll.
    AddPages(30);
    QCOMPARE(Area()->ScrollPos(), 0);
    QWidget* viewport = Area()->viewport();
    const QPoint nearBottom = InWindow(viewport, {380, viewport->height() - 4});
    PressAndMove(0, nearBottom);
    // The mouse stays still from here on, so the scrolling has to keep going without further move
    // events.
    QTRY_VERIFY(Area()->ScrollPos() > 400);
    const int end = Area()->Range() - viewport->height();
    // The slot can be worked out only once the content has stopped moving under the pointer.
    QTRY_COMPARE(Area()->ScrollPos(), end);
    // The page lands in the slot that stands under the pointer now.
    const QPoint at = Area()->Content()->mapFrom(form_.get(), nearBottom);
    // x = 380 is in the middle column. With y = 2000, for example, the row is 9 and the slot 9 * 3
    // + 1 = 28. The cap at 29 covers a point below the last row.
    const int slot = std::min(at.y() / 210 * 3 + at.x() / 250, 29);
    QVERIFY(slot > 20);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, nearBottom);
    QCOMPARE(Order().indexOf(0), slot);
    VerifyGrid();
    // Near the top edge it scrolls back.
    PressAndMove(slot, InWindow(viewport, {380, 3}));
    QTRY_COMPARE(Area()->ScrollPos(), 0);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(viewport, {380, 3}));
    // At (380, 3) the pointer is above the tiles' top at 10 but still counts as the first row,
    // middle column. Coming from behind, the page takes slot 1.
    QCOMPARE(Order().indexOf(0), 1);
}

void TestArrangeByHand::dragBegunOnAButtonIsAClick()
{
    AddPages(4);
    TileButton* up = Entry(2).ButtonUp;
    const QPoint start = InWindow(up, {10, 12});
    QTest::mousePress(Window(), Qt::LeftButton, {}, start);
    QTest::mouseMove(Window(), start + QPoint(QApplication::startDragDistance() + 20, 0));
    QVERIFY(Mark(form_.get())->isHidden());
    QTest::mouseRelease(Window(), Qt::LeftButton, {},
                        start + QPoint(QApplication::startDragDistance() + 20, 0));
    QCOMPARE(Order(), QList<int>({0, 2, 1, 3}));
    VerifyGrid();
}

void TestArrangeByHand::fileDropOnATileIsNoReorder()
{
    AddPages(4);
    if (!QFile::exists(Path("p9.png")))
        QVERIFY(QFile::copy(Path("small.png"), Path("p9.png")));
    // Dropped on the first tile itself, not on the form; the new page must still go to the end,
    // not to slot 0.
    QVERIFY(DropUrls(Entry(0).ImageThumb, FileUrls({Path("p9.png")})));
    QTRY_COMPARE(form_->Pages().PageCount(), 5);
    QCOMPARE(Order(), QList<int>({0, 1, 2, 3, 9}));
    VerifyGrid();
    // And a tile dragged over the window adds nothing.
    PressAndMove(4, ContentPoint({60, 60}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, ContentPoint({60, 60}));
    QCOMPARE(Order(), QList<int>({9, 0, 1, 2, 3}));
}

void TestArrangeByHand::menuMovesAndDeletesAsTheButtonsDo_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Move to first") << 4 << "Move to first" << QList<int>{4, 0, 1, 2, 3, 5, 6} << true;
    QTest::newRow("Move to first on the first")
        << 0 << "Move to first" << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("Move to last") << 1 << "Move to last" << QList<int>{0, 2, 3, 4, 5, 6, 1} << true;
    QTest::newRow("Move to last on the last")
        << 6 << "Move to last" << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("Delete") << 2 << "Delete" << QList<int>{0, 1, 3, 4, 5, 6} << true;
}

void TestArrangeByHand::menuMovesAndDeletesAsTheButtonsDo()
{
    QFETCH(int, slot);
    QFETCH(QString, item);
    QFETCH(QList<int>, order);
    QFETCH(bool, offered);
    AddPages(7);
    const QPointer<QFrame> panel = Entry(slot).PanelTile;
    QMenu* menu = OpenMenuByRightClick(slot);
    QVERIFY(menu);
    bool enabled = false;
    for (const QAction* action : menu->actions())
        enabled = enabled || (action->text() == item && action->isEnabled());
    QCOMPARE(enabled, offered);
    Choose(menu, item);
    QCOMPARE(Order(), order);
    VerifyGrid();
    if (item == "Delete")
        QTRY_VERIFY(!panel || !panel->isVisible());
}

void TestArrangeByHand::menuKeyOpensTheMenuAndTheFocusFollows()
{
    AddPages(30);
    Area()->SetPosition(Area()->Range());
    TileButton* down = Entry(28).ButtonDown;
    down->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), down);
    QTest::keyClick(down, Qt::Key_Menu);
    Choose(OpenMenu(), "Move to first", true);
    QCOMPARE(Order().first(), 28);
    VerifyGrid();
    // The same button of the same page, and the view scrolled up to it.
    QTRY_COMPARE(QApplication::focusWidget(), Entry(0).ButtonDown);
    QCOMPARE(Area()->ScrollPos(), 0);
    // Shift+F10 does the same.
    QTest::keyClick(Entry(0).ButtonDown, Qt::Key_F10, Qt::ShiftModifier);
    Choose(OpenMenu(), "Move to last", true);
    QCOMPARE(Order().last(), 28);
    // ">>" of the last page can do nothing and is disabled: the page's picture holds the
    // focus.
    QVERIFY(!Entry(29).ButtonDown->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), Entry(29).ImageThumb);
    const QRect shown(QPoint(0, Area()->ScrollPos()), Area()->viewport()->size());
    QVERIFY(shown.contains(Entry(29).PanelTile->geometry()));
}

void TestArrangeByHand::changesByMouseLeaveTheViewWhereItIs()
{
    // With 30 pages the last slot is well below the view, so following the page there would change
    // the scroll position.
    AddPages(30);
    QCOMPARE(Area()->ScrollPos(), 0);
    Choose(OpenMenuByRightClick(1), "Move to last");
    QCOMPARE(Order().last(), 1);
    QCOMPARE(Area()->ScrollPos(), 0);
    // Sent straight to the buttons: each click lands on its button's centre.
    QTest::mouseClick(Entry(2).ButtonDown, Qt::LeftButton);
    QTest::mouseClick(Entry(4).ButtonDel, Qt::LeftButton);
    QCOMPARE(Area()->ScrollPos(), 0);
    // From the keyboard the view follows the page.
    Entry(0).ButtonDown->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Entry(0).ButtonDown);
    QTest::keyClick(Entry(0).ButtonDown, Qt::Key_Menu);
    Choose(OpenMenu(), "Move to last", true);
    QTRY_VERIFY(Area()->ScrollPos() > 0);
}

void TestArrangeByHand::spaceOnAMoveButtonKeepsTheFocusWithThePage_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<int>("landing");
    // Three steps from slot 4 end in slot 1.
    QTest::newRow("<< on the 5th, three times") << 4 << true << 1;
    // The first press reaches slot 0; the other two must change nothing and leave the focus where
    // it is.
    QTest::newRow("<< on the 2nd, three times: the first stops it") << 1 << true << 0;
    QTest::newRow(">> on the 2nd, three times") << 1 << false << 4;
}

void TestArrangeByHand::spaceOnAMoveButtonKeepsTheFocusWithThePage()
{
    QFETCH(int, slot);
    QFETCH(bool, earlier);
    QFETCH(int, landing);
    AddPages(7);
    // Tab from the button before it, as a keyboard user gets there.
    QWidget* before = earlier ? Entry(slot - 1).ButtonDel : Entry(slot).ButtonUp;
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    TileButton* button = earlier ? Entry(slot).ButtonUp : Entry(slot).ButtonDown;
    QCOMPARE(QApplication::focusWidget(), button);
    const PageEntry* page = &Entry(slot);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(page->Index, landing);
    // At the first slot "<<" can do nothing and is disabled: the picture holds the focus.
    QWidget* holder = button->isEnabled() ? static_cast<QWidget*>(button) : page->ImageThumb;
    QCOMPARE(QApplication::focusWidget(), holder);
    QCOMPARE(button->isEnabled(), landing != 0);
    QVERIFY(!QApplication::activeModalWidget());
    VerifyGrid();
}

void TestArrangeByHand::spaceOnDeleteGoesOnToTheNextPage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("focusSlot"); // -1: "Save as PDF"
    // Deleting page 1 brings page 2 into slot 1 with the focus, and the second Space deletes that
    // one. Page 3 then stands in slot 1.
    QTest::newRow("the 2nd of 5, twice: the 2nd and the 3rd go") << 5 << 1 << QList<int>{0, 3, 4} << 1;
    // With no page behind it, the focus falls back to the new last one: page 4 goes, then page 3,
    // which leaves slot 2.
    QTest::newRow("the last, twice: the last two go") << 5 << 4 << QList<int>{0, 1, 2} << 2;
    QTest::newRow("the only two: then Save as PDF") << 2 << 0 << QList<int>{} << -1;
}

void TestArrangeByHand::spaceOnDeleteGoesOnToTheNextPage()
{
    QFETCH(int, count);
    QFETCH(int, slot);
    QFETCH(QList<int>, order);
    QFETCH(int, focusSlot);
    AddPages(count);
    Entry(slot).ButtonDel->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Entry(slot).ButtonDel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(Order(), order);
    VerifyGrid();
    QWidget* expected = focusSlot < 0 ? form_->findChild<QWidget*>("ButtonSaveAsPdf")
                                      : Entry(focusSlot).ButtonDel;
    QCOMPARE(QApplication::focusWidget(), expected);
    QVERIFY(!QApplication::activeModalWidget()); // no save dialog from a stray Space
}

void TestArrangeByHand::keysOnAFocusedTileActOnItsPage_data()
{
    QTest::addColumn<int>("slot"); // of the focused tile, on its "Delete" button
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("focusSlot"); // whose "Delete" has the focus afterwards
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const QList<int> same{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("Delete deletes the page")
        << 2 << int(Qt::Key_Delete) << none << QList<int>{0, 1, 3, 4, 5, 6} << 2;
    QTest::newRow("Right to the next tile") << 2 << int(Qt::Key_Right) << none << same << 3;
    QTest::newRow("Left to the one before") << 2 << int(Qt::Key_Left) << none << same << 1;
    QTest::newRow("Left on the first stays") << 0 << int(Qt::Key_Left) << none << same << 0;
    QTest::newRow("Down a row") << 1 << int(Qt::Key_Down) << none << same << 4;
    QTest::newRow("Down from the second row to the last tile") << 5 << int(Qt::Key_Down) << none << same << 6;
    QTest::newRow("Up a row") << 4 << int(Qt::Key_Up) << none << same << 1;
    QTest::newRow("Home to the first") << 5 << int(Qt::Key_Home) << none << same << 0;
    QTest::newRow("End to the last") << 1 << int(Qt::Key_End) << none << same << 6;
    QTest::newRow("Ctrl+Left moves the page earlier")
        << 2 << int(Qt::Key_Left) << ctrl << QList<int>{0, 2, 1, 3, 4, 5, 6} << 1;
    QTest::newRow("Ctrl+Right moves the page later")
        << 2 << int(Qt::Key_Right) << ctrl << QList<int>{0, 1, 3, 2, 4, 5, 6} << 3;
    QTest::newRow("Ctrl+Right on the last changes nothing") << 6 << int(Qt::Key_Right) << ctrl << same << 6;
}

void TestArrangeByHand::keysOnAFocusedTileActOnItsPage()
{
    QFETCH(int, slot);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, order);
    QFETCH(int, focusSlot);
    AddPages(7);
    TileButton* del = Entry(slot).ButtonDel;
    del->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), del);
    QTest::keyClick(del, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Order(), order);
    VerifyGrid();
    QCOMPARE(QApplication::focusWidget(), Entry(focusSlot).ButtonDel);
    QVERIFY(!QApplication::activeModalWidget());
    // Each change is one step of the history.
    if (order != QList<int>{0, 1, 2, 3, 4, 5, 6}) {
        QTest::keyClick(form_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Order(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    }
}

void TestArrangeByHand::turnsShowInTheThumbnailAtOnce_data()
{
    QTest::addColumn<QString>("picture");
    // Thumbnails fit into 200 x 150: a picture of 400 x 300 fills it, and one of 300 x 400 is held
    // by its height, 150 * 300 / 400 = 112.5, cut to 112.
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::addColumn<QList<QColor>>("corners"); // after: top left, top right, bottom left, bottom right
    const QColor red(Qt::red);
    const QColor white(Qt::white);
    const QColor blue(Qt::blue);
    // The mark starts at the top left, and a quarter turn to the right carries it to the top
    // right.
    QTest::newRow("a PNG with a marked corner")
        << "corner.png" << QSize(200, 150) << QSize(112, 150) << QList<QColor>{white, red, white, white};
    QTest::newRow("a JPEG with a marked corner")
        << "corner.jpg" << QSize(200, 150) << QSize(112, 150) << QList<QColor>{white, red, white, white};
    // Upright red on top; a quarter turn to the right takes the top to the right. The
    // picture, 400 x 300 once turned, fills the band as a picture of that size does.
    QTest::newRow("a JPEG turned by its EXIF orientation")
        << "turned.jpg" << QSize(112, 150) << QSize(200, 150) << QList<QColor>{blue, red, blue, red};
}

void TestArrangeByHand::turnsShowInTheThumbnailAtOnce()
{
    QFETCH(QString, picture);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QFETCH(QList<QColor>, corners);
    QVERIFY(DropUrls(form_.get(), FileUrls({Path(picture)})));
    QTRY_COMPARE(form_->Pages().PageCount(), 1);
    const PageEntry& entry = Entry(0);
    QCOMPARE(entry.ImageThumb->size(), before);
    Choose(OpenMenuByRightClick(0), "Turn right");
    Choose(OpenMenuByRightClick(0), "Turn right");
    QCOMPARE(entry.ImageThumb->size(), before);
    Choose(OpenMenuByRightClick(0), "Turn left");
    QCOMPARE(entry.quarterTurns, 1);
    QCOMPARE(entry.ImageThumb->size(), after);
    QCOMPARE(entry.ImageThumb->pixmap().deviceIndependentSize().toSize(), after);
    // The tile is laid out around the turned thumbnail as when it was built.
    const int w = after.width();
    const int h = after.height();
    QCOMPARE(entry.ImageThumb->geometry(), QRect((200 - w) / 2 + 30, 10, w, h));
    QCOMPARE(entry.ShapeFrame->geometry(), QRect((200 - w) / 2 + 28, 8, w + 4, h + 4));
    QCOMPARE(entry.ButtonUp->geometry(), QRect(37, h + 20, 60, 25));
    QCOMPARE(entry.ButtonDel->geometry(), QRect(161, h + 20, 60, 25));
    QCOMPARE(entry.PanelTile->size(), QSize(245, h + 55));
    QCOMPARE(entry.PanelTile->pos(), QPoint(10, 10));
    const QList<QPointF> spots = {{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}};
    for (int i = 0; i < 4; ++i) {
        const QColor seen = ThumbColour(entry, spots[i].x(), spots[i].y());
        QVERIFY2(SameColour(seen, corners[i], 47),
                 qPrintable(QStringLiteral("corner %1: %2").arg(i).arg(seen.name())));
    }
    // Three more turns to the right bring back the thumbnail as it was drawn.
    for (int i = 0; i < 3; ++i)
        Choose(OpenMenuByRightClick(0), "Turn right");
    QCOMPARE(entry.quarterTurns, 0);
    QCOMPARE(entry.ImageThumb->size(), before);
    QCOMPARE(entry.ImageThumb->pixmap().toImage().convertToFormat(QImage::Format_RGB888),
             entry.decodedPixels.convertToFormat(QImage::Format_RGB888));
}

void TestArrangeByHand::turnedAcrossIsDecodedAtItsNewSize()
{
    // Fine detail, standing 300 x 400, and the same picture already turned right.
    QImage standing(300, 400, QImage::Format_RGB32);
    for (int y = 0; y < standing.height(); ++y) {
        for (int x = 0; x < standing.width(); ++x)
            standing.setPixelColor(x, y, (x / 10 + y / 10) % 2 ? QColor(20, 20, 20) : QColor(240, 200, 40));
    }
    QVERIFY(standing.save(Path("standing.png")));
    QVERIFY(standing.transformed(QTransform().rotate(90)).save(Path("lying.png")));
    QVERIFY(DropUrls(form_.get(), FileUrls({Path("standing.png")})));
    QTRY_COMPARE(form_->Pages().PageCount(), 1);
    QCOMPARE(Entry(0).ImageThumb->size(), QSize(112, 150));
    Choose(OpenMenuByRightClick(0), "Turn right");
    QCOMPARE(Entry(0).ImageThumb->size(), QSize(200, 150));
    // Decoded again, standing, at the size it shows across.
    const double ratio = ThumbnailPixelRatio();
    QVERIFY(Entry(0).acrossPixels.width() >= qRound(150 * ratio));
    QVERIFY(Entry(0).acrossPixels.height() >= qRound(200 * ratio));

    // As sharp as the turned picture's own thumbnail, not the standing one blown up.
    const QImage shown = Entry(0).ImageThumb->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage direct = DecodeThumbnail(QFile::encodeName(Path("lying.png")), nullptr,
                                          ThumbnailPixelRatio())
                              .pixels.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), direct.size());
    double difference = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            difference += qAbs(qGray(shown.pixel(x, y)) - qGray(direct.pixel(x, y)));
    }
    difference /= shown.width() * shown.height();
    QVERIFY2(difference < 10, qPrintable(QString::number(difference)));
}

FOLIVANE_IMAGING_TEST_MAIN(TestArrangeByHand)

#include "tst_arrangebyhand.moc"
