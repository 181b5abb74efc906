// Pages turned from a tile's menu come out turned, on the real main window's
// "Save as PDF": in a PDF (read back with poppler) and in the one-file formats the
// library writes from one wand (read back with the library).
#include "Colours.h"
#include "Drops.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "PageGeometry.h"
#include "PdfPages.h"
#include "Pictures.h"
#include "ShownMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <wand/MagickWand.h>

#include <memory>

class TestTurnedExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void turnsAddToTheFilesOwnOrientation();
    void turnedPagesComeOutTurned_data();
    void turnedPagesComeOutTurned();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Right, right, left from the tile's menu: one quarter turn to the right.
    void TurnOnceToTheRight(int slot);
    void Choose(int slot, const QString& item);

    QTemporaryDir home_;
    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

struct Picture {
    QSize size;
    QImage pixels;
};

// Each picture of a file as the library reads it, upright as stored.
QList<Picture> LibraryPictures(const QString& path)
{
    QList<Picture> pictures;
    MagickWand* wand = NewMagickWand();
    if (MagickReadImage(wand, QFile::encodeName(path).constData()) == MagickTrue) {
        MagickResetIterator(wand);
        while (MagickNextImage(wand) == MagickTrue) {
            const int w = static_cast<int>(MagickGetImageWidth(wand));
            const int h = static_cast<int>(MagickGetImageHeight(wand));
            QImage image(w, h, QImage::Format_RGB888);
            for (int y = 0; y < h; ++y)
                MagickExportImagePixels(wand, 0, y, static_cast<size_t>(w), 1, "RGB", CharPixel,
                                        image.scanLine(y));
            pictures.append({QSize(w, h), image});
        }
    }
    DestroyMagickWand(wand);
    return pictures;
}

// A picture shown as its EXIF orientation says, straight from the tag's definition.
QImage Shown(const QImage& stored, int orientation)
{
    const int w = stored.width();
    const int h = stored.height();
    QImage across(h, w, stored.format());
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.transformed(QTransform().rotate(180));
    case 4:
        return stored.mirrored(false, true);
    case 5: // transposed: the first row becomes the first column
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                across.setPixel(y, x, stored.pixel(x, y));
        return across;
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7: // transversed: the last row becomes the first column, read upwards
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                across.setPixel(h - 1 - y, w - 1 - x, stored.pixel(x, y));
        return across;
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

const QColor kRed(Qt::red);
const QColor kWhite(Qt::white);
const QColor kBlue(Qt::blue);

} // namespace

void TestTurnedExport::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    QVERIFY(dir_.isValid());
    QVERIFY(WriteMarkedCorner(Path("corner.png"), 400, 300));
    QVERIFY(WriteMarkedCorner(Path("corner.jpg"), 400, 300));
    // Stored 400 x 300, red left and blue right; upright 300 x 400, red on top.
    QVERIFY(WriteOrientedJpeg(Path("turned.jpg"), 400, 300, 6));
    QVERIFY(WriteCanvas(Path("plain.png"), 40, 30, "lime"));
    // A PDF takes photos and screenshots as they are; this one the library draws.
    QVERIFY(WriteMarkedCorner(Path("corner.gif"), 400, 300));
}

void TestTurnedExport::init()
{
    QVERIFY(form_.Show());
    const QStringList pictures = {Path("corner.png"), Path("corner.jpg"), Path("turned.jpg"),
                                  Path("plain.png"), Path("corner.gif")};
    QVERIFY(DropUrls(form_.get(), FileUrls(pictures)));
    QTRY_COMPARE(form_->Pages().PageCount(), 5);
}

void TestTurnedExport::cleanup()
{
    form_.reset();
}

