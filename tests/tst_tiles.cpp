// Tiles on the real main window: their layout and look, the grid, the buttons that
// rearrange them, scrolling, and the keyboard order.
#include "AutoScrollBox.h"
#include "Drops.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PageMoves.h"
#include "PageView.h"
#include "Pictures.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <map>

// Drives the main window as a user would, by drops, clicks and keys, and compares the geometry,
// pixels, texts and focus that result. The pictures are written once by initTestCase into dir_,
// which outlives the single tests; init shows a new window and cleanup removes it, so each test
// and each data row begins with an empty list. Tests bring pictures in through Add, reach the
// tiles by slot through Entry and the scroll box through Area. The positions expected come from
// one grid: slot i stands at (i % 3 * 250 + 10, i / 3 * 210 + 10).
class TestTiles : public QObject {
    Q_OBJECT
private slots:
    void numbersKeepClearOfThePicture();
    void initTestCase();
    void init();
    void cleanup();
    void tileLayoutFollowsTheThumbnail_data();
    void tileLayoutFollowsTheThumbnail();
    void tileIsAFramedWhitePanelWithRaisedBevel();
    void tileCarriesItsNumberPathAndButtons();
    void gridPlacesTilesThreeToARow();
    void tilesOfDifferentHeightsAlignAtTheTop();
    void buttonsRearrangeOnlyWhatMustMove_data();
    void buttonsRearrangeOnlyWhatMustMove();
    void emptyingTheListShowsTheDropHintAtTheTop_data();
    void emptyingTheListShowsTheDropHintAtTheTop();
    void appendKeepsTheScrollPosition();
    void deletingAtTheEndPullsTheViewBack();
    void tabVisitsTileButtonsBeforeTheWindowsButtons();
    void focusRingIsTwoDevicePixelsOfTheHighlight();
    void tipTellsThePageAsItStands_data();
    void tipTellsThePageAsItStands();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QStringList Copies(const QString& source, int count) const;
    void Add(const QStringList& paths);
    platform::AutoScrollBox* Area() const
    {
        return form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles");
    }
    // Looks the page up by its present slot. After a swap or a deletion the same slot may hold
    // another page, so tests call this again after a click.
    const PageEntry& Entry(int slot) const { return form_->Pages()[slot]; }

    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

// Counts how often a tile is moved and hidden, to tell tiles that were put into a new
// slot from those left alone.
class MoveCounter : public QObject {
public:
    // The tile owns its counter as a child object, so nothing here deletes it, and the pointer to
    // it must not be used once the tile is gone.
    explicit MoveCounter(QWidget* tile) : QObject(tile) { tile->installEventFilter(this); }
    int moves = 0;
    int hides = 0;

protected:
    // Returning false lets the tile still handle the event, so counting does not change how it
    // moves. A move made while the tile is hidden counts too: Qt delivers the pending Move event
    // before the widget is shown again.
    bool eventFilter(QObject*, QEvent* event) override
    {
        moves += event->type() == QEvent::Move;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

// The colour at a point of the control, also on a screen of more than one device
// pixel to the point.
QColor PixelAt(QWidget* control, int x, int y)
{
    const QImage image = control->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // pixelColor counts device pixels. At a ratio of 1.5 the point x = 29 gives 43.5 and so pixel
    // 43, the one in which that point begins.
    return image.pixelColor(qFloor(x * ratio), qFloor(y * ratio));
}

} // namespace

void TestTiles::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The sizes cover what a thumbnail box of 200 x 150 does to a picture: 400 x 300 is halved,
    // 300 x 600 becomes 75 x 150, and 1000 x 2 becomes 200 wide and 0.4 high, which ends as 0. The
    // 100 x 100 picture fits and keeps its size.
    QVERIFY(WriteCanvas(Path("wide.png"), 400, 300, "orange"));
    QVERIFY(WriteCanvas(Path("tall.png"), 300, 600, "orange"));
    QVERIFY(WriteCanvas(Path("flat.png"), 1000, 2, "orange"));
    QVERIFY(WriteCanvas(Path("small.png"), 100, 100, "teal"));
    QFile broken(Path("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
}

void TestTiles::init()
{
    QVERIFY(form_.Show());
}

void TestTiles::cleanup()
{
    form_.reset();
}

QStringList TestTiles::Copies(const QString& source, int count) const
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // The number in front makes different paths out of one picture, such as copy0-small.png
        // and copy1-small.png, so a test can tell the pages apart by FilePath.
        const QString path = Path(QStringLiteral("copy%1-%2").arg(i).arg(QFileInfo(source).fileName()));
        // An earlier test may have made the copy already; it is used again, since QFile::copy does
        // not overwrite.
        if (!QFile::exists(path))
            QFile::copy(Path(source), path);
        paths << path;
    }
    return paths;
}

void TestTiles::Add(const QStringList& paths)
{
    const int expected = form_->Pages().PageCount() + static_cast<int>(paths.size());
    QVERIFY(DropUrls(form_.get(), FileUrls(paths)));
    // Polls while the event loop runs, so the pages may arrive after the drop has returned. A
    // picture that cannot be read counts as well: it gets a tile too.
    QTRY_COMPARE(form_->Pages().PageCount(), expected);
}

void TestTiles::tileLayoutFollowsTheThumbnail_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QRect>("image");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("panelHeight");
    // With an image h high the buttons start at h + 20 and the tile is h + 55 high: 150 gives 170
    // and 205. The frame reaches two pixels past the image on each side, hence 204 x 154 at (28,
    // 8).
    QTest::newRow("a 200 x 150 thumbnail fills the band")
        << "wide.png" << 0 << QRect(30, 10, 200, 150) << QRect(28, 8, 204, 154) << 170 << 205;
    // Centred in the band of 200 that starts at 30: 30 + (200 - 75) / 2 is 92 in whole numbers.
    QTest::newRow("a 75 x 150 thumbnail stands centred")
        << "tall.png" << 0 << QRect(92, 10, 75, 150) << QRect(90, 8, 79, 154) << 170 << 205;
    // The error has been shown; the tile is complete around an empty image.
    QTest::newRow("an unreadable picture leaves an empty 105 x 105 image")
        << "broken.png" << 1 << QRect(77, 10, 105, 105) << QRect(75, 8, 109, 109) << 125 << 160;
    QTest::newRow("a thumbnail 0 high leaves a frame 4 high")
        << "flat.png" << 0 << QRect(30, 10, 200, 0) << QRect(28, 8, 204, 4) << 20 << 55;
}

