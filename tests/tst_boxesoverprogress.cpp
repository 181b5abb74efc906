// Error boxes that come up while long work shows its progress, answered by the keyboard
// as a user would: each key goes to the window that has the focus, as the platform
// delivers it.
#include "LongWork.h"
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

class TestBoxesOverProgress : public QObject {
    Q_OBJECT
private slots:
    void everyBoxTakesTheKeysAndThenTheProgressDoes();
    void theWindowHasTheKeysAgainOnceTheProgressGoes();
    void aBoxHoldsTheTasksPostedAfterIt();
};

namespace {

constexpr int kBoxes = 3;
// Ticks of the answering timer a box may take to get the focus before it counts as
// shown without it, and is closed so the test goes on.
constexpr int kPatienceTicks = 25;

// Answers each error box with Return, sent to the focus window, once the box is the
// active window; records for each box whether it got there.
class KeyboardUser : public QObject {
public:
    KeyboardUser()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &KeyboardUser::Tick);
        timer_.start();
    }
    QList<bool> boxesWithTheFocus;

private:
    void Tick()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        if (QApplication::activeWindow() == box
            && QApplication::focusWidget() == static_cast<QWidget*>(box->button(QMessageBox::Ok))) {
            answered_ = box;
            boxesWithTheFocus << true;
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        } else if (++waited_ > kPatienceTicks) {
            answered_ = box;
            boxesWithTheFocus << false;
            box->done(QMessageBox::Ok);
        } else {
            return;
        }
        waited_ = 0;
    }

    QTimer timer_;
    QPointer<QMessageBox> answered_;
    int waited_ = 0;
};

} // namespace

void TestBoxesOverProgress::everyBoxTakesTheKeysAndThenTheProgressDoes()
{
    QWidget window;
    window.setObjectName("Window");
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    platform::LongWork work(&window, kBoxes, QStringLiteral("Adding"));
    QProgressDialog* progress = nullptr;
    QTRY_VERIFY((progress = window.findChild<QProgressDialog*>()) && progress->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), progress);

    KeyboardUser user;
    int closed = 0;
    for (int i = 0; i < kBoxes; ++i) {
        work.Post([&] {
            platform::ShowMessageBox(&window, QStringLiteral("unreadable"), QStringLiteral("Error"),
                                     QMessageBox::Critical);
            ++closed;
        });
    }
    QTRY_COMPARE(closed, kBoxes);
    QCOMPARE(user.boxesWithTheFocus, QList<bool>(kBoxes, true));
    // The progress has the keys again: Escape cancels.
    QTRY_COMPARE(QApplication::activeWindow(), progress);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QVERIFY(work.Cancelled());
    work.Finish();
}

void TestBoxesOverProgress::theWindowHasTheKeysAgainOnceTheProgressGoes()
{
    QWidget window;
    window.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("Next"), &window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    {
        platform::LongWork work(&window, 1, QStringLiteral("Adding"));
        QProgressDialog* progress = nullptr;
        QTRY_VERIFY((progress = window.findChild<QProgressDialog*>()) && progress->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), progress);
        work.Finish();
    }
    // Keys typed next go to the window, its focus where it is put.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    button->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), button);
}

void TestBoxesOverProgress::aBoxHoldsTheTasksPostedAfterIt()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::LongWork work(&window, 4, QStringLiteral("Adding"));
    QStringList done;
    bool nextRanDuringTheBox = false;
    // Posted at once, so that one turn of the event loop would take them all; one more
    // comes while the box is open, as the work goes on posting.
    work.Post([&] { done << "before"; });
    work.Post([&] {
        QTimer::singleShot(50, [&] { work.Post([&] { done << "during"; }); });
        QTimer::singleShot(150, [&] {
            nextRanDuringTheBox = done.contains("after") || done.contains("during");
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Ok);
        });
        platform::ShowMessageBox(&window, QStringLiteral("unreadable"), QStringLiteral("Error"),
                                 QMessageBox::Critical);
        done << "box";
    });
    work.Post([&] { done << "after"; });
    QTRY_COMPARE(done, QStringList({"before", "box", "after", "during"}));
    QVERIFY(!nextRanDuringTheBox);
    work.Finish();
}

QTEST_MAIN(TestBoxesOverProgress)
#include "tst_boxesoverprogress.moc"
