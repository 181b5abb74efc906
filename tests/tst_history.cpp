// Undoing and redoing changes of the page list on the real main window, with real keys
// and menus, and leaving the window with pages not saved.
#include "AutoScrollBox.h"
#include "ButtonKeys.h"
#include "Drops.h"
#include "ImagingTestMain.h"
#include "MainWindow.h"
#include "ModalBoxes.h"
#include "Pictures.h"
#include "ShownMainWindow.h"
#include "TileButton.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// Drives a real main window through its page list with clicks, drops, menus and keys, then
// compares the list and the widgets with what undo, redo and leaving should give. The window is
// built anew before each test function or data row and destroyed after it, so no history carries
// over, while the folder of pictures lives as long as the test object. The usual path is
// AddPages(), one or more changes, Key() for undo or redo, then Names() for the order and
// VerifyGrid() for what is on screen. Keys need the window active, so steps that may cost it the
// activation are followed by activating it again.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachChangeIsUndoneAndRedoneByKeys_data();
    void eachChangeIsUndoneAndRedoneByKeys();
    void stepsAreUndoneOneByOne();
    void hundredPagesComeBackAfterClearAllWithoutReadingTheFiles();
    void menusNameWhatTheyUndo();
    void savingKeepsTheHistoryAndLeavingAsksNothing();
    void ctrlSSavesAndF1ShowsHelp();
    void leavingWithPagesNotSavedAsks_data();
    void leavingWithPagesNotSavedAsks();
    void focusedButtonShowsItsRing();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QStringList AddPages(int count, const QString& prefix = QStringLiteral("p"));
    QStringList Names() const;
    void VerifyGrid() const;
    // Looks the button up by its object name, not by its caption, and gives null when there is
    // none of that name.
    QPushButton* Button(const char* name) const { return form_->findChild<QPushButton*>(name); }
    // Ctrl is the default modifier, so Key(Qt::Key_Z) is Ctrl+Z and Key(Qt::Key_Y) is Ctrl+Y; redo
    // by Ctrl+Shift+Z has to pass both modifiers.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        QTest::keyClick(form_.get(), static_cast<Qt::Key>(key), modifiers);
    }
    QStringList MenuItems(QMenu* menu) const;

    // Shared by all tests of the run: a picture written by one test is found again by the next, so
    // files that must be new need names of their own.
    QTemporaryDir dir_;
    ShownMainWindow form_;
};

namespace {

// Waits for a popup to become active, since a menu need not be up when the click returns. The
// lambda stores the popup as it tests it; on a timeout the result is null, or null as well when
// the popup is no QMenu.
QMenu* OpenMenu()
{
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
    return menu;
}

// Each page's own colour, so a page shows by its thumbnail which file it is.
const char* const kColours[] = {"red", "green", "blue", "orange", "purple", "teal"};

} // namespace

void TestHistory::initTestCase()
{
    QVERIFY(dir_.isValid());
    // A filter on the application sees events before the widgets they are meant for. qApp is also
    // its parent, so it stays for the whole run and is deleted with the application.
    qApp->installEventFilter(new platform::EnterPressesButtons(qApp));
}

void TestHistory::init()
{
    QVERIFY(form_.Show({}, 800));
    QVERIFY(form_.Activate());
}

void TestHistory::cleanup()
{
    // Destroys the window instead of closing it: close() would put up the question about pages not
    // saved, with nothing here to answer it.
    form_.reset();
}

// Drops count pictures named prefix0, prefix1 and so on as one drop, hence one step of the
// history. Any failure gives an empty list, so callers compare the size with the count they asked
// for before going on.
QStringList TestHistory::AddPages(int count, const QString& prefix)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = Path(QStringLiteral("%1%2.png").arg(prefix).arg(i));
        // Width and colour follow from i, with a period of six: p3 is 150 x 90 and orange, and p9
        // would be the same. VerifyGrid() and the size checks of the turn rely on this. An
        // existing file is used as it is.
        if (!QFile::exists(path) && !WriteCanvas(path, 120 + 10 * (i % 6), 90, kColours[i % 6]))
            return {};
        paths << path;
    }
    const int before = form_->Pages().PageCount();
    if (!DropUrls(form_.get(), FileUrls(paths)))
        return {};
    // The pages may arrive after the drop has returned, so the count is awaited, relative to what
    // the list held before.
    if (!QTest::qWaitFor([&] { return form_->Pages().PageCount() == before + count; }))
        return {};
    // The progress of a long drop may have left the window inactive, as a window manager
    // would not; the keys go to the active window.
    if (!form_.Activate())
        return {};
    return paths;
}