void TestTiles::tileLayoutFollowsTheThumbnail()
{
    QFETCH(QString, picture);
    QFETCH(int, boxes);
    QFETCH(QRect, image);
    QFETCH(QRect, frame);
    QFETCH(int, buttonTop);
    QFETCH(int, panelHeight);
    // Add runs inside AnswerBoxesDuring because the unreadable picture brings up an error box
    // while the pages are awaited; the other rows must bring up none.
    const QList<SeenModal> seen = AnswerBoxesDuring([&] { Add({Path(picture)}); });
    QCOMPARE(seen.size(), boxes);
    const PageEntry& entry = Entry(0);
    QCOMPARE(entry.ImageThumb->geometry(), image);
    QCOMPARE(entry.ShapeFrame->geometry(), frame);
    QCOMPARE(entry.ButtonUp->geometry(), QRect(37, buttonTop, 60, 25));
    QCOMPARE(entry.ButtonDown->geometry(), QRect(99, buttonTop, 60, 25));
    QCOMPARE(entry.ButtonDel->geometry(), QRect(161, buttonTop, 60, 25));
    QCOMPARE(entry.PanelTile->size(), QSize(245, panelHeight));
    QCOMPARE(entry.LabelNumber->pos(), QPoint(6, 5));
    // The picture has a pixel for every device pixel of the screen: sharp, not scaled up.
    const QPixmap pixmap = entry.ImageThumb->pixmap();
    // A null pixmap has no size to compare: an image of 200 x 0, as flat.png leaves, holds no
    // pixels.
    if (!pixmap.isNull()) {
        QCOMPARE(pixmap.devicePixelRatio(), entry.ImageThumb->devicePixelRatioF());
        // The size is in points, not pixels: at a ratio of 2 the 200 x 150 image must hold 400 x
        // 300 pixels.
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(image.size()));
    }
}

