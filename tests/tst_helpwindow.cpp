// The help window as the user meets it: shown by "Help" on the real main window, in its
// real modal loop, driven by key and mouse events that go through the window system layer
// as a user's would, with the links caught where the desktop would open them.
#include "Drops.h"
#include "FileNames.h"
#include "FolivaneApplication.h"
#include "FooterLinks.h"
#include "HelpWindow.h"
#include "ImagingSession.h"
#include "LinkLabel.h"
#include "MainWindow.h"
#include "Pictures.h"
#include "ShownMainWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The ways a user can try to end the help window's showing.
enum class Way {
    EscapeOnText,
    EscapeOnClose,
    EnterOnText,
    EnterOnClose,
    SpaceOnClose,
    ClickOnClose,
    CloseBox
};

const QStringList kUsageText = {
    QStringLiteral("This software is designed to convert various graphics formats into "),
    QStringLiteral("multi-page PDF files. Supported formats are: JPEG, GIF, BMP, "),
    QStringLiteral("PNG, TIF, TGA, PCX, EMF, PBM, PGM, PPM, DIB, HEIC, HEIF, WEBP, AVIF."),
    QString(),
    QStringLiteral("Usage:"),
    QStringLiteral("- Drag-and-drop files or folders to the program window, or right-click its free space "
                   "for \"Add pictures...\" (Ctrl+O) and \"Paste\" (Ctrl+V)"),
    QStringLiteral("- Arrange pictures using \"<<\" and \">>\" buttons, or drag a tile to its place"),
    QStringLiteral(
        "- Right-click a tile to \"Turn left\", \"Turn right\", \"Move to first\", \"Move to last\", "
        "\"Split into pages\" (a file of several pictures) or \"Delete\""),
    QStringLiteral(
        "- Double-click a tile's picture, press Enter on it, or right-click it for \"View large\" to see "
        "its page as it will stand in the document: the arrow keys go to the page before or after, + "
        "and - zoom, \"Fit\" fits, Delete deletes, Escape closes"),
    QStringLiteral("- Undo a change with Ctrl+Z, redo it with Ctrl+Y"),
    QStringLiteral(
        "- Choose the paper under \"Page size:\", and its margin, which way the sheets stand and whether "
        "small pictures grow under \"Layout\""),
    QStringLiteral("- Click \"Save as PDF\" (Ctrl+S)"),
    QStringLiteral("- Without the window: folivane -o album.pdf pictures... (folivane --help tells more)"),
};

// What the help window's modal showing looked like from inside, and how it ended.
struct Showing {
    bool cameUp = false; // the window was shown modally and became active
    bool endedByAction = false; // the action alone ended the modal showing
};

// Stands where the desktop would open addresses and files, for as long as it lives.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }

private:
    const QStringList schemes_{QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
};

QPoint CentreIn(const QWidget* window, const QWidget* control)
{
    return control->mapTo(window, control->rect().center());
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheUsageTextExactly();
    void usageTextNamesOnlyWhatTheWindowOffers();
    void usageTextListsEveryAcceptedFormat();
    void hasAFixedClientAreaWithoutMaximizing();
    void holdsItsControlsInDeclaredOrder();
    void placesEachControl_data();
    void placesEachControl();
    void makerLinkFollowsTheNoticeOnOneLine();
    void showsAllOfTheUsageText();
    void showsItsTextsInTheirFonts();
    void textReadsAsPartOfTheWindow();
    void textCanBeCopied();
    void textCannotBeEdited_data();
    void textCannotBeEdited();
    void closesOnlyTheWaysItOffers_data();
    void closesOnlyTheWaysItOffers();
    void firstFocusGoesToTheTextAndTabMovesToClose();
    void mainWindowTakesNoInputMeanwhile();
    void firstShowingIsCentredOnTheScreen_data();
    void firstShowingIsCentredOnTheScreen();
    void laterShowingsKeepWhereItWasLeft();
    void licenseLinkOpensTheFileBesideTheProgram();
    void makerLinkOpensTheMakersSite();
    void bothWindowsCarryTheProgramIcon();

private:
    template <typename T>
    T* Control(const char* name) const
    {
        T* control = main_.Help()->findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("the help window has no control %s", name);
        return control;
    }
    void PressTab() const { QTest::keyClick(main_.Help()->windowHandle(), Qt::Key_Tab); }
    void TryToClose(Way way) const;
    Showing ShowHelpAnd(const std::function<void()>& inside);

    ShownMainWindow main_;
    QString startFolder_;
};