// The order of the list as base names, such as "p0", taken from the stored paths. The files
// themselves are not opened, so this works after they are deleted.
QStringList TestHistory::Names() const
{
    QStringList names;
    for (int i = 0; i < form_->Pages().PageCount(); ++i)
        names << QFileInfo(QFile::decodeName(form_->Pages()[i].FilePath)).baseName();
    return names;
}

// Checks that list, tiles, labels and hints agree. A failing check returns from this function
// alone: the test is marked failed, but its caller runs on.
void TestHistory::VerifyGrid() const
{
    const PageList& pages = form_->Pages();
    for (int i = 0; i < pages.PageCount(); ++i) {
        QCOMPARE(pages[i].Index, i);
        // Three tiles to a row, 250 apart across and 210 down, from an offset of 10: index 4 is
        // column 1 of row 1, at (260, 220).
        QCOMPARE(pages[i].PanelTile->pos(), QPoint(i % 3 * 250 + 10, i / 3 * 210 + 10));
        QCOMPARE(pages[i].LabelNumber->text(), QString::number(i + 1) + u'.');
        QVERIFY(pages[i].PanelTile->isVisible());
        // The thumbnail shows the page's own file, as decoded when it was added.
        const QImage thumb = pages[i].ImageThumb->pixmap().toImage();
        QVERIFY(!thumb.isNull());
        // Drops the one letter of the prefix to get the number: "q1" gives 1, hence green. A
        // longer prefix would leave letters in the text, and toInt() would then give 0.
        const int number = QFileInfo(QFile::decodeName(pages[i].FilePath)).baseName().mid(1).toInt();
        // Only the middle pixel is compared, which stays the middle when the page is turned.
        QCOMPARE(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(kColours[number % 6]));
    }
    const auto* hint = form_->findChild<QLabel*>("LabelDropHint");
    QCOMPARE(hint->isVisible(), pages.PageCount() == 0);
    QCOMPARE(form_->findChild<QLabel*>("LabelAddHint")->isVisible(), pages.PageCount() == 0);
    // The count under "Save as PDF" follows every change and its undoing.
    const QString count = pages.PageCount() == 0   ? QString()
                          : pages.PageCount() == 1 ? QStringLiteral("1 page")
                                                   : QStringLiteral("%1 pages").arg(pages.PageCount());
    QCOMPARE(form_->findChild<QLabel*>("LabelPageCount")->text(), count);
}

// Texts of the entries in menu order, without separators, and with " (off)" after a disabled one,
// so that one comparison covers order, wording and state. No menu gives an empty list.
QStringList TestHistory::MenuItems(QMenu* menu) const
{
    QStringList items;
    if (!menu)
        return items;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items << action->text() + (action->isEnabled() ? "" : " (off)");
    }
    return items;
}

void TestHistory::eachChangeIsUndoneAndRedoneByKeys_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("after");
    const QStringList all = {"p0", "p1", "p2", "p3", "p4"};
    QTest::newRow("Delete on the 2nd") << "delete" << QStringList{"p0", "p2", "p3", "p4"};
    QTest::newRow(">> on the 2nd") << "later" << QStringList{"p0", "p2", "p1", "p3", "p4"};
    QTest::newRow("<< on the 4th") << "earlier" << QStringList{"p0", "p1", "p3", "p2", "p4"};
    QTest::newRow("Move to first from the menu") << "menu first" << QStringList{"p3", "p0", "p1", "p2", "p4"};
    // A turn leaves the order as it was, so the names can't show it; the test looks at
    // quarterTurns and the thumbnail size for this row.
    QTest::newRow("a turn from the menu") << "turn" << all;
    QTest::newRow("Clear all") << "clear" << QStringList{};
    QTest::newRow("a drop") << "drop" << QStringList{"p0", "p1", "p2", "p3", "p4", "q0", "q1"};
}