void TestTiles::tileIsAFramedWhitePanelWithRaisedBevel()
{
    Add({Path("wide.png")});
    const PageEntry& entry = Entry(0);
    QFrame* panel = entry.PanelTile;
    const QColor orange(255, 165, 0);
    // The frame is a black line two pixels outside the picture, white in between.
    QCOMPARE(PixelAt(panel, 28, 80), QColor(Qt::black));
    QCOMPARE(PixelAt(panel, 29, 80), QColor(Qt::white));
    QCOMPARE(PixelAt(panel, 30, 80), orange);
    // The picture covers the columns 30 to 229, that is 30 + 200 - 1, and the frame's right line
    // is at 28 + 204 - 1 = 231.
    QCOMPARE(PixelAt(panel, 229, 80), orange);
    QCOMPARE(PixelAt(panel, 230, 80), QColor(Qt::white));
    QCOMPARE(PixelAt(panel, 231, 80), QColor(Qt::black));
    QCOMPARE(PixelAt(panel, 100, 8), QColor(Qt::black));
    QCOMPARE(PixelAt(panel, 100, 161), QColor(Qt::black));
    // White face; a raised bevel three pixels wide, light above and left, dark below
    // and right.
    QCOMPARE(PixelAt(panel, 12, 100), QColor(Qt::white));
    const QColor light = panel->palette().color(QPalette::Light);
    const QColor dark = panel->palette().color(QPalette::Dark);
    QVERIFY(dark != QColor(Qt::white));
    for (int edge = 0; edge < 3; ++edge) {
        // Compared through rgb(), 8 bits a channel as in the grabbed image; a palette colour may
        // hold finer values, and the == of QColor would see the difference.
        QCOMPARE(PixelAt(panel, edge, 100).rgb(), light.rgb());
        QCOMPARE(PixelAt(panel, 100, edge).rgb(), light.rgb());
        // The tile is 245 x 205, so its last column is 244 and its last row 204; edge counts
        // inwards from there.
        QCOMPARE(PixelAt(panel, 244 - edge, 100).rgb(), dark.rgb());
        QCOMPARE(PixelAt(panel, 100, 204 - edge).rgb(), dark.rgb());
    }
    QCOMPARE(PixelAt(panel, 3, 100), QColor(Qt::white));
}

void TestTiles::tileCarriesItsNumberPathAndButtons()
{
    // A path with spaces and non-ASCII letters shows as such in the tool-tip.
    const QString path = Path(QStringLiteral("Ferien am Meer \u00e9t\u00e9 2026.png"));
    QVERIFY(QFile::copy(Path("small.png"), path));
    Add({path});
    form_->findChild<QComboBox*>("ComboPageSize")->setCurrentIndex(0);
    const PageEntry& entry = Entry(0);
    QCOMPARE(entry.FilePath, QFile::encodeName(path));
    // The tip names the file, its folder, the picture's size and the page it makes, over
    // the picture as over the rest of the tile.
    const QString tip = QStringLiteral("Ferien am Meer \u00e9t\u00e9 2026.png\nin %1\n100 x 100 pixels\n"
                                       "Page: the picture's own size")
                            .arg(dir_.path());
    QCOMPARE(ToolTipShownOver(entry.ImageThumb), tip);
    QCOMPARE(ToolTipShownOver(entry.ButtonDel), tip);
    QCOMPARE(ToolTipShownOver(entry.PanelTile), tip);
    QCOMPARE(entry.LabelNumber->text(), QStringLiteral("1."));
    QCOMPARE(entry.LabelNumber->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(entry.LabelNumber->font().pointSize(), 12);
    QCOMPARE(entry.LabelNumber->size(), entry.LabelNumber->sizeHint());
    QCOMPARE(entry.ButtonUp->text(), QStringLiteral("<<"));
    QCOMPARE(entry.ButtonDown->text(), QStringLiteral(">>"));
    QCOMPARE(entry.ButtonDel->text(), QStringLiteral("Delete"));
    for (TileButton* button : {entry.ButtonUp, entry.ButtonDown, entry.ButtonDel}) {
        QCOMPARE(button->Tag, &entry);
        QCOMPARE(button->parentWidget(), entry.PanelTile);
        QCOMPARE(button->font(), form_->font());
    }
    // Tiles are children of the scrolled content, so their pos() counts from the content's origin
    // and does not change with scrolling.
    QCOMPARE(entry.PanelTile->parentWidget(), Area()->Content());
    QCOMPARE(entry.ImageThumb->parentWidget(), entry.PanelTile);
    QCOMPARE(entry.ShapeFrame->parentWidget(), entry.PanelTile);
}

void TestTiles::gridPlacesTilesThreeToARow()
{
    Add(Copies("small.png", 10));
    // The step of 250 leaves 5 beside a tile 245 wide, and the step of 210 leaves 5 under one 205
    // high. These tiles are 155 high, and the rows do not close up for that.
    const QList<QPoint> expected = {{10, 10},   {260, 10}, {510, 10},  {10, 220},  {260, 220},
                                    {510, 220}, {10, 430}, {260, 430}, {510, 430}, {10, 640}};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(Entry(i).PanelTile->pos(), expected[i]);
        QVERIFY(Entry(i).PanelTile->isVisible());
        QCOMPARE(Entry(i).LabelNumber->text(), QString::number(i + 1) + u'.');
    }
    // The content ends at the lowest tile's bottom edge, without a margin.
    QCOMPARE(Area()->Range(), 640 + Entry(9).PanelTile->height());
}