void TestHelpWindow::initTestCase()
{
    // The program's application object: it makes Enter press a focused button.
    QVERIFY(dynamic_cast<FolivaneApplication*>(QCoreApplication::instance()));
}

void TestHelpWindow::init()
{
    // Built as start-up builds them: the main window, then the hidden help window.
    startFolder_ = QDir::currentPath();
    QVERIFY(main_.Show());
    QVERIFY(main_.Activate());
}

void TestHelpWindow::cleanup()
{
    main_.reset();
    QDir::setCurrent(startFolder_);
}

// Presses "Help" with the mouse and, once the help window is up in its modal loop, runs
// `inside`. If the window is still open afterwards it is closed with "Close", so a failing
// case cannot leave the test waiting for ever.
Showing TestHelpWindow::ShowHelpAnd(const std::function<void()>& inside)
{
    Showing showing;
    // Owned here, so it cannot fire after this returns if the modal showing never came.
    QTimer whileShown;
    whileShown.setSingleShot(true);
    connect(&whileShown, &QTimer::timeout, main_.Help(), [&] {
        showing.cameUp = QTest::qWaitFor([&] {
            return QApplication::activeModalWidget() == main_.Help() && main_.Help()->isActiveWindow();
        });
        if (showing.cameUp)
            inside();
        showing.endedByAction = !main_.Help()->isVisible();
        if (main_.Help()->isVisible())
            Control<QPushButton>("ButtonClose")->click();
    });
    whileShown.start(0);
    auto* helpButton = main_->findChild<QPushButton*>(QStringLiteral("ButtonHelp"));
    QTest::mouseClick(main_->windowHandle(), Qt::LeftButton, {}, CentreIn(main_.get(), helpButton));
    return showing;
}

void TestHelpWindow::showsTheUsageTextExactly()
{
    // The text is fixed; the blanks at the ends of lines 1 and 2 belong to it.
    QCOMPARE(Control<QPlainTextEdit>("MemoUsage")->toPlainText().split(u'\n'), kUsageText);
}