// Makes one change to five pages, then goes back, forward, back and forward again, so both redo
// keys are tried and a step is shown to survive being replayed.
void TestHistory::eachChangeIsUndoneAndRedoneByKeys()
{
    QFETCH(QString, change);
    QFETCH(QStringList, after);
    QCOMPARE(AddPages(5).size(), 5);
    const QStringList before = Names();
    // Read again after each change and each undo, so it has to refer to the window's own list and
    // not to a copy.
    const PageList& pages = form_->Pages();
    if (change == "delete") {
        QTest::mouseClick(pages[1].ButtonDel, Qt::LeftButton);
    } else if (change == "later") {
        QTest::mouseClick(pages[1].ButtonDown, Qt::LeftButton);
    } else if (change == "earlier") {
        QTest::mouseClick(pages[3].ButtonUp, Qt::LeftButton);
    } else if (change == "menu first" || change == "turn") {
        // The click goes to the native window at a point mapped from the thumbnail of the fourth
        // page, so the window itself has to find what lies under it.
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          pages[3].ImageThumb->mapTo(form_.get(), QPoint(20, 20)));
        QMenu* menu = OpenMenu();
        QVERIFY(menu);
        const QString item = change == "turn" ? "Turn right" : "Move to first";
        for (QAction* action : menu->actions()) {
            if (action->text() == item)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        // Wait for the menu to be gone, or the keys below would go to the popup.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (change == "clear") {
        QTest::mouseClick(Button("ButtonClearAll"), Qt::LeftButton);
    } else if (change == "drop") {
        QCOMPARE(AddPages(2, "q").size(), 2);
    }
    QCOMPARE(Names(), after);
    if (change == "turn") {
        QCOMPARE(pages[3].quarterTurns, 1);
        QCOMPARE(pages[3].ImageThumb->size(), QSize(90, 150)); // 150 x 90, standing
    }

    Key(Qt::Key_Z);
    QCOMPARE(Names(), before);
    // Index 3 is p3 again after undoing any of the changes, so these two checks hold for every
    // row, not just for the turn.
    QCOMPARE(pages[3].quarterTurns, 0);
    QCOMPARE(pages[3].ImageThumb->size(), QSize(150, 90));
    VerifyGrid();

    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Names(), after);
    VerifyGrid();

    Key(Qt::Key_Z);
    QCOMPARE(Names(), before);
    Key(Qt::Key_Y);
    QCOMPARE(Names(), after);
    if (change == "turn")
        QCOMPARE(pages[3].quarterTurns, 1);
    VerifyGrid();
}

// Four steps of different kinds, undone in reverse. Undoing at the empty start of the history must
// leave the list as it is.
void TestHistory::stepsAreUndoneOneByOne()
{
    QCOMPARE(AddPages(4).size(), 4);
    const PageList& pages = form_->Pages();
    QTest::mouseClick(pages[0].ButtonDown, Qt::LeftButton); // p1 p0 p2 p3
    QTest::mouseClick(pages[3].ButtonDel, Qt::LeftButton); // p1 p0 p2
    QTest::mouseClick(pages[2].ButtonUp, Qt::LeftButton); // p1 p2 p0
    QCOMPARE(Names(), QStringList({"p1", "p2", "p0"}));
    Key(Qt::Key_Z);
    QCOMPARE(Names(), QStringList({"p1", "p0", "p2"}));
    Key(Qt::Key_Z);
    QCOMPARE(Names(), QStringList({"p1", "p0", "p2", "p3"}));
    Key(Qt::Key_Z);
    QCOMPARE(Names(), QStringList({"p0", "p1", "p2", "p3"}));
    Key(Qt::Key_Z); // the drop
    QCOMPARE(Names(), QStringList());
    VerifyGrid();
    Key(Qt::Key_Z); // nothing more to undo
    QCOMPARE(Names(), QStringList());
    // Redone in the order they were made: the drop, the move of p0, the delete of p3 and the move
    // of p2.
    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_Y);
    QCOMPARE(Names(), QStringList({"p1", "p2", "p0"}));
    VerifyGrid();
    // A new change after an undo drops what could have been redone.
    Key(Qt::Key_Z);
    // The undo left p1 p0 p2 and the delete leaves p0 p2. Had the undone move been kept, Ctrl+Y
    // would change this order.
    QTest::mouseClick(pages[0].ButtonDel, Qt::LeftButton);
    Key(Qt::Key_Y);
    QCOMPARE(Names(), QStringList({"p0", "p2"}));
}

void TestHistory::hundredPagesComeBackAfterClearAllWithoutReadingTheFiles()
{
    const QStringList paths = AddPages(100, "h");
    QCOMPARE(paths.size(), 100);
    // Puts h7 before h6, so the order to bring back differs from that of the drop.
    QTest::mouseClick(form_->Pages()[7].ButtonUp, Qt::LeftButton);
    const QStringList arranged = Names();
    QTest::mouseClick(Button("ButtonClearAll"), Qt::LeftButton);
    QCOMPARE(form_->Pages().PageCount(), 0);
    // Files gone: a page that came back by reading its file again would show an error.
    for (const QString& path : paths)
        QVERIFY(QFile::remove(path));
    // Runs the undo while watching for message boxes; an empty list means that none came up.
    const QList<SeenModal> boxes = AnswerBoxesDuring([&] { Key(Qt::Key_Z); });
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(Names(), arranged);
    const PageList& pages = form_->Pages();
    for (int i = 0; i < pages.PageCount(); ++i) {
        QCOMPARE(pages[i].PanelTile->pos(), QPoint(i % 3 * 250 + 10, i / 3 * 210 + 10));
        QCOMPARE(pages[i].LabelNumber->text(), QString::number(i + 1) + u'.');
        QVERIFY(!pages[i].ImageThumb->pixmap().isNull());
    }
    QVERIFY(Button("ButtonSaveAsPdf")->isEnabled());
    QVERIFY(!form_->findChild<QLabel*>("LabelDropHint")->isVisible());
}