void TestTiles::tilesOfDifferentHeightsAlignAtTheTop()
{
    Add({Path("wide.png"), Path("small.png"), Path("flat.png"), Path("tall.png")});
    QCOMPARE(Entry(0).PanelTile->pos(), QPoint(10, 10));
    QCOMPARE(Entry(1).PanelTile->pos(), QPoint(260, 10));
    QCOMPARE(Entry(2).PanelTile->pos(), QPoint(510, 10));
    // The second row starts at 10 + 210 whatever the heights above it: the first row holds tiles
    // 205, 155 and 55 high.
    QCOMPARE(Entry(3).PanelTile->pos(), QPoint(10, 220));
    QCOMPARE(Entry(1).PanelTile->height(), 155);
    QCOMPARE(Entry(2).PanelTile->height(), 55);
}

void TestTiles::buttonsRearrangeOnlyWhatMustMove_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QList<int>>("order"); // the pictures, by first slot, afterwards
    QTest::addColumn<QList<int>>("moved"); // the pictures whose tiles moved
    // The numbers in order are the pictures' first slots, read slot by slot: {0, 2, 1, 3, 4} has
    // picture 2 in slot 1 and picture 1 in slot 2.
    QTest::newRow("<< on the third of five swaps it with the second only")
        << 5 << "<<" << 2 << QList<int>{0, 2, 1, 3, 4} << QList<int>{1, 2};
    QTest::newRow("<< on the first tile does nothing")
        << 5 << "<<" << 0 << QList<int>{0, 1, 2, 3, 4} << QList<int>{};
    QTest::newRow(">> on the last tile does nothing")
        << 5 << ">>" << 4 << QList<int>{0, 1, 2, 3, 4} << QList<int>{};
    QTest::newRow(">> on the third of four moves it to the next row")
        << 4 << ">>" << 2 << QList<int>{0, 1, 3, 2} << QList<int>{2, 3};
    QTest::newRow(">> on the ninth of ten gives it the wider number 10.")
        << 10 << ">>" << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 8} << QList<int>{8, 9};
    QTest::newRow("<< and >> on a single tile do nothing") << 1 << ">>" << 0 << QList<int>{0} << QList<int>{};
    QTest::newRow("Delete on the first of four moves the other three back")
        << 4 << "Delete" << 0 << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
    QTest::newRow("Delete on the last tile moves nothing")
        << 4 << "Delete" << 3 << QList<int>{0, 1, 2} << QList<int>{};
}

