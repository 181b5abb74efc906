// The main window as it opens and as the user resizes it, its keyboard behaviour, the
// wheel, the footer links and "Clear all".
#include "AutoScrollBox.h"
#include "FolivaneApplication.h"
#include "FooterLinks.h"
#include "HelpWindow.h"
#include "ImagingSession.h"
#include "MainWindow.h"
#include "ShownMainWindow.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

// Receives the addresses the program hands to the desktop.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so the slot's name and its
    // QUrl parameter have to stay in step with that call.
    void open(const QUrl& url) { urls << url; }
};

// Each test gets a newly shown and activated window from init() and loses it in cleanup(), so
// sizes, focus and scroll positions start the same every time. Controls are looked up by object
// name, which makes those names part of what is tested.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void growingTheHeightGrowsTheTileAreaAndKeepsTheFooterAtTheBottom_data();
    void growingTheHeightGrowsTheTileAreaAndKeepsTheFooterAtTheBottom();
    void widthIsFixedAndHeightHasAMinimum();
    void opensWithTheDropHintAndSaveDisabled();
    void tabOrderAndFirstFocus();
    void enterOnExitClosesTheWindow();
    void wheelMovesTheTileArea_data();
    void wheelMovesTheTileArea();
    void wheelOverAButtonScrollsTheSame();
    void footerLinksOpenTheirAddresses_data();
    void footerLinksOpenTheirAddresses();
    void clearAllOnAnEmptyListKeepsTheHint();
    void helpShowsTheHelpWindowModally();

private:
    // Gives null when no child has both that name and that type. Most callers use the result
    // straight away, so a renamed control ends the run instead of failing one check.
    template <typename T = QWidget>
    T* Child(const char* name) const
    {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }
    // Puts a content of the given height into the tile area, as tiles would.
    void FillTileArea(int contentHeight);

    // Declared before the window, so it is set up first and ends after the window is gone.
    ImagingSession imaging_;
    ShownMainWindow form_;
};

void TestMainWindow::init()
{
    QVERIFY(form_.Show());
    // Without activation no widget of the window has the keyboard focus, and the tests that ask
    // for focusWidget() depend on it.
    QVERIFY(form_.Activate());
}

void TestMainWindow::cleanup()
{
    form_.reset();
}

void TestMainWindow::FillTileArea(int contentHeight)
{
    auto* area = Child<platform::AutoScrollBox>("ScrollBoxTiles");
    auto* block = new QWidget(area->Content());
    // The block starts at y = 10 and is 10 shorter than asked, so its lower edge lies exactly at
    // contentHeight: for 2000 it is 10 + 1990. The range checked below is that edge.
    block->setGeometry(10, 10, 245, contentHeight - 10);
    block->show();
    // A failure here returns from this helper only; it is recorded, but the calling test goes on.
    QCOMPARE(area->Range(), contentHeight);
}

void TestMainWindow::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The rectangles are relative to each control's parent and hold for the opening size of 792 x
    // 581. The tile area ends at 8 + 435 = 443 and the line follows at 444.
    QTest::newRow("the separator line") << "ShapeFooterLine" << QRect(8, 444, 776, 1);
    QTest::newRow("the tile area") << "ScrollBoxTiles" << QRect(8, 8, 776, 435);
    QTest::newRow("the drop hint, inside the tile area") << "LabelDropHint" << QRect(232, 184, 325, 33);
    QTest::newRow("Save as PDF") << "ButtonSaveAsPdf" << QRect(568, 452, 209, 41);
    QTest::newRow("Exit") << "ButtonExit" << QRect(8, 452, 81, 25);
    QTest::newRow("Clear all") << "ButtonClearAll" << QRect(200, 452, 97, 25);
    QTest::newRow("Help") << "ButtonHelp" << QRect(96, 452, 97, 25);
}