void TestHelpWindow::usageTextNamesOnlyWhatTheWindowOffers()
{
    // A page, so that its tile's buttons and menu are there to be seen.
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    const QString picture = pictures.filePath(QStringLiteral("page.png"));
    QImage pixels(40, 30, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    QVERIFY(pixels.save(picture));
    // And a file of two pictures, whose tile offers to split it.
    const QString frames = pictures.filePath(QStringLiteral("two.tif"));
    QVERIFY(WriteFrames(frames, {{{40, 30}, "lime"}, {{30, 40}, "navy"}}));
    QVERIFY(DropUrls(main_.get(), FileUrls({picture, frames})));
    QTRY_COMPARE(main_->Pages().PageCount(), 2);

    // Every caption and menu entry the user meets, and every key of the window's actions.
    QSet<QString> offered;
    QSet<QString> keys;
    for (const QAbstractButton* button : main_->findChildren<QAbstractButton*>())
        offered << QString(button->text()).remove(u'&');
    for (const QLabel* label : main_->findChildren<QLabel*>())
        offered << QString(label->text()).remove(u'&');
    for (const QAction* action : main_->actions()) {
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
    }
    const auto menuAt = [&](QWidget* control, QPoint at) {
        QTest::mouseClick(main_->windowHandle(), Qt::RightButton, {}, control->mapTo(main_.get(), at));
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return false;
        for (const QAction* action : menu->actions())
            offered << action->text();
        menu->close();
        return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
    };
    auto* area = main_->findChild<QAbstractScrollArea*>(QStringLiteral("ScrollBoxTiles"));
    QVERIFY(menuAt(area->viewport(), QPoint(400, 300)));
    QVERIFY(menuAt(main_->Pages()[0].ImageThumb, QPoint(5, 5)));
    QVERIFY(menuAt(main_->Pages()[1].ImageThumb, QPoint(5, 5)));

    const QString usage = Control<QPlainTextEdit>("MemoUsage")->toPlainText();
    QStringList named;
    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    for (auto match = quoted.globalMatch(usage); match.hasNext();)
        named << match.next().captured(1);
    QVERIFY(named.size() >= 10);
    for (const QString& name : named)
        QVERIFY2(offered.contains(name),
                 qPrintable(QStringLiteral("\"%1\" is nowhere in the window").arg(name)));
    const QRegularExpression key(QStringLiteral("Ctrl\\+[A-Z]"));
    int told = 0;
    for (auto match = key.globalMatch(usage); match.hasNext(); ++told) {
        const QString shortcut = match.next().captured(0);
        QVERIFY2(keys.contains(shortcut), qPrintable(shortcut + QStringLiteral(" does nothing")));
    }
    QCOMPARE(told, 5);
}

void TestHelpWindow::usageTextListsEveryAcceptedFormat()
{
    const QString usage = Control<QPlainTextEdit>("MemoUsage")->toPlainText();
    const QString lead = QStringLiteral("Supported formats are: ");
    const qsizetype from = usage.indexOf(lead);
    QVERIFY(from >= 0);
    const qsizetype to = usage.indexOf(u'.', from);
    QStringList listed = usage.mid(from + lead.size(), to - from - lead.size()).split(u',');
    for (QString& name : listed)
        name = name.trimmed();
    // The name a user knows each format by: one for both spellings of JPEG and of TIFF.
    QStringList accepted;
    for (const QByteArray& extension : AcceptedExtensions()) {
        const QString name = QString::fromLatin1(extension.mid(1)).toUpper();
        const QString known = name == "JPG" ? "JPEG" : name == "TIFF" ? "TIF" : name;
        if (!accepted.contains(known))
            accepted << known;
    }
    listed.sort();
    accepted.sort();
    QCOMPARE(listed, accepted);
}

void TestHelpWindow::hasAFixedClientAreaWithoutMaximizing()
{
    QCOMPARE(main_.Help()->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(main_.Help()->size(), QSize(464, 353));
    QCOMPARE(main_.Help()->minimumSize(), QSize(464, 353));
    QCOMPARE(main_.Help()->maximumSize(), QSize(464, 353));
    const Qt::WindowFlags flags = main_.Help()->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));

    // A resize request from outside, as a window manager would send, leaves it as it is.
    QSize shownSize;
    const Showing showing = ShowHelpAnd([&] {
        main_.Help()->windowHandle()->resize(500, 400);
        shownSize = main_.Help()->size();
    });
    QVERIFY(showing.cameUp);
    QCOMPARE(shownSize, QSize(464, 353));
}

void TestHelpWindow::holdsItsControlsInDeclaredOrder()
{
    QStringList names;
    for (const QWidget* child : main_.Help()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names << child->objectName();
    QCOMPARE(names, (QStringList{"LabelProductName", "MemoUsage", "LabelFreeProgramOf", "LabelMakerSite",
                                 "LabelLicence", "ButtonClose"}));
}

void TestHelpWindow::placesEachControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("sizesToText");
    QTest::addColumn<QString>("text");
    QTest::newRow("the product name heads the window")
        << "LabelProductName" << QRect(170, 8, 123, 22) << true << "Folivane";
    QTest::newRow("the usage text fills the middle") << "MemoUsage" << QRect(16, 40, 433, 233) << false << "";
    QTest::newRow("the maker's notice starts the footer line")
        << "LabelFreeProgramOf" << QRect(16, 284, 83, 13) << true << "A free program of";
    QTest::newRow("the licence link stands below")
        << "LabelLicence" << QRect(16, 300, 91, 13) << true << "License Agreement";
    QTest::newRow("Close sits centred at the bottom")
        << "ButtonClose" << QRect(194, 320, 75, 25) << false << "Close";
}