void TestTiles::buttonsRearrangeOnlyWhatMustMove()
{
    QFETCH(int, count);
    QFETCH(QString, button);
    QFETCH(int, tile);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, moved);
    const QStringList paths = Copies("small.png", count);
    Add(paths);
    // Knows each picture by its path, since the slots change with the click; this needs the
    // different paths that Copies makes.
    std::map<QByteArray, int> pictureOf;
    std::map<int, MoveCounter*> counters;
    for (int i = 0; i < count; ++i) {
        pictureOf[Entry(i).FilePath] = i;
        // Installed after Add, so the first placing of the tiles is not counted.
        counters[i] = new MoveCounter(Entry(i).PanelTile);
    }
    const PageEntry& clicked = Entry(tile);
    // Taken before the click: Delete may destroy the tile, and a QPointer then turns null instead
    // of dangling.
    const QPointer<QFrame> clickedPanel = clicked.PanelTile;
    TileButton* target = button == "<<"   ? clicked.ButtonUp
                         : button == ">>" ? clicked.ButtonDown
                                          : clicked.ButtonDel;
    // mouseClick delivers press and release before it returns, so the new order is compared at
    // once. On a disabled button, as "<<" of the first page is, the click has no effect.
    QTest::mouseClick(target, Qt::LeftButton);

    QList<int> now;
    for (int i = 0; i < form_->Pages().PageCount(); ++i) {
        now << pictureOf[Entry(i).FilePath];
        QCOMPARE(Entry(i).Index, i);
        QCOMPARE(Entry(i).PanelTile->pos(), QPoint(i % 3 * 250 + 10, i / 3 * 210 + 10));
        QCOMPARE(Entry(i).LabelNumber->text(), QString::number(i + 1) + u'.');
        QCOMPARE(Entry(i).LabelNumber->size(), Entry(i).LabelNumber->sizeHint());
        QVERIFY(Entry(i).PanelTile->isVisible());
    }
    QCOMPARE(now, order);
    for (int picture = 0; picture < count; ++picture) {
        // The deleted picture is passed over: its counter belongs to its tile and may be gone with
        // it.
        if (!order.contains(picture))
            continue;
        const bool wasMoved = counters[picture]->moves > 0;
        QVERIFY2(wasMoved == moved.contains(picture), qPrintable(QString::number(picture)));
        // A moved tile is hidden while it moves, once.
        QCOMPARE(counters[picture]->hides, wasMoved ? 1 : 0);
    }
    // The tile may be destroyed later than the click, so either state will do: already gone or no
    // longer shown.
    if (button == "Delete")
        QTRY_VERIFY(!clickedPanel || !clickedPanel->isVisible());
}

void TestTiles::emptyingTheListShowsTheDropHintAtTheTop_data()
{
    QTest::addColumn<bool>("clearAll");
    QTest::newRow("deleting the last tile, one after the other") << false;
    QTest::newRow("Clear all") << true;
}

void TestTiles::emptyingTheListShowsTheDropHintAtTheTop()
{
    QFETCH(bool, clearAll);
    auto* hint = form_->findChild<QLabel*>("LabelDropHint");
    auto* save = form_->findChild<QPushButton*>("ButtonSaveAsPdf");
    Add(Copies("small.png", 9));
    QVERIFY(!hint->isVisible());
    QVERIFY(save->isEnabled());
    // Nine tiles end at 430 + 155 = 585. The view is scrolled away from the top first, otherwise
    // the 0 at the end would prove nothing.
    Area()->SetPosition(150);
    QCOMPARE(Area()->ScrollPos(), 150);
    if (clearAll) {
        QTest::mouseClick(form_->findChild<QPushButton*>("ButtonClearAll"), Qt::LeftButton);
    } else {
        while (form_->Pages().PageCount() > 0)
            QTest::mouseClick(Entry(form_->Pages().PageCount() - 1).ButtonDel, Qt::LeftButton);
    }
    QCOMPARE(form_->Pages().PageCount(), 0);
    QVERIFY(hint->isVisible());
    QCOMPARE(Area()->ScrollPos(), 0);
    QVERIFY(save->isEnabled());
}

void TestTiles::appendKeepsTheScrollPosition()
{
    Add(Copies("small.png", 12));
    Area()->SetPosition(200);
    QCOMPARE(Area()->ScrollPos(), 200);
    Add({Path("wide.png")});
    // The new tile goes to its slot below; the view is not scrolled to it.
    QCOMPARE(Area()->ScrollPos(), 200);
    QCOMPARE(Entry(12).PanelTile->pos(), QPoint(10, 850));
}

void TestTiles::deletingAtTheEndPullsTheViewBack()
{
    Add(Copies("small.png", 12));
    const int end = Area()->Range() - Area()->height();
    // Three deletions take a row of 210 away. With more than 300 to scroll, over 90 remain, so the
    // new end is not simply 0.
    QVERIFY(end > 300);
    Area()->SetPosition(end);
    QCOMPARE(Area()->ScrollPos(), end);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Entry(form_->Pages().PageCount() - 1).ButtonDel, Qt::LeftButton);
    const int newEnd = Area()->Range() - Area()->height();
    QCOMPARE(Area()->Range(), 430 + 155);
    QCOMPARE(Area()->ScrollPos(), newEnd);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(Entry(i).PanelTile->pos(), QPoint(i % 3 * 250 + 10, i / 3 * 210 + 10));
}