void TestHistory::menusNameWhatTheyUndo()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("some words"));
    QCOMPARE(AddPages(3).size(), 3);
    // Leaves two tiles in the first row. The second row would start at y 220, so the point (400,
    // 300) used below lies under the tiles.
    QTest::mouseClick(form_->Pages()[0].ButtonDel, Qt::LeftButton);
    auto* area = form_->findChild<platform::AutoScrollBox*>("ScrollBoxTiles");
    // Free space of the tile area, below the tiles.
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      area->viewport()->mapTo(form_.get(), QPoint(400, 300)));
    QMenu* menu = OpenMenu();
    // Nothing to paste: text on the clipboard is no picture.
    QCOMPARE(MenuItems(menu), QStringList({"Undo Delete", "Redo (off)", "Add pictures...", "Paste (off)"}));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // With the delete undone, the drop is next to undo and the delete next to redo, which the
    // entries must name.
    Key(Qt::Key_Z);
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      form_->Pages()[1].ImageThumb->mapTo(form_.get(), QPoint(10, 10)));
    menu = OpenMenu();
    const QStringList items = MenuItems(menu);
    QCOMPARE(items.first(), "View large");
    // The first six entries belong to the page; undo and redo follow them.
    QCOMPARE(items.mid(6), QStringList({"Undo Add pictures", "Redo Delete"}));
    // Chosen from the menu, as by the key.
    for (QAction* action : menu->actions()) {
        if (action->text() == "Redo Delete")
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Names(), QStringList({"p1", "p2"}));
}

void TestHistory::savingKeepsTheHistoryAndLeavingAsksNothing()
{
    QCOMPARE(AddPages(3).size(), 3);
    // The file name is set before the click, because the dialog runs modally inside it.
    form_->SaveDialog.fileName = Path("saved.pdf");
    const QList<SeenModal> seen = AnswerModalsDuring(
        [&] { QTest::mouseClick(Button("ButtonSaveAsPdf"), Qt::LeftButton); }, {SaveAs()});
    QCOMPARE(seen.size(), 1);
    QVERIFY(QFile::exists(Path("saved.pdf")));
    // Saved as they stand: nothing to ask.
    QList<SeenModal> boxes = AnswerBoxesDuring([&] { QVERIFY(form_->close()); });
    QCOMPARE(boxes.size(), 0);
    QVERIFY(!form_->isVisible());
    // Closing only hid the window: the same object is shown again with its pages and history. It
    // must be active before the keys below.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    // The history stayed; a change after the save is asked about, and undoing it is not.
    QTest::mouseClick(form_->Pages()[0].ButtonDel, Qt::LeftButton);
    Key(Qt::Key_Z);
    QCOMPARE(Names(), QStringList({"p0", "p1", "p2"}));
    Key(Qt::Key_Z);
    QCOMPARE(Names(), QStringList());
    // Brings the three pages back from the empty list, which is the state that was saved, so
    // closing asks nothing although four steps were taken since.
    Key(Qt::Key_Y);
    boxes = AnswerBoxesDuring([&] { QVERIFY(form_->close()); });
    QCOMPARE(boxes.size(), 0);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTest::mouseClick(form_->Pages()[0].ButtonDown, Qt::LeftButton);
    // The move of the first page differs from the saved state, so close() is refused once the
    // question is answered with "No".
    const QList<SeenModal> asked = AnswerModalsDuring([&] { QVERIFY(!form_->close()); },
                                                      {Press(QMessageBox::No)});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, "Discard the 3 pages?");
}