void TestHelpWindow::placesEachControl()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(bool, sizesToText);
    QFETCH(QString, text);
    const auto* control = Control<QWidget>(name.toLatin1().constData());
    QCOMPARE(control->pos(), designed.topLeft());
    if (!sizesToText) {
        QCOMPARE(control->size(), designed.size());
    } else {
        // A label takes its text's width in whatever font the desktop substitutes, so the
        // text is never cut.
        const auto* label = static_cast<const QLabel*>(control);
        QCOMPARE(label->text(), text);
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        QVERIFY(label->height() >= label->fontMetrics().height());
    }
    if (name == QLatin1String("ButtonClose"))
        QCOMPARE(static_cast<const QPushButton*>(control)->text(), text);
    QVERIFY(main_.Help()->rect().contains(control->geometry()));
}

void TestHelpWindow::makerLinkFollowsTheNoticeOnOneLine()
{
    // As drawn, the link stands 7 pixels after a notice 83 pixels wide, at 106; in a wider
    // substitute font it moves along so the two never overlap.
    const auto* notice = Control<QLabel>("LabelFreeProgramOf");
    const auto* link = Control<QLabel>("LabelMakerSite");
    QCOMPARE(link->text(), QStringLiteral("Folivane"));
    QCOMPARE(link->y(), notice->y());
    QCOMPARE(link->x(), notice->x() + notice->width() + 7);
    QVERIFY(link->x() >= 106);
    QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(link->text()));
    QVERIFY(main_.Help()->rect().contains(link->geometry()));
}

void TestHelpWindow::showsAllOfTheUsageText()
{
    // Without scroll bars, text below the box's edge could not be read; the box's own
    // layout has nothing left to scroll once it is shown.
    auto* memo = Control<QPlainTextEdit>("MemoUsage");
    int scrollable = -1;
    const Showing showing = ShowHelpAnd([&] { scrollable = memo->verticalScrollBar()->maximum(); });
    QVERIFY(showing.cameUp);
    QCOMPARE(scrollable, 0);
    QVERIFY(memo->font().pointSizeF() <= 8.0);
    QVERIFY(memo->font().pointSizeF() >= 6.0);
}

void TestHelpWindow::showsItsTextsInTheirFonts()
{
    QCOMPARE(main_.Help()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(main_.Help()->font().pointSize(), 8);

    const QFont heading = Control<QLabel>("LabelProductName")->font();
    QCOMPARE(heading.family(), QStringLiteral("Times New Roman"));
    QVERIFY(heading.bold());
    QCOMPARE(heading.pointSize(), 14);

    for (const char* name : {"LabelMakerSite", "LabelLicence"}) {
        const auto* link = Control<platform::LinkLabel>(name);
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->focusPolicy(), Qt::NoFocus);
    }
    for (const char* name : {"MemoUsage", "LabelFreeProgramOf", "ButtonClose"})
        QCOMPARE(Control<QWidget>(name)->font().family(), QStringLiteral("MS Sans Serif"));

    // Close is an ordinary button: Enter elsewhere in the window must not reach it.
    const auto* close = Control<QPushButton>("ButtonClose");
    QVERIFY(!close->isDefault());
    QVERIFY(!close->autoDefault());
}

void TestHelpWindow::textReadsAsPartOfTheWindow()
{
    auto* memo = Control<QPlainTextEdit>("MemoUsage");
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The window and the text share the button-face colour: a corner of the text box, where
    // no text is drawn, shows the same colour as the window beside it.
    const QColor face = main_.Help()->palette().color(QPalette::Button);
    QImage painted;
    const Showing showing = ShowHelpAnd([&] { painted = main_.Help()->grab().toImage(); });
    QVERIFY(showing.cameUp);
    QCOMPARE(painted.pixelColor(memo->geometry().bottomRight() - QPoint(2, 2)), face);
    QCOMPARE(painted.pixelColor(5, 5), face);
}