void TestTiles::tabVisitsTileButtonsBeforeTheWindowsButtons()
{
    Add({Path("small.png"), Path("wide.png")});
    QVERIFY(form_.Activate());
    // "<<" of the first page and ">>" of the last can do nothing: they are disabled and
    // Tab passes them by.
    QVERIFY(!Entry(0).ButtonUp->isEnabled());
    QVERIFY(!Entry(1).ButtonDown->isEnabled());
    // One full round: it starts at ">>" of the first page and ends there again, so a widget too
    // many or too few in the Tab order would show.
    const QList<QWidget*> expected = {Entry(0).ButtonDel,
                                      Entry(1).ButtonUp,
                                      Entry(1).ButtonDel,
                                      form_->findChild<QWidget*>("ButtonSaveAsPdf"),
                                      form_->findChild<QWidget*>("ButtonExit"),
                                      form_->findChild<QWidget*>("ButtonClearAll"),
                                      form_->findChild<QWidget*>("ButtonHelp"),
                                      form_->findChild<QWidget*>("ComboPageSize"),
                                      form_->findChild<QWidget*>("ComboText"),
                                      Entry(0).ButtonDown};
    Entry(0).ButtonDown->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Entry(0).ButtonDown);
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestTiles::focusRingIsTwoDevicePixelsOfTheHighlight()
{
    // Three pages, because the click deletes the second: the third moves into slot 1, and with two
    // pages left its "<<" is still enabled.
    Add({Path("small.png"), Path("wide.png"), Path("small.png")});
    QVERIFY(form_.Activate());
    const PageEntry& entry = Entry(1);
    // Focused by a click, not by Tab: the ring shows all the same.
    QTest::mouseClick(entry.ButtonDel, Qt::LeftButton);
    // The reference above was taken for the deleted page, so the slot is read again. The focus
    // must go to the Delete button of the tile that moved in.
    QTRY_COMPARE(QApplication::focusWidget(), Entry(1).ButtonDel);
    const QPointer<QFrame> panel = Entry(1).PanelTile;
    TileButton* up = Entry(1).ButtonUp;
    up->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), up);
    const QImage shown = panel->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QColor highlight = form_->palette().color(QPalette::Active, QPalette::Highlight);
    // Left of "<<" and above it, from the button's edge outwards: two device pixels of
    // the highlight, then the tile's white.
    const int left = qRound(up->x() * ratio);
    const int top = qRound(up->y() * ratio);
    const int middleY = qRound((up->y() + up->height() / 2) * ratio);
    const int middleX = qRound((up->x() + up->width() / 2) * ratio);
    QCOMPARE(shown.pixelColor(left - 1, middleY), highlight);
    QCOMPARE(shown.pixelColor(left - 2, middleY), highlight);
    QCOMPARE(shown.pixelColor(left - 3, middleY), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(middleX, top - 1), highlight);
    QCOMPARE(shown.pixelColor(middleX, top - 2), highlight);
    QCOMPARE(shown.pixelColor(middleX, top - 3), QColor(Qt::white));
    // The ring goes with the focus: none around the button that had it before.
    const int delLeft = qRound(Entry(1).ButtonDel->x() * ratio);
    QVERIFY(shown.pixelColor(delLeft - 3, middleY) != highlight);
}

void TestTiles::tipTellsThePageAsItStands_data()
{
    QTest::addColumn<int>("paper"); // in the "Page size" box
    // Quarter turns: an odd number exchanges width and height, so 400 x 300 reads 300 x 400 after
    // one or three, and two turns bring it back.
    QTest::addColumn<int>("turns");
    QTest::addColumn<QString>("tail"); // the tip's last two lines
    QTest::newRow("own size") << 0 << 0 << "400 x 300 pixels\nPage: the picture's own size";
    QTest::newRow("A4, wide") << 1 << 0 << "400 x 300 pixels\nPage: A4 landscape, 297 x 210 mm";
    QTest::newRow("A4, turned upright") << 1 << 1 << "300 x 400 pixels\nPage: A4 portrait, 210 x 297 mm";
    // Letter is 11 x 8.5 inches; at 25.4 mm to the inch that is 279.4 x 215.9, shown as 279 x 216.
    QTest::newRow("Letter, turned twice")
        << 4 << 2 << "400 x 300 pixels\nPage: Letter landscape, 279 x 216 mm";
    QTest::newRow("A5, wide") << 2 << 0 << "400 x 300 pixels\nPage: A5 landscape, 210 x 148 mm";
    QTest::newRow("A3, turned upright") << 3 << 1 << "300 x 400 pixels\nPage: A3 portrait, 297 x 420 mm";
    QTest::newRow("Legal, turned upright")
        << 5 << 3 << "300 x 400 pixels\nPage: Legal portrait, 216 x 356 mm";
}

