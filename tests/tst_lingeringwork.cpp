// Work left to end on its own threads: each ending runs once, what it held goes before
// the wait for it returns, an ending that throws ends only itself, a wait gives up at
// its limit, and a process may end the moment its wait returns while the last ending
// is still telling it (as `folivane -o` does on every run). That last race shows as a
// report of ThreadSanitizer in a build with FOLIVANE_SANITIZE_THREAD; without it, the
// process must still end cleanly.
#include "LingeringWork.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Far longer than any of these endings takes.
constexpr auto kForever = 30s;

// What the child process is asked, as its one argument.
constexpr const char* kEndWhileTold = "--end-while-told";

// In the child: one ending, waited for, and the process ends at once, its static
// objects destroyed while the ending's thread may still be telling the wait.
int EndWhileTold()
{
    LeaveToEnd([] {});
    return WaitForLingeringWork(kForever) ? 0 : 3;
}

} // namespace

class TestLingeringWork : public QObject {
    Q_OBJECT
private slots:
    void everyEndingRunsAndWhatItHeldGoesFirst();
    void anEndingThatThrowsEndsOnlyItself();
    void aWaitGivesUpAtItsLimit();
    void aProcessEndsWhileItsLastEndingTellsIt();
};

void TestLingeringWork::everyEndingRunsAndWhatItHeldGoesFirst()
{
    constexpr int kEndings = 64;
    std::atomic<int> ran{0};
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    for (int i = 0; i < kEndings; ++i)
        LeaveToEnd([&ran, held] { ++ran; });
    held.reset();
    QVERIFY(WaitForLingeringWork(kForever));
    QCOMPARE(ran.load(), kEndings);
    // The imaging session ends once the wait returns: nothing an ending held may live on.
    QVERIFY(watched.expired());
}

void TestLingeringWork::anEndingThatThrowsEndsOnlyItself()
{
    std::atomic<int> ran{0};
    LeaveToEnd([] { throw std::runtime_error("no one to tell"); });
    LeaveToEnd([&ran] { ++ran; });
    QVERIFY(WaitForLingeringWork(kForever));
    QCOMPARE(ran.load(), 1);
}

void TestLingeringWork::aWaitGivesUpAtItsLimit()
{
    std::atomic<bool> go{false};
    LeaveToEnd([&go] {
        while (!go.load())
            std::this_thread::sleep_for(1ms);
    });
    const auto start = std::chrono::steady_clock::now();
    QVERIFY(!WaitForLingeringWork(50ms));
    QVERIFY(std::chrono::steady_clock::now() - start >= 50ms);
    go = true;
    QVERIFY(WaitForLingeringWork(kForever));
}

void TestLingeringWork::aProcessEndsWhileItsLastEndingTellsIt()
{
    // The window between the wait's return and the process's end is short: tried often.
    for (int run = 0; run < 20; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {kEndWhileTold});
        QVERIFY(child.waitForFinished(int(std::chrono::milliseconds(kForever).count())));
        const QByteArray told = child.readAllStandardError();
        QVERIFY2(told.isEmpty(), told.constData());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kEndWhileTold) == 0)
        return EndWhileTold();
    QCoreApplication application(argc, argv);
    TestLingeringWork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lingeringwork.moc"
