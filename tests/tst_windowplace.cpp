// Where the main window opens: where it was left while the same screens show all of it,
// its title bar included; else centred on the main screen, never taller than that.
#include "FolivaneApplication.h"
#include "ImagingSession.h"
#include "MainWindow.h"
#include "ShownMainWindow.h"
#include "WindowPlace.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Checks where the window opens in two ways: PlaceToOpen is given invented screens and remembered
// places, and a real MainWindow is shown, dropped and shown again. Between two showings the place
// travels through QSettings, written by the test itself or left there by the closed window. The
// second showing asks for Remembered::FromBefore, and form_ is reset before it. The real window
// needs the screen that main sets up before it makes the application, as the rows' places are
// meant for 1280 x 1024.
constexpr int kWidth = 792;
constexpr int kDefaultHeight = 581;
constexpr int kMinimumHeight = 510;
// Left, top, right and bottom. Places are those of the client area, so the frame reaches 24 above
// them and adds 8 to the width and 28 to the height: a window 792 wide takes 800.
const QMargins kFrame(4, 24, 4, 4);
// The area left for windows: the first screen is noted below with its full height of 1024, of
// which a panel takes the last 30 rows.
const QList<QRect> kTwoScreens{QRect(0, 0, 1280, 994), QRect(1280, 0, 1024, 768)};
const QString kTwoScreensNoted = QStringLiteral("0,0,1280x1024 1280,0,1024x768");

// QSettings cannot be copied, so this relies on the result being built in place in the caller.
// Values set on it are written out at the latest when it is destroyed.
QSettings Settings()
{
    return QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane"));
}

} // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    void thePlaceStandsOnlyWhereAllOfTheWindowShows_data();
    void thePlaceStandsOnlyWhereAllOfTheWindowShows();
    void theWindowOpensOnTheScreen_data();
    void theWindowOpensOnTheScreen();
    void aClosedWindowOpensAgainWhereItWasLeft();

private:
    // Outlives the rows and tests, none of which resets it at its end.
    ShownMainWindow form_;
};

void TestWindowPlace::thePlaceStandsOnlyWhereAllOfTheWindowShows_data()
{
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("screens");
    QTest::addColumn<std::optional<QPoint>>("opensAt"); // none: centred
    QTest::addColumn<int>("opensHeight");
    const std::optional<QPoint> centred;
    QTest::newRow("on the main screen")
        << QPoint(300, 100) << 700 << kTwoScreensNoted << std::optional<QPoint>(QPoint(300, 100)) << 700;
    QTest::newRow("all on the second screen")
        << QPoint(1500, 100) << 600 << kTwoScreensNoted << std::optional<QPoint>(QPoint(1500, 100)) << 600;
    // The frame would run from 896 to 1696, over the edge between the screens at 1280. Lying
    // within both together is not enough.
    QTest::newRow("across both screens") << QPoint(900, 100) << 600 << kTwoScreensNoted << centred << 600;
    // The frame would end at 1436 across and 1116 down, beyond 1280 and 994.
    QTest::newRow("off the bottom right, as a larger screen left it")
        << QPoint(640, 531) << 581 << kTwoScreensNoted << centred << 581;
    // A client area at 10 puts the top of the frame at -14.
    QTest::newRow("its title bar above the screen")
        << QPoint(300, 10) << 600 << kTwoScreensNoted << centred << 600;
    // The client area ends at 992 and would fit into 994; only the 4 of the frame take it to 996.
    QTest::newRow("its frame's bottom below the panel")
        << QPoint(300, 400) << 592 << kTwoScreensNoted << centred << 592;
    // The place itself would fit, but the noted screens differ from those at hand, and that alone
    // rules it out.
    QTest::newRow("left on other screens") << QPoint(300, 100) << 600 << "0,0,1920x1200" << centred << 600;
    // The height is cut to what the frame leaves of the screen, 966. From 100 down even that does
    // not fit, so the place is given up too.
    QTest::newRow("taller than the screen: held to it")
        << QPoint(300, 100) << 1500 << kTwoScreensNoted << centred << 994 - 24 - 4;
    // The height is raised to the least before the place is judged: 510 fits at 100, so the place
    // stands.
    QTest::newRow("of no height: the least") << QPoint(300, 100) << 0 << kTwoScreensNoted
                                             << std::optional<QPoint>(QPoint(300, 100)) << kMinimumHeight;
}