void TestTiles::tipTellsThePageAsItStands()
{
    QFETCH(int, paper);
    QFETCH(int, turns);
    QFETCH(QString, tail);
    Add({Path("wide.png")});
    auto* pageSize = form_->findChild<QComboBox*>("ComboPageSize");
    // The choice is remembered: the next test finds the picture's own size again.
    const auto ownSizeAgain = qScopeGuard([pageSize] { pageSize->setCurrentIndex(0); });
    pageSize->setCurrentIndex(paper);
    PageEntry& entry = form_->Pages()[0];
    TurnPageBy(PageView{}, entry, turns);
    const QString tip = ToolTipShownOver(entry.ImageThumb);
    QVERIFY2(tip.startsWith(QStringLiteral("wide.png\nin ") + dir_.path() + u'\n'), qPrintable(tip));
    QVERIFY2(tip.endsWith(tail), qPrintable(tip));
}

void TestTiles::numbersKeepClearOfThePicture()
{
    // The same wide picture a hundred times over: its frame starts at 28, and beside it
    // "9." fits, "10." does not. A small picture leaves room for "100.".
    QStringList paths(100, Path("wide.png"));
    // The last page gets the small picture, whose frame starts at 78: the image, 100 wide, is
    // centred at 30 + 50, and the frame is two further left.
    paths[99] = Path("small.png");
    Add(paths);
    for (int slot : {0, 8, 9, 98, 99}) {
        const PageEntry& entry = Entry(slot);
        const QLabel* number = entry.LabelNumber;
        QCOMPARE(number->text(), QString::number(slot + 1) + u'.');
        // One size at any count.
        QCOMPARE(number->font().pointSizeF(), 12.0);
        QVERIFY(number->width() >= number->fontMetrics().horizontalAdvance(number->text()));
        QCOMPARE(number->x(), 6);
        // The label starts at 6 and must leave a white pixel before the frame, so the text has to
        // be narrower than the frame's x minus 7: 21 beside a wide picture with its frame at 28,
        // 71 beside the small one at 78.
        const bool beside = number->fontMetrics().horizontalAdvance(number->text())
                            < entry.ShapeFrame->x() - 7;
        QCOMPARE(beside, slot < 9 || slot == 99);
        if (beside) {
            // Left of the frame's line with white between, the buttons where they were.
            QCOMPARE(number->y(), 5);
            QVERIFY(number->geometry().right() < entry.ShapeFrame->x() - 1);
            QCOMPARE(entry.ButtonUp->x(), 37);
        } else {
            // At the start of the button row, the buttons moved right to clear it, all
            // within the tile.
            QVERIFY(number->y() >= entry.ShapeFrame->geometry().bottom());
            QCOMPARE(number->geometry().center().y(), entry.ButtonUp->geometry().center().y());
            QVERIFY2(
                number->geometry().right() < entry.ButtonUp->x(),
                qPrintable(
                    QStringLiteral("%1 ends at %2").arg(number->text()).arg(number->geometry().right())));
            // The bevel takes the last three columns, 242 to 244 of 245; Delete has to end before
            // them.
            QVERIFY(entry.ButtonDel->geometry().right() < entry.PanelTile->width() - 3);
        }
        QCOMPARE(entry.ButtonDown->x(), entry.ButtonUp->x() + 62);
        QCOMPARE(entry.ButtonDel->x(), entry.ButtonUp->x() + 124);
    }
    // Back beside the picture once the page is among the first nine again.
    for (int i = 0; i < 91; ++i)
        QTest::mouseClick(Entry(0).ButtonDel, Qt::LeftButton);
    QCOMPARE(form_->Pages().PageCount(), 9);
    // Slot 7 now holds the page that was in slot 98, as 91 pages went from the front. Its number
    // has gone from "99." in the button row to "8." beside the same wide picture.
    QCOMPARE(Entry(7).LabelNumber->pos(), QPoint(6, 5));
    QCOMPARE(Entry(7).ButtonUp->x(), 37);
}

FOLIVANE_IMAGING_TEST_MAIN(TestTiles)

#include "tst_tiles.moc"