void TestTurnedExport::Choose(int slot, const QString& item)
{
    QLabel* image = form_->Pages()[slot].ImageThumb;
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, image->mapTo(form_.get(), QPoint(20, 20)));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    for (QAction* action : menu->actions()) {
        if (action->text() == item) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QTRY_VERIFY(!QApplication::activePopupWidget());
            return;
        }
    }
    QFAIL(qPrintable("no item " + item));
}

void TestTurnedExport::turnsAddToTheFilesOwnOrientation()
{
    QImage stored(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i)
        stored.setPixel(i % 3, i / 3, qRgb(40 * i, 0, 0));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (int turns = -1; turns <= 4; ++turns) {
            const QImage turned = Shown(stored, orientation).transformed(QTransform().rotate(90 * turns));
            QVERIFY2(Shown(stored, TurnedOrientation(orientation, turns)) == turned,
                     qPrintable(QStringLiteral("orientation %1, %2 turns").arg(orientation).arg(turns)));
        }
    }
    QCOMPARE(TurnedOrientation(0, 1), 6); // no tag: as stored
}

void TestTurnedExport::TurnOnceToTheRight(int slot)
{
    Choose(slot, "Turn right");
    Choose(slot, "Turn right");
    Choose(slot, "Turn left");
    QCOMPARE(form_->Pages()[slot].quarterTurns, 1);
}

void TestTurnedExport::turnedPagesComeOutTurned_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a PDF, page by page") << "turned.pdf";
    QTest::newRow("a TIFF, from one wand") << "turned.tif";
}

void TestTurnedExport::turnedPagesComeOutTurned()
{
    QFETCH(QString, name);
    for (int slot : {0, 1, 2, 4})
        TurnOnceToTheRight(slot);
    // The fourth page is turned all the way round: as it was.
    for (int i = 0; i < 4; ++i)
        Choose(3, "Turn left");
    QCOMPARE(form_->Pages()[3].quarterTurns, 0);

    const QString target = Path(name);
    auto* save = form_->findChild<QPushButton*>(QStringLiteral("ButtonSaveAsPdf"));
    const QList<SeenModal> seen = AnswerModalsDuring([save] { QTest::mouseClick(save, Qt::LeftButton); },
                                                     {SaveAs(target)});
    QCOMPARE(seen.size(), 1); // the dialog alone: success says nothing

    // Sizes and the colour at the corners (top left, top right, bottom left, bottom right).
    QList<QSize> sizes;
    QList<QImage> pictures;
    if (name.endsWith(".pdf")) {
        const std::optional<QList<PdfPage>> pages = ReadPdf(target);
        QVERIFY(pages);
        for (const PdfPage& page : *pages) {
            sizes << page.size.toSize();
            pictures << page.picture;
        }
    } else {
        for (const Picture& picture : LibraryPictures(target)) {
            sizes << picture.size;
            pictures << picture.pixels;
        }
    }
    const QList<QSize> expectedSizes = {{300, 400}, {300, 400}, {400, 300}, {40, 30}, {300, 400}};
    const QList<QList<QColor>> corners = {
        {kWhite, kRed, kWhite, kWhite},
        {kWhite, kRed, kWhite, kWhite},
        {kBlue, kRed, kBlue, kRed},
        {QColor(0, 255, 0), QColor(0, 255, 0), QColor(0, 255, 0), QColor(0, 255, 0)},
        {kWhite, kRed, kWhite, kWhite}};
    QCOMPARE(sizes, expectedSizes);
    const QList<QPointF> spots = {{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}};
    for (int page = 0; page < 5; ++page) {
        for (int i = 0; i < 4; ++i) {
            const QColor colour = ColourAt(pictures[page], spots[i].x(), spots[i].y());
            QVERIFY2(
                SameColour(colour, corners[page][i], 40),
                qPrintable(QStringLiteral("page %1, corner %2: %3").arg(page + 1).arg(i).arg(colour.name())));
        }
    }
}

FOLIVANE_IMAGING_TEST_MAIN(TestTurnedExport)

#include "tst_turnedexport.moc"