void TestWindowPlace::thePlaceStandsOnlyWhereAllOfTheWindowShows()
{
    QFETCH(QPoint, client);
    QFETCH(int, height);
    QFETCH(QString, screens);
    QFETCH(std::optional<QPoint>, opensAt);
    QFETCH(int, opensHeight);
    const WindowPlace remembered{client, height, kFrame, screens};
    const WindowOpening opening = PlaceToOpen(remembered, kTwoScreens, kTwoScreensNoted, kWidth,
                                              kDefaultHeight, kMinimumHeight);
    QCOMPARE(opening.client, opensAt);
    QCOMPARE(opening.height, opensHeight);
    // A first start: centred, at the height it was made with.
    const WindowOpening first = PlaceToOpen(std::nullopt, kTwoScreens, kTwoScreensNoted, kWidth,
                                            kDefaultHeight, kMinimumHeight);
    // An empty client asks for centring. This part does not depend on the row and gives the same
    // result in each.
    QCOMPARE(first.client, std::nullopt);
    QCOMPARE(first.height, kDefaultHeight);
}

void TestWindowPlace::theWindowOpensOnTheScreen_data()
{
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("kept");
    QTest::newRow("where it fits") << QPoint(300, 100) << 700 << true;
    QTest::newRow("off the bottom right") << QPoint(640, 531) << 581 << false;
    QTest::newRow("above the top") << QPoint(300, 0) << 600 << false;
    QTest::newRow("left of the screen") << QPoint(-200, 100) << 600 << false;
    QTest::newRow("taller than the screen") << QPoint(100, 50) << 1400 << false;
}

void TestWindowPlace::theWindowOpensOnTheScreen()
{
    QFETCH(QPoint, client);
    QFETCH(int, height);
    QFETCH(bool, kept);
    // Shown and dropped once first: below, only the place and the height are overwritten, so the
    // frame and screens that belong to a remembered place have to come from this showing.
    QVERIFY(form_.Show());
    form_.reset();
    {
        // The block ends the life of the settings, and so writes them out, before the window is
        // shown again.
        QSettings settings = Settings();
        settings.setValue("WindowPlace", client);
        settings.setValue("WindowHeight", height);
    }
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (kept) {
        // geometry() leaves out the frame, as the remembered place does.
        QCOMPARE(form_->geometry(), QRect(client, QSize(form_->width(), height)));
    } else {
        // Centred by its frame, once the frame is there.
        const QSize frame = form_->frameGeometry().size();
        // Tried again for a while, since the window is moved only after the frame is known. A
        // frame of 800 x 628 on a free area of 1280 x 1024 would stand at (240, 198).
        QTRY_COMPARE(form_->frameGeometry().topLeft(), screen.topLeft()
                                                           + QPoint((screen.width() - frame.width()) / 2,
                                                                    (screen.height() - frame.height()) / 2));
    }
    // Has to hold for kept and centred windows alike, frame included.
    QVERIFY2(screen.contains(form_->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(form_->frameGeometry().x())
                                                                     .arg(form_->frameGeometry().y())
                                                                     .arg(form_->frameGeometry().width())
                                                                     .arg(form_->frameGeometry().height())));
}

void TestWindowPlace::aClosedWindowOpensAgainWhereItWasLeft()
{
    QVERIFY(form_.Show());
    form_->setGeometry(QRect(QPoint(400, 150), QSize(form_->width(), 640)));
    // The move has to have arrived before the window is closed, or another place would be
    // remembered.
    QTRY_COMPARE(form_->geometry().topLeft(), QPoint(400, 150));
    QVERIFY(form_->close());
    form_.reset();
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QCOMPARE(form_->geometry(), QRect(QPoint(400, 150), QSize(form_->width(), 640)));
    // The screens it was left on are noted with it: on others it opens centred.
    QVERIFY(form_->close());
    form_.reset();
    // The temporary is destroyed at the end of the statement, which writes the value out. This has
    // to come after the reset and before the next showing.
    Settings().setValue("WindowScreens", "0,0,1920x1200");
    QVERIFY(form_.Show({}, 0, ShownMainWindow::Remembered::FromBefore));
    QTRY_VERIFY(form_->geometry().topLeft() != QPoint(400, 150));
    // Other screens rule out the place but not the height, which still fits.
    QCOMPARE(form_->height(), 640);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(form_->frameGeometry()));
}

// One screen as the desktop at hand has it, larger than the platform's own, so that a
// place can fit.
constexpr char kScreen[] = R"({"screens": [
    {"name": "only", "x": 0, "y": 0, "width": 1280, "height": 1024,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

int main(int argc, char** argv)
{
    QTemporaryDir setUp;
    QFile screens(setUp.filePath(QStringLiteral("screens.json")));
    if (!screens.open(QIODevice::WriteOnly) || screens.write(kScreen) < 0)
        qFatal("cannot write the screen set-up");
    // Closing writes the buffered text to disk, where the platform plugin reads it as the
    // application is made.
    screens.close();
    // Qt picks its platform in the application's constructor, so the variable must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    // Made before the application and the test, and so destroyed after both. The test comes last,
    // so that its window goes while the application still lives.
    const ImagingSession imaging;
    FolivaneApplication application(argc, argv);
    TestWindowPlace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplace.moc"