void TestMainWindow::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // Checked first, because the expected rectangles mean nothing at another size.
    QCOMPARE(form_->size(), QSize(792, 581));
    QWidget* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindow::growingTheHeightGrowsTheTileAreaAndKeepsTheFooterAtTheBottom_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    // Positions at the opening height. The test expects each of them 200 pixels lower once the
    // window is 200 pixels higher, so a new footer control needs just its opening position here.
    QTest::newRow("the footer heading") << "LabelMoreFrom" << QPoint(8, 493);
    QTest::newRow("the first product link") << "LabelUserGuide" << QPoint(16, 509);
    QTest::newRow("the last product link") << "LabelReportProblem" << QPoint(16, 557);
    QTest::newRow("the maker's notice") << "LabelFreeProgramOf" << QPoint(655, 541);
    QTest::newRow("the imaging library's link") << "LabelImageMagick" << QPoint(668, 557);
    QTest::newRow("the maker's link") << "LabelMakerSite" << QPoint(743, 541);
    QTest::newRow("the imaging library's credit") << "LabelPicturesHandledBy" << QPoint(569, 557);
    QTest::newRow("the separator") << "ShapeFooterLine" << QPoint(8, 444);
    QTest::newRow("Save as PDF") << "ButtonSaveAsPdf" << QPoint(568, 452);
    QTest::newRow("Exit") << "ButtonExit" << QPoint(8, 452);
}

void TestMainWindow::growingTheHeightGrowsTheTileAreaAndKeepsTheFooterAtTheBottom()
{
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    QWidget* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), topLeft);

    form_->resize(792, 581 + 200);
    // Tried repeatedly, since the layout may follow the resize only after events have been
    // handled. The x coordinate must stay, as the width does.
    QTRY_COMPARE(control->pos(), topLeft + QPoint(0, 200));
    // The tile area takes up the whole 200 pixels, while its top left corner stays.
    QCOMPARE(Child("ScrollBoxTiles")->geometry(), QRect(8, 8, 776, 435 + 200));
}

void TestMainWindow::widthIsFixedAndHeightHasAMinimum()
{
    // Breaks both limits at once: 1000 is wider than the fixed 792 and 300 is lower than the
    // minimum of 510, so each is pulled back to its bound.
    form_->resize(1000, 300);
    QTRY_COMPARE(form_->size(), QSize(792, 510));
    QCOMPARE(form_->minimumWidth(), 792);
    QCOMPARE(form_->maximumWidth(), 792);
    QCOMPARE(form_->minimumHeight(), 510);
    QCOMPARE(form_->maximumHeight(), QWIDGETSIZE_MAX);
    // At the smallest height the tile area has shrunk by the same 71 pixels.
    QCOMPARE(Child("ScrollBoxTiles")->height(), 435 - 71);
}

void TestMainWindow::opensWithTheDropHintAndSaveDisabled()
{
    QCOMPARE(form_->windowTitle(), QString("Folivane"));
    QVERIFY(Child("LabelDropHint")->isVisible());
    QCOMPARE(Child<QLabel>("LabelDropHint")->text(), QString("Drag and drop images here"));
    // Below it, whole and clear of it, the other ways in.
    const auto* addHint = Child<QLabel>("LabelAddHint");
    QVERIFY(addHint->isVisible());
    QCOMPARE(addHint->text(), QString("or add them with Ctrl+O, paste them with Ctrl+V"));
    QVERIFY(addHint->y() > Child("LabelDropHint")->geometry().bottom());
    // Measured with the label's own font, so a font wider than expected, which would cut the text,
    // is noticed here.
    QVERIFY(addHint->width() >= addHint->fontMetrics().horizontalAdvance(addHint->text()));
    QVERIFY(addHint->parentWidget()->rect().contains(addHint->geometry()));
    QVERIFY(!Child("ButtonSaveAsPdf")->isEnabled());
    QVERIFY(Child("ButtonExit")->isEnabled());
    QVERIFY(Child("ButtonClearAll")->isEnabled());
    QVERIFY(Child("ButtonHelp")->isEnabled());
    const QStringList captions = {
        Child<QPushButton>("ButtonSaveAsPdf")->text(), Child<QPushButton>("ButtonExit")->text(),
        Child<QPushButton>("ButtonClearAll")->text(), Child<QPushButton>("ButtonHelp")->text()};
    // Compared as one list, so a failure shows the first caption that differs.
    QCOMPARE(captions, QStringList({"Save as PDF", "Exit", "Clear all", "Help"}));
}