void TestHelpWindow::textCanBeCopied()
{
    QGuiApplication::clipboard()->clear();
    QString copied;
    const Showing showing = ShowHelpAnd([&] {
        QTest::keyClick(main_.Help()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(main_.Help()->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
    });
    QVERIFY(showing.cameUp);
    QCOMPARE(copied.split(u'\n'), kUsageText);
}

void TestHelpWindow::textCannotBeEdited_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::newRow("typing letters over the selection") << QKeySequence() << "replaced";
    QTest::newRow("Backspace on the selection") << QKeySequence(Qt::Key_Backspace) << "";
    QTest::newRow("Delete on the selection") << QKeySequence(Qt::Key_Delete) << "";
    QTest::newRow("pasting over the selection") << QKeySequence(QKeySequence::Paste) << "";
    QTest::newRow("cutting the selection") << QKeySequence(QKeySequence::Cut) << "";
    QTest::newRow("Enter in the text") << QKeySequence(Qt::Key_Return) << "";
}

void TestHelpWindow::textCannotBeEdited()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    auto* memo = Control<QPlainTextEdit>("MemoUsage");
    QString after;
    bool focusOnText = false;
    const Showing showing = ShowHelpAnd([&] {
        focusOnText = memo->hasFocus();
        QTest::keyClick(main_.Help()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        if (!keys.isEmpty())
            QTest::keySequence(main_.Help()->windowHandle(), keys);
        for (const QChar letter : typed)
            QTest::keyClick(main_.Help()->windowHandle(), letter.toLatin1());
        after = memo->toPlainText();
    });
    QVERIFY(showing.cameUp);
    QVERIFY(focusOnText);
    QCOMPARE(after.split(u'\n'), kUsageText);
    // Nothing typed into the text ends the showing either.
    QVERIFY(!showing.endedByAction);
}

void TestHelpWindow::TryToClose(Way way) const
{
    QWindow* window = main_.Help()->windowHandle();
    switch (way) {
    case Way::EscapeOnText:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    case Way::EscapeOnClose:
        PressTab();
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    case Way::EnterOnText:
        QTest::keyClick(window, Qt::Key_Return);
        break;
    case Way::EnterOnClose:
        PressTab();
        QTest::keyClick(window, Qt::Key_Return);
        break;
    case Way::SpaceOnClose:
        PressTab();
        QTest::keyClick(window, Qt::Key_Space);
        break;
    case Way::ClickOnClose:
        QTest::mouseClick(window, Qt::LeftButton, {},
                          CentreIn(main_.Help(), Control<QPushButton>("ButtonClose")));
        break;
    case Way::CloseBox:
        // The desktop's close request, which the title bar's close box and Alt+F4 both send.
        window->close();
        break;
    }
}

void TestHelpWindow::closesOnlyTheWaysItOffers_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("focusAtTheKey");
    // There is no cancel button, so Escape does nothing wherever the focus is.
    QTest::newRow("Escape with the focus on the text leaves it open")
        << Way::EscapeOnText << false << "MemoUsage";
    QTest::newRow("Escape with the focus on Close leaves it open")
        << Way::EscapeOnClose << false << "ButtonClose";
    // There is no default button, so Enter presses only the button that has the focus.
    QTest::newRow("Enter with the focus on the text leaves it open")
        << Way::EnterOnText << false << "MemoUsage";
    QTest::newRow("Enter with the focus on Close closes it") << Way::EnterOnClose << true << "ButtonClose";
    QTest::newRow("Space with the focus on Close closes it") << Way::SpaceOnClose << true << "ButtonClose";
    QTest::newRow("a click on Close closes it") << Way::ClickOnClose << true << "MemoUsage";
    QTest::newRow("the close box or Alt+F4 closes it") << Way::CloseBox << true << "MemoUsage";
}