void TestHistory::ctrlSSavesAndF1ShowsHelp()
{
    // Nothing to save: Ctrl+S does nothing, as the disabled button would.
    QList<SeenModal> seen = AnswerModalsDuring(
        [&] { QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier); }, {CancelDialog()});
    QCOMPARE(seen.size(), 0);
    QCOMPARE(AddPages(2).size(), 2);
    // A name no other test saves under, so the file found below can only come from this save.
    form_->SaveDialog.fileName = Path("by key.pdf");
    seen = AnswerModalsDuring([&] { QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier); },
                              {SaveAs()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].kind, "file dialog");
    QVERIFY(QFile::exists(Path("by key.pdf")));
    QVERIFY(form_->History().Saved());
    // F1: the help window, modally. Keys go to the active window.
    QVERIFY(form_.Activate());
    QString shown;
    seen = AnswerModalsDuring([&] { QTest::keyClick(form_->windowHandle(), Qt::Key_F1); },
                              {[&](QWidget* modal) {
                                  // The name is taken while the window is still open, before
                                  // close().
                                  shown = modal->objectName();
                                  modal->close();
                                  return true;
                              }});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(shown, QStringLiteral("HelpWindow"));
}

void TestHistory::leavingWithPagesNotSavedAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("count");
    QTest::newRow("Exit clicked") << "click" << 12;
    QTest::newRow("the close box") << "close" << 12;
    QTest::newRow("Return on Exit after a drop") << "return" << 12;
    // One page takes the singular wording of the question.
    QTest::newRow("one page") << "click" << 1;
    QTest::newRow("Ctrl+Q") << "ctrl+q" << 12;
}

void TestHistory::leavingWithPagesNotSavedAsks()
{
    QFETCH(QString, how);
    QFETCH(int, count);
    QCOMPARE(AddPages(count).size(), count);
    // Leaves in the way the row names, and is called three times, since the first two answers keep
    // the window. In the last branch the comma drops the result of activateWindow(), and the wait
    // for the focus is the condition.
    const auto leave = [&] {
        if (how == "click")
            QTest::mouseClick(Button("ButtonExit"), Qt::LeftButton);
        else if (how == "ctrl+q" && form_.Activate()) // keys go to the active window
            QTest::keyClick(form_->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        else if (how == "close")
            form_->windowHandle()->close();
        else if (form_->activateWindow(), // as the window manager does once the box is gone
                 QTest::qWaitFor([&] { return QApplication::focusWidget() == Button("ButtonExit"); }))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    if (how == "return")
        QCOMPARE(QApplication::focusWidget(), Button("ButtonExit"));
    // "No" stays, with every page.
    const QList<SeenModal> kept = AnswerModalsDuring(leave, {Press(QMessageBox::No)});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].kind, "message box");
    QCOMPARE(kept[0].text,
             count == 1 ? QString("Discard the 1 page?") : QString("Discard the %1 pages?").arg(count));
    QCOMPARE(kept[0].buttons, QStringList({"Yes", "No"}));
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->Pages().PageCount(), count);

    // Return on the question is its default, "No".
    QList<SeenModal> seen = AnswerModalsDuring(
        leave, {[](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Return is pressed only if "No" is the default button; otherwise the box is not
            // answered here and the check of answered below fails.
            if (!box || box->defaultButton() != box->button(QMessageBox::No))
                return false;
            QTest::keyClick(box, Qt::Key_Return);
            return true;
        }});
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen[0].answered);
    QVERIFY(form_->isVisible());

    // "Yes" comes last, as it closes the window the other two answers need.
    seen = AnswerModalsDuring(leave, {Press(QMessageBox::Yes)});
    QCOMPARE(seen.size(), 1);
    QTRY_VERIFY(!form_->isVisible());
}

// Compares pictures of the buttons with and without focus, so it depends on no particular look of
// the ring, only on its changing the pixels.
void TestHistory::focusedButtonShowsItsRing()
{
    QPushButton* exitButton = Button("ButtonExit");
    QPushButton* other = Button("ButtonClearAll"); // "Clear all"
    QCOMPARE(AddPages(2).size(), 2);
    // Where the focus stands after a drop, given by the program, not by Tab.
    QCOMPARE(QApplication::focusWidget(), exitButton);
    const QImage focused = exitButton->grab().toImage();
    QTest::mouseClick(other, Qt::LeftButton);
    QTRY_VERIFY(other->hasFocus());
    const QImage unfocused = exitButton->grab().toImage();
    QVERIFY(focused != unfocused);
    // Focused by a click, "Clear all" shows the ring as well.
    const QImage otherFocused = other->grab().toImage();
    // Given with the mouse as its reason, the focus must still draw the same picture as after the
    // drop, pixel for pixel.
    exitButton->setFocus(Qt::MouseFocusReason);
    QVERIFY(other->grab().toImage() != otherFocused);
    QCOMPARE(exitButton->grab().toImage(), focused);
}

FOLIVANE_IMAGING_TEST_MAIN(TestHistory)

#include "tst_history.moc"