void TestMainWindow::tabOrderAndFirstFocus()
{
    // The window opens with the focus on Exit; the rest of the walk counts from there, and each
    // key goes to whichever widget has the focus by then.
    QCOMPARE(QApplication::focusWidget(), Child("ButtonExit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child("ButtonClearAll"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child("ButtonHelp"));
    // Then the "Page size" box and the "Text" box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child("ComboPageSize"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child("ComboText"));
    // "Save as PDF" is skipped while disabled; the tile area is never a tab stop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child("ButtonExit"));

    // Enabled by hand, as there are no pages. Going backwards from Exit now meets this button
    // first, which shows that it stands last in the order and was left out above only for being
    // disabled.
    Child("ButtonSaveAsPdf")->setEnabled(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Child("ButtonSaveAsPdf"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Child("ComboText"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Child("ComboPageSize"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Child("ButtonHelp"));
}

void TestMainWindow::enterOnExitClosesTheWindow()
{
    // Return goes to the focused widget, so this makes sure it is Exit that closes the window and
    // not another button.
    QCOMPARE(QApplication::focusWidget(), Child("ButtonExit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!form_->isVisible());
}

void TestMainWindow::wheelMovesTheTileArea_data()
{
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("startAt");
    QTest::addColumn<int>("notches"); // positive: away from the user
    QTest::addColumn<int>("endAt");
    QTest::newRow("content shorter than the area stays at the top, turning down") << 300 << 0 << -1 << 0;
    QTest::newRow("content shorter than the area stays at the top, turning up") << 300 << 0 << 1 << 0;
    QTest::newRow("turning up at the top stays at the top") << 2000 << 0 << 1 << 0;
    // 2000 - 435 = 1565 is the furthest position: the content's height less the visible height of
    // the tile area.
    QTest::newRow("turning down at the end stays at the end") << 2000 << 2000 - 435 << -1 << 2000 - 435;
    QTest::newRow("one notch down in the middle moves 120 pixels") << 2000 << 500 << -1 << 620;
    QTest::newRow("one notch up in the middle moves 120 pixels") << 2000 << 500 << 1 << 380;
    // Three notches would lead to 1500 + 360 = 1860, past the end at 1565, so the position is held
    // there. The next row does the same at the top, where 100 - 360 would be negative.
    QTest::newRow("a turn past the end stops at the end") << 2000 << 1500 << -3 << 2000 - 435;
    QTest::newRow("a turn past the top stops at the top") << 2000 << 100 << 3 << 0;
}

void TestMainWindow::wheelMovesTheTileArea()
{
    QFETCH(int, contentHeight);
    QFETCH(int, startAt);
    QFETCH(int, notches);
    QFETCH(int, endAt);
    FillTileArea(contentHeight);
    auto* area = Child<platform::AutoScrollBox>("ScrollBoxTiles");
    area->SetPosition(startAt);
    // Confirms that the start was taken as given; a clamped start could make the end position
    // right by chance.
    QCOMPARE(area->ScrollPos(), startAt);

    QWidget* over = area->viewport();
    // Qt counts 120 units of angle to a notch, positive away from the user. The pixel delta is
    // left empty, as with a plain mouse wheel, so the result rests on the angle alone.
    QWheelEvent wheel(QPointF(100, 100), over->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
    QCOMPARE(area->ScrollPos(), endAt);
}

void TestMainWindow::wheelOverAButtonScrollsTheSame()
{
    // Wherever the pointer is, with any modifier held, one notch is 120 pixels.
    FillTileArea(2000);
    auto* area = Child<platform::AutoScrollBox>("ScrollBoxTiles");
    // A button, a label and the separator line, all outside the tile area: the turn has to reach
    // the area from each of them. The event is placed at y = 0 because the line is one pixel high.
    for (const char* name : {"ButtonExit", "LabelMoreFrom", "ShapeFooterLine"}) {
        area->SetPosition(600);
        QWidget* over = Child(name);
        QWheelEvent wheel(QPointF(2, 0), over->mapToGlobal(QPointF(2, 0)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        QCOMPARE(area->ScrollPos(), 720);
    }
    // With Alt, Qt hands the turn over as a horizontal one: it still scrolls the same.
    area->SetPosition(600);
    // The turn stands in the x part of the angle, with y at 0. Code that looked at y alone would
    // leave the position at 600.
    QWheelEvent alt(QPointF(100, 100), area->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                    QPoint(-120, 0), Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &alt);
    QCOMPARE(area->ScrollPos(), 720);
    // The tile area's own bar does not scroll by itself either.
    area->SetPosition(600);
    // A scroll bar handles the wheel itself by default, with a step of its own. Exactly 480, one
    // notch up from 600, shows that the turn was handled like the others and not counted twice.
    QWidget* bar = area->verticalScrollBar();
    QWheelEvent wheel(QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    QCOMPARE(area->ScrollPos(), 480);
}

void TestMainWindow::footerLinksOpenTheirAddresses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    // The addresses come from the program's own constants, so these rows check which link leads to
    // which address, not the text of the addresses.
    QTest::newRow("the maker's name") << "LabelMakerSite" << links::kMakerSite;
    QTest::newRow("the imaging library's name") << "LabelImageMagick" << links::kImageMagickSite;
    QTest::newRow("the first product") << "LabelUserGuide" << links::kUserGuide;
    QTest::newRow("the second product") << "LabelDownloads" << links::kReleases;
    QTest::newRow("the third product") << "LabelSourceCode" << links::kSourceCode;
    QTest::newRow("the fourth product") << "LabelReportProblem" << links::kReportProblem;
}

void TestMainWindow::footerLinksOpenTheirAddresses()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    OpenedUrls opened;
    // Takes https addresses away from the desktop for the length of the test, so that no browser
    // opens.
    QDesktopServices::setUrlHandler("https", &opened, "open");
    QWidget* link = form_->findChild<QWidget*>(name);
    QVERIFY(link);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // Undone before the comparison, which may return early: the receiver is a local object and
    // must not stay registered once it is gone.
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(address)});
    QVERIFY(form_->isVisible());
}

void TestMainWindow::clearAllOnAnEmptyListKeepsTheHint()
{
    // The button is disabled while there are no pages. Switched on by hand, it shows whether Clear
    // all touches it when there is nothing to clear: it is expected to stay as it was.
    Child("ButtonSaveAsPdf")->setEnabled(true);
    QTest::mouseClick(Child("ButtonClearAll"), Qt::LeftButton);
    QVERIFY(Child("LabelDropHint")->isVisible());
    QCOMPARE(form_->Pages().PageCount(), 0);
    QVERIFY(Child("ButtonSaveAsPdf")->isEnabled());
}

void TestMainWindow::helpShowsTheHelpWindowModally()
{
    bool wasModal = false;
    // Set up before the click, because the click does not return while a modal window is open. The
    // timer fires inside that window's event loop, notes that it is the modal one and closes it,
    // which lets the click return.
    QTimer::singleShot(0, [&] {
        // Within the lambda a failed check returns from the lambda only; wasModal then stays false
        // and the test fails after the click as well.
        QTRY_VERIFY(QApplication::activeModalWidget() == form_.Help());
        wasModal = true;
        form_.Help()->close();
    });
    QTest::mouseClick(Child("ButtonHelp"), Qt::LeftButton);
    QVERIFY(wasModal);
    QVERIFY(!form_.Help()->isVisible());
    QVERIFY(form_->isVisible());
}

// Written out because the tests run under the program's own application class. The application is
// created before the test object, whose members include the main window's holder, and so also
// outlives it.
int main(int argc, char** argv)
{
    FolivaneApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