void TestHelpWindow::closesOnlyTheWaysItOffers()
{
    QFETCH(Way, way);
    QFETCH(bool, ends);
    QFETCH(QString, focusAtTheKey);
    QString focused;
    QString textAfter;
    const Showing showing = ShowHelpAnd([&] {
        TryToClose(way);
        if (QWidget* focus = QApplication::focusWidget(); focus && main_.Help()->isVisible())
            focused = focus->objectName();
        textAfter = Control<QPlainTextEdit>("MemoUsage")->toPlainText();
    });
    QVERIFY(showing.cameUp);
    QCOMPARE(showing.endedByAction, ends);
    if (!ends)
        QCOMPARE(focused, focusAtTheKey);
    QCOMPARE(textAfter.split(u'\n'), kUsageText);

    // However it ended, the window is hidden, not destroyed, and the main window is active again.
    QVERIFY(TheHelpWindow == main_.Help());
    QVERIFY(!main_.Help()->isVisible());
    QTRY_VERIFY(main_->isActiveWindow());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestHelpWindow::firstFocusGoesToTheTextAndTabMovesToClose()
{
    QStringList focusPath;
    const auto noteFocus = [&] {
        const QWidget* focus = QApplication::focusWidget();
        focusPath << (focus ? focus->objectName() : QString());
    };
    const Showing showing = ShowHelpAnd([&] {
        noteFocus();
        PressTab();
        noteFocus();
        PressTab();
        noteFocus();
        QTest::keyClick(main_.Help()->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
        noteFocus();
    });
    QVERIFY(showing.cameUp);
    // The link labels take no focus, so Tab goes back and forth between the two.
    QCOMPARE(focusPath, (QStringList{"MemoUsage", "ButtonClose", "MemoUsage", "ButtonClose"}));
}

void TestHelpWindow::mainWindowTakesNoInputMeanwhile()
{
    auto* helpButton = main_->findChild<QPushButton*>(QStringLiteral("ButtonHelp"));
    QSignalSpy helpPresses(helpButton, &QPushButton::clicked);
    bool modal = false;
    const Showing showing = ShowHelpAnd([&] {
        modal = main_.Help()->isModal();
        // A second press of "Help" while the window is up does not get through.
        QTest::mouseClick(main_->windowHandle(), Qt::LeftButton, {}, CentreIn(main_.get(), helpButton));
        QTest::keyClick(main_->windowHandle(), Qt::Key_Space);
    });
    QVERIFY(showing.cameUp);
    QVERIFY(modal);
    QCOMPARE(helpPresses.count(), 1);
}

void TestHelpWindow::firstShowingIsCentredOnTheScreen_data()
{
    QTest::addColumn<QPoint>("mainWindowAt");
    QTest::addColumn<QString>("screenName");
    QTest::newRow("main window in the middle of the first screen") << QPoint(110, 80) << "first";
    // Centring on the main window itself would put the help window elsewhere here.
    QTest::newRow("main window in the corner of the first screen") << QPoint(0, 0) << "first";
    QTest::newRow("main window dragged to the second screen") << QPoint(1100, 300) << "second";
}

void TestHelpWindow::firstShowingIsCentredOnTheScreen()
{
    QFETCH(QPoint, mainWindowAt);
    QFETCH(QString, screenName);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&](const QScreen* s) { return s->name() == screenName; });
    QVERIFY(screen != screens.end());
    main_->windowHandle()->setFramePosition(mainWindowAt);
    QTRY_COMPARE(main_->frameGeometry().topLeft(), mainWindowAt);

    QRect frame;
    const Showing showing = ShowHelpAnd([&] { frame = main_.Help()->frameGeometry(); });
    QVERIFY(showing.cameUp);
    QCOMPARE(frame.size(), main_.Help()->size() + (main_->frameGeometry().size() - main_->size()));
    const QRect area = (*screen)->geometry();
    const QPoint centred(area.x() + (area.width() - frame.width()) / 2,
                         area.y() + (area.height() - frame.height()) / 2);
    QCOMPARE(frame.topLeft(), centred);
}

void TestHelpWindow::laterShowingsKeepWhereItWasLeft()
{
    // The user drags the window by its title bar; the desktop then moves its frame.
    const QPoint dragged(37, 41);
    QPoint firstPlace;
    const Showing first = ShowHelpAnd([&] {
        firstPlace = main_.Help()->frameGeometry().topLeft();
        main_.Help()->windowHandle()->setFramePosition(dragged);
        QTRY_COMPARE(main_.Help()->frameGeometry().topLeft(), dragged);
    });
    QVERIFY(first.cameUp);
    QVERIFY(firstPlace != dragged);

    for (int showingNumber = 2; showingNumber <= 3; ++showingNumber) {
        QPoint place;
        const Showing later = ShowHelpAnd([&] { place = main_.Help()->frameGeometry().topLeft(); });
        QVERIFY(later.cameUp);
        QCOMPARE(place, dragged);
    }
}

