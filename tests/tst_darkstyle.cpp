// Both windows under a dark desktop style: the tile, white whatever the style, keeps its
// texts black, and every link takes a blue that reads on the window's own face.
#include "Colours.h"
#include "Drops.h"
#include "FolivaneApplication.h"
#include "HelpWindow.h"
#include "ImagingTestMain.h"
#include "LinkLabel.h"
#include "MainWindow.h"
#include "PageEntry.h"
#include "Pictures.h"
#include "ShownMainWindow.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A dark desktop style's palette, with the colours of Adwaita-Dark's faces and texts.
QPalette DarkPalette()
{
    // With no colour group named, setColor fills the active, inactive and disabled groups alike,
    // so a window's colours do not depend on its having focus.
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
        dark.setColor(role, QColor(0x35, 0x35, 0x35));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    return dark;
}

// The colour of the drawn text of a label: the pixel in its picture farthest from the
// face it stands on.
QColor TextColour(QWidget* window, QWidget* label, const QColor& face)
{
    // A label's geometry is in its parent's coordinates, so window has to be the label's direct
    // parent for the grab to cover the right pixels.
    const QImage picture = window->grab(label->geometry()).toImage();
    QColor farthest = face;
    double most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Smoothed glyph edges blend text and face, so only the pixel of highest contrast
            // comes near the text's own colour. Where nothing is drawn the face itself comes back,
            // which fails the callers' checks.
            const double contrast = ContrastRatio(pixel, face);
            if (contrast > most) {
                most = contrast;
                farthest = pixel;
            }
        }
    }
    return farthest;
}

} // namespace

// The tests share one main window, first shown under the dark palette, and run in the order
// declared. A test that changes the application's palette has to put the dark one back for any
// test after it.
class TestDarkStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void linkBlueReadsOnTheFace_data();
    void linkBlueReadsOnTheFace();
    void tileNumbersStayBlackOnTheWhiteTile();
    void linksReadOnTheWindowsFace_data();
    void linksReadOnTheWindowsFace();
    void linksFollowAChangeOfStyle();

private:
    QTemporaryDir dir_;
    ShownMainWindow main_;
    // The palette found at the start, restored at the end; linksFollowAChangeOfStyle needs it to
    // be a light one.
    QPalette light_;
};

void TestDarkStyle::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Read before the next line replaces it, or the dark palette would be restored as the light
    // one.
    light_ = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    QVERIFY(main_.Show());
}

void TestDarkStyle::cleanupTestCase()
{
    main_.reset();
    QApplication::setPalette(light_);
}

void TestDarkStyle::linkBlueReadsOnTheFace_data()
{
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("blue");
    QTest::newRow("white keeps pure blue") << QColor(Qt::white) << QColor(Qt::blue);
    QTest::newRow("a light grey face keeps pure blue") << QColor(0xef, 0xef, 0xef) << QColor(Qt::blue);
    // By the WCAG formula pure blue has a contrast of about 8.6 on white but only 1.4 on 0x353535,
    // while 0x8ab4f8 reaches about 5.8 there.
    QTest::newRow("Adwaita-Dark's face takes a light blue")
        << QColor(0x35, 0x35, 0x35) << QColor(0x8a, 0xb4, 0xf8);
    QTest::newRow("black takes a light blue") << QColor(Qt::black) << QColor(0x8a, 0xb4, 0xf8);
}

void TestDarkStyle::linkBlueReadsOnTheFace()
{
    QFETCH(QColor, face);
    QFETCH(QColor, blue);
    QCOMPARE(platform::LinkBlue(face), blue);
    // 4.5 is WCAG's AA minimum for normal text; it holds each row's expected blue to being
    // readable too.
    QVERIFY(ContrastRatio(platform::LinkBlue(face), face) >= 4.5);
}

void TestDarkStyle::tileNumbersStayBlackOnTheWhiteTile()
{
    const QString picture = dir_.filePath(QStringLiteral("photo.png"));
    QVERIFY(WriteCanvas(picture, 400, 300, "orange"));
    QVERIFY(DropUrls(main_.get(), FileUrls({picture})));
    // Waits with the event loop running, since Pages()[0] below needs the page to be there.
    QTRY_COMPARE(main_->Pages().PageCount(), 1);
    const PageEntry& entry = main_->Pages()[0];
    const QColor text = TextColour(entry.PanelTile, entry.LabelNumber, Qt::white);
    // Smoothing may keep thin strokes from full black, hence the margin of 40; the dark style's
    // 0xee text (238) would still fail.
    QVERIFY2(text.red() < 40 && text.green() < 40 && text.blue() < 40, qPrintable(text.name()));
}

void TestDarkStyle::linksReadOnTheWindowsFace_data()
{
    QTest::addColumn<bool>("inHelp");
    QTest::addColumn<QString>("name");
    for (const char* name : {"LabelUserGuide", "LabelReportProblem", "LabelImageMagick", "LabelMakerSite"})
        QTest::newRow(qPrintable(QStringLiteral("main window, ") + name))
            << false << QString::fromLatin1(name);
    for (const char* name : {"LabelLicence", "LabelMakerSite"})
        QTest::newRow(qPrintable(QStringLiteral("help window, ") + name))
            << true << QString::fromLatin1(name);
}

void TestDarkStyle::linksReadOnTheWindowsFace()
{
    QFETCH(bool, inHelp);
    QFETCH(QString, name);
    // The cast gives both branches one pointer type. LabelMakerSite exists in both windows, so the
    // search has to start from the right one.
    QWidget* window = inHelp ? static_cast<QWidget*>(main_.Help()) : main_.get();
    auto* link = window->findChild<platform::LinkLabel*>(name);
    QVERIFY(link);
    const QColor face = window->palette().color(window->backgroundRole());
    // Without this, a window that had stayed light could pass on a dark blue.
    QCOMPARE(face, QColor(0x35, 0x35, 0x35));
    const QColor text = TextColour(window, link, face);
    // Plain 0xee text would pass this as well, so the next check asks for the hue: 0x8ab4f8 has
    // blue 248 against red 138, well over the 60 required.
    QVERIFY2(ContrastRatio(text, face) >= 4.5, qPrintable(text.name()));
    // Still a blue.
    QVERIFY2(text.blue() > text.red() + 60 && text.blue() > text.green(), qPrintable(text.name()));
}

void TestDarkStyle::linksFollowAChangeOfStyle()
{
    // The desktop may switch between light and dark while the program runs.
    auto* link = main_->findChild<platform::LinkLabel*>(QStringLiteral("LabelMakerSite"));
    QVERIFY(link);
    QApplication::setPalette(light_);
    QTRY_COMPARE(link->palette().color(QPalette::WindowText),
                 platform::LinkBlue(light_.color(QPalette::Button)));
    // Pins the value itself, as the comparison above would accept whatever LinkBlue returns.
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QApplication::setPalette(DarkPalette());
    QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0x8a, 0xb4, 0xf8));
}

// The program's own application object, for the faces its windows were drawn with.
FOLIVANE_IMAGING_TEST_MAIN_IN(TestDarkStyle, FolivaneApplication)

#include "tst_darkstyle.moc"
