// A job on a thread of its own: its end cancels it, and its stop hook is called with no
// lock of the job held, so the hook may ask the job, while what the hook uses lives on.
#include "BackgroundJob.h"
#include "UnlessCancelled.h"

#include <QMutex>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Far longer than any of these steps takes; only a job that waits for ever goes past it.
constexpr auto kForever = std::chrono::seconds(30);

// Runs `what` on a thread of its own and tells whether it ended. One that does not end
// has hung the job for good, so the test process ends there, rather than hang too.
void MustEnd(const std::function<void()>& what, const char* step)
{
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> end = ended->get_future();
    std::thread([what, ended] {
        what();
        ended->set_value();
    }).detach();
    if (end.wait_for(kForever) != std::future_status::ready)
        qFatal("%s never ended: the job waits for ever", step);
}

void MustBeReady(std::future<void>& future, const char* step)
{
    if (future.wait_for(kForever) != std::future_status::ready)
        qFatal("%s never came: the job waits for ever", step);
}

class Log {
public:
    void Add(const QString& line)
    {
        QMutexLocker lock(&mutex);
        lines.append(line);
    }
    QStringList Lines()
    {
        QMutexLocker lock(&mutex);
        return lines;
    }

private:
    QMutex mutex;
    QStringList lines;
};

} // namespace

class TestBackgroundJob : public QObject {
    Q_OBJECT
private slots:
    void endingAJobCancelsWorkThatWaitsForTheGoAhead();
    void aStopHookMayAskTheJob_data();
    void aStopHookMayAskTheJob();
    void whatAStopHookUsesOutlivesItsCall();
    void anExceptionOfWorkLeftToEndReachesItsCaller();
};

void TestBackgroundJob::endingAJobCancelsWorkThatWaitsForTheGoAhead()
{
    // A save left before the user was asked about going ahead must not keep its
    // starter waiting for an answer that will never come.
    std::atomic<int> wentAhead{-1};
    std::atomic<int> finishedCalls{0};
    std::promise<void> waiting;
    std::future<void> workWaits = waiting.get_future();
    auto job = std::make_unique<BackgroundJob>(
        [&](BackgroundJob& self) {
            waiting.set_value();
            wentAhead = self.WaitForGoAhead() ? 1 : 0;
        },
        [&](std::exception_ptr) { ++finishedCalls; });
    MustBeReady(workWaits, "the work");
    MustEnd([&] { job.reset(); }, "the job's end");
    QCOMPARE(wentAhead.load(), 0);
    QCOMPARE(finishedCalls.load(), 1);
}

void TestBackgroundJob::aStopHookMayAskTheJob_data()
{
    QTest::addColumn<bool>("cancelledFirst");
    QTest::newRow("cancelled while the hook is set") << false;
    QTest::newRow("the hook set after the cancel is called at once") << true;
}

void TestBackgroundJob::aStopHookMayAskTheJob()
{
    QFETCH(bool, cancelledFirst);
    std::atomic<int> hookCalls{0};
    std::atomic<bool> hookSawCancel{false};
    std::promise<void> hookSet;
    std::future<void> hookIsSet = hookSet.get_future();
    std::promise<void> cancelDone;
    std::shared_future<void> cancelIsDone = cancelDone.get_future().share();
    std::promise<void> finished;
    std::future<void> jobFinished = finished.get_future();
    BackgroundJob job(
        [&](BackgroundJob& self) {
            if (cancelledFirst)
                cancelIsDone.wait();
            const BackgroundJob::Stopper stopper = self.WhileRunning([&] {
                ++hookCalls;
                hookSawCancel = self.Cancelled();
            });
            hookSet.set_value();
            self.WaitForGoAhead();
        },
        [&](std::exception_ptr) { finished.set_value(); });
    if (!cancelledFirst)
        MustBeReady(hookIsSet, "the hook");
    MustEnd([&] { job.Cancel(); }, "Cancel");
    cancelDone.set_value();
    MustBeReady(jobFinished, "the work's end");
    // Asked again, the hook has done its part already.
    job.Cancel();
    QCOMPARE(hookCalls.load(), 1);
    QVERIFY(hookSawCancel);
}

void TestBackgroundJob::whatAStopHookUsesOutlivesItsCall()
{
    // The hook stops what the work holds (its workers); the work may not let go of
    // them while the hook is still at it.
    Log log;
    std::promise<void> hookSet;
    std::future<void> hookIsSet = hookSet.get_future();
    std::promise<void> finished;
    std::future<void> jobFinished = finished.get_future();
    BackgroundJob job(
        [&](BackgroundJob& self) {
            {
                const BackgroundJob::Stopper stopper = self.WhileRunning([&] {
                    log.Add("hook begins");
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    log.Add("hook ends");
                });
                hookSet.set_value();
                while (!self.Cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            log.Add("what the hook uses is gone");
        },
        [&](std::exception_ptr) { finished.set_value(); });
    MustBeReady(hookIsSet, "the hook");
    MustEnd([&] { job.Cancel(); }, "Cancel");
    MustBeReady(jobFinished, "the work's end");
    QCOMPARE(log.Lines(), QStringList({"hook begins", "hook ends", "what the hook uses is gone"}));
}

void TestBackgroundJob::anExceptionOfWorkLeftToEndReachesItsCaller()
{
    // The work fails on its own thread; the job waiting for its result is told, on its
    // own thread, rather than wait for a result that never comes.
    std::promise<void> finished;
    std::future<void> finishedLater = finished.get_future();
    std::string escaped;
    BackgroundJob job(
        [](BackgroundJob& running) {
            UnlessCancelled<int>(running, []() -> int { throw std::runtime_error("the folder went away"); });
        },
        [&](std::exception_ptr failure) {
            try {
                if (failure)
                    std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                escaped = e.what();
            }
            finished.set_value();
        });
    MustBeReady(finishedLater, "the end of a job whose work threw");
    QCOMPARE(escaped, std::string("the folder went away"));
}

QTEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"