void TestHelpWindow::licenseLinkOpensTheFileBesideTheProgram()
{
    // Started from elsewhere, with a "License.txt" of another program in the working folder.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QFile decoy(elsewhere.filePath(QStringLiteral("License.txt")));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.write("not ours\n");
    decoy.close();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    UrlRecorder desktop;
    bool stillOpen = false;
    const Showing showing = ShowHelpAnd([&] {
        QTest::mouseClick(main_.Help()->windowHandle(), Qt::LeftButton, {},
                          CentreIn(main_.Help(), Control<QLabel>("LabelLicence")));
        stillOpen = main_.Help()->isVisible() && QApplication::activeModalWidget() == main_.Help();
    });
    QVERIFY(showing.cameUp);
    QVERIFY(stillOpen);
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("License.txt"));
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(beside)});

    QFile licence(desktop.opened.value(0).toLocalFile());
    QVERIFY(licence.open(QIODevice::ReadOnly));
    QVERIFY(licence.readAll().startsWith("MIT License"));
}

void TestHelpWindow::makerLinkOpensTheMakersSite()
{
    UrlRecorder desktop;
    bool stillOpen = false;
    const Showing showing = ShowHelpAnd([&] {
        QTest::mouseClick(main_.Help()->windowHandle(), Qt::LeftButton, {},
                          CentreIn(main_.Help(), Control<QLabel>("LabelMakerSite")));
        stillOpen = main_.Help()->isVisible();
    });
    QVERIFY(showing.cameUp);
    QVERIFY(stillOpen);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl(QString::fromLatin1(links::kMakerSite))});
    // The same maker as in the main window's footer.
    QCOMPARE(Control<QLabel>("LabelFreeProgramOf")->text(),
             main_->findChild<QLabel*>(QStringLiteral("LabelFreeProgramOf"))->text());
    QCOMPARE(Control<QLabel>("LabelMakerSite")->text(),
             main_->findChild<QLabel*>(QStringLiteral("LabelMakerSite"))->text());
}

void TestHelpWindow::bothWindowsCarryTheProgramIcon()
{
    const QIcon mainIcon = main_->windowIcon();
    const QIcon helpIcon = main_.Help()->windowIcon();
    for (const int size : {16, 32, 48}) {
        QVERIFY2(helpIcon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage fromHelp = helpIcon.pixmap(size).toImage();
        QCOMPARE(fromHelp.size(), QSize(size, size));
        QCOMPARE(fromHelp, mainIcon.pixmap(size).toImage());
    }
    // The drawn picture shows: the green leaf lies in the lower left of the page.
    const QColor leaf = helpIcon.pixmap(48).toImage().pixelColor(18, 34);
    QVERIFY2(leaf.green() > leaf.red() + 60 && leaf.green() > leaf.blue() + 60, qPrintable(leaf.name()));
}

// Two screens side by side, so that centring on the right screen can be told apart from
// centring on the main window or on the first screen.
constexpr char kTwoScreens[] = R"({"screens": [
    {"name": "first", "x": 0, "y": 0, "width": 1024, "height": 768,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "second", "x": 1024, "y": 0, "width": 1280, "height": 1024,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

int main(int argc, char** argv)
{
    QTemporaryDir setUp;
    QFile screens(setUp.filePath(QStringLiteral("screens.json")));
    if (!screens.open(QIODevice::WriteOnly) || screens.write(kTwoScreens) < 0)
        qFatal("cannot write the screen set-up");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    // As the program starts: the imaging library first, for the page a test drops.
    const ImagingSession imaging;
    FolivaneApplication application(argc, argv);
    TestHelpWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helpwindow.moc"
